// Dates of publication (260 $c) in RDA form: "l" typed for the digit 1, the
// copyright and phonogram signs, abbreviations and Latin phrases spelt out.
#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/abbrev/ExpandPublication.h"

namespace quillmark::rda {

namespace {

struct Pair {
    std::string_view abbreviation;
    std::string_view replacement;
};

// Applied in this order, each without regard to case, so a row that repeats an earlier
// abbreviation in capitals ("Cent.", "Repr.") never matches: "Cent." gives "century".
constexpr Pair kPairs[] = {
    {"Bk.", "Book"},
    {"ca", "approximately"},
    {"ca.", "approximately"},
    {"Ca.", "approximately"},
    {"circa", "approximately"},
    {"cent.", "century"},
    {"Cent.", "Century"},
    {"ed.", "edition"},
    {"fasc.", "fascicule"},
    {"i. e.:", "that is: "},
    {"i.e.:", "that is: "},
    {" ie.:", "that is: "},
    {"ie:", "that is: "},
    {"i. e: ", "that is: "},
    {"i.e: ", "that is: "},
    {"[ie.:", "[that is: "},
    {"i. e.", "that is, "},
    {"i.e.", "that is, "},
    {" ie.", "that is, "},
    {"ie", "that is, "},
    {"i. e ", "that is, "},
    {"i.e ", "that is, "},
    {"[ie.", "[that is, "},
    {"impr.", "impression"},
    {"Impr.", "Impression"},
    {"introd.", "introduction"},
    {"Introd.", "Introduction"},
    {"n.d.", "date of production not identified"},
    {"n. d.", "date of production not identified"},
    {"N.d.", "date of production not identified"},
    {"N. d.", "date of production not identified"},
    {"N.D.", "date of production not identified"},
    {"N. D.", "date of production not identified"},
    {"no.", "number"},
    {"no date", "date of production not identified"},
    {"pt.", "part"},
    {"print.", "printing"},
    {"pref.", "preface"},
    {"Pref.", "preface"},
    {"repr.", "reprinted"},
    {"Repr.", "Reprinted"},
    {"rev.", "revised"},
    {"Rev.", "Revised"},
    {"s.a.", "date of production not identified"},
    {"s. a.", "date of production not identified"},
    {"S.a.", "date of production not identified"},
    {"S. a.", "date of production not identified"},
    {"S.A.", "date of production not identified"},
    {"S. A.", "date of production not identified"},
    {"s.d.", "date of production not identified"},
    {"s. d.", "date of production not identified"},
    {"ser.", "series"},
    {"Ser.", "Series"},
    {"t.p.", "title page"},
    {"t.-p.", "title page"},
    {"t. p.", "title page"},
    {"undated", "date of production not identified"},
    {"vorw.", "vorwort"},
    {"Vorw.", "Vorwort"},
};

// Replaces the abbreviation only where it stands as a word, judged by the octet on either side. A
// neighbour that would run into the new text gets a blank, one that may touch it gets none, and
// any other, such as a letter, means no match. With "ca.1850", the row "ca" fails on the full stop
// after it, and the row "ca." sees the digit 1 and gives "approximately 1850".
void ReplaceWord(std::string& text, std::string_view abbreviation, std::string_view replacement,
                 Utf8MarcRecordClass& record) {
    const long a = vb::Len(abbreviation);
    // Every replacement needs the abbreviation in the text as it stands, so a text
    // without it anywhere is passed over without a walk.
    if (a == 0 || !vb::ContainsIgnoringCase(text, abbreviation)) return;
    for (long p = vb::Len(text); p >= 1; --p) {
        if (!vb::EqualsIgnoringCase(vb::MidView(text, p, a), abbreviation)) continue;
        std::string before;
        const char b = At(text, p - 1);
        if (p == 1 || OneOf(b, " [<(-")) {
            // Also covers the start of the text, where At gives 0 and no blank is wanted.
            before.clear();
        } else if (OneOf(b, "?])>};:,.") || IsAsciiDigit(b)) {
            before = " ";
        } else {
            continue;
        }
        std::string after;
        const char e = At(text, p + a);
        if (p + a > vb::Len(text)) {
            after.clear();
        } else if (OneOf(e, "([{<") || IsAsciiDigit(e)) {
            after = " ";
        } else if (OneOf(e, "])\\>}, ;:")) {
            after.clear();
        } else {
            continue;
        }
        text = record.SafeStuff(text, p, a, before + std::string(replacement) + after);
    }
}

// The copyright and phonogram conventions as their signs.
void ReplaceCopyrightForms(std::string& t, Utf8MarcRecordClass& record) {
    const std::string copyright = record.MarcCopyright();
    const std::string pressing = record.MarcPressing();
    // Starts one before the end, so a "c" or "p" that is the last character is not taken for a
    // sign. Capitals are not considered either.
    for (long p = vb::Len(t) - 1; p >= 1; --p) {
        const char c = At(t, p);
        if (c != 'c' && c != 'p') continue;
        std::string sign = c == 'c' ? copyright : pressing;
        if (p == 1) {
            if (t.starts_with("cop.")) {
                t = record.SafeStuff(t, 1, 4, sign);
                return;
            }
            // The pair is handled at its first letter: when the walk met the "c" of "pc1998", the
            // "p" before it was no accepted neighbour and the letter was left. Both signs now
            // replace the two letters, and "1998" follows them.
            if (t.starts_with("pc1") || t.starts_with("pc2")) {
                t = pressing + copyright + vb::Mid(t, 3);
                return;
            }
            if (t.starts_with("p&c1") || t.starts_with("p&c2")) {
                t = pressing + copyright + vb::Mid(t, 4);
                return;
            }
        } else {
            const std::string three = vb::Mid(t, p - 1, 3);
            const char b = At(t, p - 1);
            // A letter standing alone between blanks or in square brackets is not read as a sign.
            if (three == " c " || three == "[c]") continue;
            if (three == "[p]" || three == "(p)") {
                t = record.SafeStuff(t, p - 1, 3, sign);
                continue;
            }
            if (OneOf(b, ",?)]}>") || IsAsciiDigit(b)) {
                sign += " ";
            } else if (b == '(') {
                // "(c)" is replaced with its parentheses. Otherwise a digit must follow, so
                // "(c1998)" goes on to the common rule while "(ca. 1998)" stays as it is.
                const char n = At(t, p + 1);
                if (n == ')') {
                    t = record.SafeStuff(t, p - 1, 3, sign);
                    continue;
                }
                if (!IsAsciiDigit(n)) continue;
            } else if (!OneOf(b, "<[- {/\\")) {
                continue;
            }
        }
        // The common rule.
        const char n = At(t, p + 1);
        // Measures the sign because it need not be one octet long. Call it only after the sign has
        // been put in at p; "c 1998" then ends with the sign directly before 1998.
        auto dropBlankAfterSign = [&] {
            const long after = p + vb::Len(sign);
            if (At(t, after) == ' ') t = record.SafeStuff(t, after, 1, "");
        };
        if (IsAsciiDigit(n) || n == '[' || n == '(') {
            t = record.SafeStuff(t, p, 1, sign);
        } else if (n == ' ') {
            t = record.SafeStuff(t, p, 1, sign);
            dropBlankAfterSign();
        } else if (n == 'c' || n == 'p' || n == 'r') {
            const std::string two = vb::Mid(t, p, 2);
            const char third = At(t, p + 2);
            // A doubled or mistyped second letter is taken along with the "c", but only before 1,
            // 2 or the end of the text, so the "cr" of "creation" is left alone.
            if ((two == "cc" || two == "cp" || two == "cr") && (third == '1' || third == '2' || third == '\0')) {
                t = record.SafeStuff(t, p, 2, sign);
            }
        } else if (n == 'o') {
            if (vb::Mid(t, p, 4) == "cop.") {
                t = record.SafeStuff(t, p, 4, sign);
                dropBlankAfterSign();
            }
        } else if (n == 'l') {
            const char third = At(t, p + 2);
            // The earlier digit repair passes over an "l" that follows a "c", so "cl998" is dealt
            // with here: the sign and "1" replace "cl", and 998 follows.
            if (IsAsciiDigit(third) || third == '\0') t = record.SafeStuff(t, p, 2, sign + "1");
        }
    }
}

}  // namespace

void ReplaceWordAbbreviation(std::string& text, std::string_view abbreviation, std::string_view replacement,
                             Utf8MarcRecordClass& record) {
    ReplaceWord(text, abbreviation, replacement, record);
}

std::string FixThatIsBracket(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                             std::string_view trailingPunctuation) {
    std::string t(text);
    for (long p = vb::Len(t) - 3; p >= 5; --p) {
        // Parts a year from the bracket that corrects it: in "1998[that is, 1999]" the four
        // characters before the bracket give 1998, above 1000, and a blank is inserted. The walk
        // stops at 5 because four characters must stand before the bracket.
        if (vb::MidView(t, p, 8) == "[that is" && vb::Val(vb::Mid(t, p - 4, 4)) > 1000) t = record.SafeStuff(t, p, 0, " ");
    }
    // From three before the end: a "v." or "c." with a single character after it at
    // the very end ("v.2") is left as it stands.
    for (long p = vb::Len(t) - 3; p >= 1; --p) {
        const std::string two = vb::Mid(t, p, 2);
        if (two != "v." && two != "c.") continue;
        // Keeps the end of a longer word from matching, such as the "c." of "etc.1".
        if (p > 1 && !OneOf(At(t, p - 1), ",; [(<{")) continue;
        long taken = 0;
        if (IsAsciiDigit(At(t, p + 2))) taken = 2;
        else if (At(t, p + 2) == ' ' && IsAsciiDigit(At(t, p + 3))) taken = 3;
        if (taken == 0) continue;
        if (two == "v.") {
            // Replaces two characters even when a blank follows, so "v. 2" has two blanks after
            // "volume" until the repeated ones are removed below.
            if (ExpandsLanguage(language)) t = record.SafeStuff(t, p, 2, "volume ");
        } else {
            t = record.SafeStuff(t, p, taken, record.MarcCopyright());
        }
    }
    t += trailingPunctuation;
    t = record.ReplaceCharacters(t, "( ", "(", false);
    t = record.ReplaceCharacters(t, " ,", ",", false);
    t = record.RemoveRepeatedCharacters(t, " ");
    // Needed after the " ," replacement, which can bring commas together: "1998, , 1999" becomes
    // "1998,, 1999" and only here "1998, 1999".
    t = record.RemoveRepeatedCharacters(t, ",");
    return t;
}

std::string Expand260Date(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                          const std::string&) {
    std::string t = vb::Trim(text);
    const bool finalStop = t.ends_with(".");
    while (!t.empty() && OneOf(t.front(), ",:;")) t = vb::Trim(vb::Mid(t, 2));
    if (t.empty()) return t;

    // "l" typed for the digit 1.
    const long length = vb::Len(t);
    // Each change here keeps the number of octets, which is why the length can be taken once
    // before the loop.
    for (long p = 1; p <= length; ++p) {
        if (At(t, p) != 'l') continue;
        const char next = At(t, p + 1);
        if (p == 1) {
            // At the start no character before it can confirm the reading, so the "l" must be
            // followed by a digit or stand alone.
            if (IsAsciiDigit(next) || next == '\0') t[0] = '1';
            continue;
        }
        const char before = At(t, p - 1);
        // After a letter the "l" belongs to a word and stays.
        if (!(IsAsciiDigit(before) || OneOf(before, "[({<])}> -,"))) continue;
        const char third = At(t, p + 2);
        // Two together must be changed at once, as in "19ll", which gives "1911": the first "l"
        // has a letter after it and would fail the single-letter test below.
        if (next == 'l' && IsAsciiDigit(before) && (p + 1 == length || OneOf(third, "0123456789. "))) {
            t.replace(static_cast<std::size_t>(p - 1), 2, "11");
        } else if (p == length) {
            // With nothing after it, the "l" needs a digit before it: "199l" gives "1991", while a
            // final "l" after a blank stays.
            if (IsAsciiDigit(before)) t[static_cast<std::size_t>(p - 1)] = '1';
        } else if (OneOf(next, "0123456789.)]}>-, ")) {
            t[static_cast<std::size_t>(p - 1)] = '1';
        }
    }
    // Returned further down if taking off the trailing marks leaves no text.
    const std::string early = t;
    if (vb::Len(t) < 2) return t;

    ReplaceAllText(t, "\xEF\xBF\xBD", record.MarcCopyright(), record);
    ReplaceCopyrightForms(t, record);

    if (ExpandsLanguage(language)) {
        // The abbreviations in upper case, made once; the text's upper case is made
        // again only when a replacement changed it.
        static const std::vector<std::string> kUpperAbbreviations = [] {
            std::vector<std::string> keys;
            // Built in table order, because the loop below uses one index for both the key and its
            // row.
            for (const Pair& pair : kPairs) keys.push_back(vb::UCase(pair.abbreviation));
            return keys;
        }();
        std::string upper = vb::UCase(t);
        // The octets of the upper case: an abbreviation with an octet the text lacks is
        // not in it, and is passed over without a search.
        std::bitset<256> present;
        const auto notePresent = [&] {
            present.reset();
            for (const char c : upper) present.set(static_cast<unsigned char>(c));
        };
        notePresent();
        // Longer forms must come before the shorter ones they contain. If "i.e." ran before
        // "i.e.:", the text "i.e.: 1998" would turn into "that is, : 1998".
        for (std::size_t i = 0; i < std::size(kPairs); ++i) {
            // A replacement needs the abbreviation in the text as it stands.
            const std::string& key = kUpperAbbreviations[i];
            if (!std::all_of(key.begin(), key.end(), [&](char c) { return present.test(static_cast<unsigned char>(c)); }))
                continue;
            if (upper.find(key) == std::string::npos) continue;
            const std::string before = t;
            ReplaceWordAbbreviation(t, kPairs[i].abbreviation, kPairs[i].replacement, record);
            if (t != before) {
                upper = vb::UCase(t);
                notePresent();
            }
        }
        const std::string trail = TakeTrailingMarks(t);
        if (t.empty()) return early;
        // Blanks inside each comma-separated piece.
        std::string joined;
        std::string rest = t;
        bool first = true;
        for (;;) {
            const long comma = vb::InStr(rest, ",");
            const std::string piece = comma ? vb::Left(rest, comma - 1) : rest;
            std::string tidy = record.RemoveRepeatedCharacters(vb::Trim(piece), " ");
            // A blank at either edge of a piece is kept as one blank. In "1997 [that is,  1998]"
            // the second piece keeps its leading blank and the join adds another; FixThatIsBracket
            // reduces the two to one.
            if (piece.starts_with(" ")) tidy.insert(0, " ");
            if (piece.ends_with(" ")) tidy += " ";
            joined += (first ? "" : ", ") + tidy;
            first = false;
            if (comma == 0) break;
            rest = vb::Mid(rest, comma + 1);
        }
        t = FixThatIsBracket(language, joined, record, trail);
    }
    t = vb::Trim(t);
    // "1998 repr." has become "1998 reprinted" and gets its stop back here. A date left open by a
    // hyphen gets none.
    if (finalStop && !t.empty() && !t.ends_with("-") && !t.ends_with(".")) t += ".";
    return t;
}

}  // namespace quillmark::rda
