// Tag patterns as the field searches use them.
#include "marc/TagPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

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

// Whether one item matches the tag, octet by octet as the items are described.
bool ItemMatchesAlone(std::string_view item, std::string_view tag) {
    if (item.empty()) return false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == 'X') continue;
        if (i >= tag.size() || (tag[i] != 'X' && tag[i] != item[i])) return false;
    }
    return true;
}

TEST(TagPatternTest, AnyItemTakenAloneMatchesAsTheWholePatternDoes) {
    // Items that fail at their first, middle or last octet before one that matches,
    // and blanks before, between and after them.
    std::mt19937 random(42);
    const std::string octets = "12X x";
    for (int n = 0; n < 20000; ++n) {
        std::string pattern(random() % 12, ' ');
        for (char& c : pattern) c = octets[random() % octets.size()];
        std::string tag(random() % 5, ' ');
        for (char& c : tag) c = octets[random() % 3];
        bool want = false;
        for (std::size_t at = 0; at <= pattern.size();) {
            const std::size_t blank = std::min(pattern.find(' ', at), pattern.size());
            want = want || ItemMatchesAlone(std::string_view(pattern).substr(at, blank - at), tag);
            at = blank + 1;
        }
        ASSERT_EQ(TagCompare(pattern, tag), want) << '"' << pattern << "\" " << tag;
    }
}

TEST(TagPatternTest, SearchFormCollapsesBlanksAndUpperCases) {
    EXPECT_EQ(PrepareTagPattern("6xx   1xx"), "6XX 1XX");
    EXPECT_EQ(PrepareTagPattern(""), "");
}

}  // namespace
}  // namespace quillmark
