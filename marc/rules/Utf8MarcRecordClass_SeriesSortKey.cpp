// The sort key of a series numbering ($v): numbers padded so that "v. 2" files
// before "v. 10", caption words of any language reduced to one form, and the
// series phrases and heading repetitions that do not change the order set aside.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using rules::InCharacterSet;

bool IsDigit(std::string_view c) { return InCharacterSet(rules::kDigits, c); }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The octets of the UTF-8 character that ends at position p (1-based); 1 for an
// octet that is no part of a well-formed character.
long Utf8CharacterEndingAt(std::string_view t, long p) {
    auto octet = [&](long i) { return static_cast<unsigned char>(t[static_cast<std::size_t>(i - 1)]); };
    // An ASCII character or a lead octet at p cannot close a longer character, so it stands alone.
    if (octet(p) < 0x80 || octet(p) >= 0xC0) return 1;
    for (long start = p - 1; start >= 1 && start >= p - 3; --start) {
        const unsigned char lead = octet(start);
        if (lead >= 0x80 && lead < 0xC0) continue;
        const long length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The length named by the lead octet must reach exactly to p. For C3 A9 with p on A9 the
        // lead is one octet back and names two, so the result is 2.
        return length == p - start + 1 ? length : 1;
    }
    return 1;
}

}  // namespace

bool Utf8MarcRecordClass::ContainsDigit(std::string_view sText) const { return HasDigit(sText); }

// Every run of digits is set off by a blank and filled up to eight places. The text is normalized
// only afterwards, which also tidies the added blanks.
std::string Utf8MarcRecordClass::PadNumbersForSorting(std::string_view sText) {
    std::string out, run;
    auto flush = [&](bool atEnd) {
        if (run.empty()) return;
        // Leading zeros are not counted, so "007" and "7" both become "00000007". A run of zeros
        // only becomes eight zeros.
        const std::size_t first = run.find_first_not_of('0');
        run = first == std::string::npos ? std::string() : run.substr(first);
        if (run.size() >= 8) {
            out += " " + run;
        } else {
            out += " " + std::string(8 - run.size(), '0') + run + (atEnd ? "" : " ");
        }
        run.clear();
    };
    for (char c : sText) {
        if (IsAsciiDigit(c)) {
            run += c;
        } else {
            flush(false);
            out += c;
        }
    }
    // A number at the very end has no later character to trigger the flush.
    flush(true);
    return NormString(out, true, "V");
}

// Cuts one caption from the front, whatever its case: "Kap. III" gives "III". Text without such a
// caption comes back unchanged.
std::string Utf8MarcRecordClass::RemoveChapterCaption(std::string_view sText) const {
    const std::string upper = vb::UCase(sText);
    for (std::string_view caption : {"CH.", "KAP.", "CHAPTER", "CHAP.", "CHAPITRE", "KAPITEL"}) {
        const long n = vb::Len(caption);
        if (vb::Left(upper, n) != caption) continue;
        // A whole word only: "Chapters two" keeps its caption.
        const std::string next = vb::Mid(sText, n + 1, 1);
        // Captions ending in a period need no such test. An octet from 0x80 up is taken as a
        // letter that continues the word.
        if (caption.back() != '.' && !next.empty() &&
            (IsAsciiLetter(next[0]) || static_cast<unsigned char>(next[0]) >= 0x80))
            continue;
        return vb::Trim(vb::Mid(sText, n + 1));
    }
    return std::string(sText);
}

// With digits, everything before the first number is dropped: "VOL 00000012 PT 00000003" becomes
// "00000012 PT 00000003". Padding comes first because it also parts a number from letters glued to
// it, as in "v12". Without digits only a chapter caption is removed.
std::string Utf8MarcRecordClass::SeriesNumberFromFirstNumber(std::string_view sText) {
    const bool digits = ContainsDigit(sText);
    std::string t = PadNumbersForSorting(digits ? std::string(sText) : RemoveChapterCaption(sText));
    if (digits) {
        while (!t.empty() && !IsAsciiDigit(t.front())) {
            const long blank = vb::InStr(t, " ");
            if (blank == 0) break;
            t = vb::Mid(t, blank + 1);
        }
    }
    return t;
}

// Replaces a numero mark together with its "N", "N." or "N:" by the break marker. A mark without
// an "N" becomes its normalized form, except that a superscript zero after other characters stays
// as it is.
std::string Utf8MarcRecordClass::NormalizeNumeroMark(std::string_view sText, std::string_view sMark) {
    std::string t(sText);
    if (sMark.empty() || vb::InStr(t, sMark) == 0) return t;
    if (!SeriesListsBuilt()) BuildSeriesNumberLists();
    const std::string marker = SeriesBreakMarker();
    const long length = vb::Len(sMark);
    const bool superscriptZero = sMark == MarcSuperscript0();
    const std::string form = NormString(sMark, true, "V");
    // Runs from the end, so a replacement does not move the marks still to be found.
    for (long p = vb::Len(t); p >= 1; --p) {
        if (vb::Mid(t, p, length) != sMark) continue;
        const std::string prev = p > 1 ? vb::Mid(t, p - 1, 1) : std::string();
        if (p == 1) {
            t = SafeStuff(t, 1, length, form);
        } else if (prev == "N" || prev == "n") {
            t = SafeStuff(t, p - 1, length + 1, marker);
        } else if ((prev == "." || prev == ":") && p > 2 && (vb::Mid(t, p - 2, 1) == "n" || vb::Mid(t, p - 2, 1) == "N")) {
            t = SafeStuff(t, p - 2, length + 2, marker);
        } else if (prev == "." || prev == ":") {
            t = SafeStuff(t, p, length, form);
        } else if (prev == "8" && superscriptZero) {
            t = SafeStuff(t, p, length, "");  // "8" and a superscript zero: a size, "8o"
        } else if (!superscriptZero) {
            t = SafeStuff(t, p, length, form);
        }
    }
    return t;
}

std::string Utf8MarcRecordClass::NormalizeNumeroMarkOneCharacter(std::string_view sText, std::string_view sMark) {
    return NormalizeNumeroMark(sText, sMark);
}

// Brings the raw text into blanks, capitals, digits and separators, cuts it into pieces that
// AppendNumberingPiece adds to the key, and last removes what repeats the heading. Text without
// digits takes a short way: no pieces, no padding and no comparison with the heading.
std::string Utf8MarcRecordClass::NormalizeSeriesNumberWithCaptions(std::string_view sOriginalHeading,
                                                                   std::string_view sHeading,
                                                                   std::string_view sSeriesSubfieldV) {
    if (!SeriesListsBuilt()) BuildSeriesNumberLists();
    std::string t(sSeriesSubfieldV);
    const bool digits = ContainsDigit(t);
    const std::string marker = SeriesBreakMarker();
    const bool utf8 = Utf8Mode();

    if (!digits) {
        // Without digits, leading brackets and punctuation would otherwise hide a chapter caption,
        // which is looked for only at the front.
        const std::string leading = SeriesLeadingCharacters();
        while (!t.empty()) {
            // The first character; the MARC-8 octets of the set are no UTF-8 characters.
            const long n = utf8 && static_cast<unsigned char>(t[0]) >= 0xC0 ? vb::Len(SafeMid(t, 1, 1)) : 1;
            if (leading.find(vb::Left(t, n)) == std::string::npos) break;
            t = vb::Trim(vb::Mid(t, n + 1));
        }
        t = RemoveChapterCaption(t);
    }

    for (const std::string& mark : {MarcSuperscript0(), MarcMiagkiiZnak(), MarcAngstrom(), MarcDegree()}) {
        t = NormalizeNumeroMark(t, mark);
    }

    // "N.o", "N:o", "N:r", "N;o" in any case.
    std::string shadow = vb::UCase(t);
    for (std::string_view numero : {"N.O", "N:O", "N:R", "N;O"}) {
        for (long p = vb::InStr(shadow, numero); p > 0; p = vb::InStr(shadow, numero)) {
            // The same change is made in both texts, so that a position found in the uppercase
            // copy stays valid in the other.
            shadow = SafeStuff(shadow, p, 3, marker);
            t = SafeStuff(t, p, 3, marker);
        }
    }

    // These calls still see periods and small letters. The loop below blanks the periods and
    // capitalizes the letters.
    if (digits) {
        t = MarkVolumeAbbreviations(t, true);
        t = MarkLetterAbbreviations("dfhjnprst", t, true);
    }

    // Character by character from the end, so that no change moves what is
    // still to be visited.
    const long n = vb::Len(t);
    for (long p = n; p >= 1; --p) {
        // Removals can leave the text shorter than the position next in turn.
        if (p > vb::Len(t)) continue;
        const char c = t[static_cast<std::size_t>(p - 1)];
        const std::string ch(1, c);
        if (vb::InStr("[(<{=", ch) > 0) {
            // An opening bracket starts a new piece, so "12 (3)" is split like "12 ; 3". At the
            // front there is nothing to separate and it is just removed.
            t = p == 1 ? SafeStuff(t, 1, 1, "") : SafeStuff(t, p, 1, "; ");
        } else if (vb::InStr("])>}:.#+&", ch) > 0) {
            t = SafeStuff(t, p, 1, " ");
        } else if (c == '\\') {
            t = SafeStuff(t, p, 1, "/");
        } else if (c == '/' || c == ',' || c == ';' || c == ' ' || ch == MarcDelimiter()) {
        } else if (c == '-') {
            const std::string prev = vb::Mid(t, p - 1, 1);
            const std::string next = vb::Mid(t, p + 1, 1);
            // A hyphen between two numbers becomes a blank, so "1-2" stays two numbers. Otherwise
            // it vanishes and joins its neighbours: "A-5" becomes "A5".
            auto range = [&] {
                if (p <= 1 || p >= n) return SafeStuff(t, p, 1, "");
                if (IsDigit(vb::Left(vb::Trim(vb::Mid(t, p + 1)), 1))) {
                    const std::string before = vb::Trim(NormString(vb::Left(t, p - 1), true, "V"));
                    return SafeStuff(t, p, 1, IsDigit(vb::Right(before, 1)) ? " " : "");
                }
                return SafeStuff(t, p, 1, "");
            };
            if (p == 1) {
                t = SafeStuff(t, 1, 1, "");
            } else if (p == 3 && vb::Left(t, 2) == "al") {
                // The test for small "al" works because characters before p have not been
                // capitalized yet. Everything after p is finished, so the loop can end.
                t = vb::Trim(vb::Mid(t, 4));  // the Arabic article: nothing before it counts
                break;
            } else if (p >= 4 && p == n) {
                t = SafeStuff(t, p, 1, "");
            } else if (p >= 4 && vb::Mid(t, p - 3, 4) == " al-") {
                t = SafeStuff(t, p - 3, 4, " ");
            } else if (IsAsciiDigit(prev[0])) {
                // The next character has been visited and is already a capital, so "5-a" keeps its
                // hyphen.
                if (!InCharacterSet(rules::kCapitals, next)) t = range();
            } else if (IsAsciiLetter(prev[0])) {
                if (IsDigit(next)) {
                    t = range();
                } else if (!InCharacterSet(rules::kLetters, next)) {
                    t = SafeStuff(t, p, 1, " ");
                }
            } else {
                t = range();
            }
        } else if (c >= 'A' && c <= 'Z') {
        } else if (c >= 'a' && c <= 'z') {
            t[static_cast<std::size_t>(p - 1)] = vb::UCaseChar(c);
        } else if (IsAsciiDigit(c)) {
            const std::string two = vb::Mid(t, p - 2, 2);
            // A blank keeps an ordinary digit from running together with a superscript or
            // subscript digit before it.
            if (p >= 3 && (vb::InStr(SuperscriptDigits(), two) > 0 || vb::InStr(SubscriptDigits(), two) > 0))
                t = SafeStuff(t, p, 0, " ");
        } else {
            // One character, of one octet or (in a UTF-8 record) several.
            const long length = utf8 ? Utf8CharacterEndingAt(t, p) : 1;
            const long start = p - length + 1;
            t = SafeStuff(t, start, length, NormString(vb::Mid(t, start, length), true, "V"));
            // Moves to the character's first octet, so the loop does not visit its other octets
            // one by one.
            p = start;
        }
    }

    t = vb::Trim(RemoveRepeatedCharacters(t, " "));
    if (t.empty()) return {};
    if (!digits) return NormalizeCaptionWords(t, false);

    // Pieces at "," ";" "/".
    std::string key, piece;
    std::string before = " ";
    while (true) {
        const std::size_t at = t.find_first_of(",;/");
        std::string separator = " ";
        if (at != std::string::npos) {
            piece = t.substr(0, at);
            separator = t.substr(at, 1);
            t = vb::Trim(t.substr(at + 1));
            // If no number follows, the rest joins the current piece, which becomes the last. "12,
            // 3 / B" is cut into "12" and "3  B".
            if (!ContainsDigit(t)) {
                piece += " " + t;
                t.clear();
            }
        } else {
            piece = t;
            t.clear();
        }
        // The last piece is left for the call after the loop, which passes bLast as true.
        if (t.empty()) break;
        AppendNumberingPiece(key, piece, separator, before, false);
        // Each piece learns the separators on both sides, since a slash on either one changes how
        // its words are treated.
        before = separator;
    }
    AppendNumberingPiece(key, piece, " ", " ", true);
    key = RemoveRepeatedCharacters(key, " ");
    // Needs the finished key, because it tells captions from numbers by the first word that begins
    // with a digit.
    DropCaptionsRepeatingHeading(sOriginalHeading, sHeading, key);
    return key;
}

std::string Utf8MarcRecordClass::NormalizeSeriesNumberForSorting(long NormalizationMode,
                                                                 std::string_view sOriginalHeading,
                                                                 std::string_view sHeading,
                                                                 std::string_view sSeriesSubfieldV) {
    // Mode 1 normalizes without padding, so there "10" files before "2". Only mode 4 uses the two
    // headings. An unknown mode gives an empty key.
    switch (NormalizationMode) {
        case 1:
            return NormString(sSeriesSubfieldV, true, "V");
        case 2:
            return PadNumbersForSorting(sSeriesSubfieldV);
        case 3:
            return SeriesNumberFromFirstNumber(sSeriesSubfieldV);
        case 4:
            return NormalizeSeriesNumberWithCaptions(sOriginalHeading, sHeading, sSeriesSubfieldV);
        default:
            return {};
    }
}

}  // namespace quillmark
