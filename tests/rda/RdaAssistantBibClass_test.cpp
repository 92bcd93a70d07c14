// The object of the RDA bibliographic changes: settings, the 040 filters, the
// message list accessors and the per-record driver.
#include "rda/RdaAssistantBibClass.h"

#include <gtest/gtest.h>

#include "rda/AddFieldsErrorList.h"
#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

// Every change off, music included, so that a test switches on only what it checks.
void AllOff(RdaAssistantBibClass& bib) { bib.BibTranslateMusicMedium(false); }

// Extra fields go after the 300, so an 040 or 007 given here stands out of tag order. The default
// leader describes a language-material book, and the music test passes its own.
std::string Book(const Fieldset& extra = {}, const std::string& leader = "00000nam a2200000 i 4500") {
    Fieldset fields = {{"001", "ocm123"}, {"008", Data008()}, {"245", "10$aA book /$cby someone."},
                       {"300", "  $a300 pages ;$c24 cm"}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return BibRecord(leader, fields);
}

// Two Booleans start on: the numeral option, which only shapes the wording of a recast 300, and
// the music medium change. The latter is why AllOff has a switch to turn off at all. The code
// filters start with values too, so a step switched on without further settings is already
// filtered.
TEST(RdaAssistantBibClass, ConstructionValues) {
    RdaAssistantBibClass bib;
    EXPECT_TRUE(bib.BibRecastOnline300aUseNumeralBoolean());
    EXPECT_TRUE(bib.BibTranslateMusicMedium());
    EXPECT_FALSE(bib.KzlOnlyConsolidationOf856z());
    EXPECT_FALSE(bib.BibAdd33xFields());
    EXPECT_EQ(bib.BibExpandAbbreviation245040b(), "eng");
    EXPECT_EQ(bib.BibExpandAbbreviation5xx040e(), "rda");
    EXPECT_EQ(bib.BibRemove245SubfieldH040b(), "");
    EXPECT_EQ(bib.BibDeleteHElsewhere040b(), "eng");
    EXPECT_EQ(bib.ConfigurationFileFolder(), "");
}

TEST(RdaAssistantBibClass, SettingsReadBackAsStored) {
    RdaAssistantBibClass bib;
    // Blanks at either end are trimmed when the value is stored, so a padded setting still
    // compares equal to a code in the record.
    bib.BibAdd33xFields040e("  rda  ");
    EXPECT_EQ(bib.BibAdd33xFields040e(), "rda");
    // The integer form runs opposite to the Boolean: 5 is stored as 1 and turns the numeral off,
    // while 0 turns it on. Callers must not treat the two as the same flag.
    bib.BibRecastOnline300aUseNumeralInteger(5);
    EXPECT_FALSE(bib.BibRecastOnline300aUseNumeralBoolean());
    EXPECT_EQ(bib.BibRecastOnline300aUseNumeralInteger(), 1);
    bib.BibRecastOnline300aUseNumeralInteger(0);
    EXPECT_TRUE(bib.BibRecastOnline300aUseNumeralBoolean());
    EXPECT_EQ(bib.BibRecastOnline300aUseNumeralInteger(), 0);
    // The folder is kept ready for a file name to be appended. Blanks are trimmed and a missing
    // final separator is added, a backslash for this path. One that is already there is not
    // doubled, and an empty folder stays empty instead of becoming a bare separator.
    bib.ConfigurationFileFolder("  C:\\Rda  ");
    EXPECT_EQ(bib.ConfigurationFileFolder(), "C:\\Rda\\");
    bib.ConfigurationFileFolder("/etc/rda/");
    EXPECT_EQ(bib.ConfigurationFileFolder(), "/etc/rda/");
    bib.ConfigurationFileFolder("");
    EXPECT_EQ(bib.ConfigurationFileFolder(), "");
}

TEST(RdaAssistantBibClass, ErrorAccessorsSelectByZeroBasedIndex) {
    RdaAssistantBibClass bib;
    // The entry is made by a free function and then seen through the object, because the list is
    // shared and not held by each RdaAssistantBibClass.
    AppendToErrorList("300", "a", "unknown abbreviation");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorCount(), 1);
    // The setter counts from 0 but the getter answers from 1, so selecting index 0 reads back as
    // 1. That leaves 0 free to mean that no entry is selected.
    bib.BibliographicAddFieldsErrorIndex(0);
    EXPECT_EQ(bib.BibliographicAddFieldsErrorIndex(), 1);
    EXPECT_EQ(bib.BibliographicAddFieldsErrorTag(), "300");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorSubfieldCode(), "a");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorMessage(), "unknown abbreviation");
    // With one entry, -1 and 1 lie just outside the range on either side. Both drop the earlier
    // selection, and the texts then read as empty instead of keeping those of the last valid
    // entry.
    for (const long index : {-1L, 1L}) {
        bib.BibliographicAddFieldsErrorIndex(index);
        EXPECT_EQ(bib.BibliographicAddFieldsErrorIndex(), 0);
        EXPECT_EQ(bib.BibliographicAddFieldsErrorTag(), "");
        EXPECT_EQ(bib.BibliographicAddFieldsErrorMessage(), "");
    }
    // The shared list outlives this object, so it is emptied here to keep the entry from reaching
    // later tests.
    ResetErrorList();
}

// Which records the 33X change applies to, by the record's 040 and the filters.
TEST(RdaAssistantBibClass, Filters040DecideWhichRecordsChange) {
    // Both filters must pass, and an empty one lets any record through. The $b filter may name
    // several codes parted by blanks, so "eng fre" accepts fre. A record without 040 passes for
    // "eng" but fails an $e filter, having no $e to match. Any $e of the field may match, as "pn"
    // does in second place, and its case counts: "eRDA" holds RDA, which does not satisfy "rda".
    struct Case {
        const char* field040;  // "" for none
        const char* filterB;
        const char* filterE;
        bool applies;
    };
    const Case cases[] = {
        {"", "eng", "", true},
        {"", "eng", "rda", false},
        {"  $aXX$beng$cXX", "eng", "", true},
        {"  $aXX$bfre$cXX", "eng", "", false},
        {"  $aXX$bfre$cXX", "eng fre", "", true},
        {"  $aXX$beng$cXX", "ENG", "", false},
        {"  $aXX$bEng$cXX", "eng", "", true},  // the record's code is read in lower case
        {"  $aXX$beng$erda$epn", "", "rda", true},
        {"  $aXX$beng$erda$epn", "", "pn", true},
        {"  $aXX$beng$eRDA", "", "rda", false},
        {"  $aXX$beng", "", "rda", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field040) + " | " + c.filterB + " | " + c.filterE);
        // A fresh object for each case keeps the filters and results of the case before from
        // carrying over.
        RdaAssistantBibClass bib;
        AllOff(bib);
        bib.BibAdd33xFields(true);
        // The 33X step consults only its $e filter; the 502 step both.
        bib.BibAdd33xFields040e(c.filterE);
        bib.BibRecast502Fields(true);
        bib.BibRecast502Fields040b(c.filterB);
        bib.BibRecast502Fields040e(c.filterE);
        // This note has a form the 502 step can split, so when it is not recast the filters are
        // the reason.
        Fieldset extra = {{"502", "  $aThesis (M.A.)--University of Chicago, 1990."}};
        if (*c.field040) extra.emplace_back("040", c.field040);
        std::string rec = Book(extra);
        Utf8MarcRecordClass r;
        bib.BibliographicAddFields(rec, r, false);
        // The outcome is read from the 502 step because it consults both filters. Its two
        // accessors must agree, one as a Boolean and the other as 1 or 0.
        EXPECT_EQ(bib.Bib502WasRecast(), c.applies);
        EXPECT_EQ(bib.Bib502WasRecastReturn(), c.applies ? 1 : 0);
    }
}

// With no change wanted the driver returns without parsing the record, which shows in the empty
// record object and the empty 001. The error list is emptied all the same, so messages from an
// earlier record are never taken for this one's.
TEST(RdaAssistantBibClass, EverySwitchOffLeavesTheRecordUnloaded) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    AppendToErrorList("245", "", "left from before");
    std::string rec = Book();
    const std::string original = rec;
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_EQ(rec, original);
    EXPECT_EQ(r.MarcRecordIn(), "");
    EXPECT_FALSE(bib.MarcRecordChanged());
    EXPECT_EQ(bib.Bibliographic001Field(), "");
    EXPECT_EQ(bib.BibliographicAddFieldsErrorCount(), 0);
}

// Here a step is on, so the record is loaded, as the 001 shows, but the step finds nothing to add.
// The caller must then get its own text back, not a rewritten equivalent.
TEST(RdaAssistantBibClass, RecordNothingChangesComesBackByteForByte) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibAdd33xFields(true);  // the record has its 33X fields already
    std::string rec = Book({{"336", "  $atext$btxt$2rdacontent"},
                            {"337", "  $aunmediated$bn$2rdamedia"},
                            {"338", "  $avolume$bnc$2rdacarrier"}});
    const std::string original = rec;
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_EQ(rec, original);
    EXPECT_FALSE(bib.Bib3xxWasAdded());
    EXPECT_EQ(bib.Bibliographic001Field(), "ocm123");
}

// Type z in the leader marks an authority record. It is loaded far enough to report its 001, but
// the 33X step, and the music step that is still on from construction, leave it alone.
TEST(RdaAssistantBibClass, AuthorityRecordKeepsItsText) {
    RdaAssistantBibClass bib;
    bib.BibAdd33xFields(true);
    std::string rec = BibRecord("00000nz  a2200000n  4500",
                                {{"001", "n 1"}, {"008", "800101n| acannaabn          |a aaa      "},
                                 {"100", "1 $aSmith, John."}});
    const std::string original = rec;
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_EQ(rec, original);
    EXPECT_EQ(bib.Bibliographic001Field(), "n 1");
}

TEST(RdaAssistantBibClass, AddsThe33xFieldsAndClearsTheHints) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibAdd33xFields(true);
    bib.BibAdd33xFieldsUseBothAandB(true);
    // This hint describes one record only. The call uses it up, so a caller has to set it again
    // before each record it is meant for; otherwise the hint would leak into the next one.
    bib.BibOnlineLocation(true);
    std::string rec = Book({{"007", "cr |||||||||||"}});
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.MarcRecordChanged());
    EXPECT_TRUE(bib.Bib3xxWasAdded());
    EXPECT_FALSE(bib.BibOnlineLocation());
    // Reading the returned text into a second object proves that the new fields were written to
    // rec and are not merely present in r. The $b codes appear because both $a and $b were asked
    // for.
    Utf8MarcRecordClass back;
    back.MarcRecordIn(rec);
    EXPECT_EQ(TextsOf(back, "337"), std::vector<std::string>{"$acomputer$bc$2rdamedia"});
    EXPECT_EQ(TextsOf(back, "338"), std::vector<std::string>{"$aonline resource$bcr$2rdacarrier"});
}

// The 33X step drops a designation not in its standard form whatever the 245 $h switch.
TEST(RdaAssistantBibClass, The33xStepDropsADesignationNotInItsStandardForm) {
    for (const bool remove245h : {false, true}) {
        RdaAssistantBibClass bib;
        AllOff(bib);
        bib.BibAdd33xFields(true);
        bib.BibRemove245SubfieldH(remove245h);
        // Only the designation goes. The " /" that followed it has to stay in front of $c, so "A
        // film$h[DVD] /" becomes "A film /".
        std::string rec = BibRecord("00000ngm a2200000 i 4500",
                                    {{"001", "1"}, {"008", Data008()}, {"245", "10$aA film$h[DVD] /$cby me."},
                                     {"300", "  $a1 videodisc"}});
        Utf8MarcRecordClass r;
        bib.BibliographicAddFields(rec, r, false);
        Utf8MarcRecordClass back;
        back.MarcRecordIn(rec);
        EXPECT_EQ(TextsOf(back, "245")[0], "$aA film /$cby me.");
    }
}

TEST(RdaAssistantBibClass, FirstThesisNoteOnlyIsRecast) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibRecast502Fields(true);
    // Both notes have the same form, so the second stays as it was because of its position and not
    // because it could not be split. In the first, degree, institution and year move to $b, $c and
    // $d, and the dash, the brackets and the final full stop fall away.
    std::string rec = Book({{"502", "  $aThesis (M.A.)--University of Chicago, 1990."},
                            {"502", "  $aThesis (Ph. D.)--Harvard University, 1995."}});
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.Bib502WasRecast());
    EXPECT_EQ(bib.Bib502WasRecastReturn(), 1);
    EXPECT_TRUE(bib.MarcRecordChanged());
    Utf8MarcRecordClass back;
    back.MarcRecordIn(rec);
    EXPECT_EQ(TextsOf(back, "502"), (std::vector<std::string>{"$bM.A.$cUniversity of Chicago$d1990",
                                                              "$aThesis (Ph. D.)--Harvard University, 1995."}));
}

// The third argument says that r already holds the record. The text is then output only:
// "untouched" is no record and could not have supplied the fields found afterwards. As there is no
// original text to compare with, the driver judges change against a writing of r made before the
// steps run.
TEST(RdaAssistantBibClass, RecordObjectAlreadyLoadedIsComparedWithItsOwnWriting) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibAdd33xFields(true);
    Utf8MarcRecordClass r;
    r.MarcRecordIn(Book());
    std::string out = "untouched";
    bib.BibliographicAddFields(out, r, true);
    EXPECT_TRUE(bib.MarcRecordChanged());
    EXPECT_NE(out, "untouched");
    // Without the option for both subfields, the 336 carries the term in $a but no code in $b.
    EXPECT_EQ(TextsOf(r, "336"), std::vector<std::string>{"$atext$2rdacontent"});
}

TEST(RdaAssistantBibClass, AWritingOfTheHeldRecordGivenIsWhatTheChangesAreJudgedAgainst) {
    // The record has its 33X fields: no change applies.
    const std::string book = Book({{"336", "  $atext$btxt$2rdacontent"},
                                   {"337", "  $aunmediated$bn$2rdamedia"},
                                   {"338", "  $avolume$bnc$2rdacarrier"}});
    const std::string other = Book();
    // The optional fourth argument lets a caller that has already written the held record hand
    // over that text, and spare a second writing. It must match what r holds, since a differing
    // text reports a change even though no step altered anything.
    const struct {
        const char* name;
        bool held;
        const std::string* written;
        bool changed;
    } cases[] = {
        {"held, its own writing given", true, &book, false},
        {"held, nothing given: written here", true, nullptr, false},
        // The caller's writing is taken as it is: another text counts as a change.
        {"held, another writing given", true, &other, true},
        // Loaded here from the text: a writing given is of no use.
        {"not held", false, &other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RdaAssistantBibClass bib;
        AllOff(bib);
        bib.BibAdd33xFields(true);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(book);
        std::string rec = book;
        // In each case rec ends equal to book: the writing passed in serves for comparison and is
        // never what comes back.
        bib.BibliographicAddFields(rec, r, c.held, c.written);
        EXPECT_EQ(bib.MarcRecordChanged(), c.changed);
        EXPECT_EQ(rec, book);
    }
}

TEST(RdaAssistantBibClass, AnErrorInsideTheChangesPassesToTheCaller) {
    // A record so near the format's limit that the added 33X fields make it too
    // long to write: the error goes to the caller, whose pass decides what
    // becomes of the record; the record text handed in is not replaced.
    Fieldset extra;
    // Eleven notes bring the record to roughly 99,360 octets while each field stays below 9,999,
    // the most that the four-digit length in a directory entry can hold.
    for (int i = 0; i < 11; ++i) extra.emplace_back("500", "  $a" + std::string(9000, 'x'));
    // Each added octet lengthens the record by one, so it ends at exactly 99960. The subtraction
    // is unsigned, so the record must be shorter than that before padding. The 39 octets then left
    // below 99999 have room for a 336 (12 in the directory and 21 of data make 33) but not for a
    // 337 as well.
    const std::size_t shortBy = 99960 - Book(extra).size();
    extra.back().second += std::string(shortBy, 'y');
    std::string rec = Book(extra);
    // These bounds make sure that the record itself is still valid and that the additions are what
    // push it over the limit.
    ASSERT_LT(rec.size(), 99999u);
    ASSERT_GT(rec.size(), 99999u - 60);
    const std::string original = rec;
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibAdd33xFields(true);
    Utf8MarcRecordClass r;
    EXPECT_THROW(bib.BibliographicAddFields(rec, r, false), std::exception);
    EXPECT_EQ(rec, original);
}

TEST(RdaAssistantBibClass, MusicMediumIsTranslatedByDefault) {
    RdaAssistantBibClass bib;
    // AllOff is not called, so the change runs on the constructed default alone. The single word
    // "strings" under the title Quartets becomes the four instruments.
    std::string rec = Book({{"240", "10$aQuartets,$mstrings"}}, "00000ncm a2200000 i 4500");
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.MarcRecordChanged());
    EXPECT_TRUE(bib.BibMusicMediumTranslated());
    EXPECT_EQ(TextsOf(r, "240"), std::vector<std::string>{"$aQuartets,$mviolins (2), viola, cello"});
}

TEST(RdaAssistantBibClass, DesignationRemovalsAndTheirProblems) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibRemove245SubfieldH(true);
    // The first $h is removed and the second, after the colon, stays. The problem outranks the
    // partial success: the removal flag stays false although the record has changed, so callers
    // must look at MarcRecordChanged to know whether to save it.
    std::string rec = BibRecord("00000ngm a2200000 i 4500",
                                {{"001", "1"}, {"008", Data008()},
                                 {"245", "10$aA film$h[videorecording] :$h[blu-ray disc]$bsub."}});
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.SubfieldHProblem());
    EXPECT_FALSE(bib.Bib245HWasRemoved());
    EXPECT_TRUE(bib.MarcRecordChanged());

    // "Delete $h elsewhere" reaches the headings.
    RdaAssistantBibClass other;
    AllOff(other);
    other.BibDeleteHElsewhere(true);
    rec = Book({{"700", "12$aBeethoven, Ludwig van,$tSymphonies$h[sound recording]"}});
    // The same r is used again for another record. Passing false loads it afresh from rec, so
    // nothing of the film record remains.
    other.BibliographicAddFields(rec, r, false);
    EXPECT_FALSE(other.SubfieldHProblem());
    EXPECT_EQ(TextsOf(r, "700"), std::vector<std::string>{"$aBeethoven, Ludwig van,$tSymphonies."});
}

TEST(RdaAssistantBibClass, Online300And856Steps) {
    RdaAssistantBibClass bib;
    AllOff(bib);
    bib.BibRecastOnline300a(true);
    bib.KzlOnlyConsolidationOf856z(true);
    // The 856 step adds its note because the address in $u begins with this server.
    bib.HomeLibraryWebServer("https://library.example.edu");
    std::string rec = Book({{"007", "cr |||||||||||"}, {"856", "40$uhttps://library.example.edu/x"}});
    Utf8MarcRecordClass r;
    bib.BibliographicAddFields(rec, r, false);
    EXPECT_TRUE(bib.MarcRecordChanged());
    EXPECT_EQ(TextsOf(r, "300"), std::vector<std::string>{"$a1 online resource (300 pages)"});
    // The statement is taken from the object, so the test does not depend on its wording.
    EXPECT_EQ(TextsOf(r, "856"), std::vector<std::string>{"$uhttps://library.example.edu/x$zOnline access " +
                                                          bib.HomeLibraryAccessStatement()});
}

}  // namespace
}  // namespace quillmark::rda
