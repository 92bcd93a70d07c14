// Plain-letter substitution and place-name abbreviation.
#include "marc/text/Substitute.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeChars.h"

namespace quillmark::text {
namespace {

// Runs SubstituteRegularCharacters and AbbreviatePlaceName over tables of input and wanted output,
// then adds single checks for cases that depend on the encoding. Both take a TextContext, which
// tells them whether the octets are UTF-8 or MARC-8. The two constants below are those contexts,
// and they stay unchanged throughout.
const TextContext kUtf8{true, 'U', 'U', {}};
const TextContext kMarc8{false, 'M', 'M', {}};

TEST(SubstituteTest, UncommonLettersBecomePlainOnes) {
    struct Case { std::string in; std::string want; };
    // In the fourth row the final b is a literal of its own, because a hex escape takes in every
    // hex digit after it and "\x86b" would not fit a char.
    const Case cases[] = {
        {"", ""},
        {"abc \xC3\xA9 e\xCC\x81", "abc \xC3\xA9 e\xCC\x81"},
        {"\xC6\x80", "b"},                         // U+0180
        {"\xC7\x84", "Dz"},                        // U+01C4
        {"a\xC7\x86" "b", "adzb"},                 // U+01C6
        {"\xC6\x95", "hv"},                        // U+0195
        {"\xC6\xBB", "2"},                         // U+01BB
        {"\xC6\x9A", "l"},                         // U+019A
        {"\xCA\x80", "R"},                         // U+0280
        {"\xC8\xB7\xC9\x91\xCA\xB0", "\xC8\xB7\xC9\x91\xCA\xB0"},  // U+0237, U+0251, U+02B0 stay
        {"\xC6\x80\xCC\x81", "b\xCC\x81"},         // the mark stays behind the substitute
        {"\xF0\x9F\x98\x80\xC6\x80", "\xF0\x9F\x98\x80" "b"},
        {"\xC5\x8A\xC5\x8B", "Nn"},                // U+014A, U+014B
    };
    for (const auto& c : cases) EXPECT_EQ(SubstituteRegularCharacters(c.in, kUtf8), c.want) << c.in;
    // MARC-8 octets are not UTF-8: 0xC6 0xA1 is not U+01A1.
    EXPECT_EQ(SubstituteRegularCharacters("\xC6\xA1", kMarc8), "\xC6\xA1");
}

TEST(SubstituteTest, PlaceNamesAreFoundByComparisonForm) {
    testing::FakeChars chars;
    const std::string acute = "\xCC\x81";
    struct Case { const char* in; bool only; const char* want; };
    // A match replaces the whole string, outer spaces included, while a name without an
    // abbreviation comes back with its leading space intact. The flag matters for "Congo
    // (Brazzaville)", which is shortened only when it is false.
    const Case cases[] = {
        {"Alabama", false, "Ala."},          {"ALABAMA", false, "Ala."},
        {"  alabama ", false, "Ala."},       {"Korea (South)", false, "Korea"},
        {"Washington (State)", false, "Wash."}, {"Russian S.F.S.R.", false, "Russia"},
        {"Congo (Brazzaville)", false, "Congo"}, {"Congo (Brazzaville)", true, "Congo (Brazzaville)"},
        {"Korea (North)", true, "Korea"},    {"Ohio", false, "Ohio"},
        {" District of Columbia", false, " District of Columbia"},
        {"Yukon Territory", false, "Yukon"}, {"West Virginia", false, "W. Va."},
    };
    for (const auto& c : cases) EXPECT_EQ(AbbreviatePlaceName(c.in, c.only, acute, kUtf8, chars), c.want) << c.in;
    EXPECT_EQ(AbbreviatePlaceName("Quebec (Province)", false, acute, kUtf8, chars), "Que" + acute + "bec");
    // In MARC-8 the mark goes before its letter, in UTF-8 after it.
    EXPECT_EQ(AbbreviatePlaceName("Quebec (Province)", false, "\xE2", kMarc8, chars), "Qu\xE2" "ebec");
}

}  // namespace
}  // namespace quillmark::text
