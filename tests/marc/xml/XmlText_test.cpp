// The element writers and the one escaper of the XML documents.
#include "marc/xml/XmlText.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::xml {
namespace {

// Checks the functions that quote, tag and escape text for XML by comparing the strings they
// return with literals, then reaches the same three through the record class's members, which must
// give the same forms. A small helper that picks between two numbers is checked last. The constant
// is U+FFFD in UTF-8, from which the expected strings are built wherever input cannot be carried
// into XML.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(XmlTextTest, QuotesAndTags) {
    EXPECT_EQ(AddQuotes("a<b"), "\"a<b\"");
    // The opening tag takes the whole first argument, the closing tag only what stands before the
    // first blank, so attributes are not repeated.
    EXPECT_EQ(XmlTags("marc:subfield code=\"a\"", "x"), "<marc:subfield code=\"a\">x</marc:subfield>");
    EXPECT_EQ(XmlTags("dc:title", ""), "<dc:title></dc:title>");
}

TEST(XmlTextTest, EscapesTheFiveCharactersOnce) {
    EXPECT_EQ(XmlConditionText("R&D <notes> \"q\" 'a'"), "R&amp;D &lt;notes&gt; &quot;q&quot; &apos;a&apos;");
    // An ampersand that already begins an entity is escaped too, so escaping text twice changes it
    // twice.
    EXPECT_EQ(XmlConditionText("&lt;"), "&amp;lt;");
    EXPECT_EQ(XmlConditionText(""), "");
    EXPECT_EQ(XmlConditionText("caf\xC3\xA9 \xF0\x9F\x98\x80 e\xCC\x81"), "caf\xC3\xA9 \xF0\x9F\x98\x80 e\xCC\x81");
}

TEST(XmlTextTest, WhatXmlCannotHoldBecomesTheReplacementCharacter) {
    struct Case {
        std::string in, out;
    } const cases[] = {
        {"a\x1F" "b", "a" + kFffd + "b"},
        {std::string("a\0b", 3), "a" + kFffd + "b"},
        {"esc\x1B(N", "esc" + kFffd + "(N"},
        {"tab\tlf\n", "tab\tlf\n"},
        {"cr\r", "cr&#13;"},
        {"\xE2" "e", kFffd + "e"},                      // a MARC-8 acute, not UTF-8
        {"\xC3", kFffd},                                 // cut short
        {"\xC0\xAF", kFffd + kFffd},                     // overlong
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},         // a surrogate
        {"\xEF\xBF\xBE\xEF\xBF\xBF", kFffd + kFffd},     // U+FFFE, U+FFFF
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // beyond U+10FFFF
    };
    // Malformed UTF-8 yields one replacement per byte, so F4 90 80 80 gives four, while the
    // well-formed three bytes of U+FFFE give one.
    for (const Case& c : cases) EXPECT_EQ(XmlConditionText(c.in), c.out);
}

TEST(XmlTextTest, RecordMembersForwardToTheWriters) {
    Utf8MarcRecordClass r;
    EXPECT_EQ(r.XmlConditionText("<&>"), "&lt;&amp;&gt;");
    EXPECT_EQ(r.AddQuotes("x"), "\"x\"");
    EXPECT_EQ(r.XmlTags("a b=\"1\"", "t"), "<a b=\"1\">t</a>");
}

TEST(XmlTextTest, LesserNonZero) {
    EXPECT_EQ(LesserNonZero(0, 0), 0);
    EXPECT_EQ(LesserNonZero(0, 5), 5);
    EXPECT_EQ(LesserNonZero(5, 0), 5);
    // Zero counts as no value and loses to any other number; the smaller wins only when both are
    // set.
    EXPECT_EQ(LesserNonZero(7, 3), 3);
}

}  // namespace
}  // namespace quillmark::xml
