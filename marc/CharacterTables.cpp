// Look-up in the combining-class strings.
#include "marc/CharacterTables.h"

namespace quillmark::chartables {

// Takes the three bytes after the mark's first occurrence, as a view into the table: F1 in
// kMarc8CombiningClasses gives "202".
std::string_view CombiningClassIn(std::string_view table, std::string_view mark) {
    if (mark.empty()) return {};
    const auto at = table.find(mark);
    if (at == std::string_view::npos || at + mark.size() + 3 > table.size()) return {};
    return table.substr(at + mark.size(), 3);
}

}  // namespace quillmark::chartables
