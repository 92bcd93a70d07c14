// Every MARC-8 and character-table entry takes arbitrary octets without reading
// out of bounds or failing (run under the address and undefined-behaviour
// sanitizers), and gives well-formed UTF-8 where it promises UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "chars/Utf8CharClass.h"
#include "chars/marc8/CompatibilityDecomposition.h"
#include "chars/marc8/EntityReference.h"
#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8String.h"
#include "chars/marc8/Substitution.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {
namespace {

// Takes one character off the front at a time until a decode fails or nothing is left. It ends
// only because a decoded character has a length of at least 1. Empty text counts as well formed.
bool WellFormed(std::string_view text) {
    while (!text.empty()) {
        const auto ch = DecodeUtf8(text);
        if (!ch) {
            return false;
        }
        text.remove_prefix(ch->length);
    }
    return true;
}

std::string RandomText(std::mt19937& rng, std::size_t maxLength) {
    // Bias towards the octets the parsers look at.
    static constexpr char kInteresting[] = "\x1B\x1D\x1E\x1F&#;xX$()!ENpbgs19:;AFaf0\x80\x88\xC3\xE2\xEF\xF0\xFF";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    // The upper bound is inclusive and sizeof counts the closing NUL, so 2 is taken off to end on
    // the last listed octet.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kInteresting - 2);
    std::string text;
    for (std::size_t n = length(rng); n > 0; --n) {
        text += (byte(rng) % 2) ? kInteresting[pick(rng)] : static_cast<char>(byte(rng));
    }
    return text;
}

TEST(ArbitraryInput, NoEntryReadsOutOfBoundsOrGivesBrokenUtf8) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 rng(20261216);
    // The object lives through the whole loop, so each call also meets the state that earlier
    // input left behind.
    Utf8CharClass object;
    const char* designations[] = {"1", "(!E", ")2", "(Q", "9", "$1", "", "(B"};
    for (int i = 0; i < 20000; ++i) {
        const std::string text = RandomText(rng, 12);
        // The entries for one character get 0 to 4 octets. The divisors 2, 3 and 5 share no
        // factor, so within 30 rounds every set letter meets every length limit.
        const std::string shortText = text.substr(0, i % 5);
        for (const char* d : designations) {
            const auto read = TranslateMarc8CharToUtf8(i % 2 ? "V" : "M", d, shortText);
            ASSERT_TRUE(read.error || WellFormed(read.utf8));
        }
        const auto written = TranslateUtf8CharToMarc8(i % 3 ? "O" : "V", shortText);
        ASSERT_TRUE(written.error || written.marc8.size() <= 3);
        ASSERT_TRUE(WellFormed(SimpleMarc8ToUtf8(text, i % 2 ? "V" : "O")));
        if (const auto s = SubstituteCharacter(text)) {
            ASSERT_TRUE(WellFormed(*s));
        }
        if (const auto e = TranslateEntity("&" + text + ";")) {
            ASSERT_TRUE(WellFormed(e->text));
            // An entity must not bring in a record, field or subfield mark, which would break the
            // structure of the record. The length 4 is needed to include the NUL in the searched
            // set.
            ASSERT_EQ(e->text.find_first_of(std::string("\x1D\x1E\x1F\0", 4)), std::string::npos);
        }
        (void)CompatibilityDecompose(text);
        // These results are not compared with anything; the calls are there for the sanitizers to
        // watch.
        std::string out;
        object.SubstituteUtf8Char(text, out);
        object.TranslateEntityReference(text, out);
        object.Marc8Char(shortText);
        (void)object.Utf8CharCategoryMarc8();
    }
}

}  // namespace
}  // namespace quillmark::marc8
