// RTF text of field data: the escaped body, the paragraph document, and the
// tokenizer that reads escapes back.
#include "marc/display/RtfText.h"

#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark::display {
namespace {

using testing_support::kD;

TEST(RtfBodyTest, EscapesDelimiterBackslashBracesAndCharactersOutsideAscii) {
    struct Row {
        std::string in;
        bool braces;
        std::string out;
    };
    const Row rows[] = {
        {kD + "aHund\xC3\xA9", true, "\\u8225?aHund\\u233?"},
        {"ab{c}", false, "ab{c}"},  // braces left alone when the caller does not ask
        {"ab{c}", true, "ab\\{c\\}"},
        {"a\\b", true, "a\\u92?b"},
        {"x" + kD, true, "x\\u8225?"},  // a delimiter as the last octet
        // Above U+7FFF the value is written signed, as RTF reads it.
        {"\xE9\xBE\xA0", true, "\\u-24672?"},
        {"\xEF\xBF\xBF", true, "\\u-1?"},
        // Above U+FFFF: the two surrogates (U+1F600 and U+20000).
        {"\xF0\x9F\x98\x80", true, "\\u-10179?\\u-8704?"},
        {"\xF0\xA0\x80\x80", true, "\\u-10176?\\u-9216?"},
        // Octets that are no UTF-8 become U+FFFD; the text after them stays.
        {"a\x80z", true, "a\\u-3?z"},
        {"a\xE9\xBEz", true, "a\\u-3?z"},
    };
    for (const Row& row : rows) EXPECT_EQ(Utf8ToRtfBody(row.in, row.braces), row.out) << row.in;
}

TEST(RtfBodyTest, ParagraphDocumentHasFontAndSizeAndHoldsLargeSizes) {
    EXPECT_EQ(RtfParagraphDocument("abc", 10),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial "
              "Unicode MS;}}\\viewkind4\\uc1\\pard\\f0\\fs20 abc\\par}");
    EXPECT_NE(RtfParagraphDocument("x", 12).find("\\fs24 x\\par}"), std::string::npos);
    // A size whose double leaves the 16-bit range is held at its edge.
    EXPECT_NE(RtfParagraphDocument("x", 20000).find("\\fs32766 x"), std::string::npos);
    EXPECT_NE(RtfParagraphDocument("x", -20000).find("\\fs-32768 x"), std::string::npos);
}

TEST(RtfReadTest, ControlWordsStartingWithUAreNotCharacters) {
    EXPECT_EQ(DecodeRtfEscapes("\\ul under\\ulnone  a\\up2 b", 0, kD), "\\ul under\\ulnone  a\\up2 b");
    EXPECT_EQ(DecodeRtfEscapes("\\uc1\\u233?x", 0, kD), "\\uc1\xC3\xA9x");
}

TEST(RtfReadTest, UnicodeEscapesSignedPairsAndPlaceholders) {
    EXPECT_EQ(DecodeRtfEscapes("\\u8225?aHund\\u233?", 0, kD), kD + "aHund\xC3\xA9");
    EXPECT_EQ(DecodeRtfEscapes("\\u-24672?", 0, kD), "\xE9\xBE\xA0");
    EXPECT_EQ(DecodeRtfEscapes("\\u40864?", 0, kD), "\xE9\xBE\xA0");
    EXPECT_EQ(DecodeRtfEscapes("\\u-10179?\\u-8704?!", 0, kD), "\xF0\x9F\x98\x80!");
    // A lone surrogate is no character.
    EXPECT_EQ(DecodeRtfEscapes("\\u-10179?x", 0, kD), "\xEF\xBF\xBDx");
    // The blank ends the control word; a placeholder written as a byte escape is skipped whole.
    EXPECT_EQ(DecodeRtfEscapes("\\u8225 ", 0, kD), kD);
    EXPECT_EQ(DecodeRtfEscapes("\\u233\\'e9x", 0, kD), "\xC3\xA9x");
    // "\uc2" announces two placeholders; "\uc0" none.
    EXPECT_EQ(DecodeRtfEscapes("\\uc2 \\u233??x", 0, kD), "\\uc2 \xC3\xA9x");
    EXPECT_EQ(DecodeRtfEscapes("\\uc0 \\u233 x", 0, kD), "\\uc0 \xC3\xA9x");
}

TEST(RtfReadTest, ByteEscapesFollowTheFontCodePage) {
    struct Row {
        std::string in;
        long charset;
        std::string out;
    };
    const Row rows[] = {
        {"\\'e9", 0, "\xC3\xA9"},                     // ISO 8859-1
        {"\\'93", 0, "\xC2\x93"},                     // a C1 control in ISO 8859-1, not cp1252's quotation mark
        {"\\'c7", kFontCharsetArabic, "\xD8\xA7"},    // U+0627
        {"\\'9d", kFontCharsetArabic, "\xE2\x80\x8C"},  // U+200C
        {"\\'e9", kFontCharsetArabic, "\xC3\xA9"},    // cp1256 keeps the Latin letter
        {"\\'fe", kFontCharsetArabic, "\xE2\x80\x8F"},  // RLM
        {"\\'e0", kFontCharsetHebrew, "\xD7\x90"},    // U+05D0
        {"\\'E0", kFontCharsetHebrew, "\xD7\x90"},    // either case
        {"\\'a4", kFontCharsetHebrew, "\xE2\x82\xAA"},  // new sheqel sign
        {"\\'d4", kFontCharsetHebrew, "\xD7\xB0"},    // U+05F0
        {"\\'d9", kFontCharsetHebrew, "\xC3\x99"},    // undefined in cp1255: ISO 8859-1
    };
    for (const Row& row : rows) EXPECT_EQ(DecodeRtfEscapes(row.in, row.charset, kD), row.out) << row.in;
}

TEST(RtfReadTest, RecordRoundTripsItsOwnParagraphDocument) {
    Utf8MarcRecordClass r;
    const std::string field = kD + "aHund {x} \\ \xC3\xA9 \xE9\xBE\xA0 \xF0\x9F\x98\x80" + kD + "bend";
    const std::string document = r.TranslateMarc2RTF(field, true, 10, false, true);
    EXPECT_EQ(r.TranslateRTF2Marc(document, 0), field);
    // In MARC-8 records only the header and trailer go.
    Utf8MarcRecordClass m;
    m.CharacterSetOut("M");
    EXPECT_EQ(m.TranslateRTF2Marc("{\\rtf1\\fs20 a\\u233?b\\par}", 0), "a\\u233?b");
}

TEST(RtfReadTest, LesserNonZeroTakesTheEarlierFoundPosition) {
    const Utf8MarcRecordClass r;
    EXPECT_EQ(r.LesserNonZero(0, 0), 0);
    EXPECT_EQ(r.LesserNonZero(0, 7), 7);
    EXPECT_EQ(r.LesserNonZero(7, 0), 7);
    EXPECT_EQ(r.LesserNonZero(3, 9), 3);
    EXPECT_EQ(r.LesserNonZero(9, 3), 3);
    EXPECT_EQ(r.LesserNonZero(5, 5), 5);
}

TEST(RtfTextTest, DisplayTextIsEscapedForADocument) {
    EXPECT_EQ(EscapeRtfText("\\&HC3{a}\x80"), "\\\\&HC3\\{a\\}\\'80");
}

}  // namespace
}  // namespace quillmark::display
