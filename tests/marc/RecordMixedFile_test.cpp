// A file that mixes bibliographic and authority records, loaded through one
// record object whose order rules come from the cataloguing client's files: each
// record is ordered by the rules of its own format group.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

using testing_support::kD;
using testing_support::MakeRecord;
const std::string kCfg = std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/";
const std::string kBibLeader = "00000nam a2200000 a 4500";
const std::string kAuthLeader = "00000nz  a2200000n  4500";

using Fields = std::vector<std::pair<std::string, std::string>>;

// The tags and texts of the live fields in list order.
Fields FieldsOf(Utf8MarcRecordClass& r) {
    Fields out;
    r.FldMoveTop();
    while (r.FldMoveNext(true)) out.emplace_back(r.FldTag(), r.FldInd() + r.FldText());
    return out;
}

class RecordMixedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qm-mixed-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ::setenv("QUILLMARK_CONFIG_DIR", dir_.c_str(), 1);  // no options file
    }
    void TearDown() override {
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

const Fields kBibliographic = {
    {"001", "b1"},
    {"245", "10" + kD + "aTitle"},
    {"650", " 7" + kD + "aDogs" + kD + "2fast"},
    {"100", "1 " + kD + "aAuthor"},
    {"650", " 0" + kD + "aCats"},
    {"700", "1 " + kD + "aOther" + kD + "tWork"},
    {"700", "1 " + kD + "aPerson"},
};

const Fields kAuthority = {
    {"001", "a1"},
    {"700", " 0" + kD + "aLinked"},
    {"500", "1 " + kD + "wa" + kD + "aEarlier"},
    {"400", "1 " + kD + "wnnaa" + kD + "aSmith, J."},
    {"100", "1 " + kD + "aSmith, John"},
    {"500", "1 " + kD + "aBroader"},
};

TEST_F(RecordMixedFileTest, EachRecordOrderedByItsOwnGroup) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(kCfg + "mixed");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        r.MarcRecordIn(MakeRecord(kBibliographic, kBibLeader));
        ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
        // 001-099 and 100-199 by tag, 600-655 by second indicator, 700-799 with $t
        // last, and 245 under the closing generic rule.
        EXPECT_EQ(FieldsOf(r), (Fields{kBibliographic[0], kBibliographic[3], kBibliographic[4], kBibliographic[2],
                                       kBibliographic[6], kBibliographic[5], kBibliographic[1]}));

        r.MarcRecordIn(MakeRecord(kAuthority, kAuthLeader));
        ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
        // 400 and 500 in reference order ($w a before none), 700 by second
        // indicator; the 400, which has no subfield rule of its own, keeps its
        // subfields as they came.
        EXPECT_EQ(FieldsOf(r), (Fields{kAuthority[0], kAuthority[4], kAuthority[3], kAuthority[2], kAuthority[5],
                                       kAuthority[1]}));
    }
}

}  // namespace
}  // namespace quillmark
