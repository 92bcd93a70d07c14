// The one-pass conversion of a whole MARC-8 text, as the XML output uses it.
#include "marc/translation/AnselText.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/translation/Marc8TablesLookup.h"

namespace quillmark::translation {
namespace {

// Converts whole MARC-8 strings to UTF-8 under a given convention letter, and tests separately the
// step that moves combining marks behind their base letter. The helper works on its own copy of
// the text and starts each conversion with a cleared flag, which it hands back only when asked.
std::string Ansel(std::string text, std::string_view convention, bool* changed = nullptr) {
    bool c = false;
    AnselTextToUtf8(Marc8Tables(), convention, text, c);
    if (changed) *changed = c;
    return text;
}

TEST(AnselTextToUtf8Test, ByConvention) {
    // The same octet can depend on the convention: 0xC1 becomes U+00B9 under V, U+2113 under O and
    // M, and is dropped under U. A mark with no letter after it, as in "ab\xE2", is still
    // converted at the end.
    struct Case {
        std::string in;
        const char* convention;
        std::string out;
    } const cases[] = {
        {"\xE2" "e", "M", "e\xCC\x81"},
        {"\xE2" "e", "V", "e\xCC\x81"},
        {"\xA8", "M", "\xC2\xB7"},
        {"\xC1", "V", "\xC2\xB9"},
        {"\xC1", "O", "\xE2\x84\x93"},
        {"\xC1", "M", "\xE2\x84\x93"},
        {"x\xC1", "U", "x"},
        {"\xBE", "O", "\xE2\x84\x93"},
        {"\xBE", "V", "\xCE\xB2"},
        {"a\xBE", "M", "a"},
        {"\x1B" "b2\x1Bs", "M", "\xE2\x82\x82"},
        {"\x1Bgabc\x1Bs", "M", "\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"ab\xE2", "M", "ab\xCC\x81"},
        // Sharp s and the euro sign are kept.
        {"\xC7\xC8", "M", "\xC3\x9F\xE2\x82\xAC"},
        // Runs in other scripts are translated, not dropped.
        {"x \x1B(NAB\x1B(B y", "M", "x \xD0\xB0\xD0\xB1 y"},
        {"<a>\x1B$1!0!\x1B(B</a>", "M", "<a>\xE4\xB8\x80</a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ansel(c.in, c.convention), c.out) << c.in << " " << c.convention;
}

TEST(AnselTextToUtf8Test, PlainAsciiIsUntouched) {
    // Starts as true so that the false expected below must have come from the call.
    bool changed = true;
    EXPECT_EQ(Ansel("<record>plain</record>", "M", &changed), "<record>plain</record>");
    EXPECT_FALSE(changed);
}

TEST(CombiningMarksMoveTest, MarksFollowTheirBase) {
    // Both marks before the a move behind it in their order, while 0xF0 has no letter after it and
    // stays last.
    std::string text = "\xE1\xE2" "ab\xF0";
    bool changed = false;
    MoveCombiningMarksAfterBase(text, changed);
    EXPECT_EQ(text, "a\xE1\xE2" "b\xF0");
    EXPECT_TRUE(changed);
    text = "\xE2" "e\xFC";
    changed = false;
    Marc8CombiningMarksToUcs(text, changed);
    EXPECT_EQ(text, "e\xCC\x81");
}

}  // namespace
}  // namespace quillmark::translation
