// The current character of the character object and its forms.
#include "chars/Utf8CharClass.h"

#include "chars/Utf8Codec.h"
#include "platform/Error.h"
#include "platform/VbString.h"

namespace quillmark {

void Utf8CharClass::SetUtf8Form(std::string_view value) {
    // An empty value keeps the count announced by the character before, so a
    // walker that reads it after clearing the character still steps as before.
    if (!value.empty()) octets_ = utf8::OctetCount(static_cast<unsigned char>(value.front()));
    utf8_.assign(value.substr(0, static_cast<std::size_t>(octets_)));
    asc_ = utf8::Asc(utf8_);
    categoryValid_ = false;
}

void Utf8CharClass::Utf8Char(std::string_view vNewValue) {
    SetUtf8Form(vNewValue);
    ucs_ = utf8::Utf8ToUcs(utf8_);
}

void Utf8CharClass::UcsChar(std::string_view vNewValue) {
    // 1 or 3 octets are no UCS form: the old one stays and the UTF-8 form is derived
    // from it again.  More than 4 octets keep the first unit.
    switch (vNewValue.size()) {
    case 0:
    case 2:
    case 4:
        ucs_.assign(vNewValue);
        break;
    case 1:
    case 3:
        break;
    default:
        ucs_.assign(vNewValue.substr(0, 2));
        break;
    }
    SetUtf8Form(utf8::UcsToUtf8(ucs_));
    // A refused unit (a lone surrogate) became U+FFFD; keep both forms telling of it.
    ucs_ = utf8::Utf8ToUcs(utf8_);
}

std::string Utf8CharClass::UcsHex() const { return utf8::HexOfOctets(ucs_); }

void Utf8CharClass::UcsHex(std::string_view vNewValue) { Utf8Char(utf8::HexToUtf8(vNewValue)); }

void Utf8CharClass::Utf8CharAsc(std::int64_t vNewValue) {
    if (vNewValue < 0 || vNewValue > 0xFFFFFF) {
        throw Error(ErrorCode::InvalidProcedureCall, "Utf8CharClass",
                    "Invalid procedure call or argument: Utf8CharAsc takes 0 to &HFFFFFF");
    }
    Utf8Char(utf8::OctetsOfInteger(vNewValue));
}

std::string Utf8CharClass::Utf8CharHex() const { return utf8::HexOfOctets(utf8_); }

bool Utf8CharClass::Utf8CharNonRoman() const {
    // From U+0370 on, but for the super- and subscripts U+2070-U+209F and the
    // combining halves U+FE20-U+FE23 that MARC-8 Latin text uses.
    if (asc_ < utf8::IntegerOf(0x0370)) return false;
    if (asc_ >= utf8::IntegerOf(0x2070) && asc_ <= utf8::IntegerOf(0x209F)) return false;
    if (asc_ >= utf8::IntegerOf(0xFE20) && asc_ <= utf8::IntegerOf(0xFE23)) return false;
    return true;
}

void Utf8CharClass::NormalizationScheme(std::string_view vNewValue) {
    const std::string letter = vb::UCase(vb::Left(vb::Trim(vNewValue), 1));
    scheme_ = (letter == "P") ? "P" : "V";
}

int Utf8CharClass::Utf8CharOctets(std::string_view sChar) const {
    if (sChar.empty()) return octets_;
    return utf8::OctetCount(static_cast<unsigned char>(sChar.front()));
}

std::string Utf8CharClass::Ucs2Utf8(std::string_view sUcsCharacter) { return utf8::UcsToUtf8(sUcsCharacter); }
std::string Utf8CharClass::Utf82Ucs(std::string_view sUtf8Character) { return utf8::Utf8ToUcs(sUtf8Character); }
std::int64_t Utf8CharClass::Utf8Asc(std::string_view sUtf8Character) { return utf8::Asc(sUtf8Character); }
std::string Utf8CharClass::UcsHex2Utf8(std::string_view sInput) { return utf8::HexToUtf8(sInput); }
std::string Utf8CharClass::UcsNumericToUtf8(std::int64_t lInputValue) { return utf8::Encode(lInputValue); }
long Utf8CharClass::Utf8CharFindFirstOctet(std::string_view text, long lPtr) {
    return utf8::FindFirstOctet(text, lPtr);
}
std::string Utf8CharClass::Char2Hex(std::string_view sChar) { return utf8::Char2Hex(sChar); }
std::string Utf8CharClass::Hex2Char(std::string_view sString) { return utf8::Hex2Char(sString); }

}  // namespace quillmark
