// One current character, held as UTF-8 octets and as a UCS code point, with its
// conversions, category, case forms, comparison form, the MARC control and
// special characters, and the MARC-8 character sets.
#pragma once

#include <cstdint>
#include <string>

namespace quillmark {

class Utf8CharClass {
public:
    Utf8CharClass();

    // ===== Character model: forms, conversions, special characters, category,
    // ===== case mapping, comparison form.

    // ===== end of character model =====

    // ===== MARC-8 character sets, EACC, substitution, entity references,
    // ===== compatibility decomposition.

    // ===== end of MARC-8 character sets =====

private:
    // ----- state of the character model -----

    // ----- state of the MARC-8 character sets -----
};

}  // namespace quillmark
