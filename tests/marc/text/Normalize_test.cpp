// The comparison forms of one text: the UTF-8 walk, the NACO rules, the
// Windows-1252 reading and RemoveDiacritics.
#include "marc/text/Normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeChars.h"

namespace quillmark::text {
namespace {

// The first member separates UTF-8 text from text read octet by octet; the letters name the
// character set.
const TextContext kUtf8{true, 'U', 'U', {}};
const TextContext kMarc8{false, 'M', 'M', {}};

// A comma and the blank after it both turn into blanks and shrink to one. Without trimming, a run
// at either end still shrinks to a single blank.
TEST(NormalizeTest, NormStringWalksUtf8Characters) {
    testing::FakeChars chars;
    EXPECT_EQ(NormString("Jos\xC3\xA9, Ana", true, "V", kUtf8, chars), "JOSE ANA");
    EXPECT_EQ(NormString(" a  b ", false, "V", kUtf8, chars), " A B ");
    EXPECT_EQ(NormString("", true, "V", kUtf8, chars), "");
    // The scheme letter does not change the form.
    EXPECT_EQ(NormString("a@b", true, "P", kUtf8, chars), "A B");
    // The same call with a MARC-8 context must give the octet form, here with the blank left by
    // the period trimmed.
    EXPECT_EQ(NormString("Smith, John.", true, "V", kMarc8, chars), "SMITH JOHN");
}

// NormStringMarc8 gives an empty form for set 'L', so this text needs another way: 0xE9 alone is
// no valid UTF-8 and has to be converted first.
TEST(NormalizeTest, Windows1252TextHasAComparisonForm) {
    testing::FakeChars chars;
    const TextContext latin{false, 'L', 'L', {}};
    EXPECT_EQ(NormString("Jos\xE9, Ana", true, "V", latin, chars), "JOSE ANA");
    // 0x80 becomes the euro sign, and 0x81, which has no character in Windows-1252, becomes
    // U+FFFD.
    EXPECT_EQ(Windows1252ToUtf8("\x80\xE9\x81"), "\xE2\x82\xAC\xC3\xA9\xEF\xBF\xBD");
}

// The comma inside a name stays under scheme "P" with format "A" or "B", but a closing one goes. A
// hyphen stays when it ends an open date in 100 $d ("1900-"), and turns into a blank between two
// dates or under tag 110.
TEST(NormalizeTest, NacoKeepsCommasAndDateHyphensOfNames) {
    testing::FakeChars chars;
    struct Case { const char* text; const char* scheme; const char* format; const char* tag; const char* code;
                  const char* want; };
    const Case cases[] = {
        {"Smith, John,", "P", "A", "100", "a", "SMITH, JOHN"},
        {"Smith, John,", "Q", "A", "100", "a", "SMITH JOHN"},
        {"Smith, John,", "V", "A", "100", "a", "SMITH JOHN"},
        {"1900-", "P", "A", "100", "d", "1900-"},
        {"1900-1950", "P", "A", "100", "d", "1900 1950"},
        {"1900-", "P", "A", "110", "d", "1900"},
        {"1900-1950", "P", "A", "110", "d", "1900 1950"},
        {"Smith, John", "P", "S", "100", "a", "SMITH JOHN"},
        {"Smith, John", "P", "B", "700", "a", "SMITH, JOHN"},
        {"a@b", "P", "A", "100", "c", "A@B"},
        {"", "P", "A", "100", "a", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormStringNaco(c.text, true, c.scheme, c.format, c.tag, c.code, kUtf8, chars), c.want)
            << c.text << " " << c.scheme << " " << c.tag << " " << c.code;
    }
    // In MARC-8 the comma is not kept, even with the arguments that keep it in UTF-8. No closing
    // blank is left either, although trim is false.
    EXPECT_EQ(NormStringNaco("Smith, John,", false, "P", "A", "100", "a", kMarc8, chars), "SMITH JOHN");
}

// U+02BC is dropped but the similar U+02B9 stays. The literals are split before "b" because it is
// a hex digit and would join the escape.
TEST(NormalizeTest, RemoveDiacriticsDropsMarksAndModifierLetters) {
    testing::FakeChars chars;
    EXPECT_EQ(RemoveDiacritics("e\xCC\x81", chars), "e");
    EXPECT_EQ(RemoveDiacritics("a\xCA\xBC" "b", chars), "ab");
    EXPECT_EQ(RemoveDiacritics("a\xCA\xB9" "b", chars), "a\xCA\xB9" "b");
    EXPECT_EQ(RemoveDiacritics("Ab c", chars), "Ab c");
    EXPECT_EQ(RemoveDiacritics("", chars), "");
}

}  // namespace
}  // namespace quillmark::text
