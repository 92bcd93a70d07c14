// A record read in one MARC-8 byte convention, written in another and read back
// gives the characters it gives read straight into UTF-8: on the kept inputs of
// the conventions fuzz target and on the MARC-8 fixtures, between every pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ConventionsRoundTrip.h"
#include "marc/Iso2709.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using conventions::Settings;
using testing_support::kD;
using testing_support::kEsc;
using testing_support::kMarc8Leader;
using testing_support::MakeRecord;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectSameCharacters(std::string_view record, const std::string& where) {
    for (int read = 0; read < 3; ++read) {
        for (int between = 0; between < 3; ++between) {
            for (const unsigned options : {0u, 1u << 5, 1u << 8}) {
                const Settings s{read, between, options};
                EXPECT_EQ(conventions::Check(record, s), "") << where;
            }
        }
    }
}

// The target's finds: the first octet chooses the conventions, the second the
// options; the rest is the record.
TEST(ConventionsRoundTrip, KeptInputsReadBackAsTheSameCharacters) {
    const fs::path finds = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "fuzz" / "conventions";
    std::size_t read = 0;
    for (const auto& entry : fs::directory_iterator(finds)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        const std::string bytes = ReadFile(entry.path());
        const std::string name = entry.path().filename().string();
        ASSERT_GE(bytes.size(), 2u) << name;
        const Settings found =
            Settings::From(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]));
        EXPECT_EQ(conventions::Check(std::string_view(bytes).substr(2), found), "") << name;
        ExpectSameCharacters(std::string_view(bytes).substr(2), name);
        ++read;
    }
    EXPECT_GT(read, 0u) << "no finds in " << finds;
}

TEST(ConventionsRoundTrip, MarcEightFixtures) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    std::vector<fs::path> files = {data / "bib_marc8.mrc"};
    for (const auto& entry : fs::directory_iterator(data / "fuzz")) {
        if (entry.is_regular_file() && entry.path().extension() == ".mrc") files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        const std::string bytes = ReadFile(file);
        std::string_view rest = bytes;
        int n = 0;
        for (std::string_view r = iso2709::NextRecord(rest); !r.empty(); r = iso2709::NextRecord(rest)) {
            ExpectSameCharacters(r, file.filename().string() + " record " + std::to_string(++n));
        }
    }
}

// What each convention holds as a single octet, and what it cannot: the
// characters of one record written in another convention and read back.
TEST(ConventionsRoundTrip, HandMadeFields) {
    struct Case {
        const char* name;
        std::string field;
    } const cases[] = {
        {"specials of M", "00" + kD + "a\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xBE"},
        {"specials of V", "00" + kD + "a\x90\x92\x93\x94\x95\x96\xA0\xAF\xBE\xBF\xC7\xD1"},
        {"octets of no character", "00" + kD + "a\xE2\x90x\x91"},
        {"special runs",
         "00" + kD + "a" + kEsc + "p12" + kEsc + "s" + kEsc + "gad" + kEsc + "s" + kEsc + "b(" + kD + "n\xC4"},
        {"scripts",
         "00" + kD + "a" + kEsc + "(2`a\xC6" + kEsc + "(B\xC6" + kEsc + "(NAB" + kD + "b\xC6" + kEsc + ")!E\xC6"},
        {"ansel in G0", "00" + kD + "a" + kEsc + "(!EFG" + kEsc + "(Bx"},
    };
    for (const Case& c : cases) {
        const std::string record =
            MakeRecord({{"008", "850101s1985    xx            000 0 eng d"}, {"245", c.field}}, kMarc8Leader);
        ExpectSameCharacters(record, c.name);
    }
}

}  // namespace
}  // namespace quillmark
