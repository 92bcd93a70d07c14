// The hexadecimal display written in place keeps the rule of the display one
// octet at a time, whatever octets stand where.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "chars/Utf8Codec.h"
#include "marc/display/HexDisplay.h"

namespace quillmark {
namespace {

std::string Notation(unsigned char octet) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("\\&H") + kDigits[octet >> 4] + kDigits[octet & 0x0F];
}

// The display as its rule reads, one octet after another.  UTF-8: ASCII copied (the
// delimiter as "|"), each other character's octets as notations, as far as the text
// goes, an octet that announces no more copied.  MARC-8: control and high octets as
// notations, the rest copied (the delimiter as "|").
std::string OctetByOctet(std::string_view text, bool utf8) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!utf8) {
            out += b < 31 || b >= 128 ? Notation(b) : std::string(1, b == 0x1F ? '|' : text[i]);
            ++i;
        } else if (b < 0x80) {
            out += b == 0x1F ? '|' : text[i];
            ++i;
        } else if (utf8::OctetCount(b) == 1) {
            out += text[i];
            ++i;
        } else {
            const std::size_t end = std::min(text.size(), i + static_cast<std::size_t>(utf8::OctetCount(b)));
            for (; i < end; ++i) out += Notation(static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

TEST(HexDisplayInPlace, EveryOctetAtEveryPlaceOfAWord) {
    // Each octet after 0 to 17 letters and before a few more: it falls at each place
    // of the eight-octet runs, at the end of the text and before it.
    for (const bool utf8 : {true, false}) {
        for (int octet = 0; octet < 256; ++octet) {
            for (std::size_t before = 0; before < 18; ++before) {
                for (const std::string_view after : {"", "x", "abcdefghijk"}) {
                    std::string text(before, 'a');
                    text += static_cast<char>(octet);
                    text += after;
                    SCOPED_TRACE(testing::Message() << "utf8 " << utf8 << " octet " << octet << " after " << before);
                    ASSERT_EQ(display::HexDisplay(text, utf8), OctetByOctet(text, utf8));
                }
            }
        }
    }
}

TEST(HexDisplayInPlace, MixedTextsAndWhatWasThereBefore) {
    // Texts of octets drawn from a fixed sequence, weighted towards ASCII and the
    // delimiter, with characters of two to four octets and pieces of them.
    static constexpr unsigned char kPool[] = {'a', 'B', ' ', '.', 0x1F, 0x1B, 0x01, 0x7F, 0xC3, 0xA9,
                                              0xD7, 0x90, 0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80, 0xFF};
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 16;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::size_t length = next() % 70;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(kPool[next() % std::size(kPool)]);
        for (const bool utf8 : {true, false}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " utf8 " << utf8);
            ASSERT_EQ(display::HexDisplay(text, utf8), OctetByOctet(text, utf8));
            // Appended to a display begun already, it leaves that as it was.
            std::string out = "line ";
            display::AppendHexDisplay(out, text, utf8);
            ASSERT_EQ(out, "line " + OctetByOctet(text, utf8));
        }
    }
}

}  // namespace
}  // namespace quillmark
