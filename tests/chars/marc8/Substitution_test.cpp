// Character substitution: the letters, the typographic characters and the
// private-use ideographs, and the member's side effect on the current character.
#include "chars/marc8/Substitution.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chars/Utf8CharClass.h"
#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8Tables.h"
#include "chars/marc8/Utf8Octets.h"
#include "support/Utf8Text.h"

namespace quillmark::marc8 {
namespace {

// Checks character substitution from the outside in: the free function over a table of cases, then
// the rows the function draws on, then the member of Utf8CharClass that also sets the current
// character. Inputs and expected values are built from code points, so a case shows which marks
// follow a base letter and in what order. The two table tests tie the replacements to the MARC-8
// and EACC translators, so a row added with a value that cannot be written makes them fail.
std::string U(std::initializer_list<char32_t> cps) { return testing_support::Utf8Of(cps); }

struct Case {
    std::string input;
    std::optional<std::string> replacement;
};

void PrintTo(const Case& c, std::ostream* os) {
    testing_support::PrintOctets(c.input, os);
}

// An empty optional means that no rule applies, while an empty string is a real replacement that
// drops the character, as for U+00AD. Comparing the optionals keeps the two apart.
void CheckSubstitute(const Case& param) {
    EXPECT_EQ(SubstituteCharacter(param.input), param.replacement);
}

// Only the first character of the input decides: U+00E9 followed by "x" gives e and U+0301, and
// "x" followed by U+00E9 gives nothing. A private-use character must be the whole input, so U+E930
// followed by "x" has no replacement. Horn letters stay precomposed: U+1EDA becomes U+01A0 and
// U+0301, not a bare O with two marks.
TEST(Substitute, LettersTypographyAndPrivateUse) {
    for (const Case& param : std::vector<Case>{
        Case{"", std::nullopt},
        Case{"A", std::nullopt},
        Case{U({0x00E9}), U({'e', 0x0301})},
        Case{U({0x01D5}), U({'U', 0x0308, 0x0304})},
        Case{U({0x01ED}), U({'o', 0x0328, 0x0304})},
        Case{U({0x1EAD}), U({'a', 0x0302, 0x0323})},
        Case{U({0x1E08}), U({'C', 0x0301, 0x0327})},
        Case{U({0x1E0F}), U({'d', 0x0332})},
        Case{U({0x1E96}), U({'h', 0x0332})},
        Case{U({0x0419}), U({0x0418, 0x0306})},
        Case{U({0x0439}), U({0x0438, 0x0306})},
        Case{U({0x0401}), std::nullopt},
        Case{U({0x01A0}), std::nullopt},
        Case{U({0x01B0}), std::nullopt},
        Case{U({0x1EDA}), U({0x01A0, 0x0301})},
        Case{U({0x1EF1}), U({0x01B0, 0x0323})},
        Case{U({0x0301}), std::nullopt},
        Case{U({0x03B1}), std::nullopt},
        Case{U({0xAC00}), std::nullopt},
        Case{U({0x1F600}), std::nullopt},
        Case{U({0x00AD}), ""},
        Case{U({0x00BD}), " 1/2 "},
        Case{U({0x00DF}), std::nullopt},  // ß is a letter MARC-8 holds (0xC7)
        Case{U({0x0140}), U({'l', 0x00B7})},
        Case{U({0x1E9A}), U({'a', 0x02BC})},
        Case{U({0x2014}), "--"},
        Case{U({0x201E}), "\""},
        Case{U({0x2026}), "..."},
        Case{U({0x2122}), "[TM]"},
        Case{U({0x0099}), "[TM]"},
        Case{U({0x01C2}), std::nullopt},
        Case{U({0xE930}), U({0x4E99})},
        Case{U({0xE9AD}), U({0x82D3})},
        Case{U({0xE9D7}), U({0x7962})},
        Case{U({0xE8B1}), U({0x318D})},
        Case{U({0xE9C7}), std::nullopt},
        Case{U({0xEA00}), U({0x212C4})},
        Case{U({0xEA02}), U({0x2251B})},
        Case{U({0xEA03}), U({0x22C4D})},
        Case{U({0x00E9, 'x'}), U({'e', 0x0301})},
        Case{U({0xE930, 'x'}), std::nullopt},
        Case{U({'x', 0x00E9}), std::nullopt}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckSubstitute(param);
    }
}

// The exact counts make an added or lost row visible. Of the 525 rows 499 lie in the two Latin
// ranges, which leaves 26 outside them.
TEST(SubstitutionTable, HoldsTheLettersAndFixedCharacters) {
    int latin = 0;
    for (const auto& row : SubstitutionRows()) {
        if ((row.ucs >= 0x00C0 && row.ucs <= 0x024F) || (row.ucs >= 0x1E00 && row.ucs <= 0x1EFF)) {
            ++latin;
        }
    }
    // 493 letters and the fixed IJ, ij, Ŀ, ŀ, ŉ, ẚ in the same ranges; ǂ and ß are not replaced.
    EXPECT_EQ(latin, 493 + 6);
    EXPECT_EQ(SubstitutionRows().size(), 493u + 2 + 30);
}

// Every replacement is made of characters MARC-8 can write (the precomposed horn
// letters included), but for a few marks and letters MARC-8 has no form for.
TEST(SubstitutionTable, EveryReplacementIsWritableInMarc8) {
    // The comparison below works both ways: a character listed here must fail to translate, and
    // one not listed must succeed.
    const std::set<char32_t> unwritable{0x030F, 0x0311, 0x032D, 0x0330, 0x01B7, 0x0292, 0x017F};
    for (const auto& row : SubstitutionRows()) {
        std::string_view rest = row.replacement;
        while (!rest.empty()) {
            // The assertion stops the test on malformed UTF-8, before the empty result would be
            // dereferenced for its length.
            const auto ch = DecodeUtf8(rest);
            ASSERT_TRUE(ch) << std::hex << static_cast<unsigned>(row.ucs);
            const auto written = TranslateUtf8CharToMarc8("M", rest.substr(0, ch->length));
            EXPECT_EQ(written.error, unwritable.count(ch->codePoint) == 1) << std::hex << static_cast<unsigned>(row.ucs) << " "
                                        << static_cast<unsigned>(ch->codePoint);
            rest.remove_prefix(ch->length);
        }
    }
}

// The keys must have no EACC code of their own, or the table would replace characters that can be
// written as they are.
TEST(PrivateUseTable, EveryValueIsAnEaccCharacter) {
    ASSERT_EQ(PrivateUseRows().size(), 230u);
    for (const auto& row : PrivateUseRows()) {
        EXPECT_TRUE(UcsToEaccCode(row.value)) << std::hex << static_cast<unsigned>(row.key);
        EXPECT_FALSE(UcsToEaccCode(row.key));
    }
}

TEST(SubstituteUtf8Char, ReturnsTheInputWhenNoRuleApplies) {
    Utf8CharClass c;
    c.Utf8Char("Q");
    std::string out = "old";
    // With no rule the result is false, yet the output is still overwritten with the input, so
    // "old" does not survive.
    EXPECT_FALSE(c.SubstituteUtf8Char("A", out));
    EXPECT_EQ(out, "A");
    EXPECT_EQ(c.Utf8Char(), "Q");  // one octet: the current character is untouched
    // A character of more than one octet becomes the current one even when nothing replaces it.
    EXPECT_FALSE(c.SubstituteUtf8Char(U({0x0401}), out));
    EXPECT_EQ(out, U({0x0401}));
    EXPECT_EQ(c.Utf8Char(), U({0x0401}));
}

TEST(SubstituteUtf8Char, ReplacesAndSetsTheCurrentCharacter) {
    Utf8CharClass c;
    std::string out;
    EXPECT_TRUE(c.SubstituteUtf8Char(U({0x00E9, 'x'}), out));
    EXPECT_EQ(out, U({'e', 0x0301}));
    // The current character is the one looked up, not its replacement.
    EXPECT_EQ(c.UcsHex(), "00E9");
    std::string same = U({0x00AD});
    // Input and output are the same string here, so the input must not be read again once the
    // output is written. The empty replacement still counts as a substitution.
    EXPECT_TRUE(c.SubstituteUtf8Char(same, same));
    EXPECT_EQ(same, "");
}

}  // namespace
}  // namespace quillmark::marc8
