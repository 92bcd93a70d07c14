// Tests of the Details key table and of reading one stored value.
#include "app/profile/DetailsKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Paths.h"

namespace quillmark {
namespace {

// Checks the table that ties settings keys to fields of ProfileRecord, and the way a stored value
// takes through it. DetailsReadValue turns the stored text into a field of the record, and
// DetailsValueText turns that field back into text, so the tests can compare fields of different
// types as strings. The last test covers the names of the Details file and its section.
TEST(DetailsKeys, TheTableHoldsEachOfThe134KeysOnceWithItsOwnMember) {
    std::set<std::string_view> keys;
    // Fields of different types are told apart by their addresses, which works because they are
    // all taken from the one record.
    std::set<const void*> members;
    ProfileRecord record;
    for (const auto& row : DetailsKeys()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        const void* member = nullptr;
        // Counting the member pointers that are set, instead of noting that one is, makes a row
        // with two of them fail as well as a row with none.
        int set = 0;
        if (row.boolMember) member = &(record.*row.boolMember), ++set;
        if (row.int16Member) member = &(record.*row.int16Member), ++set;
        if (row.int32Member) member = &(record.*row.int32Member), ++set;
        if (row.textMember) member = &(record.*row.textMember), ++set;
        if (row.dateMember) member = &(record.*row.dateMember), ++set;
        EXPECT_EQ(set, 1) << row.key;
        EXPECT_TRUE(members.insert(member).second) << row.key;
    }
    // The loop finds duplicates; only this total finds a key that is missing from the table.
    EXPECT_EQ(keys.size(), 134u);
    // The spellings other files rely on.
    for (auto key : {"delete245h040b", "delete245h040e", "Rda5XX", "Rda5xx040b", "Rda33xFields040b", "Rda3xxFields",
                     "ConvertSeries4xxX", "Authority368Geographic"}) {
        EXPECT_NE(FindDetailsKey(key), nullptr) << key;
    }
}

TEST(DetailsKeys, ARecordMadeWithoutAFileHoldsTheDefaultsOfTheFile) {
    Utf8MarcRecordClass shared;
    ProfileRecord fromDefaults;
    for (const auto& row : DetailsKeys()) DetailsReadValue(row, row.defaultText, fromDefaults, shared);
    ProfileRecord plain;
    // The folders and the name are filled in by hand, so the comparison tests the remaining fields
    // of a plain record.
    plain.FolderForConfiguration = plain.FolderForReports = DefaultProfileFolder();
    plain.Name = "Name not found";
    for (const auto& row : DetailsKeys()) {
        EXPECT_EQ(DetailsValueText(row, fromDefaults), DetailsValueText(row, plain)) << row.key;
    }
}

struct ReadCase {
    const char* key;
    const char* stored;
    const char* expected;  // as written back
};

TEST(DetailsKeys, StoredValuesAreReadByTheirKeysRules) {
    // Out-of-range numbers follow different rules. SelectionMethod 12 falls back to 0, while
    // UpdateLimit 20000 is cut to 10000 and -5 raised to 1, though 0 is kept. Halves go to the
    // even number: 2.5 gives 2 and 3.5 gives 4. Rda300ElectronicOption accepts "1" but neither
    // "01" nor "1.0". A day that does not exist, such as 2014 02 30, gives the same date as
    // unreadable text.
    const ReadCase cases[] = {
        {"SelectionMethod", "12", "0"},
        {"SelectionMethod", "-1", "0"},
        {"SelectionMethod", "9", "9"},
        {"UpdateLimit", "-5", "1"},
        {"UpdateLimit", "0", "0"},
        {"UpdateLimit", "20000", "10000"},
        {"UpdateLimit", "99999999999", "30"},
        {"UpdateLimit", "2.5", "2"},
        {"UpdateLimit", "3.5", "4"},
        {"UpdateLimit", " 12 abc", "12"},
        {"ReviewLimit", "0", "1"},
        {"ReviewLimit", "", "1"},
        {"RecordsPerBnaFile", "-1", "10"},
        {"RecordsPerMarcFile", "101", "10"},
        {"RecordsPerMarcFile", "100", "100"},
        {"GenerateHierarchicalSuperiorOption", "1", "1"},
        {"GenerateHierarchicalSuperiorOption", "7", "2"},
        {"GenerateHierarchicalSuperiorOption", "", "0"},
        {"GenerateHierarchicalSuperiorOption", "70000", "2"},
        {"Authority382State", "1", "1"},
        {"Authority382State", "2", "0"},
        {"SuppressionOf4xx", "3", "0"},
        {"AuthorityConversionMode", "6", "0"},
        {"Rda300ElectronicOption", "1", "1"},
        {"Rda300ElectronicOption", "01", "0"},
        {"Rda300ElectronicOption", "1.0", "0"},
        {"Rda300ElectronicOption", "", "0"},
        {"FolderForReports", "d:\\out", "d:\\out\\"},
        {"FolderForReports", "/srv/out", "/srv/out/"},
        {"FolderForReports", "/srv/out/", "/srv/out/"},
        {"AuthorityDateFrom", "2014 06 30", "2014 06 30"},
        {"AuthorityDateFrom", "2014-6-3", "2014 06 03"},
        {"AuthorityDateFrom", "2014 02 30", "2013 01 01"},
        {"AuthorityDateFrom", "soon", "2013 01 01"},
        {"AuthorityDateFrom", "", "2013 01 01"},
        {"Rda245", "yes", "True"},
        {"Rda245", "Y", "True"},
        {"Rda245", "1", "True"},
        {"Rda245", "-1", "True"},
        {"Rda245", "no", "False"},
        {"Rda245", "0", "False"},
        {"Rda245", "X", "False"},
        {"Rda245", "", "False"},
        {"FileSelectedRecords", "true", "T"},
        {"FileSelectedRecords", "F", "F"},
    };
    Utf8MarcRecordClass shared;
    for (const auto& c : cases) {
        const DetailsKey* row = FindDetailsKey(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        // A fresh record for each case keeps one case's value from passing for the next one's.
        ProfileRecord record;
        DetailsReadValue(*row, c.stored, record, shared);
        EXPECT_EQ(DetailsValueText(*row, record), c.expected) << c.key << "=" << c.stored;
    }
}

TEST(DetailsKeys, AnEmptyOrOldDefaultFolderReadsAsTheHomeFolder) {
    Utf8MarcRecordClass shared;
    for (const char* stored : {"", "c:\\", "C:\\"}) {
        ProfileRecord record;
        DetailsReadValue(*FindDetailsKey("FolderForConfiguration"), stored, record, shared);
        EXPECT_EQ(record.FolderForConfiguration, EnsureTrailingSeparator(HomeFolder())) << stored;
    }
}

TEST(DetailsKeys, DetailsFileAndSectionNames) {
    EXPECT_EQ(DetailsFileName("", "AAA0001"), "Quillmark.AAA0001Details.INI");
    // The folder goes in front as it stands, so it must already end in a separator.
    EXPECT_EQ(DetailsFileName("/srv/q/", "ABC0042"), "/srv/q/Quillmark.ABC0042Details.INI");
    EXPECT_EQ(DetailsSectionName("ABC0042"), "ABC0042Details");
}

}  // namespace
}  // namespace quillmark
