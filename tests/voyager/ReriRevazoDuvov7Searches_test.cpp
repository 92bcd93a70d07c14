// The Voyager reader's searches on both test databases: standard numbers,
// operators, headings and URLs, and the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "support/ConfigDir.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/ReaderOnEachDatabase.h"

namespace quillmark {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::ReadFile;

// The base class supplies r_, the reader under test, and dir_, the scratch folder the dumps are
// written to.
class SearchTest : public testing_support::ReaderOnEachDatabase<> {
protected:
    // Column c of every row of the set, sorted when asked (searches ask for no order).
    std::vector<std::string> Column(std::int16_t set, std::int16_t c = 1, bool sorted = true) {
        std::vector<std::string> out;
        while (r_->GetNextRow(set)) out.push_back(r_->CurrentRow(c));
        // IDs are sorted as text, so "12" comes before "7". Expected lists have to be written in
        // that order.
        if (sorted) std::sort(out.begin(), out.end());
        return out;
    }
    using Ids = std::vector<std::string>;
};

// Numbers are normalized before they are matched: "n  86-012345" loses its hyphen and second blank
// and finds records 1 and 2. Subfield "*" searches more widely than "a" and adds record 5. A
// truncated number matches by its beginning, so "n 7902" finds 4 and 6.
TEST_P(SearchTest, StandardNumbersByIndexCode) {
    struct Case {
        const char* type;
        const char* tag;
        const char* code;
        const char* number;
        bool truncated;
        Ids ids;
    } cases[] = {
        {"A", "010", "a", "n  86-012345", false, {"1", "2"}},  // upper case, no hyphen, single blanks
        {"A", "010", "*", "n86012345", false, {}},              // the blank between prefix and digits counts
        {"A", "010", "*", "n 86012345", false, {"1", "2", "5"}},
        {"A", "035", "*", "(OCoLC)123", false, {"3"}},
        {"B", "022", "*", "1234-5679", false, {"10", "11", "12"}},
        {"B", "020A", "x", "1234 5679", false, {"14"}},         // a ready index code
        {"A", "010", "a", "n 7902", true, {"4", "6"}},
        {"m", "245", "a", "MULLER", false, {"15"}},
    };
    for (const Case& c : cases) {
        std::int16_t set = 0;
        r_->SearchStandardNumber(c.type, c.tag, c.code, c.number, set, c.truncated);
        EXPECT_GT(set, 0);
        EXPECT_EQ(Column(set), c.ids) << c.tag << " " << c.code << " " << c.number;
    }
    std::int16_t set = 0;
    // The last argument takes the number exactly as given, without normalizing, so it is written
    // in capitals here. Of records 4 and 6, which "n 7902" finds, just 6 has the underscore.
    r_->SearchStandardNumber("A", "010", "a", "N 7902_", set, true, true);  // "_" matches only itself
    EXPECT_EQ(Column(set), (Ids{"6"}));
    r_->SearchAuthStandardNumber("035", "a", "(OCoLC)123", set, false);
    ASSERT_TRUE(r_->GetNextRow(set));
    EXPECT_EQ(r_->CurrentRow(1), "3");
    EXPECT_EQ(r_->CurrentRow(2), "035");  // A35A read as 035
    EXPECT_EQ(r_->CurrentRow(3), "(OCoLC)123");
    // The normalized form drops the prefix in parentheses, while column 3 above still shows the
    // number in full.
    EXPECT_EQ(r_->StandardNumberNormalized(), "123");
    EXPECT_EQ(r_->StandardNumberSubfieldCode(), "a");
    // The subfield code is stored in lower case. With "a" just record 10 is found, where "*" gave
    // 10, 11 and 12 in the table above.
    r_->SearchBibStandardNumber("022", "A", "1234-5679", set, false);
    EXPECT_EQ(r_->StandardNumberSubfieldCode(), "a");
    EXPECT_EQ(Column(set), (Ids{"10"}));
    // With tag, code and number all empty, the next search runs on the stored properties. The true
    // it passes for truncation is then not taken over, so the false set here must still stand
    // afterwards.
    r_->StandardNumberIsTruncated(false);
    r_->SearchBibStandardNumber("", "", "", set, true);  // repeats with the properties as they stand
    EXPECT_FALSE(r_->StandardNumberIsTruncated());
    // Tag and code are empty, so 022 and "a" from the earlier search still apply. The number is
    // already in normalized form, with a blank for the hyphen, and so matches untouched.
    r_->SearchBibStandardNumber("", "", "1234 5679", set, false, true);  // exactly as given
    EXPECT_EQ(Column(set), (Ids{"10"}));
}

TEST_P(SearchTest, StandardNumberErrors) {
    struct Case {
        const char* type;
        const char* tag;
        const char* code;
        const char* number;
        int error;
        const char* message;
    } cases[] = {
        {"X", "010", "a", "1", vbObjectError + 1066, "Unrecognized RecordType code (must be A or B)"},
        {"A", "01", "a", "1", 380, "Invalid value for StandardNumberTag property"},
        {"A", "010", "ab", "1", 380, "Invalid value for StandardNumberSubfieldCode property"},
        {"A", "020", "a", "1", vbObjectError + 1022, "Invalid combination of tag and subfield code"},
        {"B", "245", "*", "1", vbObjectError + 1022,
         "Invalid combination of StandardNumberSubfieldCode and StandardNumberTag properties"},
        {"A", "010", "a", "- -", vbObjectError + 1021, "No StandardNumber supplied"},
    };
    // Each row has one fault. "- -" has nothing left after normalizing and so counts as no number.
    // The two unfit pairs of tag and subfield share error 1022 but have different texts.
    for (const Case& c : cases) {
        std::int16_t set = 0;
        std::string message;
        EXPECT_EQ(ErrorNumberOf([&] { r_->SearchStandardNumber(c.type, c.tag, c.code, c.number, set, false); }, &message),
                  c.error)
            << c.tag << c.code;
        EXPECT_EQ(message, c.message);
    }
    // A new reader has no earlier tag to fall back on, so an empty tag is an error here.
    ReriRevazoDuvov7 fresh;
    std::int16_t set = 0;
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchStandardNumber("A", "", "a", "1", set, false); }), vbObjectError + 1034);
}

TEST_P(SearchTest, OperatorPermissionsAndLocations) {
    r_->RetrieveOperatorPermissions("cat1");
    EXPECT_TRUE(r_->OperatorBibAdd());
    EXPECT_TRUE(r_->OperatorBibUpdate());
    EXPECT_FALSE(r_->OperatorBibDelete());
    EXPECT_FALSE(r_->OperatorHoldUpdate());  // lower-case y or n: no
    EXPECT_TRUE(r_->OperatorItemDelete());
    EXPECT_TRUE(r_->OperatorAuthUpdate());
    EXPECT_FALSE(r_->OperatorAuthDelete());  // lower-case y
    Ids locations;
    // An empty operator ID means the operator of the last retrieval, cat1.
    std::string text = r_->RetrieveOperatorCatLocations("");
    // Cuts the text at single blanks: b is the start of a piece and e the blank after it, or the
    // end of the text. With "7 12" the pieces are 0 to 1 and 2 to 4; b then becomes 5, past the
    // length of 4, and the loop ends.
    for (std::size_t b = 0, e; b < text.size(); b = e + 1) {
        e = text.find(' ', b);
        if (e == std::string::npos) e = text.size();
        locations.push_back(text.substr(b, e - b));
    }
    std::sort(locations.begin(), locations.end());
    EXPECT_EQ(locations, (Ids{"12", "40", "7"}));
    std::string happening = r_->RetrieveOperatorCatHappeningLocations("cat1");
    EXPECT_TRUE(happening == "12 7" || happening == "7 12") << happening;
    // The apostrophe belongs to the ID. The new operator's permissions replace those of cat1
    // completely, so OperatorBibAdd turns false.
    r_->RetrieveOperatorPermissions("o'neil");
    EXPECT_TRUE(r_->OperatorAuthDelete());
    EXPECT_FALSE(r_->OperatorBibAdd());
    // No operator has this ID, so the permissions read as false and the location list as empty. No
    // error is raised.
    r_->RetrieveOperatorPermissions("nobody' OR '1'='1");
    EXPECT_FALSE(r_->OperatorAuthDelete());
    EXPECT_EQ(r_->RetrieveOperatorCatLocations(""), "");
    EXPECT_EQ(r_->ResultSet(), 0);
    ReriRevazoDuvov7 fresh;
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { fresh.RetrieveOperatorPermissions(""); }, &message), vbObjectError + 1062);
    EXPECT_EQ(message, "No OperatorID supplied");
}

TEST_P(SearchTest, BibliographicHeadingsByKind) {
    std::int16_t set = 0;
    r_->SearchBibHeading("100", "1 ", "M\xC3\xBCller, Hans", set, true);
    // Normalizing drops the comma and the umlaut and turns the letters into capitals.
    EXPECT_EQ(r_->BibHeadingNormalized(), "MULLER HANS");
    EXPECT_EQ(Column(set, 1, false), (Ids{"10", "11"}));  // ordered by heading; 245 is not a name
    r_->SearchBibHeading("100", "1 ", "M\xC3\xBCller, Hans", set, false);
    ASSERT_TRUE(r_->GetNextRow(set));
    EXPECT_EQ(r_->CurrentRow(2), "100");
    EXPECT_EQ(r_->CurrentRow(4), "M\xC3\xBCller, Hans");
    r_->SearchBibHeading("title", "10", "M\xC3\xBCller", set, true);
    EXPECT_EQ(Column(set), (Ids{"12", "15"}));
    r_->SearchBibHeading("Title", "10", "", set, true);  // chooses no kind: the titles list stays
    EXPECT_EQ(Column(set), (Ids{"12", "15"}));
    // A Cyrillic heading is found too, and its text comes back in column 4 byte for byte.
    r_->SearchBibHeading("100", "1 ", "\xD0\x9F\xD1\x83\xD1\x88\xD0\xBA\xD0\xB8\xD0\xBD", set, false);
    ASSERT_TRUE(r_->GetNextRow(set));
    EXPECT_EQ(r_->CurrentRow(1), "14");
    EXPECT_EQ(r_->CurrentRow(4), "\xD0\x9F\xD1\x83\xD1\x88\xD0\xBA\xD0\xB8\xD0\xBD");
    std::string message;
    // The tag and the indicators must both be given, and each has its own error number. An empty
    // heading is refused by the property itself, although the search for "Title" above accepted
    // one and kept the heading it had.
    EXPECT_EQ(ErrorNumberOf([&] { r_->SearchBibHeading("", "1 ", "x", set, true); }, &message), vbObjectError + 1067);
    EXPECT_EQ(ErrorNumberOf([&] { r_->SearchBibHeading("100", "", "x", set, true); }, &message), vbObjectError + 1068);
    EXPECT_EQ(ErrorNumberOf([&] { r_->BibHeading(""); }, &message), 380);
}

// Needs a reader that has not searched yet, since an earlier search would have left its own list
// of kinds behind.
TEST_P(SearchTest, EmptyKindListDefaultsToTitles) {
    std::int16_t set = 0;
    r_->SearchBibHeading("Q", "10", "M\xC3\xBCller", set, true);  // a first search that chooses no kind
    EXPECT_EQ(Column(set), (Ids{"12", "15"}));
}

TEST_P(SearchTest, IdSearchesCheckTheirIds) {
    std::int16_t set = 0;
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r_->SearchHeadingIDAuth("12a", set); }, &message), vbObjectError + 1070);
    EXPECT_EQ(message, "Heading ID is not numeric");
    EXPECT_EQ(ErrorNumberOf([&] { r_->SearchSubdivIDBib("", set); }, &message), vbObjectError + 1069);
    EXPECT_EQ(message, "No Subdivision ID supplied");
    // A well-formed ID that matches nothing gives an empty set, not an error.
    r_->SearchHeadingIDBib("999", set);
    EXPECT_FALSE(r_->GetNextRow(set));
    // Minus one asks for the reader's current set, and the number of that set is written back.
    std::int16_t current = -1;
    r_->SearchUrl("http://x.org/a_b%", current, false);
    EXPECT_EQ(current, r_->ResultSet());
    EXPECT_FALSE(r_->GetNextRow(current));
    r_->SearchHeading("", set, true);
    EXPECT_FALSE(r_->GetNextRow(set));
}

TEST_P(SearchTest, DumpTableWritesHeaderAndRows) {
    const std::string file = (dir_ / "dump.txt").string();
    // The table has two libraries, 5 and 9. The limit of 1 leaves one of them, so the file has two
    // line ends: one for the header and one for the row.
    r_->DumpTable(GetParam().Prefix + "LIBRARY", file, 1);
    std::string text = ReadFile(file);
    // Just the length of the header is compared, which leaves the letter case of the column names
    // open.
    EXPECT_EQ(text.substr(0, text.find('\n')).size(), std::string("LIBRARY_ID\tLIBRARY_NAME\tLIBRARY_DISPLAY_NAME\tNUC_CODE").size());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(r_->ResultSet(), 0);
    std::string message;
    // A table name may not carry further SQL or a second dot. Such names give error 1053, and an
    // empty name gives 1051.
    for (const char* bad : {"LIBRARY; DROP TABLE LIBRARY", "a.b.c", "LIBRARY WHERE 1=1", ""}) {
        int number = ErrorNumberOf([&] { r_->DumpTable(bad, file); }, &message);
        EXPECT_EQ(number, *bad ? vbObjectError + 1053 : vbObjectError + 1051) << bad;
    }
    EXPECT_EQ(ErrorNumberOf([&] { r_->DumpTable("LIBRARY", ""); }), vbObjectError + 1052);
}

TEST_P(SearchTest, DumpStructureListsColumnsAndLeavesRetrievalModeOff) {
    const std::string file = (dir_ / "structure.txt").string();
    r_->DumpDatabaseStructure(file);
    std::string text = ReadFile(file);
    EXPECT_NE(text.find("SCALE_TEST\n\tAMOUNT float ***\n\tNAME varchar2(30)\n\tSEEN date\n"), std::string::npos)
        << text.substr(0, 400);
    // Views are left out unless the second argument asks for them, as the last call does.
    EXPECT_EQ(text.find("BIB_TEXT_VW"), std::string::npos);
    // Tables are parted by at most one blank line, and the file does not start with one.
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
    EXPECT_NE(text[0], '\n');
    EXPECT_FALSE(r_->ConnectionObject()->IsRetrieval());
    r_->DumpDatabaseStructure(file, true);
    EXPECT_NE(ReadFile(file).find("BIB_TEXT_VW"), std::string::npos);
}

// Without this line the tests above would not run on either database.
INSTANTIATE_TEST_SUITE_P(Databases, SearchTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
