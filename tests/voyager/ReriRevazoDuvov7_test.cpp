// The Voyager reader on both test databases: settings, the caller's SQL, records
// rebuilt from their segments byte for byte, history, suppression, owning
// library, holdings, link searches and locations.
#include "voyager/ReriRevazoDuvov7.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "support/ConfigDir.h"
#include "voyager/SecretProtector.h"
#include "voyager/ReaderOnEachDatabase.h"

namespace quillmark {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::ReadFile;

// The records make_rows.py stored, by kind and ID.
std::map<std::pair<std::string, std::string>, std::string> ExpectedRecords() {
    // The path is fixed when the test is built, so the working directory doesn't matter. If the
    // file can't be opened the loop never runs and the map is empty, which
    // RecordsComeBackByteForByte checks before comparing.
    std::ifstream in(std::string(QUILLMARK_SOURCE_DIR) + "/tests/voyager/db/expected-records.txt");
    std::map<std::pair<std::string, std::string>, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A line holds kind, ID and record, parted by blanks. The record is in hex, so that line
        // ends or control bytes inside it can't break up the line.
        std::istringstream s(line);
        std::string kind, id, hex;
        s >> kind >> id >> hex;
        out[{kind, id}] = HexToText(hex);
    }
    return out;
}

// Gives the permission bits without the file type, or -1 when the file can't be examined. A
// missing file can therefore never pass for mode 0600.
int FileMode(const std::filesystem::path& p) {
    // The word "struct" is required, because the function stat hides the type of the same name.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// A scratch settings folder, so that no test reads or writes the user's VURIRIZE.INI.
class ReaderSettingsTest : public testing_support::ConfigDirTest {
protected:
    std::filesystem::path Ini() const { return dir_ / "config" / "VURIRIZE.INI"; }
};

// Passing ReaderSettingsTest to the template gives the database tests the same scratch settings
// folder.
class ReaderTest : public testing_support::ReaderOnEachDatabase<ReaderSettingsTest> {
protected:
    // SQL written by the caller has to name the owner itself, so the prefix of the database under
    // test is put in front of the table.
    std::string T(const std::string& table) const { return GetParam().Prefix + table; }
    // Keeps the order in which the rows arrive, so the expected lists below state an order too.
    std::vector<std::string> Column1(std::int16_t set) {
        std::vector<std::string> out;
        while (r_->GetNextRow(set)) out.push_back(r_->CurrentRow(1));
        return out;
    }
};

// ----- Without a database -----

TEST_F(ReaderSettingsTest, NewReaderHoldsThePlaceholders) {
    // Building a reader opens no connection. DSN, user and password read "NONE" until they are
    // set, while the table prefix starts out empty.
    ReriRevazoDuvov7 r;
    EXPECT_EQ(r.DSN(), "NONE");
    EXPECT_EQ(r.uID(), "NONE");
    EXPECT_EQ(r.PWD(), "NONE");
    EXPECT_EQ(r.TableNamePrefix(), "");
    EXPECT_TRUE(r.SettingsAreAutomatic());
    EXPECT_TRUE(r.ItemBarcodeIsNumeric());
    EXPECT_EQ(r.DodaCharacterSet(), "U");
    EXPECT_EQ(r.Version(), "1.0.0");
    EXPECT_FALSE(r.ConnectionObject()->Connected());
}

TEST_F(ReaderSettingsTest, TableNamePrefixMustBeAnOwnerName) {
    ReriRevazoDuvov7 r;
    // A missing final dot is added, and one that is already there is not doubled, as "lib_2$#."
    // shows.
    r.TableNamePrefix("VOYAGER");
    EXPECT_EQ(r.TableNamePrefix(), "VOYAGER.");
    EXPECT_EQ(r.PrefixedTableName("BIB_DATA"), "VOYAGER.BIB_DATA");
    r.TableNamePrefix("lib_2$#.");
    EXPECT_EQ(r.TableNamePrefix(), "lib_2$#.");
    // Refused are names with blanks, semicolons or quotes, names that start with a digit and names
    // with a second dot. The prefix set before must survive each refusal.
    for (const char* bad : {"x; DROP TABLE BIB_DATA --", "a b.", "1abc.", "owner.x.", "x'"}) {
        std::string message;
        EXPECT_EQ(ErrorNumberOf([&] { r.TableNamePrefix(bad); }, &message), 380) << bad;
        EXPECT_EQ(r.TableNamePrefix(), "lib_2$#.");
    }
    // An empty prefix can be set, but the next retrieval then stops with error 1061.
    r.TableNamePrefix("");
    EXPECT_EQ(r.TableNamePrefix(), "");
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r.RetrieveAuthRecord("1"); }, &message), vbObjectError + 1061);
    EXPECT_EQ(message, "No TableNamePrefix supplied");
}

TEST_F(ReaderSettingsTest, ConnectionSettingsAreChecked) {
    ReriRevazoDuvov7 r;
    std::string message;
    // An empty DSN is refused at once and the old value stays. An empty user or password is
    // accepted here and reported when a record is retrieved.
    EXPECT_EQ(ErrorNumberOf([&] { r.DSN(""); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for DSN property");
    EXPECT_EQ(r.DSN(), "NONE");
    // With a prefix in place, error 1061 for a missing prefix can't hide the error expected here.
    r.TableNamePrefix("V");
    r.uID("");
    EXPECT_EQ(ErrorNumberOf([&] { r.RetrieveBibRecord("1"); }, &message), vbObjectError + 1064);
    EXPECT_EQ(message, "No UID supplied");
    // The user is filled in again so that the password is the one setting still missing.
    r.uID("u");
    r.PWD("");
    EXPECT_EQ(ErrorNumberOf([&] { r.RetrieveBibRecord("1"); }), vbObjectError + 1065);
}

TEST_F(ReaderSettingsTest, RecordNumbersAreDigits) {
    ReriRevazoDuvov7 r;
    // Blanks around a number are trimmed, but a blank inside it is refused. After a refusal the
    // earlier number is kept.
    r.AuthRecordNumber(" 123 ");
    EXPECT_EQ(r.AuthRecordNumber(), "123");
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r.AuthRecordNumber("12a"); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for AuthRecordNumber property");
    EXPECT_EQ(r.AuthRecordNumber(), "123");
    // The three properties word their errors differently. The one for authority records leaves the
    // value out, the one for bibliographic records adds it after a colon unless it is empty, and
    // the one for holdings puts it after an empty line.
    EXPECT_EQ(ErrorNumberOf([&] { r.BibRecordNumber("12 3"); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for BibRecordNumber property: 12 3");
    EXPECT_EQ(ErrorNumberOf([&] { r.BibRecordNumber(""); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for BibRecordNumber property");
    EXPECT_EQ(ErrorNumberOf([&] { r.HoldRecordNumber("1;2"); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for HoldingsRecordNumber property\n\n1;2");
}

// The whole part counts days from 1899-12-30 and the fraction is the time of day. 2020-03-01 is
// 43891, 06:00 adds 0.25 and 12:00 adds 0.5; at 18:00:00.5 it is 0.75 plus half a second out of
// 86400.
TEST(ReaderDates, TextToDateReadsTheDriversForms) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1899-12-30", 0},       {"1900-01-01", 2},           {"2020-03-01", 43891},
                 {"2020-03-01 12:00:00", 43891.5}, {"2020-03-01 06:00", 43891.25}, {"03/01/2020", 43891},
                 {"2020/03/01 18:00:00.5", 43891.75 + 0.5 / 86400}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReriRevazoDuvov7::TextToDate(c.text), c.value) << c.text;
    // Days that don't exist are refused, not carried into the next month: 2019 is no leap year, so
    // 2019-02-29 fails. Empty and unreadable texts give the same error number and message.
    for (const char* bad : {"", "2020-02-30", "2019-02-29", "next week", "2020-13-01", "2020-03-01 25:00"}) {
        std::string message;
        EXPECT_EQ(ErrorNumberOf([&] { ReriRevazoDuvov7::TextToDate(bad); }, &message), vbObjectError + 1057) << bad;
        EXPECT_EQ(message, "Date is empty and connot be converted");
    }
}

// ----- Settings file -----

TEST_F(ReaderSettingsTest, SettingsRoundTripWithTheProtectedPassword) {
    {
        // The writing reader lives in a block of its own, so the second reader below can take the
        // values just from the file.
        ReriRevazoDuvov7 r;
        r.DSN("voyager_prod");
        r.uID("cataloguer");
        // The blank at the end is part of the password and must survive both writing and reading.
        r.PWD("s3cret pass ");
        r.TableNamePrefix("VGER");
        r.ItemBarcodeIsNumeric(false);
        r.ItemSequenceNewItemsAtTop(true);
        r.WriteSettings();
    }
    const std::string text = ReadFile(Ini());
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(kProtectedSecretMarker)), std::string::npos);
    // Settings and key file are readable and writable by their owner alone. The key needs this as
    // much as the settings do, since the stored password depends on it.
    EXPECT_EQ(FileMode(Ini()), 0600);
    EXPECT_EQ(FileMode(dir_ / "config" / std::string(kSecretKeyFile)), 0600);
    ReriRevazoDuvov7 r;  // reads the file at construction
    EXPECT_EQ(r.DSN(), "voyager_prod");
    EXPECT_EQ(r.uID(), "cataloguer");
    EXPECT_EQ(r.PWD(), "s3cret pass ");
    EXPECT_EQ(r.TableNamePrefix(), "VGER.");
    EXPECT_FALSE(r.ItemBarcodeIsNumeric());
    EXPECT_TRUE(r.ItemSequenceNewItemsAtTop());
}

TEST_F(ReaderSettingsTest, PlainPasswordOfAnOlderFileIsProtectedOnFirstRead) {
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=TRUE\n[Login]\nDSN=old\nUID=u\n"
                                      "PWD=plain-old-pw\n[Tables]\nTableNamePrefix=OWNER.\n");
    // Construction reads the plain password and also writes the file again in protected form. The
    // caller still gets the password as it was.
    ReriRevazoDuvov7 r;
    EXPECT_EQ(r.PWD(), "plain-old-pw");
    const std::string text = ReadFile(Ini());
    EXPECT_EQ(text.find("plain-old-pw"), std::string::npos) << text;
    // A second reader shows that the rewritten value can be read back.
    ReriRevazoDuvov7 again;
    EXPECT_EQ(again.PWD(), "plain-old-pw");
}

TEST_F(ReaderSettingsTest, ChangedProtectedPasswordReadsAsEmpty) {
    std::string value = ProtectSecret("pw");
    // Swaps one character near the end for "A" or "B", whichever it is not, so the value is sure
    // to differ while its length stays the same. Such a value must read as an empty password, not
    // as damaged text.
    value[value.size() - 3] = value[value.size() - 3] == 'A' ? 'B' : 'A';
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=TRUE\n[Login]\nDSN=d\nUID=u\nPWD=" +
                                          value + "\n");
    ReriRevazoDuvov7 r;
    EXPECT_EQ(r.PWD(), "");
}

TEST_F(ReaderSettingsTest, BadSettingsDoNotStopTheReader) {
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=TRUE\n[Login]\nDSN=\nUID=u\n");
    // The DSN property refuses an empty value, but during construction that error must not reach
    // the caller.
    EXPECT_NO_THROW(ReriRevazoDuvov7 r);
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=TRUE\n[Login]\nDSN=d\n[Tables]\n"
                                      "TableNamePrefix=x; DELETE FROM BIB_DATA\n");
    ReriRevazoDuvov7 r;
    // The unfit prefix is dropped and the default stays, so the first retrieval will ask for one.
    EXPECT_EQ(r.TableNamePrefix(), "");
}

TEST_F(ReaderSettingsTest, AutomaticFalseLeavesTheOtherKeysUnread) {
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=FALSE\n[Login]\nDSN=d\n");
    ReriRevazoDuvov7 r;
    EXPECT_FALSE(r.SettingsAreAutomatic());
    EXPECT_EQ(r.DSN(), "NONE");
    // Just "FALSE" in capitals keeps the other keys from being read. In lower case it still turns
    // the property off, but the DSN is taken from the file.
    testing_support::WriteFile(Ini(), "[General]\nVersion=1.0.0\nSettingsAreAutomatic=false\n[Login]\nDSN=d\n");
    ReriRevazoDuvov7 lower;
    EXPECT_FALSE(lower.SettingsAreAutomatic());
    EXPECT_EQ(lower.DSN(), "d");
}

TEST_F(ReaderSettingsTest, DebuggingFileIsPrivate) {
    const std::string debug = (dir_ / "VrDebug.txt").string();
    testing_support::WriteFile(Ini(), "[General]\nDebuggingOn=TRUE\nDebuggingFile=" + debug + "\n");
    ReriRevazoDuvov7 r;
    EXPECT_TRUE(r.DebuggingOn());
    // Set after debugging has been turned on, so the password would show up in the file if the
    // property wrote its value there.
    r.PWD("never-in-a-file");
    EXPECT_EQ(FileMode(debug), 0600);
    EXPECT_NE(ReadFile(debug).find("ZedeDivide initialized at "), std::string::npos);
    EXPECT_EQ(ReadFile(debug).find("never-in-a-file"), std::string::npos);
}

// ----- On each database -----

TEST_P(ReaderTest, CallersSqlRunsInItsOwnSet) {
    // Zero asks for a new set and gets number 1. The second query passes 1 back and replaces the
    // rows in the same set.
    std::int16_t set = 0;
    r_->ExecuteSQL("SELECT LIBRARY_ID, LIBRARY_NAME FROM " + T("LIBRARY") + " ORDER BY LIBRARY_ID", set);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(Column1(set), (std::vector<std::string>{"5", "9"}));
    r_->ExecuteSQL("SELECT LIBRARY_NAME FROM " + T("LIBRARY") + " WHERE LIBRARY_ID = 9", set);
    EXPECT_EQ(set, 1);
    ASSERT_TRUE(r_->GetNextRow(set));
    EXPECT_EQ(r_->CurrentRow(set, 1), "LAW");
    EXPECT_FALSE(r_->GetNextRow(set));
    // Once the rows are used up, a column reads as empty text and no longer as the last row.
    EXPECT_EQ(r_->CurrentRow(1), "");
    // No set 7 has been handed out, so the number is refused before any rows are read.
    std::int16_t bad = 7;
    EXPECT_EQ(ErrorNumberOf([&] { r_->ExecuteSQL("SELECT 1", bad); }), 380);
    EXPECT_EQ(r_->DodaVersion(), "2006.1.2");
    EXPECT_EQ(r_->DodaMajorVersion(), 2006);
    std::string message;
    // Zero asks for a new set when a search is run, but it is no set whose columns can be read.
    EXPECT_EQ(ErrorNumberOf([&] { r_->ColumnHeader(0, 1); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for ResultSet property: 0");
    // The last good query selected one column, hence the maximum of 1.
    EXPECT_EQ(ErrorNumberOf([&] { r_->ColumnHeader(1, 2); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for column property (maximum of 1)");
    // Compared without regard to case, so the case in which a database reports column names
    // doesn't matter.
    EXPECT_TRUE(vb::EqualsIgnoringCase(r_->ColumnHeader(1, 1), "LIBRARY_NAME"));
}

TEST_P(ReaderTest, NonAsciiLiteralsAreRewrittenAndFound) {
    std::int16_t set = 0;
    // The reader splits a literal at its non-ASCII bytes and joins the parts with "||". The dash
    // here is the bytes E2 80 93, which become HEXTORAW('E28093') between two plain literals. The
    // search must still find library 5.
    const std::string sql = "SELECT LIBRARY_ID FROM " + T("LIBRARY") +
                            " WHERE LIBRARY_DISPLAY_NAME = 'Main Library \xE2\x80\x93 Hauptbibliothek'";
    r_->ExecuteSQL(sql, set);
    EXPECT_EQ(r_->SQLString(), "SELECT LIBRARY_ID FROM " + T("LIBRARY") +
                                   " WHERE LIBRARY_DISPLAY_NAME = 'Main Library ' || HEXTORAW('E28093') || ' Hauptbibliothek'");
    EXPECT_EQ(Column1(set), (std::vector<std::string>{"5"}));
    // When the literal is nothing but non-ASCII text, the parts around it are left as empty
    // literals.
    r_->SQLString("X = '\xC3\xA9'");
    EXPECT_EQ(r_->SQLString(), "X = '' || HEXTORAW('C3A9') || ''");
    // A text without non-ASCII bytes stays as it is, even with an unpaired apostrophe.
    r_->SQLString("it's plain");
    EXPECT_EQ(r_->SQLString(), "it's plain");
}

TEST_P(ReaderTest, RecordsComeBackByteForByte) {
    const auto expected = ExpectedRecords();
    // An unreadable or empty list would make the loop below pass without comparing anything.
    ASSERT_FALSE(expected.empty());
    for (const auto& [key, record] : expected) {
        const auto& [kind, id] = key;
        std::string got;
        if (kind == "AUTH") {
            r_->RetrieveAuthRecord(id);
            got = r_->AuthRecord();
        } else if (kind == "BIB") {
            r_->RetrieveBibRecord(id);
            got = r_->BibRecord();
        } else {
            r_->RetrieveHoldRecord(id);
            got = r_->HoldRecord();
        }
        // Compared as hex so that a failure shows which bytes differ, control characters included.
        EXPECT_EQ(TextToHex(got), TextToHex(record)) << kind << " " << id;
    }
    // A record that is not there is empty, with no dates.
    r_->RetrieveAuthRecord("999");
    EXPECT_EQ(r_->AuthRecord(), "");
    EXPECT_EQ(r_->AuthDateLastModifiedVB(), 0.0);
    EXPECT_EQ(r_->ResultSet(), 0);
}

TEST_P(ReaderTest, BrokenRecordsAreRefusedNotCut) {
    struct Case {
        const char* kind;
        const char* id;
        const char* says;
    } cases[] = {{"AUTH", "3", "holds no data"}, {"AUTH", "4", "its leader says"}};
    for (const Case& c : cases) {
        std::string message;
        int number = ErrorNumberOf(
            [&] {
                if (std::string(c.kind) == "AUTH") r_->RetrieveAuthRecord(c.id);
                else r_->RetrieveBibRecord(c.id);
            },
            &message);
        // A record without data and one whose length disagrees with its leader share an error
        // number, so the message has to tell which it was.
        EXPECT_EQ(number, vbObjectError + 1036) << c.id;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // Nothing of a refused record may stay readable, nor the record retrieved before it.
        EXPECT_EQ(r_->AuthRecord(), "");
        EXPECT_EQ(r_->BibRecord(), "");
    }
    // The reader goes on with the next record.
    r_->RetrieveAuthRecord("1");
    EXPECT_FALSE(r_->AuthRecord().empty());
}

TEST_P(ReaderTest, SuppressedUnlessTheFlagStartsWithAnUpperCaseN) {
    // 10 "N", 14 "n", 15 "Y", 16 "N", 13 no master row.
    for (const auto& [id, suppressed] : std::vector<std::pair<std::string, bool>>{
             {"10", false}, {"14", true}, {"15", true}, {"16", false}, {"13", true}}) {
        // Just a capital "N" at the start marks a record as not suppressed. A lower-case "n" and a
        // missing master row both count as suppressed, so a record in doubt is kept back.
        r_->RetrieveBibRecord(id);
        EXPECT_EQ(r_->BibRecordIsSuppressed(), suppressed) << id;
    }
}

TEST_P(ReaderTest, ABibliographicRecordWithoutMasterRowIsReadButMarkedNotForWritingBack) {
    r_->RetrieveBibRecord("13");
    EXPECT_FALSE(r_->BibRecord().empty());
    EXPECT_TRUE(r_->BibRecordIsSuppressed());
    EXPECT_EQ(r_->BibOwningLibraryNumber(), "");
    // The text names the table with its owner prefix. A record without a master row has no owning
    // library either.
    EXPECT_NE(r_->BibRecordOddity().find("has no row in " + T("BIB_MASTER")), std::string::npos);
    // The next record read is not odd.
    r_->RetrieveBibRecord("10");
    EXPECT_EQ(r_->BibRecordOddity(), "");
    r_->RetrieveAuthRecord("1");
    EXPECT_EQ(r_->AuthRecordOddity(), "");
}

TEST_P(ReaderTest, HistoryGivesCreationAndNewestDatedUpdate) {
    r_->RetrieveAuthRecord("1");
    // The first 19 characters are the date and the time to the second. Whatever a driver adds
    // after them is left out of the comparison.
    EXPECT_EQ(r_->AuthCreateDate().substr(0, 19), "2019-05-01 09:30:00");
    EXPECT_EQ(r_->AuthCreateOperatorID(), "creator");
    EXPECT_EQ(r_->AuthUpdateDate().substr(0, 19), "2020-03-02 11:15:30");
    EXPECT_EQ(r_->AuthUpdateOperatorID(), "upd3");
    EXPECT_DOUBLE_EQ(r_->AuthDateLastModifiedVB(), ReriRevazoDuvov7::TextToDate("2020-03-02 11:15:30"));
    r_->RetrieveBibRecord("10");
    EXPECT_EQ(r_->BibCreateOperatorID(), "o'brien");
    EXPECT_EQ(r_->BibUpdateOperatorID(), "last");
    r_->RetrieveBibRecord("11");
    // Record 11 has never been updated, so its last modification is its creation date.
    EXPECT_EQ(r_->BibUpdateDate(), "");
    EXPECT_DOUBLE_EQ(r_->BibDateLastModifiedVB(), ReriRevazoDuvov7::TextToDate("2018-01-02 03:04:05"));
}

TEST_P(ReaderTest, OwningLibraryFromMemoryAndCache) {
    r_->RetrieveBibRecord("10");
    EXPECT_EQ(r_->BibOwningLibraryNumber(), "5");
    EXPECT_EQ(r_->BibOwningLibraryName(), "MAIN");
    EXPECT_EQ(r_->BibOwningLibraryDisplayName(), "Main Library \xE2\x80\x93 Hauptbibliothek");
    EXPECT_EQ(r_->BibOwningLibraryNucCode(), "XyU");
    // Taken after the names of library 5 have been read. The same library is met again in record
    // 11, and reading its name there before counting shows that no fifth statement was needed.
    const std::int32_t statements = r_->SqlStatementsSubmitted();
    r_->RetrieveBibRecord("11");
    EXPECT_EQ(r_->BibOwningLibraryName(), "MAIN");
    EXPECT_EQ(r_->SqlStatementsSubmitted(), statements + 4);  // segments, master, two history rows; names from the cache
    std::string id, name, display, nuc;
    r_->RetrieveOwningLibraryForBib("16", id, name, display, nuc);
    EXPECT_EQ(id, "9");
    EXPECT_EQ(name, "LAW");
    EXPECT_EQ(nuc, "");
    // The call for record 16 answers through its arguments and leaves the owning library of the
    // current record 11 alone.
    EXPECT_EQ(r_->BibOwningLibraryNumber(), "5");
}

TEST_P(ReaderTest, HoldingsDetailsAndLocation) {
    r_->RetrieveHoldRecord("100");
    EXPECT_EQ(r_->HoldBibRecordNumber(), "17");
    // Holdings record 100 is linked to bibliographic records 17 and 200, as
    // LinkSearchesFillTheCallersSet reads them. The number above is the first of the two.
    EXPECT_TRUE(r_->HoldRecordIsMultiplyLinked());
    EXPECT_TRUE(r_->HoldRecordIsSuppressed());
    EXPECT_EQ(r_->HoldCreateOperatorID(), "first");
    EXPECT_EQ(r_->HoldUpdateOperatorID(), "upd");
    EXPECT_EQ(r_->HoldLocationID(), "3");
    EXPECT_EQ(r_->HoldCallNoNormalized(), "QA 76.73 C153");
    EXPECT_EQ(r_->HoldCallNoDisplay(), "QA76.73.C153");
    EXPECT_EQ(r_->HoldCallNoType(), "0");
    EXPECT_EQ(r_->HoldLocationCode(), "loc3");
    EXPECT_EQ(r_->HoldLocationName(), "Location 3");
    EXPECT_EQ(r_->HoldLocationDisplay(), "Display 3");
    EXPECT_EQ(r_->HoldLocationSpine(), "Spine 3");
}

TEST_P(ReaderTest, LinkSearchesFillTheCallersSet) {
    std::int16_t set = 0;
    r_->SearchHoldNumbersForBib("10", set);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(Column1(set), (std::vector<std::string>{"101", "102"}));
    r_->SearchItemNumbersForHold("100", set);
    EXPECT_EQ(Column1(set), (std::vector<std::string>{"500", "501"}));
    // Makes 100 the current holdings record, which the search with an empty number then uses.
    r_->HoldRecordNumber("100");
    // A second variable set to zero gets a new set, number 2, while set 1 stays with its own
    // caller.
    std::int16_t fresh = 0;
    r_->SearchBibNumbersForHold("", fresh);
    EXPECT_EQ(fresh, 2);
    EXPECT_EQ(Column1(fresh), (std::vector<std::string>{"17", "200"}));
}

TEST_P(ReaderTest, LocationsByIdAndCodeThroughTheCache) {
    std::string code, name, display, spine, number;
    // Starts as true, so the false expected below must have been written by the call.
    bool suppressed = true;
    r_->TranslateLocationCode("o'loc", number, name, display, spine, suppressed);
    EXPECT_EQ(number, "40");
    EXPECT_EQ(name, "Zo\xC3\xAB's room");
    EXPECT_FALSE(suppressed);
    // A code that isn't found gives number "0" and is remembered under that number. That is why
    // asking for ID "0" next returns "nowhere" and brings this entry to two hits.
    r_->TranslateLocationCode("nowhere", number, name, display, spine, suppressed);
    EXPECT_EQ(number, "0");
    r_->TranslateLocationID("0", code, name, display, spine, suppressed);
    EXPECT_EQ(code, "nowhere");  // answered from the entry of the code not found
    r_->TranslateLocationID("", code, name, display, spine, suppressed);
    EXPECT_EQ(code, "");
    r_->TranslateLocationID("4", code, name, display, spine, suppressed);
    EXPECT_EQ(code, "loc4");
    EXPECT_TRUE(suppressed);
    // Three entries: "o'loc", "nowhere" and location 4. The empty ID was answered without adding
    // one.
    ASSERT_EQ(r_->LocationCache().size(), 3u);
    EXPECT_EQ(r_->LocationCache()[1].HitCount, 2);

    // 22 more fill the cache; entries 1 and 3 are hit again, then a 26th
    // location replaces the first entry hit only once (the second).
    for (int i = 5; i <= 26; ++i) r_->TranslateLocationID(std::to_string(i), code, name, display, spine, suppressed);
    ASSERT_EQ(r_->LocationCache().size(), 25u);
    r_->TranslateLocationCode("o'loc", number, name, display, spine, suppressed);
    r_->TranslateLocationID("4", code, name, display, spine, suppressed);
    // The entries at indexes 0, 1 and 2 now have two hits each. The one at index 3, location 5, is
    // the first with a single hit, so location 27 takes its place and the cache stays at 25.
    r_->TranslateLocationID("27", code, name, display, spine, suppressed);
    EXPECT_EQ(r_->LocationCache()[1].ID, "0");  // hit twice: kept
    EXPECT_EQ(r_->LocationCache()[3].ID, "27");
}

TEST_P(ReaderTest, DisconnectTwiceAndUseAgain) {
    r_->RetrieveAuthRecord("1");
    r_->Disconnect();
    // A second call finds no connection to close and must not fail. The next retrieval connects
    // again by itself.
    r_->Disconnect();
    r_->RetrieveAuthRecord("5");
    EXPECT_FALSE(r_->AuthRecord().empty());
    r_->Disconnect();
}

TEST_P(ReaderTest, RefusedConnectionNamesTheDriversText) {
    ReriRevazoDuvov7 r;
    // Prefix, user and password are all filled in, so the connection itself is what fails. The
    // error must carry the driver's own words, since they say why.
    r.DSN("no_such_source");
    r.TableNamePrefix(GetParam().Prefix);
    r.uID("u");
    r.PWD("p");
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r.RetrieveAuthRecord("1"); }, &message), vbObjectError + 1000);
    EXPECT_NE(message.find("Data source name not found"), std::string::npos) << message;
}

// Runs the ReaderTest cases once for each database. The ReaderSettingsTest cases need no database
// and run once.
INSTANTIATE_TEST_SUITE_P(Databases, ReaderTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
