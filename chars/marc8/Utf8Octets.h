// UTF-8 encoding and strict decoding of one code point, for the MARC-8 tables,
// which are keyed by code point while record text is held as UTF-8 octets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::marc8 {

inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// True for U+0000-U+10FFFF outside the surrogates.
constexpr bool IsScalarValue(char32_t cp) {
    return cp <= kMaxCodePoint && (cp < 0xD800 || cp > 0xDFFF);
}

// The octets of cp; the empty text for a surrogate or a value above U+10FFFF.
std::string EncodeUtf8(char32_t cp);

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
