// Series treatment fields: the practice for the Library of Congress, DPCC and the
// institution's own codes, with the index of the field that gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using testing_support::Marc;

// A series authority record: 008/12 the type of series (none for no 008), a 010
// when asked, then the fields given as "tag $a...".
class SeriesTreatmentTest : public ::testing::Test {
protected:
    // Each call starts from a new record in the shared r, so one test can check several records in
    // turn. The Nuc list is not set here: LocalPractice sets it once and then calls Build
    // repeatedly, so its results depend on the list outliving NewRecord.
    void Build(const char* type, bool with010, const std::vector<std::string>& fields) {
        r.NewRecord("z", "");
        if (type != nullptr) {
            // Forty blanks make a full-length 008, and index 12, counted from 0, is position
            // 008/12. A null type adds no 008 at all, which is a different case from a blank type.
            std::string f008(40, ' ');
            f008[12] = *type;
            r.FldAdd("008", "", f008);
        }
        if (with010) r.FldAdd("010", "  ", Marc("$an 79021164"));
        // In "644 $af$5DLC" characters 0 to 2 are the tag, the blank at 3 is skipped, and the
        // field text starts at 4. A string shorter than four characters would make substr throw.
        for (const std::string& f : fields) r.FldAdd(f.substr(0, 3), "  ", Marc(f.substr(4)));
    }
    // The index of the n-th (from 1) field with the tag.
    int IndexOf(const std::string& tag, int n = 1) {
        // The search moves the record's field cursor, so it is saved here and put back before
        // returning. The tag must occur at least n times, because the result is simply where the
        // cursor ended up.
        const int saved = r.FldPointer();
        r.FldFindFirst(tag);
        for (int i = 1; i < n; ++i) r.FldFindNext(tag);
        const int at = r.FldPointer();
        r.FldPointer(saved);
        return at;
    }
    Utf8MarcRecordClass r;
};

TEST_F(SeriesTreatmentTest, DlcPracticeNeedsTheSeriesTest) {
    Build("a", true, {"644 $af$5DLC"});
    // The value -7 can't be a field index, so it tells "index left alone" apart from "index set to
    // 0".
    long index = -7;
    EXPECT_EQ(r.SeriesAnalysisPolicyDlc(index), "f");
    EXPECT_EQ(index, IndexOf("644"));

    // All four types qualify. The $5 here is DLC-X, so a code that continues after DLC with a
    // hyphen also counts as DLC.
    for (const char* type : {"a", "b", "c", "z"}) {
        Build(type, true, {"646 $as$5DLC-X"});
        index = -7;
        EXPECT_EQ(r.SeriesClassificationPolicyDlc(index), "s") << type;
    }
    // No 010, no 008, a type outside "abcz": no practice, index untouched.
    Build("a", false, {"644 $af$5DLC"});
    Build(nullptr, true, {"644 $af$5DLC"});
    index = -7;
    EXPECT_EQ(r.SeriesAnalysisPolicyDlc(index), "");
    EXPECT_EQ(index, -7);
    Build("m", true, {"644 $af$5DLC"});
    EXPECT_EQ(r.SeriesAnalysisPolicyDlc(index), "");
    EXPECT_EQ(index, -7);
}

TEST_F(SeriesTreatmentTest, DlcRuleIsCaseSensitiveAndTakesTheFirstQualifyingField) {
    Build("a", true, {"644 $af$5dlc"});
    long index = -7;
    EXPECT_EQ(r.SeriesAnalysisPolicyDlc(index), "");
    // The first 645 belongs to CtY and is passed over, so the answer and its index come from the
    // second 645.
    Build("a", true, {"645 $an$5CtY", "645 $at$5DLC", "642 $av. 1$5DLC"});
    EXPECT_EQ(r.SeriesTracingPolicyDlc(index), "t");
    EXPECT_EQ(index, IndexOf("645", 2));
    // The numbering pattern is the whole text of $a in the 642, not a one-letter code as in the
    // 644 to 646 fields.
    EXPECT_EQ(r.SeriesNumberingPatternDlc(index), "v. 1");
    EXPECT_EQ(index, IndexOf("642"));
}

TEST_F(SeriesTreatmentTest, CursorsArePutBack) {
    // Both cursors are parked on a field and subfield that no lookup needs, so a lookup that
    // forgot to restore them would show.
    Build("a", true, {"644 $af$5DLC", "500 $aNote$bmore"});
    r.FldFindFirst("500");
    r.SfdFindFirst("b");
    const int field = r.FldPointer(), subfield = r.SfdPointer();
    long index = 0;
    // The lookups share one signature, so member pointers let one loop cover DLC, DPCC and local
    // rules, and the numbering pattern besides the one-letter codes.
    for (auto member : {&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc, &Utf8MarcRecordClass::SeriesTracingPolicyDpcc,
                        &Utf8MarcRecordClass::SeriesTracingPolicyLocal,
                        &Utf8MarcRecordClass::SeriesNumberingPatternDpcc}) {
        (r.*member)(index);
        EXPECT_EQ(r.FldPointer(), field);
        EXPECT_EQ(r.SfdPointer(), subfield);
    }
}

TEST_F(SeriesTreatmentTest, DpccPractice) {
    long index = -7;
    // With type c and no DPCC field, tracing falls back to "n". Index becomes 0 because no field
    // gave that answer, and the ViU field is not used.
    Build("c", true, {"645 $at$5ViU"});
    EXPECT_EQ(r.SeriesTracingPolicyDpcc(index), "n");
    EXPECT_EQ(index, 0);
    Build("c", true, {"645 $at$5ViU", "645 $ap$5DPCC"});
    EXPECT_EQ(r.SeriesTracingPolicyDpcc(index), "p");
    EXPECT_EQ(index, IndexOf("645", 2));

    // The list now names CtY, so the ViU field in the next record is another institution's and its
    // "t" is taken.
    r.Nuc("CtY");
    Build("a", true, {"645 $at$5ViU"});
    EXPECT_EQ(r.SeriesTracingPolicyDpcc(index), "t");
    EXPECT_EQ(index, IndexOf("645"));
    // A suffix after a hyphen or a slash doesn't stop another institution's code from counting.
    for (const char* code : {"ViU-L", "ViU/L"}) {
        Build("a", true, {std::string("645 $at$5") + code});
        EXPECT_EQ(r.SeriesTracingPolicyDpcc(index), "t") << code;
    }
    // Now ViU is one of the institution's own codes, so the same 645 no longer counts as DPCC
    // practice. The result is empty, and index is set to 0, not left as it was.
    r.Nuc("ViU CtY");
    Build("a", true, {"645 $at$5ViU"});
    EXPECT_EQ(r.SeriesTracingPolicyDpcc(index), "");
    EXPECT_EQ(index, 0);

    // The first 642 carries DLC alone and is passed over. The second has DLC too, but its further
    // $5 MdBJ makes it qualify, so each $5 of a field matters.
    Build("a", true, {"642 $av. 1$5DLC", "642 $ano. 1$5DLC$5MdBJ"});
    EXPECT_EQ(r.SeriesNumberingPatternDpcc(index), "no. 1");
    EXPECT_EQ(index, IndexOf("642", 2));
    // ViU is still on the own-code list, yet the DPCC code in the same field is enough to make it
    // count.
    Build("a", true, {"642 $av. 1$5ViU$5DPCC"});
    EXPECT_EQ(r.SeriesNumberingPatternDpcc(index), "v. 1");
    Build("a", false, {"642 $av. 1$5DPCC"});
    index = -7;
    EXPECT_EQ(r.SeriesNumberingPatternDpcc(index), "");
    EXPECT_EQ(index, -7);

    // The record is still the last one built, with no 010 and just a 642. Unlike the numbering
    // pattern above, analysis and classification set index to 0 here.
    index = -7;
    EXPECT_EQ(r.SeriesAnalysisPolicyDpcc(index), "");
    EXPECT_EQ(index, 0);
    index = -7;
    EXPECT_EQ(r.SeriesClassificationPolicyDpcc(index), "");
    EXPECT_EQ(index, 0);
}

TEST_F(SeriesTreatmentTest, LocalPractice) {
    long index = -7;
    Build("a", false, {"644 $af$5CtY"});
    EXPECT_EQ(r.SeriesAnalysisPolicyLocal(index), "");  // Nuc never set
    EXPECT_EQ(index, -7);

    // The order of codes in the list ranks them: CtY comes first, so the second 645 wins over the
    // earlier ViU field. When CtY has no field, ViU is used. These records have neither 010 nor
    // 008, so local practice needs neither.
    r.Nuc("CtY ViU");
    Build(nullptr, false, {"645 $an$5ViU", "645 $at$5CtY"});
    EXPECT_EQ(r.SeriesTracingPolicyLocal(index), "t");
    EXPECT_EQ(index, IndexOf("645", 2));
    Build(nullptr, false, {"645 $an$5ViU"});
    EXPECT_EQ(r.SeriesTracingPolicyLocal(index), "n");
    EXPECT_EQ(index, IndexOf("645"));

    // MdBJ is not on the list and is passed over. Codes match in both directions: ViU-L extends
    // ViU, and Ct is the beginning of CtY, so both fields are accepted.
    Build(nullptr, false, {"644 $ap$5MdBJ", "644 $af$5ViU-L", "646 $ac$5CtY", "642 $av. 1$5Ct"});
    EXPECT_EQ(r.SeriesAnalysisPolicyLocal(index), "f");
    EXPECT_EQ(index, IndexOf("644", 2));
    EXPECT_EQ(r.SeriesClassificationPolicyLocal(index), "c");
    EXPECT_EQ(r.SeriesNumberingPatternLocal(index), "v. 1");

    // An empty $5 names no institution.
    Build(nullptr, false, {"644 $af$5", "645 $at$5"});
    // Since a shorter $5 can match a listed code, an empty one would be the beginning of any code.
    // It has to be ruled out separately, and index then stays untouched.
    index = -7;
    EXPECT_EQ(r.SeriesAnalysisPolicyLocal(index), "");
    EXPECT_EQ(r.SeriesTracingPolicyLocal(index), "");
    EXPECT_EQ(index, -7);
}

}  // namespace
}  // namespace quillmark
