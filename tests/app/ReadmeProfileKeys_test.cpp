// The README's reference of profile keys is the table the program reads a
// profile's Details file by: every key, in the order a save writes them, with
// the text an absent key reads as.  QUILLMARK_UPDATE_README=1 writes the
// README's table again from the program's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/profile/DetailsKeys.h"

namespace quillmark {
namespace {

constexpr std::string_view kBegin = "<!-- profile keys: begin -->\n";
constexpr std::string_view kEnd = "<!-- profile keys: end -->\n";

std::string KindName(DetailsKind kind) {
    switch (kind) {
        case DetailsKind::Boolean: return "true or false";
        case DetailsKind::Int16:
        case DetailsKind::Int32: return "number";
        case DetailsKind::Text: return "text";
        case DetailsKind::Date: return "date (yyyy mm dd)";
    }
    return "text";
}

// The table the README should hold between its markers.
std::string ReferenceTable() {
    std::string out = "| key | kind | default |\n|---|---|---|\n";
    for (const DetailsKey& row : DetailsKeys()) {
        std::string value;
        for (const char c : row.defaultText) value += c == '|' ? std::string("\\|") : std::string(1, c);
        out += "| `" + std::string(row.key) + "` | " + KindName(row.kind) + " | " +
               (value.empty() ? std::string("(empty)") : "`" + value + "`") + " |\n";
    }
    return out;
}

TEST(ReadmeProfileKeysTest, TheReadmeListsEveryKeyWithItsDefault) {
    const std::string path = QUILLMARK_SOURCE_DIR "/README.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t begin = readme.find(kBegin);
    const std::size_t end = readme.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << "the README has no \"" << kBegin << "\"";
    ASSERT_NE(end, std::string::npos) << "the README has no \"" << kEnd << "\"";
    ASSERT_LT(begin, end);
    const std::size_t from = begin + kBegin.size();
    const std::string expected = ReferenceTable();
    const char* update = std::getenv("QUILLMARK_UPDATE_README");
    if (update != nullptr && std::string(update) == "1") {
        readme.replace(from, end - from, expected);
        std::ofstream(path, std::ios::binary) << readme;
        return;
    }
    EXPECT_EQ(readme.substr(from, end - from), expected)
        << "The README's profile keys differ from the program's table; run this test with "
           "QUILLMARK_UPDATE_README=1 to write them again.";
}

}  // namespace
}  // namespace quillmark
