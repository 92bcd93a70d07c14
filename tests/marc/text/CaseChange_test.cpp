// Case changing in both encodings: whole texts, first words, title and sentence case.
#include "marc/text/CaseChange.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeChars.h"
#include "chars/Utf8CharClass.h"
#include "platform/VbString.h"
#include "support/MarcBytes.h"

namespace quillmark::text {
namespace {

using testing_support::kD;
using testing_support::kEsc;
// Makes a one-octet string. Octets above 0x7F can then be joined to letters without a hexadecimal
// escape swallowing the letter after it.
std::string B(unsigned b) { return std::string(1, static_cast<char>(b)); }
const TextContext kUtf8{true, 'U', 'U', {}};
const TextContext kMarc8{false, 'M', 'M', {}};

TEST(CaseChangeTest, WholeTextKeepsSubfieldCodes) {
    testing::FakeChars chars;
    for (const TextContext& ctx : {kUtf8, kMarc8}) {
        // The letter right after a delimiter is the subfield code, so in "aabc" the first a stays
        // and just "abc" changes. A capital code likewise survives lower-casing.
        EXPECT_EQ(SafeUCase(kD + "aabc" + kD + "bdef", ctx, chars), kD + "aABC" + kD + "bDEF");
        EXPECT_EQ(SafeLCase(kD + "AABC", ctx, chars), kD + "Aabc");
        EXPECT_EQ(SafeUCase("", ctx, chars), "");
    }
    // Two octets become one here, so a result can be shorter than its text and positions in one
    // don't carry over to the other.
    EXPECT_EQ(SafeLCase("\xC4\xB0" "B", kUtf8, chars), "ib");
    EXPECT_EQ(SafeUCase("\xC3\xA9t\xC3\xA9", kUtf8, chars), "\xC3\x89T\xC3\x89");
}

TEST(CaseChangeTest, Utf8AsciiTakesTheCaseFormsOfTheCharacterObject) {
    // Every ASCII character but the delimiter, between non-ASCII letters, changes
    // exactly as the character object changes it, and the object is left holding
    // the last character, as a walk through it leaves it.
    Utf8CharClass chars;
    // The delimiter is left out because the character after it would be taken for a subfield code
    // and stay unchanged, which would spoil a plain character-by-character comparison.
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) {
        if (b != 0x1F) ascii += B(static_cast<unsigned>(b));
    }
    for (const CaseChange to : {CaseChange::Upper, CaseChange::Lower}) {
        const std::string text = "\xC3\xA9" + ascii + "\xC3\x89" + ascii;
        std::string want;
        // Builds the expected text one character at a time. Positions count from 1 and advance by
        // the octets of the character just read. A separate object is used so that what chars
        // holds afterwards comes from ChangeCaseUtf8 alone.
        for (long p = 1; p <= vb::Len(text);) {
            Utf8CharClass one;
            one.Utf8Char(vb::MidView(text, p));
            want += to == CaseChange::Upper ? one.Utf8CharUCase() : one.Utf8CharLCase();
            p += one.Utf8CharOctets();
        }
        EXPECT_EQ(ChangeCaseUtf8(text, to, chars), want);
        // The text ends with 0x7F, the last character of the ASCII run, so that is what the object
        // must hold.
        EXPECT_EQ(chars.Utf8Char(), "\x7F");
    }
    EXPECT_EQ(SafeUCase("x" + kD + "ab\xC3\xA9", kUtf8, chars), "X" + kD + "aB\xC3\x89");
    // The object holds the original small letter, not the capital that was written out.
    EXPECT_EQ(chars.Utf8Char(), "\xC3\xA9");
}

TEST(CaseChangeTest, Marc8SpecialLettersChangeBothWays) {
    testing::FakeChars chars;
    // In MARC-8 a special capital and its small letter lie 0x10 apart, so 0xA5 becomes 0xB5 and
    // the other way round.
    EXPECT_EQ(SafeLCase(B(0xA5) + "ON", kMarc8, chars), B(0xB5) + "on");
    // Upper-casing gives the special small letters their capitals as well.
    EXPECT_EQ(SafeUCase(B(0xB5) + "on", kMarc8, chars), B(0xA5) + "ON");
    EXPECT_EQ(SafeUCase(B(0xB1) + B(0xB2) + B(0xB3) + B(0xB4) + B(0xB6) + B(0xBC) + B(0xBD), kMarc8, chars),
              B(0xA1) + B(0xA2) + B(0xA3) + B(0xA4) + B(0xA6) + B(0xAC) + B(0xAD));
    // 0xE2 is a combining mark, which in MARC-8 precedes its letter. It stays as it is while the e
    // after it changes.
    EXPECT_EQ(SafeUCase(B(0xE2) + "e", kMarc8, chars), B(0xE2) + "E");
}

TEST(CaseChangeTest, Marc8EscapeSequencesAndNonLatinRunsStayUnchanged) {
    testing::FakeChars chars;
    // Superscript digits: "ESC s" must not become "ESC S".
    EXPECT_EQ(SafeUCase("x" + kEsc + "p2" + kEsc + "sy", kMarc8, chars), "X" + kEsc + "p2" + kEsc + "sY");
    // Basic Cyrillic in G0: its octets are not Latin letters.
    const std::string cyr = kEsc + "(N" + "kniga" + kEsc + "(B" + "abc";
    // The Cyrillic set is in force from "ESC (N" to "ESC (B", so "kniga" is left alone and case
    // changing resumes at "abc". This needs the walk to remember the current set.
    EXPECT_EQ(SafeUCase(cyr, kMarc8, chars), kEsc + "(N" + "kniga" + kEsc + "(B" + "ABC");
    EXPECT_EQ(SafeLCase(kEsc + "(NKNIGA" + kEsc + "(BABC", kMarc8, chars), kEsc + "(NKNIGA" + kEsc + "(Babc");
    // Greek symbols: a, b, c are alpha, beta, gamma.
    EXPECT_EQ(SafeUCase(kEsc + "gab" + kEsc + "s", kMarc8, chars), kEsc + "gab" + kEsc + "s");
    // Extended Cyrillic in G1: its octets are not the extended Latin letters.
    EXPECT_EQ(SafeUCase(kEsc + ")Q" + B(0xB1), kMarc8, chars), kEsc + ")Q" + B(0xB1));
    // The whole text lies in the Cyrillic run, so there is no Latin letter to raise and the a of
    // "abc" stays small.
    EXPECT_EQ(UCaseFirstWord(kEsc + "(Nabc" + kEsc + "(B", false, kMarc8, chars), kEsc + "(Nabc" + kEsc + "(B");
    // The x stands in a subscript run and doesn't count as the first letter. The search goes on
    // after "ESC s" and raises the a.
    EXPECT_EQ(UCaseFirstWord(kEsc + "bx" + kEsc + "sabc", false, kMarc8, chars), kEsc + "bx" + kEsc + "sAbc");
}

TEST(CaseChangeTest, FirstWordSkipsWhatStandsBeforeTheFirstLetter) {
    testing::FakeChars chars;
    struct Case { std::string in; bool hyphens; std::string want; };
    // A bracket is skipped, but a digit ends the search within its subfield, so "1st" stays small.
    // A new subfield starts the search again: after "61-01" or a lone full stop, the next one
    // still gets its capital. With hyphens on, each part of the first word is raised, but this
    // stops at a space or a delimiter, so "sartre" and "-yz" stay small.
    const Case upper[] = {
        {kD + "a(the cat", false, kD + "a(The cat"},
        {"1st edition", false, "1st edition"},
        {kD + "61-01" + kD + "aabc", false, kD + "61-01" + kD + "aAbc"},
        {"jean-paul sartre", true, "Jean-Paul sartre"},
        {"jean-paul sartre", false, "Jean-paul sartre"},
        {"ab-cd" + kD + "x-yz", true, "Ab-Cd" + kD + "x-yz"},
        {"\xC3\xA9t\xC3\xA9", false, "\xC3\x89t\xC3\xA9"},
        {"", false, ""},
        {kD + "a." + kD + "bxyz", false, kD + "a." + kD + "bXyz"},
    };
    for (const auto& c : upper) EXPECT_EQ(UCaseFirstWord(c.in, c.hyphens, kUtf8, chars), c.want) << c.in;
    EXPECT_EQ(LCaseFirstWord("The cat", kUtf8, chars), "the cat");
    // The first word is small already, and the search doesn't move on to "Cat".
    EXPECT_EQ(LCaseFirstWord("the Cat", kUtf8, chars), "the Cat");
    EXPECT_EQ(LCaseFirstWord(kD + "a[The", kUtf8, chars), kD + "a[the");
    EXPECT_EQ(UCaseFirstWord(kD + "a(the cat", false, kMarc8, chars), kD + "a(The cat");
    EXPECT_EQ(UCaseFirstWord(B(0xB2) + "r", false, kMarc8, chars), B(0xA2) + "r");
    // One letter changes, not the word: the R after the special letter stays a capital.
    EXPECT_EQ(LCaseFirstWord(B(0xA2) + "R", kMarc8, chars), B(0xB2) + "R");
    // This is an ordinary dollar sign, not the delimiter. With no letter in the text, nothing
    // changes.
    EXPECT_EQ(LCaseFirstWord("$5", kMarc8, chars), "$5");
    EXPECT_EQ(UCaseFirstWord("jean-paul", true, kMarc8, chars), "Jean-paul");  // no hyphen rule in MARC-8
    EXPECT_EQ(UCaseFirstWord(kD + "a." + kD + "bxyz", false, kMarc8, chars), kD + "a." + kD + "bXyz");
}

TEST(CaseChangeTest, TitleCaseKeepsExceptionsSmall) {
    testing::FakeChars chars;
    // Exceptions are listed in capitals, each between asterisks, and match whatever the case of
    // the text. Even the first word of the title stays small when listed.
    EXPECT_EQ(SafeTitleCase("the history of rome", "*OF*THE*", kUtf8, chars), "the History of Rome");
    // With no word in the list, title case does nothing at all, so "HISTORY" isn't touched either.
    EXPECT_EQ(SafeTitleCase("the HISTORY", "*", kUtf8, chars), "the HISTORY");
    EXPECT_EQ(SafeTitleCase("the HISTORY", "", kUtf8, chars), "the HISTORY");
    EXPECT_EQ(SafeTitleCase(kD + "athe end", "*THE*", kUtf8, chars), kD + "athe End");
    // An apostrophe starts a new word, so both L and Homme are raised, while "et" and "la" are
    // found in the list.
    EXPECT_EQ(SafeTitleCase("l'homme et la mer", "*ET*LA*", kUtf8, chars), "L'Homme et la Mer");
    // Words are changed in place, and leading, doubled and trailing spaces survive.
    EXPECT_EQ(SafeTitleCase(" two  words ", "*X*", kUtf8, chars), " Two  Words ");
    EXPECT_EQ(SafeTitleCase("the history of rome", "*OF*THE*", kMarc8, chars), "the History of Rome");
}

TEST(CaseChangeTest, SentenceCaseCapitalizesAfterFullStops) {
    testing::FakeChars chars;
    // The capitals of the input are lowered first, then the first letter of the text and the one
    // after each full stop are raised.
    EXPECT_EQ(SafeSentenceCase("HELLO WORLD. THIS IS IT.", kUtf8, chars), "Hello world. This is it.");
    EXPECT_EQ(SafeSentenceCase(" abc. def ", kUtf8, chars), " Abc. Def ");
    // The run of three spaces after the full stop shrinks to one, unlike in title case. A single
    // leading or trailing space is kept.
    EXPECT_EQ(SafeSentenceCase("end.   next", kUtf8, chars), "End. Next");
    EXPECT_EQ(SafeSentenceCase("HELLO. WORLD", kMarc8, chars), "Hello. World");
    EXPECT_EQ(SafeSentenceCase("", kUtf8, chars), "");
}

}  // namespace
}  // namespace quillmark::text
