// The abbreviation expansion as the per-record driver of the RDA changes calls
// it: only the switched-on changes whose 040 filters pass, results stored only
// when they differ, the result flags set, reports in the record's message list.
#include <gtest/gtest.h>

#include "rda/RdaAssistantBibClass.h"
#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

// Field texts from 040 on open with two indicator positions, then subfields in "$" form. In
// "$cc1990." the first "c" is the subfield code and the second belongs to the text. The unknown
// "xyz." in the 300 is there to provoke one report.
const Fieldset kFields = {
    {"001", "ocm42"},
    {"008", Data008()},
    {"040", "  $aXX$beng$erda$cXX"},
    {"245", "10$aJazz /$cby Smith ... [et al.]."},
    {"255", "  $aScale ca. 1:250,000"},
    {"260", "  $a[S.l.] :$b[s.n.],$cc1990."},
    {"300", "  $axii, 200 p. :$bill., xyz. ;$c24 cm."},
    {"500", "  $aIssued in parts -- t.p."},
    {"504", "  $aIncludes bibliographical references (p. 23-45)."},
};

std::string Book(const Fieldset& fields = kFields) { return BibRecord("00000nam a2200000 a 4500", fields); }

// Only the music medium change is switched off here. The expansion switches keep their
// construction values, and the tests below rely on those being off until set.
void AllOff(RdaAssistantBibClass& bib) { bib.BibTranslateMusicMedium(false); }

TEST(ExpansionDriver, EverySwitchedOnFieldIsExpanded) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibExpandAbbreviation245(true);
    bib.BibExpandAbbreviation255(true);
    bib.BibExpandAbbreviation260(true);
    bib.BibExpandAbbreviation300(true);
    bib.BibExpandAbbreviation5xx(true);
    std::string rec = Book();
    Utf8MarcRecordClass r;
    // The result comes back in rec. The checks parse it afresh into another record, so they see
    // the text that was stored and not the working state left in r.
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.MarcRecordChanged());
    EXPECT_TRUE(bib.Bib245WasExpanded());
    EXPECT_TRUE(bib.Bib255WasExpanded());
    EXPECT_TRUE(bib.Bib260WasExpanded());
    EXPECT_TRUE(bib.Bib300WasExpanded());
    EXPECT_TRUE(bib.Bib5xxWasExpanded());
    Utf8MarcRecordClass out;
    out.MarcRecordIn(rec);
    EXPECT_EQ(TextsOf(out, "245"), std::vector<std::string>{"$aJazz /$cby Smith [and others]."});
    EXPECT_EQ(TextsOf(out, "255"), std::vector<std::string>{"$aScale approximately 1:250,000."});
    // The literal is split after \xA9 because a hex escape takes in as many hex digits as follow,
    // and would swallow "1990".
    EXPECT_EQ(TextsOf(out, "260"), std::vector<std::string>{"$a[Place of publication not identified] :"
                                                            "$b[Publisher not identified],$c\xC2\xA9" "1990."});
    EXPECT_EQ(TextsOf(out, "300"), std::vector<std::string>{"$axii, 200 pages :$billustrations, xyz. ;$c24 cm."});
    EXPECT_EQ(TextsOf(out, "500"), std::vector<std::string>{"$aIssued in parts -- title page."});
    EXPECT_EQ(TextsOf(out, "504"), std::vector<std::string>{"$aIncludes bibliographical references (pages 23-45)."});
    // What the 300 could not account for stays in the record's message list.
    ASSERT_EQ(bib.BibliographicAddFieldsErrorCount(), 1);
    bib.BibliographicAddFieldsErrorIndex(0);
    EXPECT_EQ(bib.BibliographicAddFieldsErrorTag(), "300");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorSubfieldCode(), "b");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorMessage(), "unrecognized abbreviation: xyz.");
}

TEST(ExpansionDriver, OnlySwitchedOnChangesAndPassingFiltersApply) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibExpandAbbreviation300(true);
    bib.BibExpandAbbreviation5xx(true);
    // Without an 040 the record fails the 5XX filters of the construction values.
    Fieldset fields;
    // Copies the record without its 040, the field the filters look at; the remaining fields keep
    // their order.
    for (const auto& f : kFields) {
        if (f.first != "040") fields.push_back(f);
    }
    std::string rec = Book(fields);
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    // Filters belong to the single change: the 300 is expanded without an 040 while the 5XX notes,
    // also switched on, are held back. The 245 and 260 stay as they were because their switches
    // were never set.
    EXPECT_TRUE(bib.Bib300WasExpanded());
    EXPECT_FALSE(bib.Bib5xxWasExpanded());
    EXPECT_FALSE(bib.Bib245WasExpanded());
    EXPECT_FALSE(bib.Bib260WasExpanded());
    Utf8MarcRecordClass out;
    out.MarcRecordIn(rec);
    EXPECT_EQ(TextsOf(out, "245"), std::vector<std::string>{"$aJazz /$cby Smith ... [et al.]."});
    EXPECT_EQ(TextsOf(out, "260"), std::vector<std::string>{"$a[S.l.] :$b[s.n.],$cc1990."});
    EXPECT_EQ(TextsOf(out, "500"), std::vector<std::string>{"$aIssued in parts -- t.p."});
    EXPECT_EQ(TextsOf(out, "300"), std::vector<std::string>{"$axii, 200 pages :$billustrations, xyz. ;$c24 cm."});
}

TEST(ExpansionDriver, FieldsAlreadyInRdaWordingLeaveTheRecordUnchanged) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibExpandAbbreviation245(true);
    bib.BibExpandAbbreviation260(true);
    bib.BibExpandAbbreviation300(true);
    bib.BibExpandAbbreviation5xx(true);
    // These fields pass through the switched-on expansions and should come out as they went in.
    // The 040 is present, so the notes are not skipped merely because a filter failed.
    std::string rec = Book({{"001", "ocm43"},
                            {"008", Data008()},
                            {"040", "  $aXX$beng$erda$cXX"},
                            {"245", "10$aJazz /$cby Smith [and others]."},
                            {"260", "  $aLondon :$bPenguin,$c2001."},
                            {"300", "  $axii, 200 pages :$billustrations ;$c24 cm"},
                            {"500", "  $aIssued in parts."}});
    // Kept as a copy because the driver may rewrite rec in place.
    const std::string original = rec;
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    // Compares the whole record, leader and directory included, so even rebuilding it with a
    // different layout would show.
    EXPECT_EQ(rec, original);
    EXPECT_FALSE(bib.MarcRecordChanged());
    EXPECT_FALSE(bib.Bib245WasExpanded());
    EXPECT_FALSE(bib.Bib260WasExpanded());
    EXPECT_FALSE(bib.Bib300WasExpanded());
    EXPECT_FALSE(bib.Bib5xxWasExpanded());
}

}  // namespace
}  // namespace quillmark::rda
