// Tests of the Voyager options: the checks of OK, the look-up of happening
// locations through a stand-in reader, and what is stored.
#include "app/profile/VoyagerOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "AppTestSupport.h"
#include "app/profile/PasswordScrambler.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

namespace quillmark {
namespace {

using testing_support::AppSettingsTest;

using Rows = std::vector<std::vector<std::string>>;

// The tables a stand-in reader answers from, and what it was asked.
struct FakeDatabase {
    // The bound value in the key is the first one of the statement, or "" when nothing was bound.
    // A pair that is not listed reads as a query without rows.
    std::map<std::pair<std::string, std::string>, Rows> answers;  // (table, bound value) -> rows
    std::vector<std::string> statements;
    std::vector<std::string> boundValues;
    // Makes a LOCATION query throw when its result set number has been used before, so the first
    // look-up in a fresh set still succeeds and a later one in the same set fails.
    bool failOnLocation = false;
    bool failCharacterSet = false;
    int readersMade = 0;
};

// Answers from a FakeDatabase held by reference, so the log of statements and bound values can
// still be read after a reader is gone. It keeps numbered result sets apart, which lets a caller
// walk the rows of one query while it runs others.
class FakeReader final : public VoyagerReaderAccess {
public:
    explicit FakeReader(FakeDatabase& db) : db_(db) { ++db_.readersMade; }
    std::string DSN() const override { return dsn_; }
    void DSN(std::string_view v) override {
        if (v.empty()) throw Error(ErrorCode::InvalidPropertyValue, "VuriRize", "Invalid value for DSN property");
        dsn_ = v;
    }
    std::string TableNamePrefix() const override { return tnp_; }
    // Completes the prefix to the form that stands before a table name: "ALPHADB" becomes
    // "ALPHADB.", while "ALPHADB." and an empty prefix stay as they are.
    void TableNamePrefix(std::string_view v) override {
        tnp_ = v;
        if (!tnp_.empty() && tnp_.back() != '.') tnp_ += '.';
    }
    std::string uID() const override { return uid_; }
    void uID(std::string_view v) override { uid_ = v; }
    std::string PWD() const override { return pwd_; }
    void PWD(std::string_view v) override { pwd_ = v; }
    // The connection test is made to fail here: with failCharacterSet set this throws, as a reader
    // without a connection would.
    std::string DodaCharacterSet() override {
        if (db_.failCharacterSet) throw std::runtime_error("no connection");
        return "U";
    }
    int ResultSet() const override { return current_; }
    void ResultSet(int number) override { current_ = number; }
    void SQLString(std::string_view statement) override { sql_ = statement; }
    void BindParameters(std::vector<std::string> values) override { values_ = std::move(values); }
    // Runs into the current result set. Number 0 asks for a new one, whose number then stays
    // current, so a caller can read it back through ResultSet() and return to it later.
    void ExecuteSQL() override {
        if (current_ == 0) current_ = nextSet_++;
        db_.statements.push_back(sql_);
        for (const auto& v : values_) db_.boundValues.push_back(v);
        // The statement's text decides which table answers. A statement that names neither of the
        // first two tables counts as a LOCATION query.
        std::string table = sql_.find("CAT_OPERATOR") != std::string::npos        ? "CAT_OPERATOR"
                            : sql_.find("CAT_SECURITY_LOCS") != std::string::npos ? "CAT_SECURITY_LOCS"
                                                                                  : "LOCATION";
        // The check comes before the result is stored below, so count() tells whether an earlier
        // query used this number.
        if (table == "LOCATION" && db_.failOnLocation && sets_.count(current_)) {
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
        }
        // The new result replaces the old rows of this number and starts at -1, before the first
        // row. Looking up an unknown pair adds an empty list to the answers, which is harmless to
        // the tests.
        sets_[current_] = {db_.answers[{table, values_.empty() ? "" : values_[0]}], -1};
    }
    // Moves on first and then tests column 1, so a row whose first column is empty ends the result
    // just as running out of rows does.
    bool GetNextRow() override {
        auto& set = sets_[current_];
        ++set.row;
        return !CurrentRow(1).empty();
    }
    // Columns count from 1. A position before the first row, past the last row or outside the
    // columns gives "" instead of an error, which GetNextRow relies on to find the end.
    std::string CurrentRow(int column) override {
        const auto& set = sets_[current_];
        if (set.row < 0 || set.row >= static_cast<int>(set.rows.size())) return "";
        const auto& r = set.rows[static_cast<std::size_t>(set.row)];
        return column >= 1 && column <= static_cast<int>(r.size()) ? r[static_cast<std::size_t>(column - 1)] : "";
    }

private:
    struct Set {
        Rows rows;
        int row = -1;
    };
    FakeDatabase& db_;
    std::string dsn_ = "NONE", tnp_, uid_ = "NONE", pwd_ = "NONE", sql_;
    std::vector<std::string> values_;
    std::map<int, Set> sets_;
    int current_ = 0;
    // Numbering begins at 1 because 0 in current_ means that no set is chosen.
    int nextSet_ = 1;
};

class VoyagerOptionsTest : public AppSettingsTest {
protected:
    // Signon cat01 leads to two profiles, P1 with locations 12 and 7 and P2 with 7 and 30.
    // Location 7 is in both on purpose, to show that duplicates are dropped.
    void SetUp() override {
        AppSettingsTest::SetUp();
        db_.answers[{"CAT_OPERATOR", "cat01"}] = {{"P1"}, {"P2"}};
        db_.answers[{"CAT_SECURITY_LOCS", "P1"}] = {{"12"}, {"7"}};
        db_.answers[{"CAT_SECURITY_LOCS", "P2"}] = {{"7"}, {"30"}};
        db_.answers[{"LOCATION", "12"}] = {{"12", "MAIN", "Main cataloging", "Main"}};
        db_.answers[{"LOCATION", "7"}] = {{"7", "ACQ", "Acquisitions", "Acq"}};
        // The blanks around the Z test the trimming: the code, a blank and " Z " give "ZZ  Z",
        // with the leading blank kept and the trailing one gone.
        db_.answers[{"LOCATION", "30"}] = {{"30", "ZZ", " Z ", "Z"}};
        form_.SetReaderFactory([this] { return std::make_unique<FakeReader>(db_); });
    }
    // Sets the connection on the form directly, for tests that call FindHappeningLocations without
    // going through the dialog.
    void Connect(const std::string& prefix) {
        form_.SetReaderConnection("VoyagerRead", prefix, "reader", "pw");
    }
    // Fills in a complete set of entries that OK accepts. The prefix lacks its full stop, the INI
    // folder its final slash and the password has outer blanks, so a test can see what is
    // completed and what is kept.
    void TypeConnection(VoyagerOptions& options) {
        auto& e = options.Entries();
        e.DSN = "VoyagerRead";
        e.TNP = "ALPHADB";
        e.UID = "reader";
        e.PWD = " pw ";
        e.Signon = "cat01";
        e.Password = "secret";
        e.INI = "/opt/voyager";
    }
    // Declared before form_ so that it is destroyed after it: a reader the form still holds refers
    // to this object.
    FakeDatabase db_;
    MainForm form_;
};

TEST_F(VoyagerOptionsTest, LocationsAreLookedUpWithBoundValuesOnceEachAndSortedByName) {
    Connect("ALPHADB.");
    FindHappeningLocations(form_, "cat01");
    const auto& list = form_.HappeningLocations;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, "ACQ Acquisitions");
    EXPECT_EQ(list[0].LocationId, 7);
    EXPECT_EQ(list[1].Name, "MAIN Main cataloging");
    EXPECT_EQ(list[2].Name, "ZZ  Z");
    EXPECT_EQ(db_.statements.size(), 1u + 2u + 3u);  // location 7 is looked up once
    // The signon must travel as a bound value and never inside the SQL text, while the table name
    // prefix has to be part of the text.
    for (const auto& statement : db_.statements) {
        EXPECT_EQ(statement.find("cat01"), std::string::npos) << statement;
        EXPECT_NE(statement.find("ALPHADB."), std::string::npos) << statement;
    }
    EXPECT_EQ(db_.boundValues.front(), "cat01");
}

TEST_F(VoyagerOptionsTest, TheLibraryOfCongressDatabaseHasOneLocationWithoutAQuery) {
    Connect("LCDB.");
    FindHappeningLocations(form_, "anyone");
    ASSERT_EQ(form_.HappeningLocations.size(), 1u);
    EXPECT_EQ(form_.HappeningLocations[0].LocationId, 580);
    EXPECT_EQ(form_.HappeningLocations[0].Name, "ncat ncat/Cataloging");
    EXPECT_TRUE(db_.statements.empty());
}

// The look-up of the first location succeeds and the second throws. One message is shown, and the
// one location already found stays in the list.
TEST_F(VoyagerOptionsTest, ADatabaseErrorIsShownAndTheLocationsFoundBeforeItAreKept) {
    Connect("ALPHADB.");
    db_.failOnLocation = true;
    FindHappeningLocations(form_, "cat01");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].rfind("Severe error encountered while retrieving a list of Voyager 'happening' "
                                         "locations:\n\nORA-03113",
                                         0),
              0u);
    EXPECT_EQ(form_.HappeningLocations.size(), 1u);
}

TEST_F(VoyagerOptionsTest, TheFirstOkLooksUpTheLocationsAndTheSecondStoresTheChoice) {
    form_.StartUp({});
    VoyagerOptions options(form_);
    options.Load();
    TypeConnection(options);
    EXPECT_EQ(options.Ok(), VoyagerOptionsOutcome::StayOpen);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Everything is fine so far; select the happening location and click 'OK' again.");
    EXPECT_EQ(options.Entries().happeningNames.size(), 3u);
    // The first OK has only tested the entries, so the form's settings must still be without a
    // connection.
    EXPECT_TRUE(form_.Settings().DSN.empty());
    // The names are sorted as ACQ, MAIN, ZZ, so index 1 is MAIN, whose location number is 12.
    options.Entries().happeningIndex = 1;
    EXPECT_EQ(options.Ok(), VoyagerOptionsOutcome::Stored);
    const MainSettings& s = form_.Settings();
    EXPECT_EQ(s.TNP, "ALPHADB.");
    EXPECT_EQ(s.PWD, " pw ");
    EXPECT_EQ(s.Happening, 12);
    EXPECT_EQ(s.INI, "/opt/voyager/");
    // The file holds the password scrambled, so it has to be unscrambled before it is compared.
    EXPECT_EQ(UnscramblePassword(ReadIniStringOrEmpty("Quillmark.INI", "Voyager", "Password", 200)), "secret");
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.INI", "Voyager", "Happening", 20), "12");
    EXPECT_TRUE(form_.Form().Visible("chkProduction"));
    EXPECT_TRUE(form_.Form().Enabled("optRecordSource_9"));
}

// Each case starts from the complete entries and spoils one thing, except the first, which empties
// all of them and fills in the data set name alone.
TEST_F(VoyagerOptionsTest, IncompleteEntriesAreRefusedAndNothingIsStored) {
    form_.StartUp({});
    struct Case {
        const char* what;
        std::function<void(VoyagerOptionsEntries&)> edit;
        const char* message;
    } cases[] = {
        {"only the data set name", [](VoyagerOptionsEntries& e) { e = {}; e.DSN = "d"; },
         "You have supplied some, but not all, of the information needed for an ODBC connection.\n\nPlease "
         "continue."},
        {"a signon without a password", [](VoyagerOptionsEntries& e) { e.Password.clear(); },
         "You have supplied some, but not all, of the information needed for connection to Voyager "
         "cataloging.\n\nPlease continue."},
        {"a prefix that is no name", [](VoyagerOptionsEntries& e) { e.TNP = "A; DROP TABLE X"; },
         "The table name prefix must be a name of letters, digits, \"_\", \"$\" and \"#\" that begins with a "
         "letter or \"_\".\n\nPlease continue."},
        {"a prefix of a full stop alone", [](VoyagerOptionsEntries& e) { e.TNP = "."; },
         "The table name prefix must be a name of letters, digits, \"_\", \"$\" and \"#\" that begins with a "
         "letter or \"_\".\n\nPlease continue."},
    };
    for (const auto& c : cases) {
        VoyagerOptions options(form_);
        options.Load();
        TypeConnection(options);
        c.edit(options.Entries());
        // The prompts are shared by all cases, so the messages of the case before must go first.
        prompts_.messages.clear();
        EXPECT_EQ(options.Ok(), VoyagerOptionsOutcome::StayOpen) << c.what;
        EXPECT_EQ(prompts_.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(form_.Settings().DSN.empty()) << c.what;
    }
}

TEST_F(VoyagerOptionsTest, AConnectionThatFailsItsTestChangesNoSetting) {
    form_.StartUp({});
    db_.failCharacterSet = true;
    VoyagerOptions options(form_);
    options.Load();
    // The signon and password are cleared so that only the read-only connection is under test.
    // Leaving both empty is allowed, unlike a signon alone.
    TypeConnection(options);
    options.Entries().Signon.clear();
    options.Entries().Password.clear();
    EXPECT_EQ(options.Ok(), VoyagerOptionsOutcome::StayOpen);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              "Your ODBC definition for a read-only connection to a Voyager database is not valid; please try again.");
    EXPECT_TRUE(form_.Settings().DSN.empty());
    // The file is read after Exit, so a connection written while the program closes would be
    // noticed too.
    form_.Exit();
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.INI", "ODBC", "DSN", 50), "");
}

// Entries that are all empty are complete in their way: the first OK stores them, without a second
// click to choose a location, and the controls that need a connection are hidden or disabled.
TEST_F(VoyagerOptionsTest, EmptyEntriesStoreNoConnection) {
    CopyAllFixtures();
    form_.StartUp({});
    VoyagerOptions options(form_);
    options.Load();
    options.Entries() = VoyagerOptionsEntries{};
    EXPECT_EQ(options.Ok(), VoyagerOptionsOutcome::Stored);
    EXPECT_EQ(form_.Settings().Happening, 0);
    EXPECT_FALSE(form_.Form().Visible("chkProduction"));
    EXPECT_FALSE(form_.Form().Enabled("optRecordSource_1"));
    EXPECT_EQ(form_.Form().Choice("optRecordSource"), 0);
}

}  // namespace
}  // namespace quillmark
