// General category and digit value of the current character.
#include "chars/Utf8CharClass.h"

#include "chars/CharCategory.h"

namespace quillmark {

const std::string& Utf8CharClass::Utf8CharCategory() const {
    if (!categoryValid_) {
        category_.assign(chars::CategoryOf(asc_));
        categoryValid_ = true;
    }
    return category_;
}

int Utf8CharClass::Utf8CharVal(std::string_view sChar) {
    if (sChar != utf8_) Utf8Char(sChar);
    if (Utf8CharCategory() != "Nd") return 0;
    const int value = chars::DigitValueOf(asc_);
    return value < 0 ? 0 : value;
}

}  // namespace quillmark
