// The MARC-8 graphic sets: their one-character table codes, the escape
// designations that name them, and the G0/G1 shift a designation applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::marc8 {

enum class Marc8Set : std::uint8_t {
    Latin,             // "1": ASCII with ANSEL
    GreekSymbols,      // "2"
    Subscripts,        // "3"
    Superscripts,      // "4"
    Hebrew,            // "5"
    Cyrillic,          // "6"
    ExtendedCyrillic,  // ":"
    Arabic,            // "7"
    ExtendedArabic,    // ";"
    Greek,             // "8"
    Eacc,              // "9": three bytes a character
};

// How a designation moves a byte towards the half its set's table is written in.
enum class Marc8Shift : std::uint8_t {
    None,
    Down,  // a byte 80-FF is read 0x80 lower (G1 designation of a G0 table)
    Up,    // a byte 00-7F is read 0x80 higher (G0 designation of a G1 table)
};

struct Marc8Designation {
    Marc8Set set;
    Marc8Shift shift;
};

// The set named by a table code ("1" ... "9", ":", ";") or an escape designation
// ("s", "(B", ")!E", "$1", ...), compared exactly; nothing for any other text.
std::optional<Marc8Designation> LookupMarc8Designation(std::string_view designation);

// The table code of a set: '1' ... '9', ':' or ';'.
char Marc8TableCode(Marc8Set set);

// The character-set letter that reads the Latin bytes 90, 92-96, A0, BE and C0-C8
// in the older convention (and writes them back), and the one that writes the script
// small l as BE.
inline constexpr std::string_view kLetterV = "V";
inline constexpr std::string_view kLetterO = "O";

}  // namespace quillmark::marc8
