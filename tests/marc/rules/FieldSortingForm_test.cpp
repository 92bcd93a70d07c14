// The filing form of a heading field, over a record whose subfield sorting form
// is stood in for by the subfield's comparison form.
#include "marc/rules/FieldSortingForm.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

using testing_support::Marc;

// The record's own cursors and code lists; the sorting form of a subfield is
// its comparison form, marked with "p" when asked for a personal name.
struct SortingRecord {
    Utf8MarcRecordClass& r;
    int SfdPointer() const { return r.SfdPointer(); }
    void SfdPointer(int v) { r.SfdPointer(v); }
    std::string FldTag() { return r.FldTag(); }
    std::string MarcRecordFormat() const { return r.MarcRecordFormat(); }
    std::string ListSubfieldsForNormalization(const std::string& f, const std::string& t) const {
        return r.ListSubfieldsForNormalization(f, t);
    }
    bool SfdFindFirst(const std::string& c) { return r.SfdFindFirst(c); }
    bool SfdMoveFirst(bool b) { return r.SfdMoveFirst(b); }
    bool SfdMoveNext(bool b) { return r.SfdMoveNext(b); }
    std::string SfdCode() { return r.SfdCode(); }
    std::string SfdNorm() { return r.SfdNorm(); }
    std::string SfdSortingForm(bool personal) { return (personal ? "p:" : "") + r.SfdNorm(); }
};

class FieldSortingFormTest : public ::testing::Test {
protected:
    std::string Key(const char* tag, const char* field, bool withC = false) {
        r.NewRecord("z", "");
        r.FldAdd(tag, "  ", Marc(field));
        r.FldFindFirst(tag);
        SortingRecord s{r};
        return rules::FieldSortingForm(s, withC);
    }
    Utf8MarcRecordClass r;
};

TEST_F(FieldSortingFormTest, FullerNameAndTitlesFollowTheDates) {
    EXPECT_EQ(Key("100", "$aSmith, J.$q(John)$d1900-"), "$ap:SMITH J $dp:1900 $qp:JOHN");
    EXPECT_EQ(Key("100", "$aJohn,$cKing,$d1200-1250"), "$ap:JOHN $dp:1200 1250");
    EXPECT_EQ(Key("100", "$aJohn,$cKing,$d1200-1250", true), "$ap:JOHN $dp:1200 1250 $cKING");
    EXPECT_EQ(Key("100", "$aSmith, John,$q(John Henry)"), "$ap:SMITH JOHN  $qp:JOHN HENRY");
}

TEST_F(FieldSortingFormTest, HeldTextAfterTheDatesIsWrittenAllTheSame) {
    EXPECT_EQ(Key("100", "$aSmith, John,$d1900-1980,$q(John Henry)"), "$ap:SMITH JOHN $dp:1900 1980 $qp:JOHN HENRY");
    EXPECT_EQ(Key("100", "$aJohn,$d1200-1250,$cKing", true), "$ap:JOHN $dp:1200 1250 $cKING");
    EXPECT_EQ(Key("100", "$aJohn,$d1200-1250,$cKing"), "$ap:JOHN $dp:1200 1250");
}

TEST_F(FieldSortingFormTest, TwoBlankSeparators) {
    EXPECT_EQ(Key("110", "$aSociety.$bCommittee.$cCanada"), "$aSOCIETY $bCOMMITTEE  $cCANADA");
    EXPECT_EQ(Key("110", "$aSociety.$kSelections"), "$aSOCIETY  $kSELECTIONS");
    EXPECT_EQ(Key("100", "$aSmith.$tWorks.$kSelections"), "$ap:SMITH  $tp:WORKS $kp:SELECTIONS");
}

TEST_F(FieldSortingFormTest, SubfieldCursorIsPutBack) {
    r.NewRecord("z", "");
    r.FldAdd("100", "  ", Marc("$aSmith$d1900-"));
    r.FldFindFirst("100");
    r.SfdFindFirst("d");
    const int at = r.SfdPointer();
    SortingRecord s{r};
    rules::FieldSortingForm(s, false);
    EXPECT_EQ(r.SfdPointer(), at);
}

// Through the record's own member: the real sorting forms of the subfields, in
// the filing arrangement, and neither cursor moved.
TEST(RecordFieldSortingFormTest, ArrangesTheSubfieldSortingForms) {
    Utf8MarcRecordClass r;
    r.NewRecord("z", "");
    r.FldAdd("100", "1 ", Marc("$aVan Dyke, J.$q(John)$d1900-1980."));
    r.FldAdd("110", "2 ", Marc("$aSociety.$kSelections"));
    auto form = [&r](const char* code) {
        r.SfdFindFirst(code);
        return r.SfdSortingForm(true);
    };
    r.FldFindFirst("100");
    const std::string expected = "$a" + form("a") + " $d" + form("d") + " $q" + form("q");
    EXPECT_EQ(vb::Left(expected, 9), "$aVANDYKE");
    r.SfdFindFirst("d");
    const int field = r.FldPointer(), subfield = r.SfdPointer();
    EXPECT_EQ(r.FldSortingForm(false), expected);
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdPointer(), subfield);

    r.FldFindFirst("110");
    EXPECT_EQ(r.FldSortingForm(false), "$aSOCIETY  $kSELECTIONS");

    r.FldPointer(-1);
    EXPECT_EQ(r.FldSortingForm(true), "$");  // no current field: the one visit has the empty code
}

}  // namespace
}  // namespace quillmark
