// The comparison form of the current character.
#include "chars/Utf8CharClass.h"

#include "chars/CharNorm.h"

namespace quillmark {

// Picks the table lookup for ASCII and the full rule otherwise, combining the object's own scheme
// with the caller's.
std::string Utf8CharClass::Utf8CharNorm(std::string_view sScheme) const {
    const bool keepDelimiter = scheme_ == "P";
    const bool keepCommercialAt = sScheme == "P";
    // An empty character or a lone octet from 0x80 up takes the full rule.
    if (utf8_.size() == 1 && static_cast<unsigned char>(utf8_[0]) < 0x80) {
        return chars::AsciiComparisonForm(static_cast<unsigned char>(utf8_[0]), keepDelimiter, keepCommercialAt);
    }
    return chars::ComparisonForm({Utf8CharCategory(), asc_, utf8_, keepDelimiter, keepCommercialAt});
}

}  // namespace quillmark
