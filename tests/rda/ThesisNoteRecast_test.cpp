// Dissertation notes recast through a record when it is written out, with the
// record's own comparison form.
#include <gtest/gtest.h>

#include <string>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "rda/ThesisNote.h"
#include "support/MarcBytes.h"

namespace quillmark::rda {
namespace {

using testing_support::kD;
using testing_support::SameBytes;

// Three 502 fields with different fates: the caller's note, one with accented letters and a
// shortened month, and one that is no dissertation statement and must come out as it went in.
std::string Record(const std::string& note502) {
    iso2709::Writer w;
    w.AddField("001", "1");
    w.AddField("008", "200101s1950    xxu           000 0 eng d");
    w.AddField("245", "10" + kD + "aA thesis.");
    w.AddField("502", "  " + kD + "a" + note502);
    w.AddField("502", "  " + kD + "aThesis (Ph. D.)--Université de Montréal, Jan. 1950.");
    w.AddField("502", "  " + kD + "aBased on the author's thesis.");
    return w.Finish("00000nam a2200000 a 4500");
}

TEST(ThesisNoteRecast, EveryNoteTheAnalysisTakesIsRecastOnWrite) {
    InstallThesisNoteRecast();
    Utf8MarcRecordClass r;
    r.IgnoreSfdOrder(true);
    r.DisableUtf8Decomposition(true);  // compare the accented letters as written
    const std::string rec = Record("Thesis (M.A.)--University of Chicago.");
    r.MarcRecordIn(rec);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), rec);  // the option is off

    r.RdaReCast502Fields(true);
    const std::string out = r.MarcRecordOut();
    // The written record goes back into the same object with the option still on, so the last
    // check shows that recasting notes already recast changes no byte.
    r.MarcRecordIn(out);
    std::vector<std::string> notes;
    r.FldMoveTop();
    while (r.FldFindNext("502")) notes.push_back(r.FldText());
    ASSERT_EQ(notes.size(), 3u);
    // This note names no year, so the 1950 comes from the date in the 008.
    EXPECT_EQ(notes[0], kD + "bM.A." + kD + "cUniversity of Chicago" + kD + "d1950");
    EXPECT_EQ(notes[1], kD + "bPh. D." + kD + "cUniversité de Montréal" + kD + "dJanuary 1950");
    EXPECT_EQ(notes[2], kD + "aBased on the author's thesis.");
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), out);
}

TEST(ThesisNoteRecast, RecordAnswersTheAnalysis) {
    InstallThesisNoteRecast();
    Utf8MarcRecordClass r;
    std::string degree, institution, date, misc;
    // A month the analysis does not take fails the whole note, even though 1990 stands beside it.
    // The same note without Jun. is parsed by the next call, which fills the degree, institution
    // and date.
    EXPECT_EQ(r.ParseThesisNote(kD + "aThesis (M.A.)--Chicago, Jun. 1990.", "", degree, institution, date, misc),
              kThesisYearNotOk);
    EXPECT_EQ(r.ParseThesisNote(kD + "aThesis (M.A.)--Chicago, 1990.", "", degree, institution, date, misc),
              kThesisParsed);
    EXPECT_EQ(degree, "M.A.");
    EXPECT_EQ(institution, "Chicago");
    EXPECT_EQ(date, "1990");
}

}  // namespace
}  // namespace quillmark::rda
