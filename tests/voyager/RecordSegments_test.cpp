// Voyager records put together from their stored segments: blanks up to the next
// multiple of the segment size, refused when cut short or holed, read but never
// written back when the segments give more than the leader says; real records
// cut as Voyager stores them, and the kept fuzz inputs, hold the check of
// fuzz/VoyagerSegments.h.
#include "voyager/RecordSegments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/VoyagerSegments.h"
#include "marc/Iso2709.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

// A text of the given length whose first five octets give that length (or the
// length given), ending with the end-of-record mark.
std::string Sized(std::size_t size, std::size_t says = 0) {
    char leader[6];
    std::snprintf(leader, sizeof leader, "%05zu", says == 0 ? size : says);
    std::string r = std::string(leader) + std::string(size - 6, 'x') + "\x1D";
    return r;
}

TEST(RecordSegmentsTest, AssemblesRefusesOrMarksOdd) {
    const std::string r1290 = Sized(1290);
    const std::string r1980 = Sized(1980);
    const std::string r400 = Sized(400);
    const std::string r914 = Sized(914);
    using Segments = std::vector<std::optional<std::string>>;
    struct Case {
        const char* Name;
        Segments In;
        std::size_t Size;
        std::string Record;  // expected; empty when refused or absent
        const char* Refusal;
        const char* Oddity;
    } cases[] = {
        {"one segment, no blank added", {r914}, 990, r914, "", ""},
        {"500 and 300 octets: 490 blanks between",
         {r1290.substr(0, 500), r1290.substr(990)}, 990,
         r1290.substr(0, 500) + std::string(490, ' ') + r1290.substr(990), "", ""},
        {"two full segments", {r1980.substr(0, 990), r1980.substr(990)}, 990, r1980, "", ""},
        {"holdings 250 and 100: 50 blanks", {r400.substr(0, 250), r400.substr(300)}, 300,
         r400.substr(0, 250) + std::string(50, ' ') + r400.substr(300), "", ""},
        {"a padded last segment loses its blanks", {r914 + std::string(76, ' ')}, 990, r914, "", ""},
        {"more octets than the leader: read, marked", {Sized(919, 914)}, 990, Sized(919, 914), "",
         "its segments give 919 octets, its leader says 914"},
        {"fewer octets than the leader", {Sized(900, 1000)}, 990, "",
         "its segments give 900 octets, its leader says 1000", ""},
        {"a NULL segment between", {r1980.substr(0, 990), std::nullopt, r1980.substr(990)}, 990, "",
         "segment 2 holds no data", ""},
        {"a NULL last segment", {r1980.substr(0, 990), std::nullopt}, 990, "", "segment 2 holds no data", ""},
        {"a leader without a length", {"12a45" + r914.substr(5)}, 990, "",
         "its segments give 914 octets, its leader says \"12a45\"", ""},
        {"no segments: no such record", {}, 990, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SegmentAssembly a = AssembleRecordSegments(c.In, c.Size);
        EXPECT_EQ(a.Record, c.Record);
        EXPECT_EQ(a.Refusal, c.Refusal);
        EXPECT_EQ(a.Oddity, c.Oddity);
        EXPECT_EQ(segments::Check({c.Size, c.In}), "");
    }
}

TEST(RecordSegmentsTest, RealRecordsCutAsStoredAssembleToThemselves) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    std::size_t seen = 0;
    for (const char* name : {"bib_utf8.mrc", "auth_utf8.mrc", "bib_marc8.mrc"}) {
        const std::string bytes = testing_support::ReadFile(data / name);
        std::string_view rest = bytes;
        for (std::string_view r = iso2709::NextRecord(rest); !r.empty(); r = iso2709::NextRecord(rest)) {
            for (std::size_t size : {kRecordSegmentSize, kHoldingsSegmentSize, std::size_t{7}}) {
                SCOPED_TRACE(std::string(name) + " record " + std::to_string(seen) + " in segments of " +
                             std::to_string(size));
                const segments::Input in = segments::Parse(segments::Cut(r, size));
                EXPECT_EQ(AssembleRecordSegments(in.Segments, size).Record, r);
                EXPECT_EQ(segments::Check(in), "");
            }
            ++seen;
        }
    }
    EXPECT_GT(seen, 0u);
}

TEST(RecordSegmentsTest, KeptFuzzInputsHoldTheCheck) {
    const fs::path kept = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "voyager" / "segments";
    for (const auto& entry : fs::directory_iterator(kept)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(segments::Check(segments::Parse(testing_support::ReadFile(entry.path()))), "");
    }
}

}  // namespace
}  // namespace quillmark
