// The record's character-set settings: the declared input set, the set the
// record is held and written in, and the UTF-8 mode that goes with it.
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

constexpr std::string_view kSource = "MarcClass";

}  // namespace

std::string Utf8MarcRecordClass::CharacterSetIn() const {
    return loadedCharacterSet_.empty() ? declaredCharacterSet_ : loadedCharacterSet_;
}

void Utf8MarcRecordClass::CharacterSetIn(std::string_view vNewValue) {
    const std::string letter = vb::Left(vNewValue, 1);
    if (letter.empty() || vb::InStr("VOMUL", letter) == 0) {
        throw Error(ErrorCode::InvalidPropertyValue, std::string(kSource), "Invalid value for CharacterSetIn property");
    }
    declaredCharacterSet_ = letter;
}

void Utf8MarcRecordClass::CharacterSetOut(std::string_view vNewValue) {
    StoreCharacterSetOut(vNewValue);
}

std::string Utf8MarcRecordClass::StoreCharacterSetOut(std::string_view vNewValue) {
    std::string letter = vb::UCase(vb::Left(vb::Trim(vNewValue), 1));
    if (letter == "Y") letter = "M";
    if (letter.empty() || vb::InStr("VOMUL", letter) == 0) {
        throw Error(ErrorCode::InvalidPropertyValue, std::string(kSource),
                    "Invalid value for CharacterSetOut property: " + std::string(vNewValue));
    }
    std::string previous = characterSetOut_;
    characterSetOut_ = letter;
    utf8Mode_ = letter == "U";
    if (letter == "U") ulcFlag_ = vNewValue == "ULC";
    return previous;
}

}  // namespace quillmark
