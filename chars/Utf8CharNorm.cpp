// The comparison form of the current character.
#include "chars/Utf8CharClass.h"

#include "chars/CharNorm.h"

namespace quillmark {

std::string Utf8CharClass::Utf8CharNorm(std::string_view sScheme) const {
    return chars::ComparisonForm({Utf8CharCategory(), asc_, utf8_, scheme_ == "P", sScheme == "P"});
}

}  // namespace quillmark
