// Tag patterns as the field searches use them.
#include "marc/TagPattern.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(TagPatternTest, ItemsMatchOverTheirOwnLength) {
    const struct {
        const char* pattern;
        const char* tag;
        bool want;
    } cases[] = {
        {"1XX 6", "100", true}, {"1XX 6", "199", true},  {"1XX 6", "650", true}, {"1XX 6", "700", false},
        {"245X", "245", true},  {"2450", "245", false},  {"X", "001", true},     {"650", "6XX", true},
        {"6xx", "650", false},  {"6xx", "6xx", true},    {"", "245", false},     {"  245", "245", true},
        {"100  245", "245", true}, {"24", "245", true},  {"2", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagCompare(c.pattern, c.tag), c.want) << '"' << c.pattern << "\" " << c.tag;
    }
}

TEST(TagPatternTest, SearchFormCollapsesBlanksAndUpperCases) {
    EXPECT_EQ(PrepareTagPattern("6xx   1xx"), "6XX 1XX");
    EXPECT_EQ(PrepareTagPattern(""), "");
}

}  // namespace
}  // namespace quillmark
