// Single letters of a series numbering that stand for caption words ("v.", "t.",
// "Bd" as "d.") become the break marker, unless they read better as a roman
// numeral, a designation letter, part of a series phrase or a word of the text.
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using rules::InCharacterSet;

// Positions count from 1. A position past the end gives an empty string, which the callers test
// for instead of checking the length.
std::string Char(std::string_view t, long p) { return vb::Mid(t, p, 1); }

bool InAnyCaptionText(std::string_view word) {
    for (std::string_view text : rules::kCaptionTexts) {
        if (rules::InWordList(text, word)) return true;
    }
    return false;
}

}  // namespace

bool Utf8MarcRecordClass::HasDigit(std::string_view sText) const {
    return sText.find_first_of(rules::kDigits) != std::string_view::npos;
}

// Words that are just "V" are skipped, since they may be the very letter being judged: "V. XII" is
// decided by "XII". Only the letters are checked, not their order, and a text with no other word
// counts as roman.
bool Utf8MarcRecordClass::FirstWordIsRomanNumeral(std::string_view sText) {
    std::string first;
    for (const std::string& word : rules::Words(vb::Trim(NormString(sText, true, "V")))) {
        if (word != "V") {
            first = word;
            break;
        }
    }
    return first.find_first_not_of("IVXLCDM") == std::string::npos;
}

// Looks at the word on each side of the letter at q; sNextWords is the list for both sides. The
// word before counts only if no comma separates it from the letter and the word ahead of it is not
// in sPreviousWords. With "SER" in the first list and "NEW" in the second, a preceding "SER"
// counts, but "NEW SER" is already a complete phrase and does not.
bool Utf8MarcRecordClass::IsLetterInSeriesPhrase(long q, std::string_view sText, std::string_view sNextWords,
                                                 std::string_view sPreviousWords) {
    const std::string next = rules::FirstWord(vb::Trim(NormString(vb::Mid(sText, q + 2), true, "V")));
    const bool byNext = !next.empty() && rules::InWordList(sNextWords, next);
    bool byPrevious = false;
    if (q >= 2) {
        const std::string before = vb::Trim(vb::Left(sText, q - 1));
        if (vb::Right(before, 1) != ",") {
            const std::string form = vb::Trim(NormString(before, true, "V"));
            const std::string w0 = rules::LastWord(form);
            if (rules::InWordList(sNextWords, w0)) {
                const std::string rest = vb::Trim(vb::Left(form, vb::Len(form) - vb::Len(w0)));
                // A lone word before the letter is tested against sPreviousWords itself.
                const std::string wordBefore = rest.empty() ? w0 : rules::LastWord(rest);
                byPrevious = !rules::InWordList(sPreviousWords, wordBefore);
            }
        }
    }
    // True if exactly one side matches; matches on both sides cancel out.
    return byNext != byPrevious;
}

// Replaces the letter alone with the marker, leaving a full stop after it in place. The scan runs
// from right to left because a marker of another length then shifts only text already passed.
std::string Utf8MarcRecordClass::MarkVolumeAbbreviations(std::string_view sText, bool bBothCases) {
    // The caption words used below have to be built before the first lookup.
    if (!SeriesListsBuilt()) BuildSeriesNumberLists();
    std::string t(sText);
    const std::string marker = SeriesBreakMarker();
    auto isCaption = [this](std::string_view w) { return rules::InWordList(SeriesCaptionWords(), w); };
    auto form = [this](std::string_view s) { return vb::Trim(NormString(s, true, "V")); };
    auto isDigit = [](std::string_view c) { return InCharacterSet(rules::kDigits, c); };

    const std::vector<std::string> letters = bBothCases ? std::vector<std::string>{"V", "v"}
                                                        : std::vector<std::string>{"v"};
    for (const std::string& X : letters) {
        // A text that is only the letter, with or without its full stop, has nothing to number and
        // is left as it is.
        if (vb::InStr(t, X) == 0 || vb::Len(t) == 1 || (vb::Len(t) == 2 && Char(t, 2) == ".")) continue;
        const long c = vb::Len(t);
        for (long p = c; p >= 1; --p) {
            if (Char(t, p) != X) continue;
            const std::string prev = p > 1 ? Char(t, p - 1) : std::string();
            const std::string next = Char(t, p + 1);
            if (p == c) continue;  // nothing follows the letter
            if (p > 1) {
                // The letter has to begin a word: it follows a blank or one of these marks, or,
                // for the small letter only, a hyphen as in "1-v2".
                if (vb::InStr(";.,({<[ ", prev) > 0) {
                    // "2 V 3": a roman five between two numbers.
                    if (X == "V" && p > 2 && isDigit(Char(t, p - 2)) && next == " " && isDigit(Char(t, p + 2))) continue;
                } else if (vb::Mid(t, p - 1, 2) != "-v") {
                    continue;  // inside a word
                }
            }
            bool replace = false;
            if (X == "v" && !next.empty() && isDigit(next)) {
                replace = true;
            } else if (next == " ") {
                const std::string after = Char(t, p + 2);
                if (after.empty() || isDigit(after) || after == ".") {
                    replace = true;
                } else {
                    // A word follows the blank. If it is itself a caption, the letter is marked at
                    // once, without the test for a later number; otherwise it stays. Both ways
                    // skip the common replacement below.
                    if (isCaption(rules::FirstWord(form(vb::Mid(t, p + 2))))) t = vb::Left(t, p - 1) + marker + vb::Mid(t, p + 1);
                    continue;
                }
            } else if (next == "." && X == "v") {
                const std::string before = form(vb::Left(t, p - 1));
                // "vol. v. 3": the letter follows a caption that begins with V.
                if (before == "V" || (vb::Left(before, 1) == "V" && InAnyCaptionText(before))) continue;
                replace = true;
            } else if (next == ".") {
                // A capital with a full stop could be a numeral or an initial, so it has to pass
                // more tests than the small letter.
                if (FirstWordIsRomanNumeral(t)) continue;
                // A full stop directly before, as in "A.V.", suggests a run of initials.
                if (p > 1 && prev == ".") continue;
                const std::string third = Char(t, p + 2);
                // A capital right after the full stop marks the letter, as in "V.Bd", unless it
                // has its own full stop, as in "V.B."; that case goes on to the word tests.
                if (!third.empty() && rules::kCapitals.find(third) != std::string_view::npos && Char(t, p + 3) != ".") {
                    replace = true;
                } else {
                    const std::string w1 = rules::FirstWord(form(vb::Trim(vb::Mid(t, p + 2))));
                    if (p == 1) {
                        // At the start of the text only a caption word after it shows that the
                        // letter is not a numeral, so "V. 5" stays unmarked.
                        if (!isCaption(w1)) continue;
                    } else {
                        const std::string before = vb::Trim(vb::Left(t, p - 1));
                        // A caption before the letter already introduces it, so the letter is read
                        // as that caption's number.
                        if (isCaption(rules::LastWord(form(before)))) continue;
                        // "12. V. 5"
                        const long n = vb::Len(before);
                        if (vb::Right(before, 1) == "." && n >= 2 && isDigit(Char(before, n - 1)) &&
                            isDigit(vb::Left(vb::Trim(vb::Mid(t, p + 2)), 1)))
                            continue;
                    }
                    replace = true;
                }
            }
            if (!replace) continue;
            if (!HasDigit(vb::Mid(t, p))) break;  // no number follows: the pass for this letter ends
            t = vb::Left(t, p - 1) + marker + vb::Mid(t, p + 1);
        }
    }
    return vb::Trim(t);
}

// Runs the capitals first if both cases are wanted, then the small letters. Each letter found in
// the text is judged at all its places from right to left, and only where a digit stands somewhere
// after it, except in a text of two characters.
std::string Utf8MarcRecordClass::MarkLetterAbbreviations(std::string_view sLetters, std::string_view sText,
                                                         bool bBothCases) {
    if (!SeriesListsBuilt()) BuildSeriesNumberLists();
    std::string t(sText);
    const std::string marker = SeriesBreakMarker();
    auto isCaption = [this](std::string_view w) { return rules::InWordList(SeriesCaptionWords(), w); };
    auto form = [this](std::string_view s) { return vb::Trim(NormString(s, true, "V")); };
    auto isDigit = [](std::string_view c) { return InCharacterSet(rules::kDigits, c); };
    auto isCapital = [](std::string_view c) { return InCharacterSet(rules::kCapitals, c); };
    auto mark = [&](long q) { t = vb::Left(t, q - 1) + marker + vb::Mid(t, q + 1); };

    struct Pass {
        std::string letters;
        bool upper;
    };
    std::vector<Pass> passes;
    if (bBothCases) passes.push_back({vb::UCase(sLetters), true});
    passes.push_back({vb::LCase(sLetters), false});

    for (const Pass& pass : passes) {
        // Decides one letter at q: true to mark it.
        auto wordRule = [&](long q) {
            const bool caption = isCaption(rules::FirstWord(form(vb::Mid(t, q + 2))));
            if (q == 1) return caption;
            return !isCaption(rules::LastWord(form(vb::Left(t, q - 1))));
        };
        // The rules by the character after the letter; "SER" may be written in
        // place of the letter and its full stop (then nothing more to mark).
        auto byNext = [&](long q, const std::string& y) {
            const std::string next = Char(t, q + 1);
            // A letter followed by a blank is marked only in the small-letter pass, because a lone
            // capital may be an initial or a numeral.
            if (next == " ") return !pass.upper;
            if (InCharacterSet(rules::kLetters, next)) return false;
            // A colon or comma is weaker evidence than a full stop: a capital is never marked
            // here, and a small letter needs a digit next or the word rule.
            if (next == ":" || next == ",") {
                if (pass.upper) return false;
                if (isDigit(vb::Left(form(vb::Mid(t, q + 2)), 1))) return true;
                return wordRule(q);
            }
            if (next != ".") return false;
            if (isDigit(vb::Left(form(vb::Mid(t, q + 2)), 1))) {
                if (q <= 2) return true;
                const std::string before = vb::Trim(vb::Left(t, q - 1));
                const long n = vb::Len(before);
                if (n < 2 || vb::Right(before, 1) != ".") return true;
                return !isCapital(Char(before, n - 1));  // "A. D. 5"
            }
            if (!pass.upper) return true;
            const std::string after = vb::Trim(vb::Mid(t, q + 2));
            // "T. Abc" is marked, but "T. A." looks like initials and is not.
            if (isCapital(vb::Left(after, 1))) return Char(after, 2) != ".";
            if (q <= 1) return wordRule(q);
            const std::string before = vb::Trim(vb::Left(t, q - 1));
            const long n = vb::Len(before);
            if (n < 2 || vb::Right(before, 1) != ".") return wordRule(q);
            const std::string c = Char(before, n - 1);
            // A capital with a full stop before the letter, as in "A. T.", also points to
            // initials.
            if (isCapital(c)) return false;
            if (!isDigit(c)) return wordRule(q);
            if (vb::InStr("FPS", vb::UCase(y)) == 0) return wordRule(q);
            // "3. S., no. 5": the letter after an ordinal number is a series.
            t = vb::Left(t, q - 1) + " SER " + vb::Mid(t, q + 2);
            // The blank that opens " SER " now stands at q, and marking would overwrite it.
            return false;
        };

        // Measured once, before any change. If the text gets shorter, positions past its end give
        // an empty character and are skipped.
        const long length = vb::Len(t);
        for (long i = 1; i <= length; ++i) {
            const std::string y = Char(t, i);
            if (y.empty() || pass.letters.find(y) == std::string::npos) continue;
            const long n = vb::Len(t);
            if (n == 1) continue;
            if (n == 2) {
                if (Char(t, 2) != "." && byNext(1, Char(t, 1))) mark(1);
                continue;
            }
            // In "t. 5, s" the last letter has no digit after it and is passed over, while the "t"
            // is still considered.
            bool digitSeen = false;
            for (long q = vb::Len(t); q >= 1; --q) {
                const std::string ch = Char(t, q);
                if (!ch.empty() && rules::kDigits.find(ch) != std::string_view::npos) {
                    digitSeen = true;
                    continue;
                }
                if (ch != y || !digitSeen) continue;
                const std::string u = vb::UCase(y);
                // A letter that completes a series phrase with its neighbour is part of that
                // phrase and not a caption. The word lists depend on the letter, and these tests
                // run before any rule on punctuation can mark it.
                if (vb::InStr("FPS", u) > 0 && IsLetterInSeriesPhrase(q, t, rules::kSeriesNewWords, rules::kSeriesWords)) continue;
                if (u == "S" && IsLetterInSeriesPhrase(q, t, rules::kHorsWords, rules::kSeriesWords)) continue;
                if (u == "H" && IsLetterInSeriesPhrase(q, t, rules::kSeriesWords, rules::kHorsWords)) continue;
                if (u == "N" && IsLetterInSeriesPhrase(q, t, rules::kSeriesWords, rules::kSeriesNewWords)) continue;
                if (q > 1) {
                    const std::string prev = Char(t, q - 1);
                    // After an opening bracket the letter also needs closing punctuation, so "(t.
                    // 5" goes on to the rules and "(t 5" does not. Elsewhere a full stop, comma,
                    // colon or blank before it is enough.
                    const bool alone = vb::InStr("[({<", prev) > 0 ? InCharacterSet(":,.])>", Char(t, q + 1))
                                                                    : (vb::InStr(".,:", prev) > 0 || prev == " ");
                    if (!alone) continue;
                }
                // Both the marker and "SER" change the text only from q onwards, so the smaller
                // positions still to be visited remain valid.
                if (byNext(q, y)) mark(q);
            }
        }
    }
    return vb::Trim(t);
}

}  // namespace quillmark
