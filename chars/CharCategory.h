// The system's own table of general categories (the Unicode 3.0 repertoire, with
// "ZZ" for compatibility characters) and the values of decimal digits, looked up
// by the UTF-8 integer of a character.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillmark::chars {

// Code points first..last (inclusive) all have the two-letter code.
struct CategoryRun {
    char32_t first;
    char32_t last;
    char code[3];
};

std::span<const CategoryRun> CategoryRuns();

// The category code of a UTF-8 integer, or "" when no run holds it.  Integers that
// lie between the forms of different octet lengths (lone octets 0x80-0xFF, overlong
// two-octet forms, anything beyond three octets) are in no run.
std::string_view CategoryOf(std::int64_t utf8Integer);

// The value 0-9 of a decimal digit of one of the nineteen digit blocks, -1 outside them.
int DigitValueOf(std::int64_t utf8Integer);

}  // namespace quillmark::chars
