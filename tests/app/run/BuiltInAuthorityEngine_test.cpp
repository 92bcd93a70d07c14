// The built-in authority engine: the changes its switches name, and a record
// counted as changed only when its content changed.
#include "app/run/BuiltInAuthorityEngine.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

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

TEST(BuiltInAuthorityEngineTest, TextThatIsNoRecordFails) {
    BuiltInAuthorityEngine e;
    EXPECT_THROW(e.ConvertRecord("<record>not ISO 2709</record>"), Error);
}

}  // namespace
}  // namespace quillmark
