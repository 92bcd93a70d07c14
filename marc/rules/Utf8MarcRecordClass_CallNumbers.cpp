// The record's call-number members: the normalized form and the test of an 852.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/CallNumbers.h"
#include "platform/VbString.h"

namespace quillmark {

std::string Utf8MarcRecordClass::NormalizeCallNumber(const std::string& sCallNumber,
                                                     const std::string& sCallNumbertype) {
    // Characters are taken in the record's own encoding: a MARC-8 byte is one
    // character, so that a diacritic never swallows the bytes after it.
    rules::CallNumberCharacters chars;
    chars.length = [this](std::string_view s, std::size_t at) -> std::size_t {
        return Utf8Mode() ? static_cast<std::size_t>(CharObject().Utf8CharOctets(s.substr(at, 1))) : 1;
    };
    chars.upper = [this](std::string_view s) { return SafeUCase(s); };
    chars.category = [this](std::string_view c) { return CharCategory(c); };
    chars.norm = [this](std::string_view c) {
        if (!Utf8Mode()) return NormString(c, false, "V");
        CharObject().Utf8Char(c);
        return CharObject().Utf8CharNorm("V");
    };
    return rules::NormalizeCallNumber(sCallNumber, sCallNumbertype, chars);
}

bool Utf8MarcRecordClass::TestForCallNumber(const std::string& sIndicators, const std::string& sField,
                                            const std::string& sTnp) {
    std::string item;
    if (ExtractSubfield(sField, "i", item) > 0 && !NormString(item, true, "V").empty()) return true;
    std::string classification;
    if (ExtractSubfield(sField, "h", classification) == 0) return false;
    const std::string h = NormString(classification, true, "V");
    if (h.empty()) return false;
    const char first = sIndicators.empty() ? ' ' : sIndicators.front();
    if (first != '8' && first != ' ') return true;
    if (NormString(sTnp, true, "V") != "RADUR") return true;
    for (std::string_view word : {"INQUIRE", "IN PROCESS", "LANGUAGE MAT", "ON ORDER", "APPRO", "YANK"})
        if (h.find(word) != std::string::npos) return false;
    return true;
}

}  // namespace quillmark
