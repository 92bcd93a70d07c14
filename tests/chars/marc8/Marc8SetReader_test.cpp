// A designation resolved once reads every byte as the set's rows give it after the
// designation's shift, and every three-byte code as the EACC rows give it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8Sets.h"
#include "chars/marc8/Marc8Tables.h"

namespace quillmark::marc8 {
namespace {

struct DesignationCase {
    std::string_view designation;
    Marc8Set set;
    int shift;  // added to a byte of the half the designation moves: -0x80, 0 or +0x80
};

// The shifts are written out by hand, so the reader is checked against them and not against the
// designation lookup it might share. Sets appear under both halves where both forms exist, which
// covers the shifted and the unshifted reading.
constexpr DesignationCase kDesignations[] = {
    {"s", Marc8Set::Latin, 0},          {"(B", Marc8Set::Latin, 0},
    {")!E", Marc8Set::Latin, 0},        {"(!E", Marc8Set::Latin, 0x80},  // ANSEL read from G0
    {"g", Marc8Set::GreekSymbols, 0},   {"b", Marc8Set::Subscripts, 0},
    {"p", Marc8Set::Superscripts, 0},   {"(2", Marc8Set::Hebrew, 0},
    {")2", Marc8Set::Hebrew, -0x80},    {"(N", Marc8Set::Cyrillic, 0},
    {")N", Marc8Set::Cyrillic, -0x80},  {")Q", Marc8Set::ExtendedCyrillic, 0},
    {"(Q", Marc8Set::ExtendedCyrillic, 0x80}, {"(3", Marc8Set::Arabic, 0},
    {")3", Marc8Set::Arabic, -0x80},    {")4", Marc8Set::ExtendedArabic, 0},
    {"(4", Marc8Set::ExtendedArabic, 0x80}, {"(S", Marc8Set::Greek, 0},
    {")S", Marc8Set::Greek, -0x80},     {"6", Marc8Set::Cyrillic, 0},
};

TEST(Marc8SetReader, ReadsEveryByteAsTheSetsRowsAfterTheShift) {
    for (const DesignationCase& c : kDesignations) {
        for (const bool letterV : {false, true}) {
            // The reader is built once for a designation and letter and then serves all 256 bytes,
            // so nothing in it may depend on the bytes read before.
            const Marc8SetReader reader(letterV ? kLetterV : kLetterO, c.designation);
            for (int b = 0; b < 256; ++b) {
                // Only bytes in the half being moved are shifted, which keeps the result within
                // one byte. Under ")N" the byte 0xC1 looks up 0x41 while 0x41 stays as it is;
                // under "(Q" the byte 0x44 looks up 0xC4.
                int looked = b;
                if (c.shift < 0 && b >= 0x80) looked = b + c.shift;
                if (c.shift > 0 && b < 0x80) looked = b + c.shift;
                const auto expected = Marc8ByteToUcs(c.set, static_cast<std::uint8_t>(looked), letterV);
                ASSERT_EQ(reader.Looked(static_cast<std::uint8_t>(b)), looked) << c.designation << " " << b;
                // The reader signals an unmapped byte with a sentinel character where
                // Marc8ByteToUcs returns an empty optional, so value_or brings the two to the same
                // form.
                ASSERT_EQ(reader.Read(static_cast<std::uint8_t>(b)), expected.value_or(kNoMarc8Character))
                    << c.designation << " byte " << b << (letterV ? " under V" : "");
            }
            EXPECT_EQ(reader.ReadEacc(0x21, 0x30, 0x21), kNoMarc8Character) << "no single-byte set reads EACC";
        }
    }
}

TEST(Marc8SetReader, ReadsEveryEaccCodeAndOnlyTheBlankAlone) {
    const Marc8SetReader reader("M", "$1");
    for (const EaccRow& row : EaccRows()) {
        // The casts keep the low eight bits of each shifted value: 0x213021 is passed as 0x21,
        // 0x30, 0x21.
        ASSERT_EQ(reader.ReadEacc(static_cast<std::uint8_t>(row.code >> 16), static_cast<std::uint8_t>(row.code >> 8),
                                  static_cast<std::uint8_t>(row.code)),
                  row.ucs)
            << std::hex << row.code;
    }
    // This code lies above the last row, 0x707771, so a lookup running past the end of the table
    // must still answer with the sentinel.
    EXPECT_EQ(reader.ReadEacc(0x7F, 0x7F, 0x7F), kNoMarc8Character);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(reader.Read(static_cast<std::uint8_t>(b)), b == 0x20 ? char32_t{0x20} : kNoMarc8Character) << b;
    }
}

TEST(Marc8SetReader, AnUnknownDesignationReadsNothing) {
    // The list includes strings of no characters and of more than a designation has, so the reader
    // must check length as well as content. Construction still succeeds; the unknown designation
    // shows only in the reads.
    for (const std::string_view designation : {"", "$)1", "$,1", "(Z", "sss", "1234"}) {
        const Marc8SetReader reader("M", designation);
        for (int b = 0; b < 256; ++b) ASSERT_EQ(reader.Read(static_cast<std::uint8_t>(b)), kNoMarc8Character) << designation;
        EXPECT_EQ(reader.ReadEacc(0x21, 0x30, 0x21), kNoMarc8Character) << designation;
    }
}

}  // namespace
}  // namespace quillmark::marc8
