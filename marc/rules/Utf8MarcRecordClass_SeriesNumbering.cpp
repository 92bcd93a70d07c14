// The record's series numbering members: the patterns of a numbering and the
// caption vocabulary (marc/rules/SeriesVocabulary).
#include <algorithm>
#include <utility>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {


// With every digit alike, numbers that differ only in value fall into one pattern.
std::string DigitsToZero(std::string t) {
    for (char& c : t) {
        if (IsAsciiDigit(c)) c = '0';
    }
    return t;
}

}  // namespace

// Reduces the normalized numbering to its shape: "V 12 NO 3" becomes "V 00 NO 0" and then "V 0 NO
// 0". A numbering that normalizes to nothing gives an empty pattern.
std::string Utf8MarcRecordClass::ReduceSeriesNumberingToPattern1(std::string_view sSeriesNumbering) {
    std::string t;
    if (Utf8Mode()) {
        const std::string saved = NormalizationScheme();
        // The record's own scheme is put back right after the call, since other normalizing on
        // this record depends on it.
        NormalizationScheme("V");
        t = vb::Trim(NormString(sSeriesNumbering, true, "V"));
        NormalizationScheme(saved);
    } else {
        t = vb::Trim(NormString(sSeriesNumbering, true, "V"));
    }
    if (t.empty()) return {};
    // At most one series phrase is cut. The text is trimmed, so a prefix that ends in a blank has
    // something after it.
    if (vb::Left(t, 4) == "N F ") {
        t = vb::Trim(vb::Mid(t, 5));
    } else if (vb::Left(t, 8) == "NEW SER ") {
        t = vb::Trim(vb::Mid(t, 9));
    } else if (vb::Left(t, 9) == "NOUV SER ") {
        t = vb::Trim(vb::Mid(t, 10));
    }
    if (vb::Right(t, 4) == " ETC") t = vb::Trim(vb::Left(t, vb::Len(t) - 4));
    t = DigitsToZero(std::move(t));
    // Each hit takes out a zero and the blank after it, and the search starts again from the
    // front: "0 0 0" goes to "00 0" and "000", which the next step makes a single "0".
    for (long p = vb::InStr(t, "0 0"); p > 0; p = vb::InStr(t, "0 0")) t = SafeStuff(t, p, 2, "");
    t = RemoveRepeatedCharacters(t, "0");
    if (vb::Len(t) > 4 && vb::Right(t, 4) == " ETC") t = vb::Left(t, vb::Len(t) - 4);
    // Tested last, so a numeral behind a removed phrase counts too: "NEW SER XIV" gives "R".
    return IsThisARomanNumeral(t) ? std::string("R") : t;
}

// Unlike the first pattern this one works on the text as written, so punctuation and small letters
// remain part of the shape: "Bd. 12B" gives "Bd. 0A".
std::string Utf8MarcRecordClass::ReduceSeriesNumberingToPattern2(std::string_view sSeriesNumbering) {
    std::string t(sSeriesNumbering);
    const std::string upper = SafeUCase(sSeriesNumbering);
    if (vb::Right(upper, 5) == " ETC.") {
        // Cuts the four characters "etc." and trims the blank before them. "12, etc." becomes
        // "12," and then "12".
        t = vb::Trim(vb::Left(t, vb::Len(t) - 4));
        if (vb::Right(t, 1) == ",") t = vb::Trim(vb::Left(t, vb::Len(t) - 1));
    }
    // The number is the 1-based position at which the text after the prefix starts, one more than
    // the prefix's length. The comparison uses the uppercase copy, while the cut is made in the
    // text itself.
    static constexpr std::pair<std::string_view, long> kPrefixes[] = {
        {"N.F.", 5},     {"N. F.", 6},     {"NEW SER.", 9},    {"NEW SER ", 9},
        {"NOUV.SER.", 10}, {"NOUV SER ", 10}, {"NOUV. SER.", 11},
    };
    for (const auto& [prefix, keep] : kPrefixes) {
        if (vb::Left(upper, vb::Len(prefix)) == prefix) {
            t = vb::Trim(vb::Mid(t, keep));
            break;
        }
    }
    // Must come before capitals are replaced, or "XIV" would turn into "AAA" and end as "A".
    if (IsThisARomanNumeral(t)) return "R";
    if (Utf8Mode()) {
        // Every character by its category: the octets of a character are one.
        Utf8CharClass& chars = CharObject();
        std::vector<std::pair<std::string, std::string>> characters;  // octets, category
        for (long p = 1; p <= vb::Len(t);) {
            chars.Utf8Char(vb::Mid(t, p));
            // At least one octet is taken each time, so the loop moves on even if the class
            // reports a length of zero.
            const long n = std::max(1L, static_cast<long>(chars.Utf8CharOctets()));
            characters.emplace_back(vb::Mid(t, p, n), std::string(chars.Utf8CharCategory()));
            p += n;
        }
        std::string out;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const std::string& category = characters[i].second;
            // A capital beside a small letter belongs to a written word and stays, as the B of
            // "Bd." does. The neighbours are judged by their stored categories, so replacements
            // already made have no influence.
            const bool lowerBefore = i > 0 && characters[i - 1].second == "Ll";
            const bool lowerAfter = i + 1 < characters.size() && characters[i + 1].second == "Ll";
            if ((category == "Lu" || category == "Lt") && !lowerBefore && !lowerAfter) {
                // Letter and number categories reach beyond ASCII here, so superscript digits and
                // the single-character Roman numerals also become "0".
                out += 'A';
            } else if (category == "Nd" || category == "Nl" || category == "No") {
                out += '0';
            } else {
                out += characters[i].first;
            }
        }
        t = std::move(out);
    } else {
        constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        constexpr std::string_view kSmalls = "abcdefghijklmnopqrstuvwxyz";
        // Positions outside the text count as no small letter, which lets the last character be
        // tested without a special case.
        auto isSmall = [&](long p) {
            return p >= 1 && p <= vb::Len(t) && kSmalls.find(t[static_cast<std::size_t>(p - 1)]) != std::string_view::npos;
        };
        for (long p = vb::Len(t); p >= 1; --p) {
            const char c = t[static_cast<std::size_t>(p - 1)];
            if (kCapitals.find(c) == std::string_view::npos) continue;
            if (p == 1) {
                if (vb::Len(t) == 1) {
                    t = "A";
                } else if (CharCategory(vb::Mid(t, 2, 1)) != "Ll") {
                    t[0] = 'A';
                }
                continue;
            }
            if (!isSmall(p - 1) && !isSmall(p + 1)) t[static_cast<std::size_t>(p - 1)] = 'A';
        }
        t = DigitsToZero(std::move(t));
    }
    static constexpr std::pair<std::string_view, long> kSeparators[] = {
        {"0 0", 2}, {"0-0", 2}, {"0,0", 2}, {"0, 0", 3}, {"0.0", 2}};
    // The length covers the first zero and the separator, so the second zero remains and can meet
    // the next separator: "00-00" becomes "000", and the step below makes it "0".
    for (const auto& [separator, length] : kSeparators) {
        for (long p = vb::InStr(t, separator); p > 0; p = vb::InStr(t, separator)) t = SafeStuff(t, p, length, "");
    }
    t = RemoveRepeatedCharacters(RemoveRepeatedCharacters(t, "0"), "A");
    // A closing period after the shape is dropped, so "12." and "12" share the pattern "0".
    if (vb::Right(t, 2) == "A.") t = vb::Trim(vb::Left(t, vb::Len(t) - 1));
    if (vb::Right(t, 2) == "0.") t = vb::Trim(vb::Left(t, vb::Len(t) - 1));
    return t;
}

std::string Utf8MarcRecordClass::SeriesBracketCharacters() const {
    return std::string(rules::kSeriesBracketCharacters);
}

std::string Utf8MarcRecordClass::SeriesPunctuationCharacters() const {
    return std::string(rules::kSeriesPunctuationCharacters);
}

std::string Utf8MarcRecordClass::SeriesLeadingCharacters() const {
    return SeriesPunctuationCharacters() + SeriesBracketCharacters();
}

// The first assignment replaces the old list, so a second call does not double it. Methods that
// use these lists test SeriesListsBuilt() first and call this when needed.
void Utf8MarcRecordClass::BuildSeriesNumberLists() {
    seriesCaptionWords_ = std::string(rules::kCaptionLetters);
    for (std::string_view text : rules::kCaptionTexts) seriesCaptionWords_ += text;
    seriesCaptionWords_ += " V ";
    // The blanks on both sides make the delimiter a word of its own, which AppendCaptionWords then
    // passes over.
    seriesBreakMarker_ = " " + MarcDelimiter() + " ";
    superscriptDigits_ = MarcSuperscript0() + MarcSuperscript1() + MarcSuperscript2() + MarcSuperscript3() +
                         MarcSuperscript4() + MarcSuperscript5() + MarcSuperscript6() + MarcSuperscript7() +
                         MarcSuperscript8() + MarcSuperscript9();
    subscriptDigits_ = MarcSubscript0() + MarcSubscript1() + MarcSubscript2() + MarcSubscript3() + MarcSubscript4() +
                       MarcSubscript5() + MarcSubscript6() + MarcSubscript7() + MarcSubscript8() + MarcSubscript9();
    seriesListsBuilt_ = true;
}

// The vocabulary function gets the record's own normalization as a callback, so its words are
// normalized in the same way as the rest of the key.
std::string Utf8MarcRecordClass::NormalizeCaptionWords(std::string_view sText, bool bPlainOnly) {
    return rules::NormalizeCaptionWords(sText, bPlainOnly,
                                        [this](std::string_view s) { return NormString(s, true, "V"); });
}

}  // namespace quillmark
