// Lower- and upper-case forms of the current character.
#include "chars/Utf8CharClass.h"

#include "chars/CaseMapping.h"
#include "chars/Utf8Codec.h"

namespace quillmark {

std::string Utf8CharClass::Utf8CharLCase() const {
    const auto to = chars::LowerCaseOf(asc_);
    return to ? utf8::Encode(*to) : utf8_;
}

std::string Utf8CharClass::Utf8CharUCase() const {
    const auto to = chars::UpperCaseOf(asc_);
    return to ? utf8::Encode(*to) : utf8_;
}

}  // namespace quillmark
