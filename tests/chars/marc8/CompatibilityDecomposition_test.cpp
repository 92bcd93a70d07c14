// Compatibility decomposition of one character.
#include "chars/marc8/CompatibilityDecomposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars/marc8/Utf8Octets.h"
#include "support/Utf8Text.h"

namespace quillmark::marc8 {
namespace {

// Takes characters and code points mixed, so an expected text such as '1', U+2044, '2' can be
// written as one list.
std::string U(std::initializer_list<char32_t> cps) { return testing_support::Utf8Of(cps); }

struct Case {
    std::string input;
    std::string output;
};

// GoogleTest finds this function by its name and argument type and uses it in PrintToString, so a
// failing case shows its octets instead of raw text.
void PrintTo(const Case& c, std::ostream* os) {
    testing_support::PrintOctets(c.input, os);
}

void CheckDecompose(const Case& param) {
    EXPECT_EQ(CompatibilityDecompose(param.input), param.output);
}

// For input that has no replacement and must come back as it was.
Case Same(std::string s) { return Case{s, s}; }

// Replacement goes one step only: U+FFA1 gives U+3131 and stops, although U+3131 itself is
// replaced by U+1100. Input that is not exactly one known character, such as "", "ab" or the
// malformed ED A0 80, is returned unchanged.
TEST(Decompose, ReplacementOrArgumentUnchanged) {
    for (const Case& param : std::vector<Case>{
        Same("A"), Same(""), Same("ab"),
        Case{U({0x00A0}), " "}, Case{U({0x3000}), " "},
        Case{U({0x00BD}), U({'1', 0x2044, '2'})}, Case{U({0x2122}), "TM"},
        Case{U({0x01C4}), U({'D', 0x017D})},
        Same(U({0x00E9})), Same(U({0x2000})), Same(U({0x2126})),
        Case{U({0x01A0}), "O"}, Case{U({0x00C6}), "AE"},
        // Eth keeps its case.
        Case{U({0x00F0}), "d"}, Case{U({0x00D0}), "D"},
        Same(U({0x03F4})), Same(U({0x2150})), Same(U({0x32B1})),
        Case{U({0x2F00}), U({0x4E00})}, Case{U({0x3131}), U({0x1100})},
        Case{U({0x3200}), U({'(', 0x1100, ')'})}, Case{U({0x309B}), U({' ', 0x3099})},
        Case{U({0x2002}), " "}, Case{U({0x200A}), " "}, Same(U({0x200B})),
        Case{U({0x2E9F}), U({0x6BCD})}, Case{U({0x32FD}), U({0x30F1})},
        Case{U({0x32FE}), U({0x30F2})}, Same(U({0x32FF})),
        Case{U({0x3300}), U({0x30A2, 0x30D1, 0x30FC, 0x30C8})}, Case{U({0x33A1}), U({'m', 0x00B2})},
        Same(U({0x3377})), Case{U({0x33FE}), U({'3', '1', 0x65E5})}, Case{U({0x3358}), U({'0', 0x70B9})},
        Same(U({0xAC00})), Same(U({0xD7A3})), Same(U({0xF900})), Same(U({0xFB2A})),
        Case{U({0xFB01}), "fi"}, Case{U({0xFB05}), U({0x017F, 't'})}, Case{U({0xFB4F}), U({0x05D0, 0x05DC})},
        Same(U({0xFDFC})), Same(U({0xFE10})), Same(U({0xFE19})),
        Case{U({0xFE30}), U({0x2025})}, Case{U({0xFE33}), "_"}, Case{U({0xFE49}), U({0x203E})},
        Case{U({0xFF21}), "A"}, Case{U({0xFF5E}), "~"}, Same(U({0xFF5F})),
        Case{U({0xFFA1}), U({0x3131})}, Case{U({0xFFE3}), U({0x00AF})}, Case{U({0xFFEE}), U({0x25CB})},
        Same(U({0xFEFF})), Same(U({0xFFFD})), Same("\xED\xA0\x80"),
        // Characters beyond the Basic Multilingual Plane, and keys above 31 bits.
        Same(U({0x1F600})), Same(U({0x00E9, 0x00E9})), Same(U({'x', 0x1F600}))}) {
        // The trace names the case in the failure message, since the comparison sits in a helper
        // shared by all rows.
        SCOPED_TRACE(testing::PrintToString(param));
        CheckDecompose(param);
    }
}

TEST(DecompositionTable, LongestReplacementAndBandCounts) {
    // This replacement is far longer than its three-octet source, so a buffer sized by the input
    // would be too small for it.
    EXPECT_EQ(CompatibilityDecompose(U({0xFDFA})).size(), 33u);
    struct Band {
        char32_t first, last;
        std::size_t rows;
    };
    // The capital eth is one row more than the 85 of the first band.
    const std::vector<Band> bands{{0x0000, 0x07FF, 86},  {0x0800, 0x2E9E, 294}, {0x2E9F, 0x32FD, 531},
                                  {0x32FE, 0xFB4F, 273}, {0xFB50, 0xFC7F, 271}, {0xFC80, 0xFE2F, 320},
                                  {0xFE30, 0xFFFF, 416}};
    for (const auto& band : bands) {
        std::size_t n = 0;
        for (const auto& row : DecompositionRows()) {
            // The key holds the UTF-8 octets of the character packed into one integer, first octet
            // highest. It is spread over three octets and the unused leading zeros are cut off:
            // 0xC2A0 becomes 00 C2 A0, then C2 A0, which decodes to U+00A0.
            const auto ucs = DecodeSingleUtf8(std::string{
                static_cast<char>(row.key >> 16), static_cast<char>(row.key >> 8), static_cast<char>(row.key)}
                .substr(row.key > 0xFFFF ? 0 : row.key > 0xFF ? 1 : 2));
            // Must stop the test here, because the value is dereferenced on the next line.
            ASSERT_TRUE(ucs) << std::hex << row.key;
            if (*ucs >= band.first && *ucs <= band.last) {
                ++n;
            }
        }
        EXPECT_EQ(n, band.rows) << std::hex << static_cast<unsigned>(band.first);
    }
}

}  // namespace
}  // namespace quillmark::marc8
