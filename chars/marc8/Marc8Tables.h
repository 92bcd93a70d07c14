// The MARC-8 character tables, generated from the Library of Congress code
// tables: byte -> UCS for every single-byte set, UCS -> MARC-8 for writing, and
// the East Asian Character Code (EACC) both ways. All constant-initialised.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chars/marc8/Marc8Sets.h"

namespace quillmark::marc8 {

struct Marc8ByteRow {
    std::uint8_t byte;
    char32_t ucs;
};

struct Utf8ToMarc8Row {
    char32_t ucs;
    std::uint8_t byte;
    char table;  // table code of the set the byte belongs to
};

struct ScriptMarkRow {
    char32_t ucs;
    std::uint8_t combiningClass;  // Unicode's canonical combining class
};

struct GreekDecompositionRow {
    char32_t ucs;
    std::string_view letterAndMarks;  // UTF-8: the base letter, then its marks
};

struct EaccRow {
    std::uint32_t code;  // three bytes, first byte highest
    char32_t ucs;
};

// Rows of one single-byte set in byte order (empty for EACC).
std::span<const Marc8ByteRow> Marc8SetRows(Marc8Set set);
// The Latin bytes that read differently under the letter "V".
std::span<const Marc8ByteRow> Marc8LatinVRows();

// The character a byte of a set stands for, with the Latin "V" convention when
// letterV is set; nothing when the set has no such byte (and for EACC).
std::optional<char32_t> Marc8ByteToUcs(Marc8Set set, std::uint8_t byte, bool letterV);

// A single-byte set indexed by byte: the character each byte stands for, or
// kNoMarc8Character, so that a run of one set is read without a search per byte.
// Every character a page holds is a Unicode scalar value.
inline constexpr char32_t kNoMarc8Character = 0xFFFFFFFF;
using Marc8BytePage = std::array<char32_t, 256>;
// The page of a set as Marc8ByteToUcs reads it.  The EACC page holds the blank
// alone: a single byte read in that set is a blank or nothing.
const Marc8BytePage& Marc8SetPage(Marc8Set set, bool letterV);

// Rows written for every letter, for "V" and for "O", in UCS order with one row per
// character (the first of the tables' rows for a character is the one kept).
std::span<const Utf8ToMarc8Row> Utf8ToMarc8Rows();
std::span<const Utf8ToMarc8Row> Utf8ToMarc8RowsV();
std::span<const Utf8ToMarc8Row> Utf8ToMarc8RowsO();
const Utf8ToMarc8Row* FindUtf8ToMarc8Row(std::span<const Utf8ToMarc8Row> rows, char32_t ucs);

// The characters LC's tables mark combining in the Hebrew, Arabic and Greek sets,
// beyond ANSEL's own marks: in MARC-8 each precedes the letter it modifies.
std::span<const ScriptMarkRow> ScriptMarkRows();
// The row of such a character, or nullptr.
const ScriptMarkRow* FindScriptMark(char32_t ucs);

// The canonical decomposition of a precomposed Greek letter that the Greek set
// holds as its letter and marks; empty for any other character.
std::string_view GreekDecomposition(char32_t ucs);

// EACC rows in code order.
std::span<const EaccRow> EaccRows();

// The UCS value of a three-byte EACC code.
std::optional<char32_t> EaccCodeToUcs(std::uint32_t code);
// The lowest EACC code whose value is ucs.
std::optional<std::uint32_t> UcsToEaccCode(char32_t ucs);

// Forward lookup on text: the UTF-8 octets of an EACC character given as exactly
// three bytes; nothing for another length or a code the table does not hold.
std::optional<std::string> EaccToUtf8(std::string_view bytes);
// Reverse lookup on text: the three bytes of the lowest EACC code of one UTF-8
// character of three octets, or of four octets for the ideographs beyond the
// Basic Multilingual Plane that EACC holds.
std::optional<std::string> Utf8ToEacc(std::string_view utf8);

}  // namespace quillmark::marc8
