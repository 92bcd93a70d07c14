// NACO form of a name subfield with its inverted-order comma.
#include "marc/SubfieldForms.h"

namespace quillmark {

std::string NacoFormOfSubfieldA(std::string_view text,
                                const std::function<std::string(std::string_view, std::string_view)>& norm) {
    const auto comma = text.find(',');
    if (comma != std::string_view::npos && comma + 1 < text.size()) {
        return norm(text.substr(0, comma), "V") + ", " + norm(text.substr(comma + 1), "P");
    }
    return norm(text, "P");
}

}  // namespace quillmark
