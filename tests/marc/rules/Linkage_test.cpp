// $6 linkage pieces and the judgement of a final full stop.
#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using testing_support::Marc;

// The last three arguments are out-parameters. A sequence number shorter than two digits is filled
// with zeros on the left, so "880-1(2" gives "01", while "880-123" keeps its three digits and a
// missing number gives "00". A suffix that begins without a slash gains one: "(2" becomes "/(2".
TEST(LinkageTest, Subfield6Pieces) {
    struct Case {
        const char* in;
        const char* tag;
        const char* sequence;
        const char* suffix;
    } const cases[] = {
        {"880-01/(3/r", "880", "01", "/(3/r"}, {"245-02", "245", "02", ""}, {"880-1(2", "880", "01", "/(2"},
        {"100", "100", "00", ""},              {"880-123", "880", "123", ""}, {"", "", "00", ""},
        {"88", "88", "00", ""},                {"880-01 /r ", "880", "01", "/r"},
    };
    Utf8MarcRecordClass r;
    for (const Case& c : cases) {
        // Starting from "x" proves that each piece is overwritten even when the input has nothing
        // for it, as with the empty string.
        std::string tag = "x", sequence = "x", suffix = "x";
        r.IdentifySubfield6Pieces(c.in, tag, sequence, suffix);
        EXPECT_EQ(tag, c.tag) << c.in;
        EXPECT_EQ(sequence, c.sequence) << c.in;
        EXPECT_EQ(suffix, c.suffix) << c.in;
    }
}

// No field is added to the record, so the answer can rest on the text alone. Text without a final
// full stop, such as "History" or the empty string, gives 1 as well.
TEST(LinkageTest, FullStopJudgedOnTheTextItself) {
    struct Case {
        const char* text;
        int result;
    } const cases[] = {
        {"Acme Tool Co.", 1}, {"Smith, J.", 1}, {"Papers, 1990.", 2}, {"A.", 3},     {"History", 1},
        {"Smith, J.\"", 1},   {"", 1},          {"Works. Selections.", 3}, {"$aAcme$bLtd.", 1},
        {"A.B.", 1},          {"Jones, Jr.", 1}, {"...", 3},
    };
    // Each case must give the same answer under both output character sets.
    for (const char* set : {"U", "M"}) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(set);
        for (const Case& c : cases) EXPECT_EQ(r.IsTheFullStopAtTheEndProbablyIntegral(Marc(c.text)), c.result) << c.text;
    }
}

TEST(LinkageTest, FullStopJudgedByTheWordElsewhereInTheRecordWhateverItsCase) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    r.FldAdd("245", "10", Marc("$aWorks.$pSelections, old and new."));
    r.FldAdd("500", "  ", Marc("$aNote."));
    r.FldFindFirst("500");
    // The judgement has to look through other fields, so the field cursor is noted here and must
    // be unchanged afterwards. "Works. Selections." gave 3 in the empty record above and gives 2
    // here, because 245 has "Selections" followed by a comma.
    const int field = r.FldPointer();
    EXPECT_EQ(r.IsTheFullStopAtTheEndProbablyIntegral("Works. Selections."), 2);
    EXPECT_EQ(r.FldPointer(), field);
    // A word found only at the very end of a field, or followed by a letter, does not count.
    EXPECT_EQ(r.IsTheFullStopAtTheEndProbablyIntegral("Some new."), 3);
    EXPECT_EQ(r.IsTheFullStopAtTheEndProbablyIntegral("Some Sel."), 3);
}

}  // namespace
}  // namespace quillmark
