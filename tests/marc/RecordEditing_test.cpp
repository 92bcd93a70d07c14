// Changing fields and subfields through the record: the field assignments, the
// subfield rewrite, the 245 $h punctuation rule and the insertion of a $h.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;

// "$a Hamlet $h x" written with "$" for the delimiter and blanks around codes.
std::string Sfds(const std::string& readable) {
    std::string out;
    for (std::size_t i = 0; i < readable.size(); ++i) {
        // A "$" at the very end of the text has no code to follow it, so it fails this test and is
        // copied as plain text.
        if (readable[i] == '$' && i + 1 < readable.size()) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += kD;
            out += readable[++i];
            // Only one blank after the code is dropped, so a second one would stay as data; before
            // the "$" the whole run of blanks goes. "$a Hamlet $h x" thus becomes two subfields
            // holding "Hamlet" and "x".
            if (i + 1 < readable.size() && readable[i + 1] == ' ') ++i;
        } else {
            out += readable[i];
        }
    }
    return out;
}

class RecordEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        r.IgnoreSfdOrder(true);
        // The tests below look up an 008 and an 005 they never add, so they depend on NewRecord
        // supplying both.
        r.NewRecord("a", "m");
    }
    // Adds a field and leaves it current.
    void Add(const std::string& tag, const std::string& ind, const std::string& readable) {
        r.FldAdd(tag, ind, Sfds(readable));
        // A failed ASSERT_EQ returns from this helper only; the calling test goes on with whatever
        // field is then current.
        ASSERT_EQ(r.FldTag(), tag);
    }
    bool ToSubfield(const std::string& code) { return r.SfdFindFirst(code); }
    Utf8MarcRecordClass r;
};

// Text without a delimiter becomes a single $a in a data field, while a control field takes it
// unchanged.
TEST_F(RecordEditingTest, FieldTextAssignment) {
    Add("245", "10", "$a Old");
    r.FldText("New title");
    EXPECT_EQ(r.FldText(), kD + "aNew title");
    ASSERT_TRUE(r.FldFindFirst("008"));
    const std::string eight(40, 'x');
    r.FldText(eight);
    EXPECT_EQ(r.FldText(), eight);
}

// Only the subfields go: the field itself stays current with its tag and indicators.
TEST_F(RecordEditingTest, EmptyFieldTextDeletesEverySubfield) {
    Add("500", "  ", "$a One $b Two");
    r.FldText("");
    EXPECT_EQ(r.FldText(), "");
    EXPECT_EQ(r.FldTag(), "500");
    EXPECT_EQ(r.FldInd(), "  ");
}

TEST_F(RecordEditingTest, EmptyTextOfAControlFieldRemovesItsData) {
    Add("001", "", "ocm1");
    r.FldText("");
    EXPECT_EQ(r.FldText(), "");
    // An empty FldText does not prove that the data is absent from the written record, so the
    // output is searched as well.
    const std::string out = r.MarcRecordOut();
    EXPECT_EQ(out.find("ocm1"), std::string::npos);
}

// Each single assignment uses the first character given, or a blank for none, and leaves the other
// indicator alone: "10" goes to " 0", then "40" ("4x" loses its x), then "47".
TEST_F(RecordEditingTest, IndicatorAssignments) {
    Add("245", "10", "$a T");
    r.FldInd1("");
    EXPECT_EQ(r.FldInd(), " 0");
    r.FldInd1("4x");
    EXPECT_EQ(r.FldInd(), "40");
    r.FldInd2("7");
    EXPECT_EQ(r.FldInd(), "47");
    r.FldInd("12");
    EXPECT_EQ(r.FldInd(), "12");
    ASSERT_TRUE(r.FldFindFirst("005"));
    // A control field has no indicators, so the assignment must leave them empty.
    r.FldInd("12");
    EXPECT_EQ(r.FldInd(), "");
}

TEST_F(RecordEditingTest, TagAndChangeAndReset) {
    Add("500", "  ", "$a Note");
    r.FldTag("504");
    EXPECT_EQ(r.FldTag(), "504");
    EXPECT_EQ(r.FldText(), kD + "aNote");
    r.FldChange("505", "0 ", Sfds("$a Contents"));
    EXPECT_EQ(r.FldTag(), "505");
    EXPECT_EQ(r.FldInd(), "0 ");
    // With no current field, FldReset must do nothing, not even add the 506, whereas FldAddGeneric
    // below still adds its field.
    r.FldPointer(-1);
    r.FldReset("506", "  ", Sfds("$a X"));  // nothing to reset
    EXPECT_FALSE(r.FldFindFirst("506"));
    r.FldAddGeneric("590", "  ", "Local", 3);
    EXPECT_EQ(r.FldTag(), "590");
    EXPECT_EQ(r.FldText(), kD + "aLocal");
}

TEST_F(RecordEditingTest, SubfieldTextAndCode) {
    Add("245", "10", "$a Title $c Author");
    ASSERT_TRUE(ToSubfield("a"));
    // Text that opens with a delimiter brings its own code along, so the $a turns into a $b in the
    // same place.
    r.SfdText(kD + "bRest");
    EXPECT_EQ(r.FldText(), Sfds("$b Rest $c Author"));
    EXPECT_EQ(r.SfdCode(), "b");
    // Blanks at both ends are trimmed here; the next test shows where the 010 departs from this.
    r.SfdText("  Spaced  ");
    EXPECT_EQ(r.SfdText(), "Spaced");
    r.SfdCode("a");
    EXPECT_EQ(r.FldText(), Sfds("$a Spaced $c Author"));
}

TEST_F(RecordEditingTest, LccnKeepsItsBlanksExceptInAuthorityA) {
    Add("010", "  ", "$a x");
    ASSERT_TRUE(ToSubfield("a"));
    r.SfdText("  85012345 ");
    EXPECT_EQ(r.SfdText(), "  85012345 ");

    Utf8MarcRecordClass a;
    // Type "z" makes this an authority record, in which $a of the 010 is trimmed like ordinary
    // text; its $0 still keeps its blanks.
    a.NewRecord("z", "");
    a.FldAdd("010", "  ", kD + "ax" + kD + "0y");
    ASSERT_TRUE(a.SfdFindFirst("a"));
    a.SfdText("  n 85012345 ");
    EXPECT_EQ(a.SfdText(), "n 85012345");
    ASSERT_TRUE(a.SfdFindFirst("0"));
    a.SfdText(" kept ");
    EXPECT_EQ(a.SfdText(), " kept ");
}

TEST_F(RecordEditingTest, ChangeKeepsTheCursorOnTheChangedSubfield) {
    Add("650", " 0", "$a Cats $x History $z France");
    ASSERT_TRUE(ToSubfield("a"));
    // The marked $a stands ahead of $z, so if the rewrite drops it, $z moves from position 2 to 1.
    // A cursor kept by its old number would then miss the changed subfield.
    r.SfdDelete(false);
    ASSERT_TRUE(ToSubfield("z"));
    r.SfdChange("z", "Spain");
    EXPECT_EQ(r.FldText(), Sfds("$x History $z Spain"));
    EXPECT_EQ(r.SfdCode(), "z");
    EXPECT_EQ(r.SfdText(), "Spain");
}

TEST_F(RecordEditingTest, ChangeRefusesAnUnusableCode) {
    Add("650", " 0", "$a Cats $x History");
    ASSERT_TRUE(ToSubfield("x"));
    // A usable code is exactly one character, neither a blank nor the delimiter; with any of these
    // four the field must stay as it was.
    for (const std::string& code : {std::string(), std::string(" "), std::string("ab"), std::string(1, 0x1F)}) {
        r.SfdChange(code, "Other");
        EXPECT_EQ(r.FldText(), Sfds("$a Cats $x History")) << code.size();
    }
    ASSERT_TRUE(r.FldFindFirst("008"));
    const std::string eight = r.FldText();
    r.SfdPointer(0);
    // The data of a control field is not a coded subfield, so SfdChange must leave it alone even
    // with the pointer on it.
    r.SfdChange("a", "x");
    EXPECT_EQ(r.FldText(), eight);
}

TEST_F(RecordEditingTest, DeletingA245hMovesItsPunctuation) {
    struct Case {
        std::string tag, before, after;
    };
    // The mark that closes $h moves to the end of the subfield before it: "[videorecording] /"
    // leaves "Hamlet /". Without a mark, a $h that ends the field leaves a period, unless the text
    // before already ends in a mark; if both have a colon, only one remains. The 246 row shows the
    // rule is bound to the 245: there the slash is lost with the $h.
    const Case cases[] = {
        {"245", "$a Hamlet $h [videorecording] / $c Director", "$a Hamlet / $c Director"},
        {"245", "$a Hamlet $h [videorecording] : $b a tragedy", "$a Hamlet : $b a tragedy"},
        {"245", "$a Hamlet $h [videorecording]", "$a Hamlet."},
        {"245", "$a Hamlet / $h [videorecording]", "$a Hamlet /"},
        {"245", "$a Hamlet $h sound recording : $b songs", "$a Hamlet : $b songs"},
        {"245", "$a Hamlet : $h [videorecording] : $b a tragedy", "$a Hamlet : $b a tragedy"},
        {"246", "$a Hamlet $h [videorecording] / $c Director", "$a Hamlet $c Director"},
    };
    for (const auto& c : cases) {
        Utf8MarcRecordClass rec;
        rec.IgnoreSfdOrder(true);
        rec.NewRecord("a", "m");
        rec.FldAdd(c.tag, "10", Sfds(c.before));
        ASSERT_TRUE(rec.SfdFindFirst("h"));
        rec.SfdDelete(true);
        EXPECT_EQ(rec.FldText(), Sfds(c.after)) << c.before;
    }
}

TEST_F(RecordEditingTest, DeletingWithoutTheRuleOnlyMarks) {
    Add("245", "10", "$a Hamlet $h [videorecording] / $c Director");
    ASSERT_TRUE(ToSubfield("h"));
    r.SfdDelete(false);
    EXPECT_EQ(r.FldText(), Sfds("$a Hamlet $c Director"));
    // The cursor stays on the marked subfield, although FldText already leaves it out.
    EXPECT_TRUE(r.SfdDeleted());
}

TEST_F(RecordEditingTest, InsertingAGeneralMaterialDesignation) {
    struct Case {
        std::string tag, before, h, after;
    };
    // In a 245 the $h goes right after $a and takes over its closing mark, so "Hamlet :" becomes
    // "Hamlet" and the colon follows the bracket; when nothing follows, a period ends the $h.
    // Brackets are added only if missing. An existing $h blocks the insertion, and without a $a
    // the new one goes first. The 830 gets it at the end, with no period.
    const Case cases[] = {
        {"245", "$a Hamlet : $b a tragedy / $c W. Shakespeare", "videorecording",
         "$a Hamlet $h [videorecording] : $b a tragedy / $c W. Shakespeare"},
        {"245", "$a Hamlet / $c W. Shakespeare", "[videorecording]", "$a Hamlet $h [videorecording] / $c W. Shakespeare"},
        {"245", "$a Hamlet", "videorecording", "$a Hamlet $h [videorecording]."},
        {"245", "$a Hamlet.", "videorecording", "$a Hamlet $h [videorecording]."},
        {"830", "$a Series ; $v 3", "videorecording", "$a Series ; $v 3 $h [videorecording]"},
        {"245", "$a Hamlet $h [sound recording]", "videorecording", "$a Hamlet $h [sound recording]"},
        {"245", "$b only / $c Someone", "videorecording", "$h [videorecording] $b only / $c Someone"},
    };
    for (const auto& c : cases) {
        Utf8MarcRecordClass rec;
        rec.IgnoreSfdOrder(true);
        rec.NewRecord("a", "m");
        rec.FldAdd(c.tag, "10", Sfds(c.before));
        rec.FldInsertSubfieldH(c.h);
        EXPECT_EQ(rec.FldText(), Sfds(c.after)) << c.before;
    }
}

}  // namespace
}  // namespace quillmark
