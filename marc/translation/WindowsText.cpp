// The Windows-1252 input table.
#include "marc/translation/WindowsText.h"

#include <array>

namespace quillmark::translation {
namespace {

struct WindowsRow {
    const char* utf8;        // decomposed UTF-8 form; "" drops the byte
    const char* marc8;       // MARC-8 form, mark before its letter
    const char* marc8V;      // the "V" byte where it differs, else nullptr
};

// Bytes 0x80-0xFF.  Typed quotation marks become the ASCII apostrophe and
// quotation mark: as the soft and hard signs or a loose grave they would turn
// into letters and diacritics of other scripts.
constexpr std::array<WindowsRow, 128> kRows{{
    {"euro", "euro", nullptr},  // 0x80
    {"", "", nullptr},  // 0x81
    {"", "", nullptr},  // 0x82
    {"", "", nullptr},  // 0x83
    {"", "", nullptr},  // 0x84
    {"...", "...", nullptr},  // 0x85
    {"", "", nullptr},  // 0x86
    {"", "", nullptr},  // 0x87
    {"\xCC\x82", "\xE3", nullptr},  // 0x88
    {"0/00", "0/00", nullptr},  // 0x89
    {"S\xCC\x8C", "\xE9S", nullptr},  // 0x8A
    {"<", "<", nullptr},  // 0x8B
    {"\xC5\x92", "\xA6", nullptr},  // 0x8C
    {"", "", nullptr},  // 0x8D
    {"Z\xCC\x8C", "\xE9Z", nullptr},  // 0x8E
    {"", "", nullptr},  // 0x8F
    {"", "", nullptr},  // 0x90
    {"'", "'", nullptr},  // 0x91
    {"'", "'", nullptr},  // 0x92
    {"\"", "\"", nullptr},  // 0x93
    {"\"", "\"", nullptr},  // 0x94
    {"", "", nullptr},  // 0x95
    {"-", "-", nullptr},  // 0x96
    {"--", "--", nullptr},  // 0x97
    {"\xCC\x83", "\xE4", nullptr},  // 0x98
    {"(TM)", "(TM)", nullptr},  // 0x99
    {"s\xCC\x8C", "\xE9s", nullptr},  // 0x9A
    {">", ">", nullptr},  // 0x9B
    {"\xC5\x93", "\xB6", nullptr},  // 0x9C
    {"", "", nullptr},  // 0x9D
    {"z\xCC\x8C", "\xE9z", nullptr},  // 0x9E
    {"Y\xCC\x88", "\xE8Y", nullptr},  // 0x9F
    {"", "", nullptr},  // 0xA0
    {"\xC2\xA1", "\xC6", "\x96"},  // 0xA1
    {"cent", "cent", nullptr},  // 0xA2
    {"\xC2\xA3", "\xB9", nullptr},  // 0xA3
    {"", "", nullptr},  // 0xA4
    {"yen", "yen", nullptr},  // 0xA5
    {"", "", nullptr},  // 0xA6
    {"", "", nullptr},  // 0xA7
    {"\xCC\x88", "\xE8", nullptr},  // 0xA8
    {"\xC2\xA9", "\xC3", "\x93"},  // 0xA9
    {"a", "a", nullptr},  // 0xAA
    {"\"", "\"", nullptr},  // 0xAB
    {"", "", nullptr},  // 0xAC
    {"-", "-", nullptr},  // 0xAD
    {"\xC2\xAE", "\xAA", nullptr},  // 0xAE
    {"", "", nullptr},  // 0xAF
    {"\xC2\xB0", "\xC0", "\x90"},  // 0xB0
    {"\xC2\xB1", "\xAB", nullptr},  // 0xB1
    {"\xC2\xB2", "\x1Bp2\x1Bs", "\xC2"},  // 0xB2
    {"\xC2\xB3", "\x1Bp3\x1Bs", "\xC3"},  // 0xB3
    {"\xCC\x81", "\xE2", nullptr},  // 0xB4
    {"mu", "mu", nullptr},  // 0xB5
    {"", "", nullptr},  // 0xB6
    {"*", "*", nullptr},  // 0xB7
    {"\xCC\xA6", "\xF7", nullptr},  // 0xB8
    {"\xC2\xB9", "\x1Bp1\x1Bs", "\xC1"},  // 0xB9
    {"\xE2\x81\xB0", "\x1Bp0\x1Bs", "\xC0"},  // 0xBA
    {"\"", "\"", nullptr},  // 0xBB
    {"1/4", "1/4", nullptr},  // 0xBC
    {"1/2", "1/2", nullptr},  // 0xBD
    {"3/4", "3/4", nullptr},  // 0xBE
    {"\xC2\xBF", "\xC5", "\x95"},  // 0xBF
    {"A\xCC\x80", "\xE1" "A", nullptr},  // 0xC0
    {"A\xCC\x81", "\xE2" "A", nullptr},  // 0xC1
    {"A\xCC\x82", "\xE3" "A", nullptr},  // 0xC2
    {"A\xCC\x83", "\xE4" "A", nullptr},  // 0xC3
    {"A\xCC\x88", "\xE8" "A", nullptr},  // 0xC4
    {"A\xCC\x8A", "\xEA" "A", nullptr},  // 0xC5
    {"\xC3\x86", "\xA5", nullptr},  // 0xC6
    {"C\xCC\xA7", "\xF0" "C", nullptr},  // 0xC7
    {"E\xCC\x80", "\xE1" "E", nullptr},  // 0xC8
    {"E\xCC\x81", "\xE2" "E", nullptr},  // 0xC9
    {"E\xCC\x82", "\xE3" "E", nullptr},  // 0xCA
    {"E\xCC\x88", "\xE8" "E", nullptr},  // 0xCB
    {"I\xCC\x80", "\xE1I", nullptr},  // 0xCC
    {"I\xCC\x81", "\xE2I", nullptr},  // 0xCD
    {"I\xCC\x82", "\xE3I", nullptr},  // 0xCE
    {"I\xCC\x88", "\xE8I", nullptr},  // 0xCF
    {"\xC4\x90", "\xA3", nullptr},  // 0xD0
    {"N\xCC\x83", "\xE4N", nullptr},  // 0xD1
    {"O\xCC\x80", "\xE1O", nullptr},  // 0xD2
    {"O\xCC\x81", "\xE2O", nullptr},  // 0xD3
    {"O\xCC\x82", "\xE3O", nullptr},  // 0xD4
    {"O\xCC\x83", "\xE4O", nullptr},  // 0xD5
    {"O\xCC\x88", "\xE8O", nullptr},  // 0xD6
    {"x", "x", nullptr},  // 0xD7
    {"\xC3\x98", "\xA2", nullptr},  // 0xD8
    {"U\xCC\x80", "\xE1U", nullptr},  // 0xD9
    {"U\xCC\x81", "\xE2U", nullptr},  // 0xDA
    {"U\xCC\x82", "\xE3U", nullptr},  // 0xDB
    {"U\xCC\x88", "\xE8U", nullptr},  // 0xDC
    {"Y\xCC\x81", "\xE2Y", nullptr},  // 0xDD
    {"\xC3\x9E", "\xA4", nullptr},  // 0xDE
    // ß is a letter of MARC-8 (0xC7); "V" holds a superscript there and writes
    // it as a character reference, as it writes every ß.
    {"\xC3\x9F", "\xC7", "&#x00df;"},  // 0xDF
    {"a\xCC\x80", "\xE1" "a", nullptr},  // 0xE0
    {"a\xCC\x81", "\xE2" "a", nullptr},  // 0xE1
    {"a\xCC\x82", "\xE3" "a", nullptr},  // 0xE2
    {"a\xCC\x83", "\xE4" "a", nullptr},  // 0xE3
    {"a\xCC\x88", "\xE8" "a", nullptr},  // 0xE4
    {"a\xCC\x8A", "\xEA" "a", nullptr},  // 0xE5
    {"\xC3\xA6", "\xB5", nullptr},  // 0xE6
    {"c\xCC\xA7", "\xF0" "c", nullptr},  // 0xE7
    {"e\xCC\x80", "\xE1" "e", nullptr},  // 0xE8
    {"e\xCC\x81", "\xE2" "e", nullptr},  // 0xE9
    {"e\xCC\x82", "\xE3" "e", nullptr},  // 0xEA
    {"e\xCC\x88", "\xE8" "e", nullptr},  // 0xEB
    {"i\xCC\x80", "\xE1i", nullptr},  // 0xEC
    {"i\xCC\x81", "\xE2i", nullptr},  // 0xED
    {"i\xCC\x82", "\xE3i", nullptr},  // 0xEE
    {"i\xCC\x88", "\xE8i", nullptr},  // 0xEF
    {"\xC3\xB0", "\xBA", nullptr},  // 0xF0
    {"n\xCC\x83", "\xE4n", nullptr},  // 0xF1
    {"o\xCC\x80", "\xE1o", nullptr},  // 0xF2
    {"o\xCC\x81", "\xE2o", nullptr},  // 0xF3
    {"o\xCC\x82", "\xE3o", nullptr},  // 0xF4
    {"o\xCC\x83", "\xE4o", nullptr},  // 0xF5
    {"o\xCC\x88", "\xE8o", nullptr},  // 0xF6
    {"", "", nullptr},  // 0xF7
    {"\xC3\xB8", "\xB2", nullptr},  // 0xF8
    {"u\xCC\x80", "\xE1u", nullptr},  // 0xF9
    {"u\xCC\x81", "\xE2u", nullptr},  // 0xFA
    {"u\xCC\x82", "\xE3u", nullptr},  // 0xFB
    {"u\xCC\x88", "\xE8u", nullptr},  // 0xFC
    {"y\xCC\x81", "\xE2y", nullptr},  // 0xFD
    {"\xC3\xBE", "\xB4", nullptr},  // 0xFE
    {"y\xCC\x88", "\xE8y", nullptr},  // 0xFF
}};

}  // namespace

std::string MsoftAscii2Marc(std::string_view in, bool utf8Mode, std::string_view convention) {
    std::string out;
    out.reserve(in.size() + in.size() / 4);
    const bool v = convention == "V";
    for (char c : in) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
            continue;
        }
        const WindowsRow& row = kRows[b - 0x80];
        out += utf8Mode ? row.utf8 : (v && row.marc8V != nullptr) ? row.marc8V : row.marc8;
    }
    return out;
}

}  // namespace quillmark::translation
