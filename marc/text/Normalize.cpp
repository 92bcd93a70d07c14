// The NACO rules of the subfield comparison form and the Windows-1252 reading.
#include "marc/text/Normalize.h"

namespace quillmark::text {

// Turns Windows-1252 octets into UTF-8 and applies the name rules of scheme "P" to a comparison
// form. NacoRulesFor picks the rules from record format, tag and subfield code. The caller must
// let the commas or hyphens through accordingly, and FinishNacoForm then settles which of them
// stay.
std::string Windows1252ToUtf8(std::string_view s) {
    // U+0080-U+009F positions of Windows-1252; 0 marks an undefined octet.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
        0x0178,
    };
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char b : s) {
        unsigned cp = b;
        // 0x80 becomes U+20AC, written as E2 82 AC; 0x81 is undefined and gives U+FFFD.
        if (b >= 0x80 && b <= 0x9F) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

NacoRules NacoRulesFor(std::string_view scheme, std::string_view recordFormat, std::string_view tag,
                       std::string_view sfdCode) {
    NacoRules rules;
    if (scheme != "P" || tag.empty()) return rules;
    const char first = tag.front();
    const bool name = (recordFormat == "A" && (first == '1' || first == '4' || first == '5')) ||
                      (recordFormat == "B" && std::string_view("124678").find(first) != std::string_view::npos);
    if (!name) return rules;
    if (sfdCode == "a") rules.keepComma = true;
    // In format B, tags 100 and 600 qualify and 110 does not.
    if (sfdCode == "d" && tag.substr(1, 2) == "00") rules.keepHyphen = true;
    return rules;
}

std::string FinishNacoForm(std::string form, bool trim, const NacoRules& rules) {
    std::string t = CollapseBlanks(form, trim);
    // Only one final comma goes: "SMITH, JOHN," keeps its inner one.
    if (rules.keepComma && !t.empty() && t.back() == ',') t.pop_back();
    // "1920-" keeps its hyphen, while "1920-1980" becomes "1920 1980".
    if (rules.keepHyphen && !t.empty() && t.front() != '-' && t.back() != '-') t = ReplaceCharacters(t, "-", " ", false);
    // Trims even when trim is false, and closes up blanks left by replaced hyphens.
    return CollapseBlanks(t, true);
}

}  // namespace quillmark::text
