// The octet-level string helpers: editing, searching, padding, delimiters, and
// the character-counting members in both encodings.
#include "marc/text/StringHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/VbString.h"
#include "support/MarcBytes.h"

namespace quillmark::text {
namespace {

using testing_support::kD;

// Positions count from 1. "ABCDE" with position 2 and count 2 keeps "A", drops "BC" and puts "xy"
// before "DE". A position below 1 puts the new text in front and one past the end appends it, both
// without removing anything. A count that runs past the end is cut there.
TEST(StringHelpersTest, SafeStuffFollowsItsCaseTable) {
    struct Case { const char* t; long p; long n; const char* r; const char* want; };
    const Case cases[] = {
        {"ABCDE", 2, 2, "xy", "AxyDE"},   {"ABCDE", 2, 0, "xy", "AxyBCDE"}, {"ABCDE", 0, 2, "xy", "xyABCDE"},
        {"ABCDE", 9, 2, "xy", "ABCDExy"}, {"ABCDE", 1, 9, "xy", "xy"},      {"", 3, 2, "xy", "xy"},
        {"", 3, 0, "xy", "xy"},           {"ABCDE", 1, 0, "xy", "xyABCDE"}, {"ABCDE", 6, 0, "xy", "ABCDExy"},
        {"ABCDE", 4, 5, "", "ABC"},       {"ABCDE", 1, 2, "", "CDE"},       {"ABCDE", 5, 1, "z", "ABCDz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeStuff(c.t, c.p, c.n, c.r), c.want) << c.t << " " << c.p << " " << c.n;
    }
}

TEST(StringHelpersTest, SafeStuffNeverEmptiesTextAtExtremeCounts) {
    // A count at the limit of its width must not wipe the text.
    EXPECT_EQ(SafeStuff("ABCDE", 2, 2147483647L, "x"), "Ax");
    // Position plus count exceeds a 32-bit long here, so an end computed by plain addition would
    // overflow.
    EXPECT_EQ(SafeStuff("ABCDE", 2147483647L, 1, "x"), "ABCDEx");
    // Longer than 65535 octets, so a length or position held in 16 bits would fail.
    const std::string longText(70000, 'a');
    EXPECT_EQ(SafeStuff(longText, 40000, 1, "b").size(), 70000u);
}

// The backward scan sees what it has just inserted: "aaaa" with "aa" to "a" becomes "aaa" at
// position 3, "aa" at 2 and "a" at 1. The last argument shrinks runs of blanks afterwards. An
// empty pattern, or one equal to its replacement, changes nothing.
TEST(StringHelpersTest, ReplaceCharactersScansBackwardAndReusesReplacements) {
    EXPECT_EQ(ReplaceCharacters("a--b", "-", " ", true), "a b");
    EXPECT_EQ(ReplaceCharacters("a--b", "-", " ", false), "a  b");
    EXPECT_EQ(ReplaceCharacters("aaaa", "aa", "a", false), "a");
    EXPECT_EQ(ReplaceCharacters("abc", "b", "b", false), "abc");
    EXPECT_EQ(ReplaceCharacters("abc", "", "x", false), "abc");
}

// The pattern may be longer than one octet, and each run is reduced by itself: "ababab-ab" keeps
// one "ab" on either side of the hyphen.
TEST(StringHelpersTest, RemoveRepeatedCharactersCollapsesRuns) {
    EXPECT_EQ(RemoveRepeatedCharacters("a   b", " "), "a b");
    EXPECT_EQ(RemoveRepeatedCharacters("1000", "0"), "10");
    EXPECT_EQ(RemoveRepeatedCharacters("ababab-ab", "ab"), "ab-ab");
    EXPECT_EQ(RemoveRepeatedCharacters("aaa", ""), "aaa");  // an empty pattern ends at once
}

TEST(StringHelpersTest, RemoveLeadingAndTrailingCopies) {
    EXPECT_EQ(RemoveLeadingCharacter("000123", "0"), "123");
    EXPECT_EQ(RemoveLeadingCharacter("0000", "0"), "");
    EXPECT_EQ(RemoveLeadingCharacter("123", "0"), "123");
    // Whole copies are removed: after one ".." a single period is left, which no longer matches.
    EXPECT_EQ(RemoveTrailingCharacter("abc...", ".."), "abc.");
    EXPECT_EQ(RemoveTrailingCharacter("....", ".."), "");
    EXPECT_EQ(RemoveLeadingCharacter("xx", ""), "xx");
    EXPECT_EQ(RemoveTrailingCharacter("xx", ""), "xx");
    EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
}

// The result counts from 1 and is the start of the last match; 0 stands for no match, including an
// empty text or an empty pattern.
TEST(StringHelpersTest, RatFindsLastOccurrence) {
    EXPECT_EQ(Rat("a.b.c", "."), 4);
    EXPECT_EQ(Rat("a.b.c", ""), 0);
    EXPECT_EQ(Rat("", "."), 0);
    EXPECT_EQ(Rat("ab", "abc"), 0);
    EXPECT_EQ(Rat("abcabc", "abc"), 4);
    EXPECT_EQ(Rat("abc", "x"), 0);
    EXPECT_EQ(RatExtended("a.b.c", ".", 1), 4);
    EXPECT_EQ(RatExtended("a.b.c", ".", 0), 4);
}

// The width counts octets: the accented letter takes two of three, so one blank is added. Longer
// text loses its front. An empty fill could not reach the width and raises an error, as does a
// negative width.
TEST(StringHelpersTest, LeftPadCutsOrFillsToOctetWidth) {
    EXPECT_EQ(LeftPad("7", 3, "0"), "007");
    EXPECT_EQ(LeftPad("12345", 3, "0"), "345");
    EXPECT_EQ(LeftPad("\xC3\xA9", 3, " "), " \xC3\xA9");
    EXPECT_EQ(LeftPad("abc", 0, " "), "");
    EXPECT_THROW(LeftPad("a", 2, ""), Error);
    EXPECT_THROW(LeftPad("a", -1, " "), Error);
}

// Unlike LeftPad, a number wider than the field is kept whole. Zeros go between the sign and the
// digits, while blanks go before the sign.
TEST(StringHelpersTest, LeftPadNumberNeverLosesDigitsOrSign) {
    EXPECT_EQ(LeftPadNumber(42, 6, "0"), "000042");
    EXPECT_EQ(LeftPadNumber(0, 2, "0"), "00");
    EXPECT_EQ(LeftPadNumber(1234567, 6, "0"), "1234567");
    EXPECT_EQ(LeftPadNumber(-42, 6, "0"), "-00042");
    EXPECT_EQ(LeftPadNumber(-42, 6, " "), "   -42");
    EXPECT_EQ(LeftPadNumber(-4200, 3, "0"), "-4200");
    EXPECT_THROW(LeftPadNumber(1, 2, ""), Error);
}

// No blank is put before a delimiter that opens the text. A blank already present does not replace
// the added one, so "A " ends up with two. Removal also trims the outer ends of the text, so it
// undoes the addition here but would not restore blanks the text had before.
TEST(StringHelpersTest, SpacesAroundDelimitersAddAndRemove) {
    EXPECT_EQ(AddSpacesAroundDelimiters(kD + "aA" + kD + "bB"), kD + "a A " + kD + "b B");
    EXPECT_EQ(AddSpacesAroundDelimiters("A " + kD + "bB"), "A  " + kD + "b B");
    EXPECT_EQ(AddSpacesAroundDelimiters("A" + kD + "b"), "A " + kD + "b ");
    EXPECT_EQ(RemoveSpacesAroundDelimiters(AddSpacesAroundDelimiters(kD + "aA" + kD + "bB")), kD + "aA" + kD + "bB");
    EXPECT_EQ(RemoveSpacesAroundDelimiters(" x " + kD + "a  y "), "x" + kD + "ay");
}

// An empty last argument means that the delimiter is sought. A nonempty replacement stands in for
// the delimiter and keeps the code, while an empty one or a blank removes the code too and leaves
// one blank. Asking for the delimiter as its own replacement gives "$".
TEST(StringHelpersTest, RemoveDelimitersReplacesOrBlanks) {
    EXPECT_EQ(RemoveDelimiters(kD + "aSmith," + kD + "dJohn", "$", ""), "$aSmith,$dJohn");
    EXPECT_EQ(RemoveDelimiters(kD + "aSmith," + kD + "dJohn", kD, ""), "$aSmith,$dJohn");
    EXPECT_EQ(RemoveDelimiters(kD + "aSmith," + kD + "dJohn", "|", ""), "|aSmith,|dJohn");
    EXPECT_EQ(RemoveDelimiters(kD + "aSmith," + kD + "dJohn", "", ""), " Smith, John");
    EXPECT_EQ(RemoveDelimiters("plain", "", ""), "plain");
    EXPECT_EQ(RemoveDelimiters(kD + "a", " ", ""), " ");
    EXPECT_EQ(RemoveDelimiters("x$ay", "|", "$"), "x|ay");
}

// The search goes on behind the inserted text; starting again at the insertion would find the
// replacement's own delimiter without end.
TEST(StringHelpersTest, RemoveDelimitersEndsWhenReplacementHoldsTheTextSought) {
    EXPECT_EQ(RemoveDelimiters(kD + "a" + kD + "b", "x" + kD, ""), "x" + kD + "ax" + kD + "b");
    EXPECT_EQ(RemoveDelimiters("$a$b", "$$", "$"), "$$a$$b");
}

// The single-pass editors against their step-by-step statements: every text of up
// to seven octets over delimiters, blanks, commas, letters and "$" gives the same
// result both ways.
namespace stepwise {

// Works from the end so that inserted blanks do not shift the positions still to be read. It
// starts one octet before the last because a delimiter at the very end has no code after it.
std::string AddSpacesAroundDelimiters(std::string t) {
    for (long p = vb::Len(t) - 1; p >= 1; --p) {
        if (t[static_cast<std::size_t>(p - 1)] == kD[0]) {
            // The blank behind the code goes in first; inserting the one before the delimiter
            // first would move position p + 2.
            t = SafeStuff(t, p + 2, 0, " ");
            if (p > 1) t = SafeStuff(t, p, 0, " ");
        }
    }
    return t;
}

std::string RemoveDelimiters(std::string t, const std::string& r, const std::string& sought) {
    const bool replacing = !r.empty() && r != " ";
    long from = 1;
    while (long pos = vb::InStr(from, t, sought)) {
        if (replacing) {
            // One octet is replaced even when the text sought is longer: with "a$" sought and "-"
            // given, the "$" stays behind the "-".
            t = SafeStuff(t, pos, 1, r);
            from = pos + vb::Len(r);
        } else {
            // Two octets go, the delimiter and its code. At the end of the text there may be one,
            // and SafeStuff cuts the count.
            t = SafeStuff(t, pos, 2, " ");
            from = pos + 1;
        }
        // Leaves before the next search would begin past the end of the text.
        if (from > vb::Len(t)) break;
    }
    return t;
}

// Near the end Mid gives fewer octets than the pattern has, so no match is found there. After a
// replacement the next position to the left is compared with the changed text, which is how
// replacements get used again.
std::string ReplaceCharacters(std::string t, const std::string& remove, const std::string& replacement, bool single) {
    const long n = vb::Len(remove);
    if (n == 0 || replacement == remove) return t;
    for (long p = vb::Len(t); p >= 1; --p) {
        if (vb::Mid(t, p, n) == remove) t = SafeStuff(t, p, n, replacement);
    }
    // The stepwise RemoveRepeatedCharacters is declared further down, so this call reaches the
    // helper of the enclosing namespace; moving the functions around would change which one is
    // used.
    if (single && replacement == " ") t = RemoveRepeatedCharacters(t, " ");
    return t;
}

// Each round shortens the text by one copy, which is what ends the loop, so the pattern must not
// be empty.
std::string RemoveRepeatedCharacters(std::string t, const std::string& single) {
    while (long q = vb::InStr(t, single + single)) t = SafeStuff(t, q, vb::Len(single), "");
    return t;
}

}  // namespace stepwise

TEST(StringHelpersTest, SinglePassEditorsMatchTheirStepwiseStatements) {
    const std::string alphabet = kD + " ,a$";
    std::vector<std::string> texts{""};
    // Builds the texts length by length: the range from "from" to "to" holds those of the previous
    // length, and each gets every one of the five octets added. That makes 1 + 5 + 25 and so on up
    // to 78125, together 97656 texts.
    for (std::size_t from = 0, length = 1; length <= 7; ++length) {
        // Taken before the inner loop because that loop makes the vector grow. Indices are used
        // for the same reason: growth can invalidate iterators and references.
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const char c : alphabet) texts.push_back(texts[i] + c);
        }
        from = to;
    }
    for (const std::string& t : texts) {
        // Names the text, with its control octets made readable, in any failure below. The ASSERT
        // forms then stop at the first difference instead of reporting thousands.
        SCOPED_TRACE(testing::PrintToString(t));
        ASSERT_EQ(AddSpacesAroundDelimiters(t), stepwise::AddSpacesAroundDelimiters(t));
        ASSERT_EQ(RemoveDelimiters(t, "", ""), stepwise::RemoveDelimiters(t, "", kD));
        // The helper turns a delimiter given as replacement into "$", so the stepwise version is
        // handed "$" directly.
        ASSERT_EQ(RemoveDelimiters(t, kD, ""), stepwise::RemoveDelimiters(t, "$", kD));
        ASSERT_EQ(RemoveDelimiters(t, "$$", ""), stepwise::RemoveDelimiters(t, "$$", kD));
        ASSERT_EQ(RemoveDelimiters(t, "-", "a$"), stepwise::RemoveDelimiters(t, "-", "a$"));
        ASSERT_EQ(RemoveDelimiters(t, " ", ","), stepwise::RemoveDelimiters(t, " ", ","));
        ASSERT_EQ(RemoveRepeatedCharacters(t, " "), stepwise::RemoveRepeatedCharacters(t, " "));
        // The first pair fixes the element type for the braced ones after it. The pairs cover a
        // blank as replacement, equal texts, a replacement that can form a new match, and one that
        // makes the text longer.
        for (const auto& [remove, replacement] : {std::pair{"a", " "}, {" ", " "}, {" ,", ","}, {"aa", "a"}, {"$", "$$"}}) {
            for (const bool single : {false, true}) {
                ASSERT_EQ(ReplaceCharacters(t, remove, replacement, single),
                          stepwise::ReplaceCharacters(t, remove, replacement, single));
            }
        }
        ASSERT_EQ(RemoveRepeatedCharacters(t, ","), stepwise::RemoveRepeatedCharacters(t, ","));
        // The SafeStuff check runs over a grid of positions and counts, so it is limited to texts
        // of up to four octets. The ranges reach below 1 and past the end to cover each edge.
        if (t.size() > 4) continue;
        for (long p = -1; p <= vb::Len(t) + 2; ++p) {
            for (long n = -1; n <= vb::Len(t) + 1; ++n) {
                // Computed for every position but used just where p lies inside the text, so its
                // value for p of 0 or below does not matter.
                const std::string head = vb::Mid(t, 1, p - 1);
                std::string want;
                if (n <= 0) {
                    // A count of 0 or less inserts without removing: in front for p up to 1, at
                    // the end past the text, otherwise between the two parts.
                    want = p <= 1 ? "xy" + t : p > vb::Len(t) ? t + "xy" : head + "xy" + vb::Mid(t, p);
                } else if (t.empty()) {
                    want = "xy";
                } else {
                    want = p <= 0 ? "xy" + t
                           : p > vb::Len(t) ? t + "xy"
                           : head + "xy" + (n <= vb::Len(t) - p ? vb::Mid(t, p + n) : "");
                }
                ASSERT_EQ(SafeStuff(t, p, n, "xy"), want) << p << " " << n;
            }
        }
    }
}

TEST(StringHelpersTest, ExtractSubfieldFindsTextAndPosition) {
    const std::string field = kD + "a  Smith " + kD + "d1900";
    // The positions below depend on this length: $a takes octets 1 to 10, the second delimiter is
    // 11, its code 12 and "1900" begins at 13.
    ASSERT_EQ(field.size(), 16u);
    std::string text = "junk";
    EXPECT_EQ(ExtractSubfield(field, "d", text, 1), 13);
    EXPECT_EQ(text, "1900");
    // The position is that of the octet after the code, even though the text returned is trimmed
    // and "Smith" itself begins at 5.
    EXPECT_EQ(ExtractSubfield(field, "a", text, 1), 3);
    EXPECT_EQ(text, "Smith");
    // A code that is not found gives 0 and clears the text left by the call before.
    EXPECT_EQ(ExtractSubfield(field, "x", text, 1), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ExtractSubfield(field, kD + "d", text, 1), 13);
    EXPECT_EQ(ExtractSubfield(field, "", text, 1), 0);
    // The search starts at octet 5, behind the delimiter of $a, so that subfield is not found.
    EXPECT_EQ(ExtractSubfield(field, "a", text, 5), 0);
}

TEST(StringHelpersTest, CharacterCountingMembersCountByEncoding) {
    const std::string s = "A\xC3\xA9\xE2\x82\xAC" "B";  // A, e acute, euro sign, B
    EXPECT_EQ(LengthInCharacters(s, true), 4);
    EXPECT_EQ(LengthInCharacters(s, false), 7);
    EXPECT_EQ(LengthInCharacters("", true), 0);
    EXPECT_EQ(LengthInCharacters("\xE2\x82", true), 1);  // cut at the end: one character
    EXPECT_EQ(SafeMid(s, 2, 2, true, true), "\xC3\xA9\xE2\x82\xAC");
    // With the fourth argument false the start counts octets while the length still counts
    // characters: octet 2 begins the accented letter, and two characters take in the euro sign. A
    // start inside a character, as in the next check, gives the lone continuation octet as one.
    EXPECT_EQ(SafeMid(s, 2, 2, false, true), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(SafeMid(s, 3, 1, false, true), "\xA9");
    EXPECT_EQ(SafeMid(s, 2, 2, false, false), "\xC3\xA9");
    EXPECT_EQ(SafeMid(s, 5, 1, true, true), "");
    // A length of -1 means the rest of the text, whereas 0 gives nothing.
    EXPECT_EQ(SafeMid(s, 2, -1, true, true), "\xC3\xA9\xE2\x82\xAC" "B");
    EXPECT_EQ(SafeMid(s, 2, 0, true, true), "");
    EXPECT_EQ(SafeRight(s, 2, true), "\xE2\x82\xAC" "B");
    EXPECT_EQ(SafeRight(s, 9, true), s);
    EXPECT_EQ(SafeRight(s, 2, false), "\xAC" "B");
    EXPECT_EQ(SafeRight(s, 0, true), "");
}

// The position counts from 1 in the first text, and 0 means that this text ran out without a
// difference. The order therefore matters: "" against "x" gives 0, but "x" against "" gives 1.
TEST(StringHelpersTest, CLCLGivesFirstDifferingCharacter) {
    struct Case { const char* a; const char* b; bool utf8; long want; };
    const Case cases[] = {
        {"abc", "abd", true, 3}, {"ab", "abc", true, 0}, {"", "x", true, 0}, {"x", "", true, 1},
        {"a\xC3\xA9", "a\xC3\xA8", true, 2}, {"a\xC3\xA9", "a\xC3\xA8", false, 3}, {"abc", "abc", false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CLCL(c.a, c.b, c.utf8), c.want) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace quillmark::text
