// The one-character lookup that the writing of MARC-8 asks for every character,
// served from tables over the code points, against the lookup of the character
// model that it stands in for: character by character, and field by field over
// the pair file's lines and generated text of every script.
#include "marc/translation/Marc8TablesLookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chars/marc8/Utf8Octets.h"
#include "marc/translation/CharacterByCharacterLookup.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "support/MarcBytes.h"

namespace quillmark::translation {
namespace {

using testing_support::kD;

constexpr std::string_view kConventions[] = {"M", "O", "V", "L"};

using StringLookup = testing::CharacterByCharacterLookup;

void ExpectSameForm(std::string_view convention, std::string_view utf8) {
    const Marc8CharacterLookup& tables = Marc8Tables();
    const Marc8Form fast = tables.Utf8CharacterToMarc8(convention, utf8);
    const Marc8Form general = StringLookup().Utf8CharacterToMarc8(convention, utf8);
    ASSERT_EQ(fast.error, general.error) << convention << " " << testing_support::OctetsFrom(utf8, 0);
    if (fast.error) return;
    ASSERT_EQ(fast.table, general.table) << convention << " " << testing_support::OctetsFrom(utf8, 0);
    ASSERT_EQ(fast.Bytes(), general.Bytes()) << convention << " " << testing_support::OctetsFrom(utf8, 0);
    ASSERT_EQ(fast.changed, general.changed) << convention << " " << testing_support::OctetsFrom(utf8, 0);
}

TEST(Marc8TablesLookupTest, EveryCharacterOfTheBasicPlaneHasTheStringLookupsForm) {
    for (const std::string_view convention : kConventions) {
        for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            ExpectSameForm(convention, marc8::EncodeUtf8(cp));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Marc8TablesLookupTest, OtherOctetsHaveTheStringLookupsForm) {
    const std::string_view cases[] = {
        "\x7F",                 // DEL: no form
        "\x80",                 // a continuation octet alone
        "\xC0\x80",             // an overlong NUL
        "\xED\xA0\x80",         // a surrogate
        "\xF0\xA0\x80\x80",     // an ideograph beyond the basic plane, held in EACC
        "\xF0\x9F\x98\x80",     // beyond the basic plane, not in MARC-8
        "\xF4\x90\x80\x80",     // past U+10FFFF
        "\xE4\xB8",             // a character cut short
    };
    for (const std::string_view convention : kConventions) {
        for (const std::string_view utf8 : cases) ExpectSameForm(convention, utf8);
    }
}

struct Translated {
    std::string text;
    std::string codes;
    bool changed = false;
    bool error = false;
};

Translated Translate(const Marc8CharacterLookup& lookup, std::string_view convention,
                     std::string_view tag, std::string text) {
    Translated t;
    TranslateUtf82MarcOneField(lookup, convention, t.codes, tag, text, t.changed, t.error);
    t.text = std::move(text);
    return t;
}

void ExpectSameField(std::string_view tag, const std::string& text) {
    for (const std::string_view convention : kConventions) {
        const Translated fast = Translate(Marc8Tables(), convention, tag, text);
        const Translated general = Translate(StringLookup(), convention, tag, text);
        EXPECT_PRED_FORMAT2(testing_support::SameBytes, fast.text, general.text) << convention;
        EXPECT_EQ(fast.codes, general.codes) << convention;
        EXPECT_EQ(fast.changed, general.changed) << convention;
        EXPECT_EQ(fast.error, general.error) << convention;
    }
}

// The translation is built from the end of the text in room it sizes from the
// text; references and escapes that need more than that are written whole.
TEST(Marc8TablesLookupTest, TextThatGrowsManyTimesOverIsWrittenWhole) {
    std::string utf8 = kD + "a";
    std::string marc8 = kD + "a";
    for (int i = 0; i < 40; ++i) {
        utf8 += "\x80\xD0\xB0";                      // a stray octet, then Cyrillic a
        marc8 += "&#xfffd;\x1B(NA\x1B(B";              // the reference stays Latin
    }
    EXPECT_PRED_FORMAT2(testing_support::SameBytes, Translate(Marc8Tables(), "M", "245", utf8).text,
                        marc8);
}

TEST(Marc8TablesLookupTest, PairFileLinesTranslateAsThroughTheStringLookup) {
    std::ifstream in(QUILLMARK_SOURCE_DIR "/tests/data/marc8-utf8-pairs/test_utf8.txt", std::ios::binary);
    ASSERT_TRUE(in) << "the pair file is missing";
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        SCOPED_TRACE("line " + std::to_string(lines));
        ExpectSameField("245", kD + "a" + line);
        ExpectSameField("880", kD + "6245-01" + kD + "a" + line + kD + "b" + line);
    }
    EXPECT_GT(lines, 1000);
}

TEST(Marc8TablesLookupTest, GeneratedTextOfEveryScriptTranslatesAsThroughTheStringLookup) {
    // Letters of each set, marks that move before their base, pauses and digits
    // that script runs take in, direction marks that are dropped, characters
    // MARC-8 cannot hold, and broken octets.
    const std::vector<std::string> pool = {
        "a", "Z", " ", ",", ".", "?", "1", "9", "(", "-", ":", ";", "%",
        "\xC3\xA9", "\xCC\x81", "\xCC\xA7", "\xCC\xA3", "\xC5\x81", "\xC3\x9F", "\xE2\x82\xAC",
        "\xE2\x84\x93", "\xC2\xA9", "\xC2\xB2", "\xE2\x82\x82", "\xCE\xB1", "\xCE\x91",
        "\xD0\xB0", "\xD0\x91", "\xD1\x97", "\xD7\x90", "\xD7\x91", "\xD6\xB0",
        "\xD8\xA7", "\xD8\xA8", "\xD8\x8C", "\xD8\x9F", "\xD9\xA1", "\xD9\xBE",
        "\xE4\xB8\x80", "\xE4\xB8\x81", "\xE3\x80\x80", "\xEF\xB8\xA0", "\xEF\xB8\xA1",
        "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x86\x92", "\xF0\x9F\x98\x80", "\xC3", "\x80",
        "\x7F", "\x01",
    };
    std::mt19937 random(54);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 2000; ++i) {
        std::string text = kD + "6100-0" + std::to_string(i % 10) + kD + "a";
        for (int n = length(random); n > 0; --n) text += pool[pick(random)];
        text += kD + "b";
        for (int n = length(random); n > 0; --n) text += pool[pick(random)];
        SCOPED_TRACE(testing_support::OctetsFrom(text, 0));
        ExpectSameField("880", text);
        ExpectSameField("245", text);
    }
}

}  // namespace
}  // namespace quillmark::translation
