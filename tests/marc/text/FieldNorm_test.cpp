// Field comparison forms, subfields of interest and nonfiling characters.
#include "marc/text/FieldNorm.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeChars.h"
#include "support/MarcBytes.h"

namespace quillmark::text {
namespace {

using testing_support::kD;
const TextContext kUtf8{true, 'U', 'U', {}};
const TextContext kMarc8{false, 'M', 'M', {}};

// Each call gets a fresh character object and drops the returned field text. Tests that need
// either one call NormalizeWholeField themselves.
std::string Norm(const char* scheme, const char* format, const char* tag, const std::string& ind,
                 const std::string& text, const TextContext& ctx = kUtf8) {
    testing::FakeChars chars;
    std::string returned;
    return NormalizeWholeField(scheme, format, tag, ind, text, returned, ctx, chars);
}

TEST(FieldNormTest, SchemesShapeTheFieldForm) {
    const std::string f100 = kD + "aSmith, John," + kD + "d1900-1950.";
    // Under "V" delimiters, codes and punctuation turn into spaces, runs shrink to one and the
    // ends are trimmed.
    EXPECT_EQ(Norm("V", "A", "100", "1 ", f100), "SMITH JOHN 1900 1950");
    // Under "P" delimiters and codes stay, and so does the first comma in $a. The closing comma
    // goes, and the hyphen between two dates becomes a space.
    EXPECT_EQ(Norm("P", "A", "100", "1 ", f100), kD + "aSMITH, JOHN" + kD + "d1900 1950");
    const std::string open = kD + "aSmith, John," + kD + "d1900-";
    // The final hyphen of an open date is kept under "P" and dropped under "Q".
    EXPECT_EQ(Norm("P", "A", "100", "1 ", open), kD + "aSMITH, JOHN" + kD + "d1900-");
    EXPECT_EQ(Norm("Q", "A", "100", "1 ", open), kD + "aSMITH, JOHN" + kD + "d1900");
    const std::string f110 = kD + "aSmith, Kline & French";
    EXPECT_EQ(Norm("P", "A", "110", "2 ", f110), kD + "aSMITH, KLINE & FRENCH");
    // "Q" drops the comma in a 110 but keeps it in a 100, as the case above shows, so the tag
    // matters as well as the scheme.
    EXPECT_EQ(Norm("Q", "A", "110", "2 ", f110), kD + "aSMITH KLINE & FRENCH");
    EXPECT_EQ(Norm("V", "A", "110", "2 ", f110), "SMITH KLINE & FRENCH");
    EXPECT_EQ(Norm("P", "A", "400", "1 ", kD + "wnnaa" + kD + "aDoe, Jane"), kD + "aDOE, JANE");
    EXPECT_EQ(Norm("V", "A", "100", "1 ", "Smith, John"), "SMITH JOHN");
    // An empty field still gets an $a under "P", but gives an empty string under "V", which has no
    // codes.
    EXPECT_EQ(Norm("P", "A", "100", "1 ", ""), kD + "a");
    EXPECT_EQ(Norm("V", "A", "100", "1 ", ""), "");
    // $0 and $w are not among the subfields of interest for a 100, so their text leaves no trace.
    EXPECT_EQ(Norm("P", "A", "100", "1 ", kD + "aX" + kD + "0123" + kD + "wabc"), kD + "aX");
    // The first of the doubled delimiters has no code after it. The Y that follows is missing from
    // the form, while the subfield after it is read normally.
    EXPECT_EQ(Norm("V", "A", "100", "1 ", kD + "aX" + kD + kD + "bY" + kD + "cZ"), "X Z");
    EXPECT_EQ(Norm("V", "A", "100", "1 ", "Smith, John.", kMarc8), "SMITH JOHN");
}

TEST(FieldNormTest, NonfilingIndicatorOfTitleCounts) {
    testing::FakeChars chars;
    std::string returned;
    const std::string f245 = kD + "aThe title /" + kD + "cby X.";
    // Second indicator 4 skips "The ", and $c is not in the list for a 245, so "by X." is left
    // out.
    EXPECT_EQ(NormalizeWholeField("V", "B", "245", "14", f245, returned, kUtf8, chars), "TITLE");
    // The returned text is the field before folding: the article and $c are gone and the T is
    // raised, but the case and the slash stay.
    EXPECT_EQ(returned, kD + "aTitle /");
    EXPECT_EQ(NormalizeWholeField("V", "B", "245", "10", f245, returned, kUtf8, chars), "THE TITLE");
    EXPECT_EQ(chars.NormalizationScheme(), "V");  // the scheme is put back
}

TEST(FieldNormTest, RemoveNonfilingCharactersByIndicator) {
    testing::FakeChars chars;
    std::string ind = "14";
    EXPECT_EQ(RemoveNonfilingCharacters("B", "245", ind, "The title", true, kUtf8, chars), "Title");
    // The indicator string is changed as well. It now says 0, so a second call wouldn't cut four
    // more characters.
    EXPECT_EQ(ind, "10");
    // A blank counts as 0: the text stays whole and the indicator is still rewritten to "0".
    ind = "1 ";
    EXPECT_EQ(RemoveNonfilingCharacters("B", "245", ind, "The title", true, kUtf8, chars), "The title");
    EXPECT_EQ(ind, "10");
    ind = "14";
    // The count starts after the delimiter and its code, so four characters are "The " here too.
    EXPECT_EQ(RemoveNonfilingCharacters("B", "245", ind, kD + "aThe title", true, kUtf8, chars), kD + "aTitle");
    // With the flag off, the new first letter is not raised.
    ind = "14";
    EXPECT_EQ(RemoveNonfilingCharacters("B", "245", ind, kD + "aThe title", false, kUtf8, chars), kD + "atitle");
    ind = "14";
    // A 100 has no nonfiling indicator, so its 4 means nothing here and both text and indicator
    // stay.
    EXPECT_EQ(RemoveNonfilingCharacters("B", "100", ind, "The title", true, kUtf8, chars), "The title");
    EXPECT_EQ(ind, "14");
    // A 130 counts with its first indicator. In UTF-8 two characters are the accented letter and
    // the a, three octets in all, leaving " b" with the b raised.
    ind = "2 ";
    EXPECT_EQ(RemoveNonfilingCharacters("B", "130", ind, "\xC3\xA9" "a b", true, kUtf8, chars), " B");
    // The same octets read as MARC-8 count one by one, so the two removed are C3 and A9, and the a
    // stays.
    ind = "2 ";
    EXPECT_EQ(RemoveNonfilingCharacters("B", "130", ind, "\xC3\xA9" "a b", false, kMarc8, chars), "a b");
}

TEST(FieldNormTest, NonsortSpansAreRemoved) {
    testing::FakeChars chars;
    struct Case { std::string in; const TextContext* ctx; std::string want; bool removed; };
    // The marks are 0x88 and 0x89 in MARC-8, and C2 98 and C2 9C in UTF-8. With no closing mark
    // the cut runs to the next delimiter or the end of the text. With no opening mark it starts at
    // the beginning, after any subfield code. Where text follows the closing mark, its first
    // letter is raised.
    const Case cases[] = {
        {"\x88" "The \x89" "Title", &kMarc8, "Title", true},
        {"A \x88" "the", &kMarc8, "A ", true},
        {kD + "a\x88" "Le \x89" "monde", &kMarc8, kD + "aMonde", true},
        {kD + "a\x88" "The " + kD + "bx", &kMarc8, kD + "a" + kD + "bx", true},
        {"The \x89" "title", &kMarc8, "Title", true},
        {kD + "aThe \x89" "title", &kMarc8, kD + "aTitle", true},
        {"\xC2\x98" "The \xC2\x9C" "title", &kUtf8, "Title", true},
        {"plain", &kMarc8, "plain", false},
    };
    for (const auto& c : cases) {
        // RemoveNonfilingZone edits its argument, so it gets a copy and the row stays intact for
        // the message.
        std::string t = c.in;
        EXPECT_EQ(RemoveNonfilingZone(t, *c.ctx, chars), c.removed) << c.in;
        EXPECT_EQ(t, c.want) << c.in;
    }
    std::string ind = "14";
    // The marked zone is cut and the indicator's 4 is not applied on top, or the x would go as
    // well. The indicator is set to 0 all the same.
    EXPECT_EQ(RemoveNonfilingCharacters("B", "245", ind, "\x88" "The \x89" "x", true, kMarc8, chars), "X");
    EXPECT_EQ(ind, "10");
}

TEST(FieldNormTest, SubfieldsOfInterestByFormatAndTag) {
    EXPECT_EQ(ListSubfieldsForNormalization("A", "100"), "abcdfgklmnoprsqtvxyz");
    EXPECT_EQ(ListSubfieldsForNormalization("A", "485"), "vxyz");
    EXPECT_EQ(ListSubfieldsForNormalization("A", "667"), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(ListSubfieldsForNormalization("B", "245"), "abnp");
    EXPECT_EQ(ListSubfieldsForNormalization("S", "600"), "abcdfgklmnoprsqtvxyz");
    // The full alphabet has "vxyz" added to it, so those letters stand in the list twice. A caller
    // may test for membership but must not count on unique letters.
    EXPECT_EQ(ListSubfieldsForNormalization("B", "653"), "abcdefghijklmnopqrstuvwxyzvxyz");
    // A format with no list of its own, or an empty tag, gets the whole alphabet.
    EXPECT_EQ(ListSubfieldsForNormalization("H", "600"), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(ListSubfieldsForNormalization("B", ""), "abcdefghijklmnopqrstuvwxyz");
    // The result is the number of the indicator that holds the count, and 0 means the field has
    // none.
    EXPECT_EQ(NonfilingIndicatorFor("A", "430"), 2);
    EXPECT_EQ(NonfilingIndicatorFor("Q", "245"), 2);
    EXPECT_EQ(NonfilingIndicatorFor("Q", "130"), 0);
    EXPECT_EQ(NonfilingIndicatorFor("B", ""), 0);
}

TEST(FieldNormTest, NacoFormFromRawText) {
    testing::FakeChars chars;
    // Gives the same form as scheme "P" does for this heading, with comma, codes and open-date
    // hyphen kept.
    EXPECT_EQ(GenerateNacoFormFromRaw("100", kD + "aSmith, John" + kD + "d1900-", kUtf8, chars),
              kD + "aSMITH, JOHN" + kD + "d1900-");
    // The form begins at the first $a, so the $b before it is lost.
    EXPECT_EQ(GenerateNacoFormFromRaw("100", kD + "bx" + kD + "ay", kUtf8, chars), kD + "aY");
    // Text with no code in front is taken as $a, and the control subfields $0 and $w are dropped.
    EXPECT_EQ(GenerateNacoFormFromRaw("100", "Doe" + kD + "0123" + kD + "wx", kUtf8, chars), kD + "aDOE");
}

TEST(FieldNormTest, RemoveTextFromFrontByComparisonForm) {
    testing::FakeChars chars;
    std::string t = "The  End";
    // Both texts are compared in their comparison form, so "the" matches "The". The spaces after
    // the match are removed with it.
    EXPECT_TRUE(RemoveTextFromFront("the", t, false, kUtf8, chars));
    EXPECT_EQ(t, "End");
    t = "The  End";
    // The spaces count in the comparison, so "Thee" doesn't run on into the E of "End". On a
    // failed match the text is left whole.
    EXPECT_FALSE(RemoveTextFromFront("Thee", t, false, kUtf8, chars));
    EXPECT_EQ(t, "The  End");
    t = "The End";
    // In MARC-8 nothing matches, even where UTF-8 would.
    EXPECT_FALSE(RemoveTextFromFront("the", t, false, kMarc8, chars));
    t = "The: 'End";
    // With the flag on, punctuation after the match goes too, here the colon, the space and the
    // apostrophe.
    EXPECT_TRUE(RemoveTextFromFront("the", t, true, kUtf8, chars));
    EXPECT_EQ(t, "End");
}

TEST(FieldNormTest, SchemeLetterIsCheckedBeforeStoring) {
    // The letter is trimmed and raised before the check, and an empty result means it was refused.
    // Q is refused here although NormalizeWholeField accepts it as a scheme.
    EXPECT_EQ(ValidNormalizationScheme("p"), "P");
    EXPECT_EQ(ValidNormalizationScheme(" v "), "V");
    EXPECT_EQ(ValidNormalizationScheme("Q"), "");
    EXPECT_EQ(ValidNormalizationScheme(""), "");
}

}  // namespace
}  // namespace quillmark::text
