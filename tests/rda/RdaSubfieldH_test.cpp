// Removal of general material designations from 245 and headings, with the
// punctuation around them, and the list of designations.
#include "rda/RdaSubfieldH.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rda/AddFieldsErrorList.h"
#include "rda/RdaAssistantBibClass.h"
#include "rda/RdaTestRecords.h"
#include "support/ConfigDir.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

class SubfieldH : public ::testing::Test {
protected:
    // Each call replaces the whole record, so the cases in a loop do not see one another's
    // changes.
    void Load(const Fieldset& fields) {
        Fieldset all = {{"001", "1"}, {"008", Data008()}};
        all.insert(all.end(), fields.begin(), fields.end());
        r.MarcRecordIn(BibRecord("00000njm a2200000 i 4500", all));
    }
    std::string list = DesignationListFromLines(r, nullptr);
    Utf8MarcRecordClass r;
};

TEST_F(SubfieldH, BuiltInListHoldsTheDesignations) {
    EXPECT_TRUE(list.starts_with("/ACTIVITY CARD/ART ORIGINAL/"));
    EXPECT_TRUE(list.ends_with("/TRANSPARENCY/VIDEORECORDING/"));
    // Every designation has a slash on both sides and neighbours share one, so 36 slashes bound 35
    // designations.
    EXPECT_EQ(std::count(list.begin(), list.end(), '/'), 36);
}

// The result is 1 for a removal, 0 when there is no $h and -1 when one is left behind. A -1 does
// not mean an untouched field: with two $h the first is still taken out. Punctuation after the
// bracket moves to the subfield before it, and a full stop is added when the field would otherwise
// end without one. Other text after the bracket, such as "extra", keeps the $h in place. In 245 a
// designation without brackets is accepted too.
TEST_F(SubfieldH, From245TheFollowingPunctuationMovesBefore) {
    struct Case {
        const char* field;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"00$aCasablanca$h[videorecording] :$ba film.", 1, "$aCasablanca :$ba film."},
        {"00$aCasablanca$h[videorecording]", 1, "$aCasablanca."},
        {"00$aCasablanca$h[videorecording] :$h[blu-ray disc]$ba film.", -1,
         "$aCasablanca :$h[blu-ray disc]$ba film."},
        {"00$aCasablanca$hvideorecording :$ba film.", 1, "$aCasablanca :$ba film."},
        {"00$aCasablanca$h[videorecording] extra$ba film.", -1, "$aCasablanca$h[videorecording] extra$ba film."},
        {"00$aCasablanca$ba film.", 0, "$aCasablanca$ba film."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Load({{"245", c.field}});
        EXPECT_EQ(Remove245SubfieldH(list, r), c.result);
        EXPECT_EQ(TextsOf(r, "245")[0], c.after);
    }
}

// A full stop is added only where the heading ends, which includes the place before a $w:
// "Symphonies" gains one there but not before $n, and "Sonatas." does not get a second. The 240
// and 440 cases end without one. Brackets are required under "X00", while "240" also takes the
// bare words. A pattern reaches more tags than its digits suggest, such as 246 and 440 under
// "X30", but "X10" does not reach a 700, so the result there is 0.
TEST_F(SubfieldH, FromHeadingsWithTheirFullStop) {
    struct Case {
        const char* pattern;
        const char* tag;
        const char* field;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"X00", "700", "1 $aBeethoven, Ludwig van,$tSymphonies$h[sound recording]", 1,
         "$aBeethoven, Ludwig van,$tSymphonies."},
        {"X00", "700", "1 $aBeethoven, Ludwig van,$tSymphonies$h[sound recording]$w(x)", 1,
         "$aBeethoven, Ludwig van,$tSymphonies.$w(x)"},
        {"X00", "700", "1 $aBeethoven, Ludwig van,$tSymphonies$h[sound recording]$nno. 5", 1,
         "$aBeethoven, Ludwig van,$tSymphonies$nno. 5"},
        {"X00", "700", "1 $aBeethoven, Ludwig van,$tSonatas.$h[sound recording]", 1,
         "$aBeethoven, Ludwig van,$tSonatas."},
        {"X00", "700", "1 $aBeethoven, Ludwig van,$tSonatas$hsound recording", -1,
         "$aBeethoven, Ludwig van,$tSonatas$hsound recording"},
        {"240", "240", "10$aSymphonies,$nno. 5$h[sound recording].", 1, "$aSymphonies,$nno. 5"},
        {"240", "240", "10$aSymphonies,$nno. 5$hsound recording", 1, "$aSymphonies,$nno. 5"},
        {"X30", "246", "1 $aCasablanca$h[videorecording]", 1, "$aCasablanca."},
        {"X30", "440", " 0$aSeries$h[sound recording]", 1, "$aSeries"},
        {"240", "740", "02$aOther title$h[sound recording]", 1, "$aOther title."},
        // The blank that ISBD puts before " ;", " :" and " =" stays; other blanks go.
        {"X30", "830", " 0$aGreat books$h[electronic resource] ;$v5.", 1, "$aGreat books ;$v5."},
        {"X30", "830", " 0$aGreat books $h[electronic resource] ;$v5.", 1, "$aGreat books ;$v5."},
        {"X30", "830", " 0$aGreat books$h[electronic resource] :$bextra", 1, "$aGreat books :$bextra"},
        {"X30", "830", " 0$aGreat books$h[electronic resource] =$bLivres", 1, "$aGreat books =$bLivres"},
        {"X30", "830", " 0$aGreat books$h[electronic resource];$v5.", 1, "$aGreat books;$v5."},
        {"X30", "830", " 0$aGreat books$h[electronic resource] .$w(x)", 1, "$aGreat books.$w(x)"},
        {"X10", "700", "1 $aBeethoven,$tSonatas$h[sound recording]", 0, "$aBeethoven,$tSonatas$h[sound recording]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.field);
        Load({{"245", "00$aTitle."}, {c.tag, c.field}});
        EXPECT_EQ(RemoveSubfieldHFromHeadings(c.pattern, list, r), c.result);
        EXPECT_EQ(TextsOf(r, c.tag)[0], c.after);
    }
}

TEST_F(SubfieldH, LinkedAlternateScriptFieldLosesItsDesignationToo) {
    // The 880's link names its script after "/", as links usually do.
    Load({{"245", "00$aTitle."},
          {"700", "1 $6880-03$aTchaikovsky,$tQuartets$h[sound recording]"},
          {"880", "1 $6700-03/(N$aБородин,$tКвартеты$h[sound recording]"},
          {"880", "1 $6700-04/(N$aГлинка,$tКвартеты$h[sound recording]"}});
    // The 700 and the first 880 point at each other through number 03 in $6, so both lose the
    // designation. The 880 numbered 04 has no partner and keeps its own. The result is still 1
    // because it reports an outcome, not the number of fields altered.
    EXPECT_EQ(RemoveSubfieldHFromHeadings("X00", list, r), 1);
    EXPECT_EQ(TextsOf(r, "700")[0], "$6880-03$aTchaikovsky,$tQuartets.");
    const auto alternate = TextsOf(r, "880");
    EXPECT_EQ(alternate[0], "$6700-03/(N$aБородин,$tКвартеты.");
    EXPECT_EQ(alternate[1], "$6700-04/(N$aГлинка,$tКвартеты$h[sound recording]");
}

TEST_F(SubfieldH, SeveralPatternsInOneWalkDoWhatOneWalkEachDoes) {
    // Headings of every pattern, one reached by two patterns (740 by "240" and
    // "X30"), one with a linked 880, one $h that stays, and a deleted field.
    const Fieldset fields = {
        {"100", "1 $aMozart,$tWorks$h[sound recording]"},
        {"240", "10$aSymphonies,$nno. 5$h[sound recording]."},
        {"245", "00$aTitle."},
        {"700", "1 $6880-03$aTchaikovsky,$tQuartets$h[sound recording]"},
        {"710", "2 $aOrchestra.$tWorks$hsound recording"},
        {"711", "2 $aFestival.$tWorks$h[sound recording]"},
        {"740", "02$aOther title$h[sound recording]"},
        {"830", " 0$aGreat books$h[electronic resource] ;$v5."},
        {"880", "1 $6700-03/(N$aБородин,$tКвартеты$h[sound recording]"},
    };
    const std::vector<std::string_view> patterns = {"240", "X00", "X10", "X11", "X30"};
    Load(fields);
    // The deleted 711 has a designation that could be removed, so the 0 expected for "X11" proves
    // that deleted fields are passed over.
    r.FldFindFirst("711");
    r.FldDelete();
    // One walk for each pattern, in the order of the list, gives the reference results and the
    // reference writing.
    std::vector<int> oneByOne;
    for (const std::string_view p : patterns) oneByOne.push_back(RemoveSubfieldHFromHeadings(std::string(p), list, r));
    const std::string written = r.MarcRecordOut();

    // The first run altered r, so the same fields are loaded and the same one deleted again to
    // give the combined walk an equal start.
    Load(fields);
    r.FldFindFirst("711");
    r.FldDelete();
    EXPECT_EQ(RemoveSubfieldHFromHeadings(patterns, list, r), oneByOne);
    // The results follow the order of the patterns, not of the fields: "X10" gives -1 for its
    // designation without brackets, and "X11" gives 0.
    EXPECT_EQ(oneByOne, (std::vector<int>{1, 1, -1, 0, 1}));
    EXPECT_EQ(r.MarcRecordOut(), written);
    // The combined walk leaves no current field, so a caller must search again before using the
    // field cursor.
    EXPECT_FALSE(r.FldWasFound());
}

class SubfieldHList : public testing_support::ConfigDirTest {};

TEST_F(SubfieldHList, ReadFromTheConfigurationFolderOnceAndMissingFileSilentlyBuiltIn) {
    // The lines mix both kinds of line ending and include an empty one and one of dots alone,
    // which are skipped. Brackets are stripped and letters raised to capitals, so
    // "[Videorecording]" and "kit" become /VIDEORECORDING/KIT/.
    testing_support::WriteFile(dir_ / "rda" / "RdaSubfieldH.txt", "[Videorecording]\r\n\r\n  ...  \nkit\n");
    Utf8MarcRecordClass r;
    RdaAssistantBibClass bib;
    bib.ConfigurationFileFolder((dir_ / "rda").string());
    EXPECT_EQ(bib.ListOfHValues(r), "/VIDEORECORDING/KIT/");
    // The file is changed after the first reading to show that the object answers from its stored
    // list. A new list needs a new object.
    testing_support::WriteFile(dir_ / "rda" / "RdaSubfieldH.txt", "map\n");
    EXPECT_EQ(bib.ListOfHValues(r), "/VIDEORECORDING/KIT/");  // kept for the object's life

    // The shared error list is emptied first, so a count of 0 at the end shows that the missing
    // file itself added no message.
    ResetErrorList();
    RdaAssistantBibClass other;
    other.ConfigurationFileFolder((dir_ / "missing").string());
    EXPECT_EQ(other.ListOfHValues(r), DesignationListFromLines(r, nullptr));
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 0);
}

}  // namespace
}  // namespace quillmark::rda
