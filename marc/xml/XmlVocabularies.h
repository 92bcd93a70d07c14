// Codes of the MARC source lists that the MODS and MADS documents name.
#pragma once

#include <string>

namespace quillmark::xml {

// The thesaurus that a second indicator of a 6XX, 655 or 7XX names ("0" lcsh,
// "1" lcshac, "2" mesh, "3" nal, "5" csh, "6" rvm); for "7" the field's $2,
// given by the caller already escaped; "" for any other indicator.
inline std::string SourceOfSecondIndicator(char indicator, const std::string& escapedSubfield2) {
    switch (indicator) {
        case '0': return "lcsh";
        case '1': return "lcshac";
        case '2': return "mesh";
        case '3': return "nal";
        case '5': return "csh";
        case '6': return "rvm";
        case '7': return escapedSubfield2;
        default: return {};
    }
}

}  // namespace quillmark::xml
