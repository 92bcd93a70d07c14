// What a load drops or changes is reported, one warning each: fields refused for
// their tag, entries pointing past the data, false directory lengths, empty fields,
// a repaired leader, octets outside ASCII in the coded fields of a MARC-8 record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

const std::string kD(1, '\x1F');
const std::string kLeader = "00000nam a2200000 a 4500";

std::string MakeRecord(const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::string& leader = kLeader) {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, text);
    return w.Finish(leader);
}

// The one warning that mentions `what`, or "" when none (or more than one) does.
std::string WarningAbout(const Utf8MarcRecordClass& r, const std::string& what) {
    std::string found;
    int count = 0;
    for (const std::string& w : r.LoadWarnings()) {
        if (w.find(what) != std::string::npos) {
            found = w;
            ++count;
        }
    }
    return count == 1 ? found : std::string();
}

TEST(LoadWarnings, CleanRecordHasNone) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_TRUE(r.LoadWarnings().empty());
}

TEST(LoadWarnings, FieldsRefusedForTheirTag) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"CAT", "  " + kD + "aCATALOGUER"}, {"LKR", "  " + kD + "aSER"},
                               {"245", "10" + kD + "aTitle"}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_NE(WarningAbout(r, "field CAT"), "");
    EXPECT_NE(WarningAbout(r, "field LKR"), "");
    EXPECT_EQ(r.LoadWarnings().size(), 2u);
}

TEST(LoadWarnings, DirectoryThatDoesNotMatchTheData) {
    std::string rec = MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}, {"500", "  " + kD + "aNote"}});
    // The 245's length says two octets less: the field is cut short.
    const std::size_t entry245 = 24 + 12;
    ASSERT_EQ(rec.substr(entry245, 3), "245");
    rec.replace(entry245 + 3, 4, "0008");
    // The 500's start lies past the data.
    const std::size_t entry500 = 24 + 24;
    ASSERT_EQ(rec.substr(entry500, 3), "500");
    rec.replace(entry500 + 7, 5, "00900");
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_NE(WarningAbout(r, "field 245"), "");
    EXPECT_NE(WarningAbout(r, "field 500"), "");
}

TEST(LoadWarnings, EmptyFieldsAndFieldsWithoutData) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"006", ""}, {"245", "10" + kD + "aTitle"}, {"246", "  "}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_NE(WarningAbout(r, "field 006"), "");
    EXPECT_NE(WarningAbout(r, "field 246"), "");
}

TEST(LoadWarnings, RepairedLeader) {
    std::string rec = MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}});
    rec.erase(17, 2);  // two characters lost before leader/20
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_NE(WarningAbout(r, "leader"), "");
}

TEST(LoadWarnings, WarningsAreThoseOfTheLastLoad) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"CAT", "  " + kD + "aX"}}));
    EXPECT_FALSE(r.LoadWarnings().empty());
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}}));
    EXPECT_TRUE(r.LoadWarnings().empty());
}

TEST(LoadWarnings, CodedFieldsOfAMarc8RecordStayAscii) {
    Utf8MarcRecordClass r;  // holds UTF-8: the MARC-8 record is translated
    r.CharacterSetIn("M");
    r.MarcRecordIn(MakeRecord({{"001", "1"},
                               {"005", "20200101\xE2"},
                               {"008", "200101s2020    xx \xA3          000 0 eng d"},
                               {"245", "10" + kD + "aCaf\xE2" "e"}},
                              "00000nam  2200000 a 4500"));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    ASSERT_EQ(r.Leader()[9], 'a');
    ASSERT_TRUE(r.FldFindFirst("005"));
    EXPECT_EQ(r.FldText(), "20200101|");
    ASSERT_TRUE(r.FldFindFirst("008"));
    EXPECT_EQ(r.FldText(), "200101s2020    xx |          000 0 eng d");
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_EQ(r.FldText(), kD + "aCafe\xCC\x81");
    EXPECT_NE(WarningAbout(r, "field 005"), "");
    EXPECT_NE(WarningAbout(r, "field 008"), "");
}

}  // namespace
}  // namespace quillmark
