// Scale and projection (255) and notes (5XX).
#include "rda/abbrev/ExpandNotes.h"

#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"

namespace quillmark::rda {
namespace {

// Turns the subfield delimiter 0x1F into "$", and Marc below does the reverse, so the case tables
// stay readable. A literal dollar sign in a case would therefore be read as a delimiter.
std::string Shown(const std::string& text) { return vb::Replace(text, "\x1F", "$"); }
std::string Marc(const std::string& text) { return vb::Replace(text, "$", "\x1F"); }
using Cases = std::vector<std::pair<std::string, std::string>>;

// Expansions report unknown abbreviations into a list reached through a free function, so entries
// outlive a single test. Clearing it before and after keeps the exact counts below independent of
// test order.
class Expand255Test : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorList(); }
    void TearDown() override { ResetErrorList(); }
    // Takes and returns text in "$" form. The empty default language is expanded like English,
    // while "fre" is not.
    std::string F(const std::string& in, const std::string& language = "") {
        return Shown(Expand255Field(language, "", Marc(in), r));
    }
    Utf8MarcRecordClass r;
};

TEST_F(Expand255Test, FieldsAndTheirClosingStop) {
    // A stop is added only where the field lacks a closing mark: "1:24,000" gains one, "conic."
    // and a final "-" do not. In "l:24,000" the letter is read as the digit 1, an empty $b
    // vanishes, and so does a delimiter with no code after it.
    const Cases cases = {
        {"$aScale ca. 1:250,000 ;$bLambert conformal conic proj.",
         "$aScale approximately 1:250,000 ;$bLambert conformal conic projection."},
        {"$aScale 1:24,000", "$aScale 1:24,000."},
        {"$aScale l:24,000", "$aScale 1:24,000."},
        {"$aScale[ca. 1:50,000]", "$aScale [approximately 1:50,000]."},
        {"$aScale not given.", "$aScale not given."},
        {"$aLambert conic.", "$aLambert conic."},
        {"$aScale ca.1:50,000 ;$b$cU.T.M. proj.", "$aScale approximately 1:50,000 ;$cuniversal transverse Mercator projection."},
        {"$aScale 1:24,000 -", "$aScale 1:24,000 -"},
        {"", ""},
        {"$a;", "$a;."},
        {"$aScale 1:24,000$", "$aScale 1:24,000."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(F(in), out) << in;
    EXPECT_TRUE(TheAddFieldsErrorList().Count() == 0);
    // For a French record neither the abbreviation nor the missing closing stop is touched.
    EXPECT_EQ(F("$aScale ca. 1:24,000", "fre"), "$aScale ca. 1:24,000");
}

TEST_F(Expand255Test, ReportsUnknownAbbreviationsUntilACountIsSeen) {
    // The count 1:24,000 comes before "xyz.", so nothing is reported. In the $b text below, "xyz."
    // comes first and is. Both texts are returned unchanged.
    EXPECT_EQ(Expand255Text("a", "Scale 1:24,000 ; xyz.", r), "Scale 1:24,000 ; xyz.");
    EXPECT_EQ(TheAddFieldsErrorList().Count(), 0);
    EXPECT_EQ(Expand255Text("b", "xyz. 1:24,000", r), "xyz. 1:24,000");
    // A fatal check, because the lines below read entry 1, which exists only if the report was
    // made. Entries are numbered from 1.
    ASSERT_EQ(TheAddFieldsErrorList().Count(), 1);
    EXPECT_EQ(TheAddFieldsErrorList().Entry(1).Tag, "255");
    EXPECT_EQ(TheAddFieldsErrorList().Entry(1).SubfieldCode, "b");
    EXPECT_EQ(TheAddFieldsErrorList().Entry(1).Message, "unrecognized abbreviation: xyz.");
    // Outer blanks are trimmed. In "xiip." the roman number is parted from the "p.", which itself
    // stays abbreviated.
    EXPECT_EQ(Expand255Text("a", " ; ", r), ";");
    EXPECT_EQ(Expand255Text("a", "x", r), "x");
    EXPECT_EQ(Expand255Text("a", "xiip.", r), "xii p.");
}

TEST(Expand5xxField, PagesVolumesLeavesAndBlanks) {
    Utf8MarcRecordClass r;
    struct Case {
        const char* tag;
        const char* in;
        const char* out;
    };
    // The number after the abbreviation picks the form: "p. 301" is one page, "p. 23-45" and "p.
    // xi-xii" are pages, "l. 23-25" is leaves. A bracketed number is accepted after "p." but not
    // after "l.". Runs of blanks shrink to one, except in 533 $7, whose blanks hold fixed
    // positions.
    const Case cases[] = {
        {"504", "$aIncludes bibliographical references (p. 23-45).", "$aIncludes bibliographical references (pages 23-45)."},
        {"504", "$aBibliography: p. 301.", "$aBibliography: page 301."},
        {"504", "$aBibliography: p. xi-xii", "$aBibliography: pages xi-xii"},
        {"504", "p. 23", "p. 23"},
        {"504", "$app. 23-45", "$app. 23-45"},
        // A "p.", "vol." or "l." that opens the note ends its rule, and so does a "p."
        // after a full stop too near the start to follow "t.".
        {"504", "p. 23; also p. 45", "p. 23; also p. 45"},
        {"504", "vol. 2; also vol. 3", "vol. 2; also vol. 3"},
        {"504", "l. 5; also l. 7", "l. 5; also l. 7"},
        {"504", "x.p. 5; also p. 7", "x.p. 5; also p. 7"},
        {"504", "$ax.p. 5; also p. 7", "$ax.p. 5; also page 7"},
        {"500", "$aTitle from t.p. verso.", "$aTitle from t.p. verso."},
        {"500", "$aIssued in parts -- t.p.", "$aIssued in parts -- title page."},
        {"500", "$aReprint -- vol. 2, p. 10", "$aReprint -- volume 2, page 10"},
        {"500", "$aReprint -- x,vol. 3", "$aReprint -- x, volume 3"},
        {"500", "$aReprint -- (vol. 3", "$aReprint -- (vol. 3"},
        {"504", "$aBibliography: l. 23-25", "$aBibliography: leaves 23-25"},
        {"504", "$aBibliography: l. [23]", "$aBibliography: l. [23]"},
        {"504", "$aBibliography: p. [23]", "$aBibliography: page [23]"},
        {"504", "$aReferences: (l. 5) and [l. 7]", "$aReferences: (leaf 5) and [leaf 7]"},
        {"520", "$aA  summary", "$aA summary"},
        {"533", "$aPhotocopy.  $bAnn Arbor$7s1990    xx", "$aPhotocopy. $bAnn Arbor$7s1990    xx"},
        {"533", "$aPhotocopy.  $bAnn Arbor", "$aPhotocopy. $bAnn Arbor"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(Expand5xxField("", c.tag, Marc(c.in), r)), c.out) << c.in;
    // Another language returns the text as it came, even with its double blank.
    EXPECT_EQ(Expand5xxField("spa", "520", "A  summary", r), "A  summary");
}

}  // namespace
}  // namespace quillmark::rda
