// A record's field translations work in strings kept from one field to the next;
// what a field becomes does not depend on the fields translated before it in them.
// Every field of the files in other scripts and of real records is translated both
// ways, once in storage used for every field before it, once in storage of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"

namespace quillmark::translation {
namespace {

namespace fs = std::filesystem;

struct Field {
    std::string tag, indicators, text;
};

// The data fields of every record of a file: indicators apart, the text from the
// first delimiter on.
std::vector<Field> DataFieldsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Field> fields;
    std::string_view rest = bytes;
    for (std::string_view rec = iso2709::NextRecord(rest); !rec.empty(); rec = iso2709::NextRecord(rest)) {
        const std::string_view data = iso2709::RecordDataOf(rec);
        for (const iso2709::DirectoryEntry& e : iso2709::ParseDirectory(iso2709::DirectoryOf(rec))) {
            const std::string_view text = iso2709::FieldText(e, data);
            if (e.tag < "010" || text.size() < 2) continue;
            fields.push_back({std::string(e.tag), std::string(text.substr(0, 2)), std::string(text.substr(2))});
        }
    }
    return fields;
}

const fs::path kData = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";

TEST(TranslationStorage, Marc8FieldsReadTheSameInKeptStorage) {
    Marc8ToUtf8Settings settings;
    int changedFields = 0;
    for (const fs::path& file : {kData / "scripts" / "scripts-40.mrc", kData / "real" / "jazz_1k.mrc"}) {
        Marc8ToUtf8Storage kept;
        for (const Field& f : DataFieldsOf(file)) {
            std::string indicators = f.indicators, text = f.text;
            bool changed = false, error = false;
            TranslateMarc2Utf8OneField(Marc8Tables(), settings, "B", f.tag, indicators, text, changed, error, kept);
            std::string ownIndicators = f.indicators, ownText = f.text;
            bool ownChanged = false, ownError = false;
            TranslateMarc2Utf8OneField(Marc8Tables(), settings, "B", f.tag, ownIndicators, ownText, ownChanged,
                                       ownError);
            ASSERT_EQ(text, ownText) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(indicators, ownIndicators) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(changed, ownChanged) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(error, ownError) << file.filename() << " " << f.tag << ": " << f.text;
            changedFields += changed;
        }
    }
    EXPECT_GT(changedFields, 0);
}

// Texts in every set of one octet a character (as G0 and as G1, ASCII or ANSEL
// beside it), made of any octets: runs of letters, marks before and between
// them, delimiters, references, NUL, octets no set reads and sets switched in
// the middle of a run.  Read in storage that keeps each set's readings, each
// reads as it does octet by octet.
TEST(TranslationStorage, Marc8TextsInEverySetReadTheSameWithKeptReadings) {
    const std::vector<std::string> designations = {
        "(B", "(2", "(3", "(4", "(N", "(Q", "(S", "(g", "(b", "(p", "(!E", "s", "b", "p", "g",
        ")2", ")3", ")4", ")N", ")Q", ")S", ")!E", "$1"};
    // Octets weighted towards what texts hold: letters of both halves, marks,
    // then everything else.
    std::mt19937 random(2709);
    auto next = [&random] { return random(); };
    auto octet = [&]() -> char {
        switch (next() % 8) {
            case 0: return static_cast<char>(0xE0 + next() % 0x20);  // ANSEL marks and more
            case 1: return static_cast<char>(0x80 + next() % 0x60);
            case 2: return "\x1F&\x00 "[next() % 4];
            case 3: return static_cast<char>(next() % 0x100);
            default: return static_cast<char>(0x20 + next() % 0xE0);
        }
    };
    Marc8ToUtf8Storage kept;
    Marc8ToUtf8Settings settings;
    int changedFields = 0, errorFields = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = "\x1F" "a";
        const int pieces = 1 + static_cast<int>(next() % 4);
        for (int p = 0; p < pieces; ++p) {
            text += "\x1B" + designations[next() % designations.size()];
            if (next() % 5 == 0) text += "&#x" + std::string(next() % 2 ? "41;" : "5D0;");
            const int length = static_cast<int>(next() % 24);
            for (int k = 0; k < length; ++k) text += octet();
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        std::string indicators = "  ", ownIndicators = "  ";
        std::string translated = text, own = text;
        bool changed = false, error = false, ownChanged = false, ownError = false;
        TranslateMarc2Utf8OneField(Marc8Tables(), settings, "B", "245", indicators, translated, changed, error, kept);
        TranslateMarc2Utf8OneField(Marc8Tables(), settings, "B", "245", ownIndicators, own, ownChanged, ownError);
        ASSERT_EQ(translated, own);
        ASSERT_EQ(changed, ownChanged);
        ASSERT_EQ(error, ownError);
        changedFields += changed;
        errorFields += error;
    }
    // The texts reach both roads: read and marked untranslatable.
    EXPECT_GT(changedFields, 0);
    EXPECT_GT(errorFields, 0);
    EXPECT_LE(kept.readings.size(), Marc8ToUtf8Storage::kMaxReadings);
}

TEST(TranslationStorage, Utf8FieldsWriteTheSameInKeptStorage) {
    int changedFields = 0;
    for (const fs::path& file : {kData / "scripts" / "scripts-40-utf8.mrc", kData / "real" / "rda_sample_536.mrc"}) {
        Utf8ToMarc8Storage kept;
        std::string codes, ownCodes;
        for (const Field& f : DataFieldsOf(file)) {
            OwnMarc8Form form(f.tag);
            form.Add(f.text);
            if (form.Holds()) continue;  // given back as it is, without the storage
            std::string text = f.text;
            bool changed = false, error = false;
            TranslateUtf82MarcField(Marc8Tables(), "M", codes, f.tag, text, changed, error, kept);
            std::string ownText = f.text;
            bool ownChanged = false, ownError = false;
            TranslateUtf82MarcOneField(Marc8Tables(), "M", ownCodes, f.tag, ownText, ownChanged, ownError);
            ASSERT_EQ(text, ownText) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(changed, ownChanged) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(error, ownError) << file.filename() << " " << f.tag << ": " << f.text;
            ASSERT_EQ(codes, ownCodes) << file.filename() << " " << f.tag << ": " << f.text;
            changedFields += changed;
        }
    }
    EXPECT_GT(changedFields, 0);
}

}  // namespace
}  // namespace quillmark::translation
