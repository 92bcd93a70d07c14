// Decoding of XML and HTML character references into field text.
#include "marc/xml/EntityDecoding.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

// Runs XmlUnconditionText over a table of inputs, once without and once with the numeric forms,
// then looks at the replacement table behind it. References found in that table decode in both
// modes, and accented letters come out decomposed; other numeric references decode only when the
// flag is set, straight to their code point. So "&#201;" gives E plus kAcute either way, while
// "&#xE9;" stays as typed or becomes the single character U+00E9. What cannot be decoded is left
// as it was.
const std::string kAcute = "\xCC\x81";

struct Case {
    std::string in;
    std::string plain;    // without the numeric forms
    std::string numeric;  // with them
};

// Working from the right means a decoded ampersand is not read again with the text after it:
// "&amp;lt;" becomes "&lt;" and stops there. Typed line ends go before decoding, which lets
// "&am\np;" work as "&amp;", while "&#10;" still yields a newline.
TEST(EntityDecodingTest, ReferencesDecodeFromRightToLeft) {
    const Case cases[] = {
        {"caf&eacute;", "cafe" + kAcute, "cafe" + kAcute},
        {"&Eacute;", "E" + kAcute, "E" + kAcute},
        {"&#201;", "E" + kAcute, "E" + kAcute},
        {"&eacute x", "e" + kAcute + " x", "e" + kAcute + " x"},
        {"caf&eacute", "cafe" + kAcute, "cafe" + kAcute},
        {"AT&T", "AT&T", "AT&T"},
        {"R&D;", "R&D;", "R&D;"},
        {"&EACUTE;", "&EACUTE;", "&EACUTE;"},
        {"&euro;", "&euro;", "&euro;"},
        {"&Alpha;", "&Alpha;", "&Alpha;"},
        {"&#913;", "&#913;", "\xCE\x91"},
        {"&#65;&#x41;&#X41;&x41;", "&#65;&#x41;&#X41;&x41;", "AAAA"},
        {"&#xE9;", "&#xE9;", "\xC3\xA9"},
        {"&#176;", "&#176;", "\xC2\xB0"},
        {"&#220;", "&#220;", "\xC3\x9C"},
        {"&#x;&#;&x;", "&#x;&#;&x;", ""},
        {"&#12a;", "&#12a;", "&#12a;"},
        {"&amp;lt;", "&lt;", "&lt;"},
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'", "<>&\"'"},
        {"&nbsp x", "  x", "  x"},
        {"a&shy;b", "ab", "ab"},
        {"&mdash;&hellip;&bull;&prime;", "--\xE2\x80\xA6\xE2\x80\xA2\xE2\x80\xB2", "--\xE2\x80\xA6\xE2\x80\xA2\xE2\x80\xB2"},
        {"&ETH;&eth;&acute;", "\xC4\x90\xC3\xB0" + kAcute, "\xC4\x90\xC3\xB0" + kAcute},
        {"a\xC2\xA0" "b", "a b", "a b"},
        {"abc \xC2", "abc", "abc"},
        {" abc\xC2", "abc", "abc"},
        {"a\r\nb &am\np;", "ab &", "ab &"},
        {"&#10;&#160;&nbsp;", "&#10;&#160; ", "\n\xC2\xA0 "},
        {"", "", ""},
        // Characters beyond U+FFFF decode whole.
        {"&#128512;&#x1F600;", "&#128512;&#x1F600;", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        // Never a surrogate, a value out of range, NUL or a MARC delimiter or terminator.
        {"&#xD800;&#x110000;&#99999999999;", "&#xD800;&#x110000;&#99999999999;", "&#xD800;&#x110000;&#99999999999;"},
        {"&#0;&#29;&#30;&#31;&#x1B;", "&#0;&#29;&#30;&#31;&#x1B;", "&#0;&#29;&#30;&#31;&#x1B;"},
        {"&#9;", "&#9;", "\t"},
    };
    // A new record decodes without any call to CharacterSetOut. The same record serves the whole
    // table, so a call may not leave anything behind that changes the next result.
    Utf8MarcRecordClass r;
    for (const Case& c : cases) {
        EXPECT_EQ(r.XmlUnconditionText(c.in, false), c.plain) << c.in;
        EXPECT_EQ(r.XmlUnconditionText(c.in, true), c.numeric) << c.in;
    }
}

// With the output set to "M" the text comes back untouched, including the line end that a UTF-8
// record would lose.
TEST(EntityDecodingTest, OnlyUtf8RecordsDecode) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    EXPECT_EQ(r.XmlUnconditionText("caf&eacute;\r\n", true), "caf&eacute;\r\n");
}

TEST(EntityDecodingTest, TableHoldsTheNamesAndDecimalKeys) {
    using xml::EntityReplacement;
    // A missing key gives a null pointer, so the test must stop here before the next line reads
    // through it.
    ASSERT_NE(EntityReplacement("apos"), nullptr);
    EXPECT_EQ(*EntityReplacement("apos"), "'");
    EXPECT_EQ(*EntityReplacement("#233"), "e" + kAcute);
    EXPECT_EQ(*EntityReplacement("#8211"), "-");
    // Keys are compared as text, not as numbers: "#233" is found, "#0233" is not.
    EXPECT_EQ(EntityReplacement("#0233"), nullptr);
    // A numeric key missing here needs the numeric flag to decode, as "&#176;" shows above. A name
    // and its number are separate entries: "&bull;" decodes although "#8226" is absent.
    for (const char* absent : {"Alpha", "Prime", "weierp", "Scaron", "scaron", "Yuml", "yuml", "circ", "tilde",
                               "euro", "#38", "#60", "#176", "#220", "#8226", ""})
        EXPECT_EQ(EntityReplacement(absent), nullptr) << absent;
}

}  // namespace
}  // namespace quillmark
