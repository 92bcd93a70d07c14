// UTF-8 encoding and strict decoding of one code point, for the MARC-8 tables,
// which are keyed by code point while record text is held as UTF-8 octets.
// Unlike the character model's codec (chars/Utf8Codec.h), which reads malformed
// text by fixed rules, the decoder here refuses it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "chars/Utf8Codec.h"

namespace quillmark::marc8 {

using utf8::IsScalarValue;
using utf8::kMaxCodePoint;

// The octets of cp; the empty text for a surrogate or a value above U+10FFFF
// (where utf8::Encode would give U+FFFD).
inline std::string EncodeUtf8(char32_t cp) { return IsScalarValue(cp) ? utf8::Encode(cp) : std::string(); }

// The octets of a scalar value written into `out`; returns their count.  For the
// tables' characters, which are all scalar values (EncodeUtf8 without a string).
inline std::size_t EncodeScalarInto(char32_t cp, char (&out)[4]) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

struct DecodedChar {
    char32_t codePoint;
    std::size_t length;  // octets read
};

// The first character of text when it is well-formed UTF-8 (shortest form, no
// surrogate, at most U+10FFFF); nothing otherwise.
std::optional<DecodedChar> DecodeUtf8(std::string_view text);

// The code point when text is exactly one well-formed character.
std::optional<char32_t> DecodeSingleUtf8(std::string_view text);

}  // namespace quillmark::marc8
