// The decomposition of a UTF-8 record after its load settles most fields by one
// quick pass and decomposes only the fields it sends on: the record must come out
// as when each field's text is decomposed in turn.  The adjustment of double-width
// marks after it looks only at those fields: the adjustment of every field must
// then find nothing left to do.  Reads tests/data/bib_utf8.mrc,
// tests/data/auth_utf8.mrc, tests/data/real/rda_sample_536.mrc,
// tests/data/real/lc_authorities_546.mrc, tests/data/scripts/scripts-40-utf8.mrc,
// and in MARC-8 tests/data/real/jazz_1k.mrc and tests/data/scripts/scripts-40.mrc.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::MakeRecord;

// The record loaded with its decomposition, written.
std::string LoadedAndWritten(const std::string& record) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    return r.MarcRecordOut();
}

// The record loaded without the decomposition, each field's text after the
// control fields then decomposed and written back when it changed, as the
// decomposition of every field would.
std::string EachFieldDecomposedAndWritten(const std::string& record) {
    Utf8MarcRecordClass r;
    r.DisableUtf8Decomposition(true);
    r.MarcRecordIn(record);
    std::vector<int> order;
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        if (r.FldTag() > "009") order.push_back(r.FldPointer());
    }
    for (const int field : order) {
        r.FldPointer(field);
        bool changed = false;
        const std::string text = r.DecomposeUnicodeCharactersInString(r.FldText(), changed);
        if (changed) r.FldText(text);
    }
    return r.MarcRecordOut();
}

TEST(RecordDecomposition, EveryRecordComesOutAsWhenEachFieldIsDecomposed) {
    std::size_t records = 0;
    for (const char* name : {"tests/data/bib_utf8.mrc", "tests/data/auth_utf8.mrc", "tests/data/real/rda_sample_536.mrc",
                             "tests/data/real/lc_authorities_546.mrc", "tests/data/scripts/scripts-40-utf8.mrc"}) {
        for (const std::string& record :
             testing_support::RecordsOf(std::string(QUILLMARK_SOURCE_DIR) + "/" + name, 1000)) {
            // Without the decomposition the load's adjustment splits a double-width
            // mark first, and the field's runs of blanks are then not collapsed.
            if (record.find("\xCD\xA0") != std::string::npos || record.find("\xCD\xA1") != std::string::npos) continue;
            SCOPED_TRACE(std::string(name) + " record " + std::to_string(records));
            EXPECT_EQ(LoadedAndWritten(record), EachFieldDecomposedAndWritten(record));
            ++records;
        }
    }
    EXPECT_GT(records, 1000u);
}

TEST(RecordDecomposition, OnlyTheFieldsThatHoldSomethingToDecomposeChange) {
    // Fields in turn: plain ASCII, Hebrew (left as it is), a precomposed letter,
    // Cyrillic with a letter the tables replace, Chinese, and a double-width mark.
    const std::string record = MakeRecord({
        {"001", "q1"},
        {"100", "1 " + kD + "aPlain, Name."},
        {"245", "10" + kD + "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D /" + kD + "cby someone."},
        {"246", "1 " + kD + "aCaf\xC3\xA9  society"},
        {"500", "  " + kD + "a\xD0\x9C\xD0\xB0\xD0\xB9 \xD0\x99"},
        {"520", "  " + kD + "a\xE4\xB8\xAD\xE6\x96\x87"},
        {"546", "  " + kD + "at\xCD\xA1s text"},
    });
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    EXPECT_EQ(testing_support::Fields(r),
              (std::vector<std::string>{
                  "001  q1",
                  "100 1  $aPlain, Name.",
                  "245 10 $a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D /$cby someone.",
                  // Decomposed, and the field's runs of blanks collapsed.
                  "246 1  $aCafe\xCC\x81 society",
                  "500    $a\xD0\x9C\xD0\xB0\xD0\xB8\xCC\x86 \xD0\x98\xCC\x86",
                  "520    $a\xE4\xB8\xAD\xE6\x96\x87",
                  "546    $at\xEF\xB8\xA0s\xEF\xB8\xA1 text",
              }));
    EXPECT_EQ(LoadedAndWritten(record), EachFieldDecomposedAndWritten(record));
}

TEST(RecordDecomposition, AfterTheLoadTheAdjustmentOfEveryFieldFindsNothingToDo) {
    struct File {
        const char* name;
        bool marc8;  // loaded into UTF-8
    };
    std::size_t records = 0;
    for (const File file : {File{"tests/data/real/lc_authorities_546.mrc", false},
                            File{"tests/data/real/rda_sample_536.mrc", false},
                            File{"tests/data/scripts/scripts-40-utf8.mrc", false},
                            File{"tests/data/real/jazz_1k.mrc", true}, File{"tests/data/scripts/scripts-40.mrc", true}}) {
        for (const std::string& record :
             testing_support::RecordsOf(std::string(QUILLMARK_SOURCE_DIR) + "/" + file.name, 300)) {
            SCOPED_TRACE(std::string(file.name) + " record " + std::to_string(records));
            Utf8MarcRecordClass r;
            if (file.marc8) r.CharacterSetOut("U");
            r.MarcRecordIn(record);
            const std::string loaded = r.MarcRecordOut();
            r.UseDoubleWidthDiacritics(false);  // adjusts every field again
            EXPECT_EQ(r.MarcRecordOut(), loaded);
            ++records;
        }
    }
    EXPECT_GT(records, 900u);
}

TEST(RecordDecomposition, AMarkTheDecompositionLeavesWholeIsLeftWholeByTheAdjustment) {
    // A double-width mark with only marks after it, at the end of the field, stays
    // whole through both passes; one before a letter is split into halves around it.
    const std::string record = MakeRecord({
        {"001", "q2"},
        {"245", "10" + kD + "at\xCD\xA1s" + kD + "bx\xCD\xA1\xCC\x81"},
        {"500", "  " + kD + "aplain"},
    });
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    EXPECT_EQ(testing_support::Fields(r), (std::vector<std::string>{
                                              "001  q2",
                                              "245 10 $at\xEF\xB8\xA0s\xEF\xB8\xA1$bx\xCD\xA1\xCC\x81",
                                              "500    $aplain",
                                          }));
    const std::string loaded = r.MarcRecordOut();
    r.UseDoubleWidthDiacritics(false);
    EXPECT_EQ(r.MarcRecordOut(), loaded);
}

}  // namespace
}  // namespace quillmark
