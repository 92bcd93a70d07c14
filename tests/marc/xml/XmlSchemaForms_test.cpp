// Links written as URI references, and the elements that may carry a display label.
#include <gtest/gtest.h>

#include "marc/xml/XmlSchemaForms.h"

namespace quillmark::xml {
namespace {

TEST(XmlSchemaFormsTest, LinksAreUriReferences) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"http://example.org/a?b=1&c=2#f", "http://example.org/a?b=1&amp;c=2#f"},
        {"http://example.org/a b", "http://example.org/a b"},  // readers take a blank in a link
        {" doi:10.1000/182 ", "doi:10.1000/182"},
        {"relative/path", "relative/path"},
        {"1:2", "1%3A2"},                              // no scheme begins with a digit
        {":x", "%3Ax"},
        {"%zz", "%25zz"},                              // "%" that begins no %XX
        {"http://[::1", "http%3A%2F%2F%5B%3A%3A1"},
        {"http://x:99999999999/", "http%3A%2F%2Fx%3A99999999999%2F"},
        {"a#b#c", "a%23b%23c"},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlUriText(c.text), c.expected) << c.text;
}

TEST(XmlSchemaFormsTest, DisplayLabels) {
    EXPECT_TRUE(ModsElementTakesDisplayLabel("titleInfo"));
    EXPECT_TRUE(ModsElementTakesDisplayLabel("note"));
    EXPECT_FALSE(ModsElementTakesDisplayLabel("namePart"));
    EXPECT_FALSE(ModsElementTakesDisplayLabel("genre"));
    EXPECT_TRUE(MadsElementTakesDisplayLabel("identifier"));
    EXPECT_FALSE(MadsElementTakesDisplayLabel("topic"));
}

}  // namespace
}  // namespace quillmark::xml
