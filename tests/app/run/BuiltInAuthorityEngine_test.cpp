// The built-in authority engine: the changes its switches name, and a record
// counted as changed only when its content changed.
#include "app/run/BuiltInAuthorityEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

std::string Authority(const std::string& tag, const std::string& text) {
    Utf8MarcRecordClass r;
    r.NewRecord("z", " ");
    r.FldAdd("001", "", "n79021164", true);
    r.FldAdd("010", "  ", "\x1F" "an  79021164 ");
    r.FldAdd(tag, "1 ", text);
    return r.MarcRecordOut();
}

std::string FieldAfter(BuiltInAuthorityEngine& e, const std::string& tag) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(e.GetOutputRecord());
    return r.FldFindFirst(tag) ? r.FldText() : "";
}

TEST(BuiltInAuthorityEngineTest, SwitchesMakeOnlyTheirChanges) {
    BuiltInAuthorityEngine e;
    const std::string born = Authority("100", "\x1F" "aSmith, John,\x1F" "db. 1950");
    e.ConvertRecord(born);
    EXPECT_FALSE(e.GetRecordChanged());
    EXPECT_EQ(e.GetOutputRecord(), born);
    EXPECT_EQ(e.GetRecordId(), "n79021164");
    EXPECT_EQ(e.GetRecordLccn(), "n  79021164");

    e.SetPersonalBorn(true);
    e.SetAuthorityReset005(true);
    e.Clock([] { return std::string("20210121143005.0"); });
    e.ConvertRecord(born);
    EXPECT_TRUE(e.GetRecordChanged());
    EXPECT_EQ(FieldAfter(e, "100"), "\x1F" "aSmith, John,\x1F" "dborn 1950");
    EXPECT_EQ(FieldAfter(e, "005"), "20210121143005.0");
    EXPECT_EQ(e.GetChangedRecordCount(), 1);

    e.SetUseCello(true);
    e.SetChangeCelloInX50A(true);
    e.ConvertRecord(Authority("150", "\x1F" "aVioloncello music"));
    EXPECT_EQ(FieldAfter(e, "150"), "\x1F" "aCello music");
    e.SetChangeDeptToDepartmentEtc(true);
    e.ConvertRecord(Authority("110", "\x1F" "aUnited States.\x1F" "bDept. of State"));
    EXPECT_EQ(FieldAfter(e, "110"), "\x1F" "aUnited States.\x1F" "bDepartment of State");
    e.SetAddHyphensToAuthority046Fields(true);
    e.ConvertRecord(Authority("046", "\x1F" "f19500312\x1F" "g195003"));
    EXPECT_EQ(FieldAfter(e, "046"), "\x1F" "f1950-03-12\x1F" "g1950-03");
}

// A database of LCCN/ISNI pairs as the ISNI digest leaves it.
class IsniAssignmentTest : public testing_support::ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        path_ = (dir_ / "pairs.sqlite").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT);"
                               "CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);"
                               "INSERT INTO LccnIsniPairs VALUES ('N79021164', '0000000121032683');"
                               "INSERT INTO LccnIsniPairs VALUES ('N50034328', '0000000108786540 0000000122766470');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::string path_;
};

std::string AuthorityWithLccn(const std::string& lccn, const std::string& extraTag = "",
                              const std::string& extraText = "") {
    Utf8MarcRecordClass r;
    r.NewRecord("z", " ");
    r.FldAdd("001", "", "a1", true);
    r.FldAdd("010", "  ", "\x1F" "a" + lccn);
    r.FldAdd("100", "1 ", "\x1F" "aTwain, Mark,\x1F" "d1835-1910");
    if (!extraTag.empty()) r.FldAdd(extraTag, "7 ", extraText);
    return r.MarcRecordOut();
}

TEST_F(IsniAssignmentTest, TheIsniOfTheLccnIsAddedOnce) {
    BuiltInAuthorityEngine e;
    e.SetIsniDatabase(path_);
    e.ConvertRecord(AuthorityWithLccn("n  79021164 "));
    EXPECT_TRUE(e.GetRecordChanged());
    EXPECT_EQ(FieldAfter(e, "024"), "\x1F" "a0000000121032683\x1F" "2isni");
    // A record that has an ISNI already, one whose LCCN has two ISNIs, and one
    // whose LCCN is not in the table stay as they are.
    for (const std::string& record :
         {AuthorityWithLccn("n  79021164 ", "024", "\x1F" "a0000000099999999\x1F" "2isni"),
          AuthorityWithLccn("n  50034328 "), AuthorityWithLccn("sh 85000001 ")}) {
        e.ConvertRecord(record);
        EXPECT_FALSE(e.GetRecordChanged());
        EXPECT_EQ(e.GetOutputRecord(), record);
    }
    EXPECT_EQ(e.GetIsniPairCount(), 3);
    EXPECT_EQ(e.GetDistinctIsniPairCount(), 2);
}

TEST_F(IsniAssignmentTest, ALoadedRecordIsLookedUpAsItsText) {
    BuiltInAuthorityEngine e;
    e.SetIsniDatabase(path_);
    Utf8MarcRecordClass loaded;
    for (const char* lccn : {"n  79021164 ", "n  50034328 "}) {
        const std::string record = AuthorityWithLccn(lccn);
        loaded.MarcRecordIn(record);
        e.ConvertLoadedRecord(record, loaded);
        EXPECT_EQ(e.GetRecordChanged(), lccn == std::string("n  79021164 ")) << lccn;
    }
    EXPECT_EQ(FieldAfter(e, "024"), "");
    EXPECT_EQ(e.GetIsniPairCount(), 2);
}

TEST_F(IsniAssignmentTest, SkippedOrWithoutDatabaseNothingIsLookedUp) {
    BuiltInAuthorityEngine e;
    e.SetIsniDatabase(path_);
    e.SetSkipIsniAssignment(true);
    e.ConvertRecord(AuthorityWithLccn("n  79021164 "));
    EXPECT_FALSE(e.GetRecordChanged());
    BuiltInAuthorityEngine absent;
    absent.SetIsniDatabase((dir_ / "absent" / "pairs.sqlite").string());
    // A database that cannot be read fails the record, with the path in the message.
    try {
        absent.ConvertRecord(AuthorityWithLccn("n  79021164 "));
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("absent"), std::string::npos);
    }
}

std::string Bibliographic(const std::string& tag, const std::string& text) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("001", "", "b1", true);
    r.FldAdd("245", "10", "\x1F" "aA title");
    r.FldAdd(tag, "1 ", text);
    return r.MarcRecordOut();
}

void SwitchEverythingOn(BuiltInAuthorityEngine& e) {
    e.SetPersonalBorn(true);
    e.SetPersonalDied(true);
    e.SetUseCello(true);
    e.SetChangeCelloInX50A(true);
    e.SetChangeDeptToDepartmentEtc(true);
    e.SetAddHyphensToBibliographic046Fields(true);
}

// Each change found in a loaded record by its own switch alone: the engine looks
// only at fields whose tags a change switched on may change, and must not pass
// over a field one of them changes.
TEST(BuiltInAuthorityEngineTest, EachSwitchAloneFindsItsChangeInALoadedRecord) {
    using Switch = void (*)(BuiltInAuthorityEngine&);
    const struct {
        const char* name;
        Switch on;
        std::string record;
    } cases[] = {
        {"born in X00", [](BuiltInAuthorityEngine& e) { e.SetPersonalBorn(true); },
         Bibliographic("700", "\x1F" "aSmith, John,\x1F" "db. 1950")},
        {"died in X00", [](BuiltInAuthorityEngine& e) { e.SetPersonalDied(true); },
         Authority("400", "\x1F" "aRoe, Richard,\x1F" "dd. 1980")},
        {"cello in X50",
         [](BuiltInAuthorityEngine& e) {
             e.SetUseCello(true);
             e.SetChangeCelloInX50A(true);
         },
         Bibliographic("650", "\x1F" "aVioloncello music")},
        {"cello in X55",
         [](BuiltInAuthorityEngine& e) {
             e.SetUseCello(true);
             e.SetChangeCelloInX55A(true);
         },
         Authority("455", "\x1F" "aVioloncello music")},
        {"departments in X10", [](BuiltInAuthorityEngine& e) { e.SetChangeDeptToDepartmentEtc(true); },
         Bibliographic("610", "\x1F" "aUnited States.\x1F" "bDept. of State")},
        {"bibliographic 046", [](BuiltInAuthorityEngine& e) { e.SetAddHyphensToBibliographic046Fields(true); },
         Bibliographic("046", "\x1F" "f19500312")},
        {"authority 046", [](BuiltInAuthorityEngine& e) { e.SetAddHyphensToAuthority046Fields(true); },
         Authority("046", "\x1F" "f19500312")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltInAuthorityEngine off;
        Utf8MarcRecordClass loaded;
        loaded.MarcRecordIn(c.record);
        off.ConvertLoadedRecord(c.record, loaded);
        EXPECT_FALSE(off.GetRecordChanged());
        BuiltInAuthorityEngine fromText;
        BuiltInAuthorityEngine fromLoaded;
        c.on(fromText);
        c.on(fromLoaded);
        fromText.ConvertRecord(c.record);
        loaded.MarcRecordIn(c.record);
        fromLoaded.ConvertLoadedRecord(c.record, loaded);
        EXPECT_TRUE(fromText.GetRecordChanged());
        EXPECT_TRUE(fromLoaded.GetRecordChanged());
        EXPECT_EQ(fromLoaded.GetOutputRecord(), fromText.GetOutputRecord());
    }
}

// The run hands the engine the record it has loaded already; every result must be
// what converting the text gives, whether the engine reads the loaded record or
// (set up otherwise, or changing the record) loads its own copy.
TEST(BuiltInAuthorityEngineTest, ALoadedRecordConvertsAsItsText) {
    std::vector<std::string> records = {
        Bibliographic("100", "\x1F" "aSmith, John,\x1F" "db. 1950"),
        Bibliographic("650", "\x1F" "aVioloncello music"),
        Bibliographic("110", "\x1F" "aUnited States.\x1F" "bDept. of State"),
        Bibliographic("046", "\x1F" "f19500312"),
        Bibliographic("100", "\x1F" "aRoe, Richard,\x1F" "d1900-1980"),
        Authority("100", "\x1F" "aSmith, John,\x1F" "db. 1950"),
        Authority("100", "\x1F" "aRoe, Richard,\x1F" "d1900-1980"),
    };
    for (const char* name : {"jazz_1k.mrc", "lc_authorities_546.mrc"}) {
        const std::filesystem::path file = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real" / name;
        std::ifstream in{file, std::ios::binary};
        ASSERT_TRUE(in) << "the real records " << file << " are missing";
        const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::size_t taken = 0;
        for (std::size_t at = 0, end; taken < 150 && (end = all.find('\x1D', at)) != std::string::npos; at = end + 1) {
            records.push_back(all.substr(at, end + 1 - at));
            ++taken;
        }
    }
    // Records with several 010 or 001 fields, whose order the order rules may decide.
    for (const char* tag : {"010", "001"}) {
        Utf8MarcRecordClass twice;
        twice.NewRecord("a", "m");
        const bool control = std::string_view(tag) == "001";
        twice.FldAdd(tag, control ? "" : "  ", control ? "b1" : "\x1F" "a  99000001 ");
        twice.FldAdd("650", " 0", "\x1F" "aJazz.");
        twice.FldAdd(tag, control ? "" : "  ", control ? "b2" : "\x1F" "a  99000002 ");
        records.push_back(twice.MarcRecordOut());
    }
    // The run's record object holds the order rules of a configuration folder; the
    // engine's own holds none.  Its judgement must not hang on them.
    Utf8MarcRecordClass runRecord;
    Utf8MarcRecordClass otherRecord;
    otherRecord.FldOrderFolder(std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/fieldorder");
    Utf8MarcRecordClass mixedRecord;
    mixedRecord.FldOrderFolder(std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/mixed");
    int changed = 0;
    int writtenAsLoaded = 0;
    for (Utf8MarcRecordClass* loaded : {&runRecord, &otherRecord, &mixedRecord}) {
        for (const std::string& record : records) {
            BuiltInAuthorityEngine fromText;
            BuiltInAuthorityEngine fromLoaded;
            SwitchEverythingOn(fromText);
            SwitchEverythingOn(fromLoaded);
            fromText.ConvertRecord(record);
            loaded->MarcRecordIn(record);
            fromLoaded.ConvertLoadedRecord(record, *loaded);
            EXPECT_EQ(fromLoaded.GetRecordChanged(), fromText.GetRecordChanged()) << record;
            EXPECT_EQ(fromLoaded.GetOutputRecord(), fromText.GetOutputRecord()) << record;
            EXPECT_EQ(fromLoaded.GetRecordId(), fromText.GetRecordId()) << record;
            EXPECT_EQ(fromLoaded.GetRecordLccn(), fromText.GetRecordLccn()) << record;
            // What it wrote of the loaded record is what writing it gives now: it left
            // the record as it stood.  Read from the text, it wrote nothing of it.
            EXPECT_EQ(fromText.LoadedRecordWritten(), nullptr);
            if (const std::string* written = fromLoaded.LoadedRecordWritten()) {
                EXPECT_EQ(*written, loaded->MarcRecordOut()) << record;
                ++writtenAsLoaded;
            }
            changed += fromText.GetRecordChanged() ? 1 : 0;
        }
    }
    EXPECT_GE(changed, 3 * 5);
    EXPECT_LT(changed, 3 * static_cast<int>(records.size()));
    // The loaded record is read, with order rules or without, for most records.
    EXPECT_GT(writtenAsLoaded, static_cast<int>(records.size()));
    BuiltInAuthorityEngine e;
    runRecord.MarcRecordIn(records.front());
    e.ConvertLoadedRecord(records.front(), runRecord);
    runRecord.MarcRecordIn("");
    EXPECT_THROW(e.ConvertLoadedRecord("<record>not ISO 2709</record>", runRecord), Error);
    // A conversion that wrote nothing of a loaded record leaves no writing of an earlier one.
    EXPECT_EQ(e.LoadedRecordWritten(), nullptr);
}

// A record the engine leaves as it came still gives its LCCN, read from the
// loaded record as from the text: with an 010 anywhere, with none, or with one
// that has no $a, under any switches.
TEST(BuiltInAuthorityEngineTest, ALoadedRecordGivesTheLccnOfItsText) {
    const std::vector<std::string> records = {
        Bibliographic("010", "\x1F" "a  2001012345 "),
        Bibliographic("500", "\x1F" "aNo control number here."),
        Bibliographic("010", "\x1F" "zcancelled 1234"),
        Bibliographic("700", "\x1F" "aSmith, John,\x1F" "db. 1950"),
        Authority("400", "\x1F" "aRoe, Richard"),
    };
    // The 010 last, after fields the engine may change, and two of them.
    Utf8MarcRecordClass late;
    late.NewRecord("a", "m");
    late.FldAdd("001", "", "b2", true);
    late.FldAdd("650", " 0", "\x1F" "aVioloncello music");
    late.FldAdd("999", "  ", "\x1F" "alocal");
    late.FldAdd("010", "  ", "\x1F" "a  99000001 ");
    late.FldAdd("010", "  ", "\x1F" "a  99000002 ");
    std::vector<std::string> all = records;
    all.push_back(late.MarcRecordOut());
    for (const bool on : {false, true}) {
        for (const std::string& record : all) {
            SCOPED_TRACE(std::string(on ? "switches on: " : "switches off: ") + record);
            BuiltInAuthorityEngine fromText;
            BuiltInAuthorityEngine fromLoaded;
            if (on) {
                SwitchEverythingOn(fromText);
                SwitchEverythingOn(fromLoaded);
            }
            fromText.ConvertRecord(record);
            Utf8MarcRecordClass loaded;
            loaded.MarcRecordIn(record);
            fromLoaded.ConvertLoadedRecord(record, loaded);
            EXPECT_EQ(fromLoaded.GetRecordLccn(), fromText.GetRecordLccn());
            EXPECT_EQ(fromLoaded.GetRecordId(), fromText.GetRecordId());
            EXPECT_EQ(fromLoaded.GetOutputRecord(), fromText.GetOutputRecord());
        }
    }
    BuiltInAuthorityEngine e;
    Utf8MarcRecordClass loaded;
    loaded.MarcRecordIn(records.front());
    e.ConvertLoadedRecord(records.front(), loaded);
    EXPECT_EQ(e.GetRecordLccn(), "2001012345");
}

TEST(BuiltInAuthorityEngineTest, TextThatIsNoRecordFails) {
    BuiltInAuthorityEngine e;
    EXPECT_THROW(e.ConvertRecord("<record>not ISO 2709</record>"), Error);
}

}  // namespace
}  // namespace quillmark
