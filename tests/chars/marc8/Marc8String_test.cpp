// One-pass MARC-8 to UTF-8: the byte table, the escape runs and the moving of marks.
#include "chars/marc8/Marc8String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars/Utf8CharClass.h"
#include "support/Utf8Text.h"

namespace quillmark::marc8 {
namespace {

std::string U(std::initializer_list<char32_t> cps) { return testing_support::Utf8Of(cps); }

// There is no error column, because this conversion drops what it can't map: "\x8D" simply yields
// empty text.
struct Case {
    std::string letter;
    std::string marc8;
    std::string utf8;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.letter << "\" ";
    testing_support::PrintOctets(c.marc8, os);
}

void CheckSimpleConversion(const Case& param) {
    // The function takes the text first and the letter second, the reverse of the field order in
    // Case; both are strings, so a swap would compile.
    EXPECT_EQ(SimpleMarc8ToUtf8(param.marc8, param.letter), param.utf8);
}

// MARC-8 puts marks before their letter and UTF-8 after it, so marks wait for the next character
// and keep their order. An escape sequence or the byte 0xFC leaves them waiting, but 0x80 releases
// them at once, as does the end of the text. Only an upper-case "V" selects that convention. Runs
// after ESC g, b or p are converted, while the text after ESC (N is dropped until the return to
// ASCII.
TEST(SimpleConversion, BytesEscapesAndMarks) {
    // Some literals are split because a hexadecimal escape takes every hex digit that follows:
    // "\xE2e" would be one oversized escape, not a mark and a letter.
    for (const Case& param : std::vector<Case>{
        Case{"O", "", ""},
        Case{"O", "a\xE2" "e", U({'a', 'e', 0x0301})},
        Case{"O", "\xE2\xE3" "e", U({'e', 0x0301, 0x0302})},
        Case{"O", "e\xE2", U({'e', 0x0301})},
        Case{"O", "\xE2\x80" "e", U({0x0301, 'e'})},
        Case{"O", "\xE2\xFC" "x", U({'x', 0x0301})},
        Case{"O", "\xE2", U({0x0301})},
        Case{"O", "\xB1", U({0x0142})},
        Case{"O", "\x8D", ""},
        Case{"V", "\xC1", U({0x00B9})},
        Case{"O", "\xC1", U({0x2113})},
        Case{"v", "\xC1", U({0x2113})},
        Case{"", "\xC1", U({0x2113})},
        Case{"O", "\xBE", U({0x2113})},
        Case{"V", "\xBE", U({0x2113})},
        Case{"O", "\xAF\xBF\xA0", ""},
        Case{"O", "\xD2", U({0x2082})},
        Case{"O", "\xEB" "t\xEC" "s", U({'t', 0xFE20, 's', 0xFE21})},
        // Sharp s and euro sign, and the non-sort marks.
        Case{"O", "\xC7", U({0x00DF})},
        Case{"M", "\xC8", U({0x20AC})},
        Case{"V", "\xC7\xC8", U({0x2077, 0x2078})},
        Case{"O", "\x88" "The \x89" "x", U({0x0098, 'T', 'h', 'e', ' ', 0x009C, 'x'})},
        // Escape sequences.
        Case{"O", "\x1Bsx", "x"},
        Case{"O", "\xE2\x1Bsx", U({'x', 0x0301})},
        Case{"O", "\x1Bp12\x1Bs", U({0x00B9, 0x00B2})},
        Case{"O", "\x1B" "b2\x1Bs", U({0x2082})},
        Case{"O", "\x1Bgabc\x1Bs", U({0x03B1, 0x03B2, 0x03B3})},
        Case{"O", "\x1Bpx\x1Bs", ""},
        Case{"O", "\x1Bp1\x1B" "b2\x1Bs", U({0x00B9, 0x2082})},
        Case{"O", "\x1B(Nabc\x1Bsd", "d"},
        Case{"O", "\x1Bp12", U({0x00B9, 0x00B2})},
        Case{"O", "\x1B", ""},
        Case{"O", "x\x1Bp", "x"},
        // The return to ASCII keeps the text after it.
        Case{"O", "\x1B(Nabc\x1B(Bdef", "def"},
        Case{"O", "ab\x1B(Bcd", "abcd"},
        Case{"O", "ab\x1B)!E\xE2" "e", U({'a', 'b', 'e', 0x0301})},
        Case{"O", "\x1F" "a\x1E", "\x1F" "a\x1E"}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckSimpleConversion(param);
    }
}

TEST(Marc82Utf8, MemberForwardsOneByteAtATime) {
    // With no letter after it, the mark comes out alone, as at the end of a longer text.
    EXPECT_EQ(Utf8CharClass::Marc82Utf8("\xE2", "O"), U({0x0301}));
    EXPECT_EQ(Utf8CharClass::Marc82Utf8("\xC7", "O"), U({0x00DF}));
}

}  // namespace
}  // namespace quillmark::marc8
