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
