// Conversion of one character between MARC-8 (any graphic set, EACC included)
// and UTF-8, and the MARC-8 set that can hold a UTF-8 character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chars/marc8/Marc8Tables.h"

namespace quillmark::marc8 {

// One designation under one character-set letter, resolved once, so that a run of
// text in that set is read byte by byte with no search: each character reads as
// TranslateMarc8CharToUtf8 reads it alone.
class Marc8SetReader {
public:
    Marc8SetReader(std::string_view characterSetLetter, std::string_view designation);

    // The byte a designation's shift makes of `b`, as the set's table is written.
    std::uint8_t Looked(std::uint8_t b) const { return static_cast<std::uint8_t>((b & keep_) | add_); }
    // The character one byte stands for, kNoMarc8Character when none.
    char32_t Read(std::uint8_t b) const { return (*page_)[Looked(b)]; }
    // The character of a three-byte EACC code, kNoMarc8Character when none or when
    // the set is not EACC.
    char32_t ReadEacc(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const;
    // Two readers of the same set and shift read every byte alike.
    bool operator==(const Marc8SetReader&) const = default;

private:
    const Marc8BytePage* page_;  // a designation that names no set reads no byte
    std::uint8_t keep_ = 0xFF;
    std::uint8_t add_ = 0;
    bool eacc_ = false;
};

struct Marc8ToUtf8Result {
    std::string utf8;     // empty on error
    bool changed = false; // utf8 differs from the byte(s) looked up (after the shift)
    bool error = false;   // the character has no mapping
};

// One MARC-8 character (one byte, three for EACC) of the set that designation
// names, under the record's character-set letter.
Marc8ToUtf8Result TranslateMarc8CharToUtf8(std::string_view characterSetLetter,
                                           std::string_view designation,
                                           std::string_view marc8);

struct Utf8ToMarc8Result {
    std::string marc8;         // the byte(s); meaningful only without error
    std::string tableCode = "1";
    bool changed = false;      // meaningful only without error
    bool error = false;
    // On error: whether the caller's MARC-8 text is to be emptied (first octet 7F or
    // above) rather than left as the caller passed it.
    bool clearOnError = false;
};

// One UTF-8 character under the character-set letter of the text being written.
Utf8ToMarc8Result TranslateUtf8CharToMarc8(std::string_view characterSetLetter,
                                           std::string_view utf8);

// The table code of the MARC-8 set that holds a character beyond ASCII: "1", "3"
// (superscripts and subscripts alike), "5", "6" (both Cyrillic sets), "7" (both
// Arabic sets), "8", or "?" when none of them does.
char Marc8CategoryOfCodePoint(char32_t cp);

}  // namespace quillmark::marc8
