// The medium of performance of music headings written as instruments.
#include "rda/MusicMedium.h"

#include <gtest/gtest.h>

#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

// Forty characters, the fixed length of a MARC 21 authority 008. The field is positional, so its
// blanks must be kept when it is edited.
const std::string kAuthority008 = "800101n| acannaabn          |a aaa      ";

TEST(MusicMedium, BibliographicHeadingsAreRewrittenWithout382) {
    struct Case {
        const char* tag;
        const char* field;
        const char* after;
    };
    // What "strings" stands for depends on its company: alone it is a quartet with two violins,
    // beside a piano it is one violin, viola and cello. Text behind the medium, such as " (1978)",
    // a final period or ", orchestra", stays in place. "brass" and, in a bibliographic record,
    // "piano quintet" are left alone, and so is the 600, although its text equals that of a 700
    // that would be rewritten.
    const Case cases[] = {
        {"240", "10$aQuartets,$mstrings", "$aQuartets,$mviolins (2), viola, cello"},
        {"240", "10$aQuartets,$mstrings (1978)", "$aQuartets,$mviolins (2), viola, cello (1978)"},
        {"240", "10$aQuartets,$mpiano, strings.", "$aQuartets,$mpiano, violin, viola, cello."},
        {"240", "10$aQuartets,$mbrass", "$aQuartets,$mbrass"},
        {"240", "10$aMusic,$mstring quartet, orchestra", "$aMusic,$mviolins (2), viola, cello, orchestra"},
        {"240", "10$aMusic,$mpiano quintet", "$aMusic,$mpiano quintet"},
        {"240", "10$aMusic,$mstring quartet.", "$aMusic,$mviolins (2), viola, cello."},
        {"700", "12$aHaydn, Joseph,$tQuartets,$mstrings,$nop. 76", "$aHaydn, Joseph,$tQuartets,$mviolins (2), viola, cello,$nop. 76"},
        {"600", "10$aHaydn, Joseph,$tQuartets,$mstrings", "$aHaydn, Joseph,$tQuartets,$mstrings"},
        // A 7XX or 8XX whose last two digits name no title subfield is no heading with
        // a medium: the 880 beside a heading and a linking entry stay as they are.
        {"880", "12$6700-01$aHaydn, Joseph,$tQuartets,$mstrings", "$6700-01$aHaydn, Joseph,$tQuartets,$mstrings"},
        {"760", "0 $aQuartets,$tQuartets,$mstrings", "$aQuartets,$tQuartets,$mstrings"},
        {"730", "0 $aQuartets,$mstrings", "$aQuartets,$mviolins (2), viola, cello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000ncm a2200000 i 4500",
                                 {{"001", "1"}, {"008", Data008()}, {"245", "00$aTitle."}, {c.tag, c.field}}));
        MusicMediumTables tables;
        const bool changed = TranslateMusicMedium(r, tables);
        EXPECT_EQ(TextsOf(r, c.tag)[0], c.after);
        // The first two characters of the input are the indicators, which TextsOf leaves out.
        // Without them, "10$aQuartets,$mbrass" equals its expected text, so the call must report
        // no change.
        EXPECT_EQ(changed, std::string(c.field).substr(2) != c.after);
        // The 382 and the 400 belong to authority records; a bibliographic record must gain
        // neither, even when its heading was rewritten.
        EXPECT_TRUE(TextsOf(r, "382").empty());
        EXPECT_TRUE(TextsOf(r, "400").empty());
    }
}

TEST(MusicMedium, AuthorityHeadingGets382AndSeeFromReference) {
    Utf8MarcRecordClass r;
    // The "z" at leader position 6 marks an authority record, which is what sets this case apart
    // from the bibliographic ones above.
    r.MarcRecordIn(BibRecord("00000nz  a2200000n  4500",
                             {{"001", "n 1"}, {"008", kAuthority008}, {"100", "1 $aHaydn, Joseph,$tQuartets,$mstrings"}}));
    MusicMediumTables tables;
    EXPECT_TRUE(TranslateMusicMedium(r, tables));
    EXPECT_EQ(TextsOf(r, "100")[0], "$aHaydn, Joseph,$tQuartets,$mviolins (2), viola, cello");
    // Each instrument is followed by its number in $n, and $s holds the sum: 2 violins, 1 viola
    // and 1 cello make 4.
    EXPECT_EQ(TextsOf(r, "382"), std::vector<std::string>{"$aviolin$n2$aviola$n1$acello$n1$s4$2lcmpt"});
    // The heading as it stood before the change is kept as a reference, with $w placed in front
    // and the tag moved from 100 to 400.
    EXPECT_EQ(TextsOf(r, "400"), std::vector<std::string>{"$wnnoa$aHaydn, Joseph,$tQuartets,$mstrings"});
}

TEST(MusicMedium, AccompaniedEnsemblesCountTheSingerAndHaveNoStrayBlank) {
    struct Case {
        const char* medium;
        const char* field382;
    };
    // "accompaniment" implies a singer, who is listed first and counted in $s: 1 + 2 + 1 + 1 = 5
    // for the string quartet, and 1 + 1 + 2 + 1 + 1 = 6 with the piano. The year in parentheses
    // adds nothing to the 382.
    const Case cases[] = {
        {"string quartet accompaniment", "$asinger$n1$aviolin$n2$aviola$n1$acello$n1$s5$2lcmpt"},
        {"piano quintet accompaniment (1990)", "$asinger$n1$apiano$n1$aviolin$n2$aviola$n1$acello$n1$s6$2lcmpt"},
        {"piano quintet accompaniment, arr.", ""},  // a $m going on with "," records no 382
    };
    for (const Case& c : cases) {
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nz  a2200000n  4500",
                                 {{"001", "n 1"}, {"008", kAuthority008},
                                  {"100", std::string("1 $aSmith, John,$tSongs,$m") + c.medium}}));
        MusicMediumTables tables;
        // True also for the last case, which records no 382, so the result does not tell whether
        // one was added.
        EXPECT_TRUE(TranslateMusicMedium(r, tables));
        const auto f382 = TextsOf(r, "382");
        // An empty expected text means that no 382 may exist, not that one exists without content.
        if (*c.field382) EXPECT_EQ(f382, std::vector<std::string>{c.field382});
        else EXPECT_TRUE(f382.empty());
    }
}

}  // namespace
}  // namespace quillmark::rda
