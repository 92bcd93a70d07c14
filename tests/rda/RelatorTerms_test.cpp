// Relator terms written in full from the table file, one subfield per term.
#include "rda/RelatorTerms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "rda/AddFieldsErrorList.h"
#include "rda/RdaAssistantBibClass.h"
#include "rda/RdaTestRecords.h"
#include "support/ConfigDir.h"

namespace quillmark::rda {
namespace {

using namespace testing;

// The folder of the table file that most tests here read.
std::string TableFolder() {
    // The lambda initialises a static, so the file is written on the first call in a process and
    // later calls just return the path. The process id in the name keeps two test processes
    // running at once from overwriting each other's table.
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("qm-relators-" + std::to_string(::getpid()));
        // The first three lines end in CR LF and the rest in LF alone, so the reader must take
        // both: a CR left on a term would show up after "editor" or "translator" in the expected
        // fields. Neither jt. nor attrib. is listed here, though the tests expect terms for both.
        testing_support::WriteFile(dir / "RdaSubfieldEAbbreviations.txt",
                                   "# relator terms\r\n"
                                   "ed.\teditor\r\n"
                                   "tr.\ttranslator\r\n"
                                   "comp.\tcompiler\n"
                                   "ill.\tillustrator\n"
                                   "chor.\tchoreographer\n"
                                   "j:composer\t(same)\n");
        return dir.string() + "/";
    }();
    return folder;
}

// The field text comes without its two indicators, and each message is a "tag code message"
// string, in the order of the error list.
struct Expanded {
    std::string field;
    std::vector<std::string> messages;
};

// Runs one field through the expansion in a small record with a fresh term table. The result is
// the first field with the given tag, so a tag of 245 would bring back the fixed title instead of
// the field under test.
Expanded Expand(const std::string& tag, const std::string& field) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500",
                             {{"001", "1"}, {"008", Data008()}, {"245", "00$aTitle."}, {tag, field}}));
    // The error list is shared by the whole program, so entries left by an earlier test would turn
    // up in the messages.
    ResetErrorList();
    RelatorTermTable table;
    ExpandRelatorTerms(r, TableFolder(), table);
    Expanded out{TextsOf(r, tag)[0], {}};
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    for (long i = 1; i <= list.Count(); ++i) {
        out.messages.push_back(list.Entry(i).Tag + " " + list.Entry(i).SubfieldCode + " " + list.Entry(i).Message);
    }
    ResetErrorList();
    return out;
}

TEST(RelatorTerms, TermsAreWrittenInFullOnePerSubfield) {
    struct Case {
        const char* tag;
        const char* field;
        const char* after;
    };
    // "ed. and tr." splits at the conjunction into two subfields: a comma ends the first and a
    // full stop the last, unless $u follows, when the last takes a comma too. A following $4
    // leaves the full stop in place. The open date 1900- gets no comma after it.
    const Case cases[] = {
        {"100", "1 $aSmith, John,$eed. and tr.", "$aSmith, John,$eeditor,$etranslator."},
        {"100", "1 $aSmith, John,$eed. and tr.$4edt", "$aSmith, John,$eeditor,$etranslator.$4edt"},
        {"100", "1 $aSmith, John,$eed. & tr.$uUniv.", "$aSmith, John,$eeditor,$etranslator,$uUniv."},
        {"700", "1 $aSmith, John,$ejt. ed.", "$aSmith, John,$ejoint editor."},
        {"700", "1 $aSmith, John,$eattrib. ed.", "$aSmith, John,$jattributed editor."},
        {"700", "1 $aSmith, John,$eill.", "$aSmith, John,$eillustrator."},
        // The comma goes on the name, never on the link to the 880, and a full
        // stop that is not an initial's becomes it.
        {"700", "1 $6880-01$aSylla, Omar.$ecomp.", "$6880-01$aSylla, Omar,$ecompiler."},
        {"700", "1 $aSmith, J.$ecomp.", "$aSmith, J.,$ecompiler."},
        {"700", "1 $aKing, Martin Luther,$cJr.$ecomp.", "$aKing, Martin Luther,$cJr.,$ecompiler."},
        {"700", "1 $aSmith, John,$d1900-$ecomp.", "$aSmith, John,$d1900-$ecompiler."},
        {"711", "2 $aFestival.$jcomposer", "$aFestival,$jcomposer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Expanded e = Expand(c.tag, c.field);
        EXPECT_EQ(e.field, c.after);
        // front() is evaluated only when the check fails, which means the list holds an entry, so
        // it is not called on an empty vector.
        EXPECT_TRUE(e.messages.empty()) << e.messages.front();
    }
}

TEST(RelatorTerms, WhatCannotBeExpandedIsReportedAndLeft) {
    struct Case {
        const char* tag;
        const char* field;
        const char* message;
    };
    // One unknown term is enough to hold back the whole subfield: ed. is in the table, arr. is
    // not, and the field keeps both as they were. The message shows the text in capitals without
    // its punctuation.
    const Case cases[] = {
        {"100", "1 $aSmith, John,$eedt", "100 e 3-character code; may be $4"},
        {"100", "1 $aSmith, John,$e.", "100 e Empty subfield"},
        {"100", "1 $aSmith, John,$eed. and arr.", "100 e Text not recognized: ED AND ARR"},
        {"711", "2 $aFestival.$eed.", "711 e Conference $e should be $j: ED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Expanded e = Expand(c.tag, c.field);
        EXPECT_EQ(e.field, std::string(c.field).substr(2));
        EXPECT_EQ(e.messages, std::vector<std::string>{c.message});
    }
    const Expanded chor = Expand("711", "2 $aFestival.$echor.");
    EXPECT_EQ(chor.field, "$aFestival.$echor.");
    EXPECT_TRUE(chor.messages.empty());
}

TEST(RelatorTerms, MissingTableLeavesTermsUnchangedAndReportedAsNotRecognized) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500",
                             {{"001", "1"}, {"008", Data008()}, {"100", "1 $aSmith, John,$eed."}}));
    ResetErrorList();
    RelatorTermTable table;
    ExpandRelatorTerms(r, "/nonexistent-quillmark-folder/", table);
    // The same table object is used again after a failed read; the second run must report the term
    // anew, hence two entries.
    ExpandRelatorTerms(r, "/nonexistent-quillmark-folder/", table);
    EXPECT_EQ(TextsOf(r, "100")[0], "$aSmith, John,$eed.");
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    ASSERT_EQ(list.Count(), 2);
    for (long i = 1; i <= list.Count(); ++i) EXPECT_EQ(list.Entry(i).Message, "Text not recognized: ED");
    ResetErrorList();
}

class RelatorTermFolders : public testing_support::ConfigDirTest {};

// Two profiles with their own configuration folders, run one after the other in one
// program: each object of the RDA changes uses the terms of its own folder.
TEST_F(RelatorTermFolders, EachObjectReadsTheTermsOfItsOwnFolder) {
    testing_support::WriteFile(dir_ / "one" / "RdaSubfieldEAbbreviations.txt", "ed.\teditor\n");
    testing_support::WriteFile(dir_ / "two" / "RdaSubfieldEAbbreviations.txt", "ed.\tredactor\n");
    const std::string rec = BibRecord("00000nam a2200000 i 4500",
                                      {{"001", "1"}, {"008", Data008()}, {"245", "00$aTitle."}, {"700", "1 $aSmith, John,$eed."}});
    // Going back to the first folder matters: keeping the first table read would fail on the
    // second pass, and keeping the last one read would fail on the third.
    for (const auto& [folder, expected] : {std::pair{"one", "$aSmith, John,$eeditor."},
                                           std::pair{"two", "$aSmith, John,$eredactor."},
                                           std::pair{"one", "$aSmith, John,$eeditor."}}) {
        SCOPED_TRACE(folder);
        RdaAssistantBibClass bib;
        bib.BibTranslateMusicMedium(false);
        bib.BibExpandAbbreviationSubfieldE(true);
        bib.ConfigurationFileFolder((dir_ / folder).string());
        std::string out = rec;
        Utf8MarcRecordClass r;
        bib.BibliographicAddFields(out, r, false);
        Utf8MarcRecordClass changed;
        changed.MarcRecordIn(out);
        EXPECT_EQ(TextsOf(changed, "700")[0], expected);
    }
}

}  // namespace
}  // namespace quillmark::rda
