// The record's members for $6 linkage and for the full stop that ends a heading.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/CursorRestore.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// 0-based start of the UTF-8 character that ends just before `end`.
std::size_t StartOfCharacterBefore(std::string_view s, std::size_t end) {
    std::size_t p = end - 1;
    while (p > 0 && IsContinuation(s[p])) --p;
    return p;
}

constexpr std::string_view kIntegralAbbreviations[] = {
    "A.D.", "ARR.", "B.C.", "BRO.",  "BROS.", "CENT.", "CIE.", "CO.",  "DEPT.", "DR.",    "ESQ.",
    "ETC.", "GOVT.", "INC.", "JR.", "LTD.",  "MS.",   "MSS.", "REV.", "SR.",   "SUPPL.",
};

}  // namespace

void Utf8MarcRecordClass::IdentifySubfield6Pieces(const std::string& sIncomingSubfield6Text,
                                                  std::string& sReturnTag, std::string& sReturnSequence,
                                                  std::string& sReturnSuffix) const {
    sReturnTag = vb::Left(sIncomingSubfield6Text, 3);
    std::size_t p = 3;
    const std::string& s = sIncomingSubfield6Text;
    while (p < s.size() && !IsAsciiDigit(s[p])) ++p;
    const std::size_t digits = p;
    while (p < s.size() && IsAsciiDigit(s[p])) ++p;
    sReturnSequence = digits < s.size() ? s.substr(digits, p - digits) : std::string();
    while (sReturnSequence.size() < 2) sReturnSequence.insert(0, "0");
    sReturnSuffix = vb::Trim(p < s.size() ? s.substr(p) : std::string());
    if (!sReturnSuffix.empty() && sReturnSuffix.front() != '/') sReturnSuffix.insert(0, "/");
}

int Utf8MarcRecordClass::IsTheFullStopAtTheEndProbablyIntegral(const std::string& sHeadingOrWordToTest) {
    std::string s = sHeadingOrWordToTest;
    while (!s.empty() && (s.back() == '"' || s.back() == '\'')) s.pop_back();
    if (s.empty() || s.back() != '.') return 1;

    const long delimiter = Rat(s, MarcDelimiter());
    if (delimiter > 0) s = vb::Trim(vb::Mid(s, delimiter + 2));
    if (s.size() < 3) return 3;

    // The character before the final full stop, and the one before that.
    const std::size_t last = s.size() - 1;
    if (Utf8Mode()) {
        const std::size_t at = StartOfCharacterBefore(s, last);
        const std::string category = CharCategory(s.substr(at, last - at));
        if (category == "Nd") return 2;
        if ((category == "Lu" || category == "Lt") && at > 0) {
            const std::size_t before = StartOfCharacterBefore(s, at);
            const std::string_view prior = std::string_view(s).substr(before, at - before);
            if (prior == " " || prior == ".") return 1;
        }
    } else {
        const char c = s[last - 1];
        if (IsAsciiDigit(c)) return 2;
        if (c >= 'A' && c <= 'Z' && last >= 2 && (s[last - 2] == ' ' || s[last - 2] == '.')) return 1;
    }

    std::string word = SafeUCase(vb::Mid(s, vb::InStrRev(s, " ") + 1));
    for (std::string_view abbreviation : kIntegralAbbreviations)
        if (word == abbreviation) return 1;
    word.pop_back();
    if (word.empty()) return 3;

    // The word used elsewhere in the record without a full stop; the field text is
    // upper-cased as the word is, so that the case of the record does not matter.
    rules::CursorRestore<Utf8MarcRecordClass> restore(*this);
    for (bool more = FldMoveTop(); more && FldMoveNext(true);) {
        const std::string field = SafeUCase(FldText());
        const std::size_t found = field.find(word);
        if (found == std::string::npos) continue;
        const std::size_t after = found + word.size();
        if (field.size() - after >= 2 && std::string_view("])/:;,- ").find(field[after]) != std::string_view::npos)
            return 2;
    }
    return 3;
}

}  // namespace quillmark
