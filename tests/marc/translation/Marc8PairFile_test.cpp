// The MARC-8 lines of the pair file against their UTF-8 lines, line for line,
// through the real MARC-8 tables.  Reads tests/data/marc8-utf8-pairs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"

namespace quillmark::translation {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string ToUtf8(std::string text) {
    Marc8ToUtf8Settings settings;
    std::string ind = "  ";
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(Marc8Tables(), settings, "a", "500", ind, text, changed, error);
    return text;
}

std::string ToMarc8(std::string text) {
    std::string codes;
    bool changed = false, error = false;
    TranslateUtf82MarcOneField(Marc8Tables(), "M", codes, "500", text, changed, error);
    return text;
}

class PairFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = QUILLMARK_SOURCE_DIR "/tests/data/marc8-utf8-pairs/";
        marc8_ = ReadLines(dir + "test_marc8.txt");
        utf8_ = ReadLines(dir + "test_utf8.txt");
        ASSERT_FALSE(marc8_.empty() || utf8_.empty()) << "the pair files are missing under " << dir;
    }
    std::vector<std::string> marc8_, utf8_;
};

// Line 1515 holds the EACC codes 21203D, 212040, 7F2014, 7F2019, 7F2020 and
// 7F2122 (ellipsis, quotation marks, dash, trade mark), which the file's makers
// added to their own table; the Library of Congress code tables that ours are
// generated from have no such codes, so each is marked "[MARC+...]".
constexpr std::size_t kLineOutsideTheCodeTables = 1515;

TEST_F(PairFileTest, EveryMarc8LineGivesItsUtf8Line) {
    ASSERT_EQ(marc8_.size(), utf8_.size());
    for (std::size_t i = 0; i < marc8_.size(); ++i) {
        const std::string got = ToUtf8(marc8_[i]);
        if (i + 1 == kLineOutsideTheCodeTables) {
            EXPECT_EQ(got, "a [MARC+21203D][MARC+212040][MARC+7F2014][MARC+7F2019]"
                           "[MARC+7F2020][MARC+7F2122] z");
            continue;
        }
        EXPECT_EQ(got, utf8_[i]) << "line " << i + 1;
    }
}

TEST_F(PairFileTest, EveryUtf8LineSurvivesARoundTrip) {
    for (std::size_t i = 0; i < utf8_.size(); ++i) {
        EXPECT_EQ(ToUtf8(ToMarc8(utf8_[i])), utf8_[i]) << "line " << i + 1;
    }
}

}  // namespace
}  // namespace quillmark::translation
