// Raw records rebuilt without deleted fields, sorted by tag groups, and the
// 035 that repeats the 001 masked.
#include "app/run/RawRecordCleanUp.h"

#include <gtest/gtest.h>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::run {
namespace {

// Directory entry of a field of `text` (terminator included) placed at `start`.
std::string Entry(const std::string& tag, const std::string& text, long start) {
    // Tag, four-digit length and five-digit start make 12 octets, so 16 hold them and the closing
    // null: a 6-octet 245 at 0 gives "245000600000".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%04zu%05ld", tag.c_str(), text.size(), start);
    return buffer;
}

std::vector<std::string> Tags(const std::string& directory) {
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < directory.size(); i += 12) tags.push_back(directory.substr(i, 3));
    return tags;
}

TEST(RawRecordCleanUpTest, BibliographicSortKeepsGroupsAndOrdersSevenHundreds) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"245", "10\x1F" "aTitle\x1E"},  {"100", "1 \x1F" "aName\x1E"},       {"650", " 0\x1F" "aB\x1E"},
        {"600", "10\x1F" "aA\x1E"},      {"700", "1 \x1F" "aX\x1F" "tT\x1E"}, {"700", "1 \x1F" "aY\x1E"},
        {"856", "40\x1F" "uhttp://x\x1E"}, {"830", " 0\x1F" "aS\x1E"},        {"035", "  \x1F" "a1\x1E"},
    };
    std::string directory, data;
    for (const auto& [tag, text] : fields) {
        // The start is the size of the data before this text is appended, so the entry must be
        // written first: the 245 takes 10 octets, and the 100 starts at 10.
        directory += Entry(tag, text, static_cast<long>(data.size()));
        data += text;
    }
    directory.replace(8 * 12, 3, "000");  // the 035 marked deleted
    Utf8MarcRecordClass r;
    CleanUpOneRecord(directory, data, r, true, "");
    // The 650 stays ahead of the 600 because order inside that group is kept; only the 700s are
    // reordered among themselves.
    EXPECT_EQ(Tags(directory), (std::vector<std::string>{"100", "245", "650", "600", "700", "700", "830", "856"}));
    std::string tag, ind, text;
    // The position counts from 1, so 49 is the fifth entry, the first 700 after the sort.
    ASSERT_TRUE(iso2709::ExtractField(4 * 12 + 1, directory, data, tag, ind, text));
    EXPECT_EQ(text, "\x1F" "aY");  // the name entry before the name/title entry
    EXPECT_EQ(data.find("\x1F" "a1"), std::string::npos);
}

TEST(RawRecordCleanUpTest, EmptyEntryIsNotedNotShown) {
    std::string directory = Entry("245", "10\x1F" "aT\x1E", 0) + "5000000000006";
    std::string data = "10\x1F" "aT\x1E";
    // Cuts the trailing 6, leaving two whole entries of 12; the second has length 0000 and start
    // 00000.
    directory.resize(24);
    Utf8MarcRecordClass r;
    std::vector<std::string> notes;
    CleanUpOneRecord(directory, data, r, false, "", &notes);
    EXPECT_EQ(Tags(directory), std::vector<std::string>{"245"});
    EXPECT_EQ(notes, std::vector<std::string>{"Empty directory in CUOR: >500000000000"});
}

TEST(RawRecordCleanUpTest, Masked035LeavesAValidRecord) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("001", "", "54321", true);
    r.FldAdd("035", "  ", "\x1F" "a54321");
    // Differs from the 035 before it only by its subfield 5; exactly one of the two may remain.
    r.FldAdd("035", "  ", "\x1F" "a54321\x1F" "5xy");
    std::string record = r.MarcRecordOut();
    MaskVoyagerId035(record, r);
    // A fresh object reads the text, so the result rests on the rewritten octets and not on what r
    // still holds.
    Utf8MarcRecordClass check;
    ASSERT_TRUE(check.IsMarc(record)) << check.IsMarcErrorText();
    check.MarcRecordIn(record);
    int count035 = 0;
    for (check.FldMoveTop(); check.FldFindNext("035");) ++count035;
    EXPECT_EQ(count035, 1);
}

}  // namespace
}  // namespace quillmark::run
