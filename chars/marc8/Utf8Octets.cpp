// Strict decoding of one UTF-8 character.
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {

// Takes the length from the lead octet, then adds six bits per continuation octet; text after the
// first character is ignored. DecodeSingleUtf8 builds on this and refuses such trailing text.
std::optional<DecodedChar> DecodeUtf8(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        return DecodedChar{lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop so that a truncated character is never indexed past its end.
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (!utf8::IsContinuationOctet(next)) {
            return std::nullopt;
        }
        // For C3 A9, 0x03 shifted by six is 0xC0, and adding 0x29 gives U+00E9.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80) and surrogates (ED A0 80 gives U+D800).
    if (cp < lowest || !IsScalarValue(cp)) {
        return std::nullopt;
    }
    return DecodedChar{cp, length};
}

std::optional<char32_t> DecodeSingleUtf8(std::string_view text) {
    const auto decoded = DecodeUtf8(text);
    if (!decoded || decoded->length != text.size()) {
        return std::nullopt;
    }
    return decoded->codePoint;
}

}  // namespace quillmark::marc8
