// The comparison form of the current character.
#include "chars/Utf8CharClass.h"

#include <array>

#include "chars/CharCategory.h"
#include "chars/CharNorm.h"

namespace quillmark {
namespace {

// Field text is mostly ASCII and every subfield's comparison forms are made when a
// record loads, so the forms of the 128 ASCII characters under the four scheme
// combinations are worked out once, by the same rules, and then looked up.
struct AsciiForms {
    std::array<std::string, 128 * 4> forms;
    AsciiForms() {
        for (int b = 0; b < 128; ++b) {
            const std::string octets(1, static_cast<char>(b));
            for (int combo = 0; combo < 4; ++combo) {
                forms[static_cast<std::size_t>(b * 4 + combo)] =
                    chars::ComparisonForm({chars::CategoryOf(b), b, octets, (combo & 2) != 0, (combo & 1) != 0});
            }
        }
    }
};

const std::string& AsciiForm(unsigned char b, bool keepDelimiter, bool keepCommercialAt) {
    static const AsciiForms table;
    return table.forms[static_cast<std::size_t>(b * 4 + (keepDelimiter ? 2 : 0) + (keepCommercialAt ? 1 : 0))];
}

}  // namespace

std::string Utf8CharClass::Utf8CharNorm(std::string_view sScheme) const {
    const bool keepDelimiter = scheme_ == "P";
    const bool keepCommercialAt = sScheme == "P";
    if (utf8_.size() == 1 && static_cast<unsigned char>(utf8_[0]) < 0x80) {
        return AsciiForm(static_cast<unsigned char>(utf8_[0]), keepDelimiter, keepCommercialAt);
    }
    return chars::ComparisonForm({Utf8CharCategory(), asc_, utf8_, keepDelimiter, keepCommercialAt});
}

}  // namespace quillmark
