// A run of one MARC-8 set is read through the set's resolved reader; a lookup that
// answers only character by character reads the same text one character at a
// time.  Both roads must give the same field, indicators and flags, on real
// MARC-8 text and on generated text full of escape sequences, stray bytes and
// references.  Reads tests/data/marc8-utf8-pairs, tests/data/bib_marc8.mrc and
// tests/data/real/jazz_1k.mrc.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/translation/CharacterByCharacterLookup.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"

namespace quillmark::translation {
namespace {

using CharacterByCharacter = testing::CharacterByCharacterLookup;

struct Translated {
    std::string indicators, field;
    bool changed = false, error = false;
};

Translated Translate(const Marc8CharacterLookup& lookup, const Marc8ToUtf8Settings& settings,
                     std::string_view tag, std::string indicators, std::string field) {
    Translated t{std::move(indicators), std::move(field)};
    TranslateMarc2Utf8OneField(lookup, settings, "a", tag, t.indicators, t.field, t.changed, t.error);
    return t;
}

// Every setting that changes how a field reads: the three byte conventions, the
// 880 marks and the double-width marks.
std::vector<Marc8ToUtf8Settings> EverySetting() {
    std::vector<Marc8ToUtf8Settings> all;
    for (const std::string_view convention : {"M", "O", "V"}) {
        for (const bool lc : {false, true}) {
            for (const bool doubleWidth : {false, true}) {
                Marc8ToUtf8Settings s;
                s.convention = convention;
                s.useLcPattern = lc;
                s.useDoubleWidthDiacritics = doubleWidth;
                all.push_back(s);
            }
        }
    }
    return all;
}

// Compares both roads on one field under every setting.
void ExpectBothRoadsAgree(std::string_view tag, const std::string& indicators, const std::string& field) {
    static const CharacterByCharacter slow;
    static const std::vector<Marc8ToUtf8Settings> settings = EverySetting();
    for (const Marc8ToUtf8Settings& s : settings) {
        const Translated fast = Translate(Marc8Tables(), s, tag, indicators, field);
        const Translated expected = Translate(slow, s, tag, indicators, field);
        ASSERT_EQ(fast.field, expected.field) << "tag " << tag << " convention " << s.convention << " text " << field;
        ASSERT_EQ(fast.indicators, expected.indicators) << field;
        ASSERT_EQ(fast.changed, expected.changed) << field;
        ASSERT_EQ(fast.error, expected.error) << field;
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data fields of every record of an ISO 2709 file: tag, indicators, text.
struct DataField {
    std::string tag, indicators, text;
};
std::vector<DataField> DataFieldsOf(const std::string& path) {
    std::vector<DataField> fields;
    const std::string file = ReadFile(path);
    std::string_view rest = file;
    while (!rest.empty()) {
        const std::string_view record = iso2709::NextRecord(rest);
        if (record.empty()) break;
        if (!iso2709::CheckStructure(record).empty()) continue;
        const std::string_view data = iso2709::RecordDataOf(record);
        for (const auto& entry : iso2709::ParseDirectory(iso2709::DirectoryOf(record))) {
            const std::string_view text = iso2709::FieldText(entry, data);
            if (entry.tag.size() != 3 || entry.tag < "010" || text.size() < 2) continue;
            fields.push_back({std::string(entry.tag), std::string(text.substr(0, 2)), std::string(text.substr(2))});
        }
    }
    return fields;
}

TEST(Marc8SetRuns, RealRecordsReadAlikeOnBothRoads) {
    std::size_t read = 0;
    for (const char* name : {"/tests/data/bib_marc8.mrc", "/tests/data/real/jazz_1k.mrc"}) {
        const auto fields = DataFieldsOf(std::string(QUILLMARK_SOURCE_DIR) + name);
        EXPECT_FALSE(fields.empty()) << name;
        for (const DataField& f : fields) {
            ASSERT_NO_FATAL_FAILURE(ExpectBothRoadsAgree(f.tag, f.indicators, f.text));
        }
        read += fields.size();
    }
    EXPECT_GT(read, 10000u);
}

TEST(Marc8SetRuns, ThePairFileReadsAlikeOnBothRoads) {
    // Lines in every script the code tables hold, EACC included; each is read as
    // an 880 field as well, whose marks and directional marks differ.
    std::ifstream in(QUILLMARK_SOURCE_DIR "/tests/data/marc8-utf8-pairs/test_marc8.txt", std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        const std::string field = "\x1F" "a" + line;
        ASSERT_NO_FATAL_FAILURE(ExpectBothRoadsAgree("500", "  ", field));
        ASSERT_NO_FATAL_FAILURE(ExpectBothRoadsAgree("880", "  ", "\x1F" "6245-01/(2/r" + field));
    }
    EXPECT_GT(lines, 1000u);
}

// Generated text: pieces drawn from escape sequences (whole, cut short, unknown),
// bytes of both halves, marks, delimiters, references and three-byte codes.
std::string GeneratedField(std::mt19937& random) {
    static const std::array<std::string_view, 34> kPieces{
        "\x1B(B", "\x1B)!E", "\x1B(2", "\x1B)2", "\x1B(N", "\x1B)N", "\x1B(Q", "\x1B)Q", "\x1B(3",
        "\x1B)3", "\x1B(4", "\x1B)4", "\x1B(S", "\x1B)S", "\x1Bg", "\x1B" "b", "\x1Bp", "\x1Bs",
        "\x1B$1", "\x1B$,1", "\x1B$)1", "\x1B(!E", "\x1B(Z", "\x1B", "\x1B$",
        "\x1F" "a", "\x1F", "\x1E", "&#x41;", "&#x5D0;", "&#x;", "\x21\x30\x21", "\x69\x2F\x3F", " ",
    };
    std::uniform_int_distribution<int> kind(0, 9), piece(0, kPieces.size() - 1), byte(0, 255),
        length(0, 40);
    std::string text = "\x1F" "a";
    for (int n = length(random); n > 0; --n) {
        const int k = kind(random);
        if (k < 3) {
            text += kPieces[static_cast<std::size_t>(piece(random))];
        } else if (k < 5) {
            text.push_back(static_cast<char>(0xE0 + byte(random) % 0x20));  // a mark or its neighbours
        } else {
            text.push_back(static_cast<char>(byte(random)));
        }
    }
    return text;
}

TEST(Marc8SetRuns, GeneratedTextReadsAlikeOnBothRoads) {
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        const std::string field = GeneratedField(random);
        // 245 with a nonfiling count of 4 is recounted; 880 moves every script's marks.
        for (const auto& [tag, indicators] : {std::pair{"500", "  "}, std::pair{"245", "14"}, std::pair{"880", "  "}}) {
            ASSERT_NO_FATAL_FAILURE(ExpectBothRoadsAgree(tag, indicators, field));
        }
    }
}

TEST(Marc8SetRuns, OneRunReadsAlikeOnBothRoadsInEveryDesignation) {
    // Every byte in every pair of sets, read as one run of text.
    static const CharacterByCharacter slow;
    const std::vector<std::string> codes{"s",  "(B", ")!E", "(!E", "(2", ")2", "(N", ")N", "(Q", ")Q", "(3",
                                         ")3", "(4", ")4",  "(S",  ")S", "g",  "b",  "p",  "$1", "$)1", "?"};
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    everyByte += everyByte.substr(0x21, 0x5E);  // three-byte codes for the EACC set
    for (const std::string& g0 : codes) {
        for (const std::string& g1 : codes) {
            for (const std::string_view convention : {"M", "V"}) {
                std::string fast = everyByte, expected = everyByte;
                bool fastChanged = false, fastError = false, changed = false, error = false;
                TranslateMarc2Utf8Text(Marc8Tables(), convention, g0, g1, "880", fast, fastChanged, fastError);
                TranslateMarc2Utf8Text(slow, convention, g0, g1, "880", expected, changed, error);
                ASSERT_EQ(fast, expected) << g0 << " " << g1 << " " << convention;
                ASSERT_EQ(fastChanged, changed) << g0 << " " << g1;
                ASSERT_EQ(fastError, error) << g0 << " " << g1;
            }
        }
    }
}

}  // namespace
}  // namespace quillmark::translation
