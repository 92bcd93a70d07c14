// The test whether a record is described under RDA, and that it keeps the cursors.
#include "rda/RdaRecord.h"

#include <gtest/gtest.h>

#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;

// The $e with rda stands after another $e, so looking at the first one alone would give the wrong
// answer.
TEST(RdaRecord, AnswersFrom040AndKeepsTheCursors) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"008", Data008()},
                                                          {"040", "  $aXX$beng$epn$erda$cXX"},
                                                          {"245", "10$aA title$bsub."}}));
    // The cursors are put on a field and subfield away from the 040 that the test has to read. A
    // caller walking the record can therefore ask in mid-walk and continue from the same place.
    ASSERT_TRUE(r.FldFindFirst("245"));
    ASSERT_TRUE(r.SfdFindFirst("b"));
    const int field = r.FldPointer();
    const int subfield = r.SfdPointer();
    EXPECT_TRUE(RdaRecord(r));
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdPointer(), subfield);
    EXPECT_EQ(r.SfdText(), "sub.");

    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500",
                             {{"001", "1"}, {"008", Data008()}, {"040", "  $aXX$beng$cXX"}, {"245", "10$aA."}}));
    EXPECT_FALSE(RdaRecord(r));
}

// The 040 names rda in both records. Only position 10 of the 008 differs, and "c" there makes the
// answer false while "z" makes it true, so for authority records $e alone is not enough.
TEST(RdaRecord, AuthorityRecordCountsOnlyUnderRdaRules) {
    const std::string d008c = "800101n| acannaabn          |a aaa      ";
    std::string d008z = d008c;
    d008z[10] = 'z';
    for (const auto& [d008, expected] : {std::pair{d008c, false}, std::pair{d008z, true}}) {
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nz  a2200000n  4500",
                                 {{"001", "n 1"}, {"008", d008}, {"040", "  $aXX$beng$erda"}, {"100", "1 $aSmith."}}));
        EXPECT_EQ(RdaRecord(r), expected);
    }
}

}  // namespace
}  // namespace quillmark::rda
