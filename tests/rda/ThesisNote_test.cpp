// The analysis of dissertation notes, with a plain-ASCII stand-in for the record's
// comparison form (letters in capitals, punctuation to blanks, apostrophes dropped).
#include "rda/ThesisNote.h"

#include <gtest/gtest.h>

#include "support/MarcBytes.h"

namespace quillmark::rda {
namespace {

using testing_support::kD;

// Turns lower case into capitals, drops apostrophes and makes a blank of anything else that is not
// a capital, a digit, & or #. A blank is added only after a character that is not one, and the
// last loop trims the end, so words are parted by single blanks: "Thesis (Ph. D.)" gives "THESIS
// PH D".
std::string AsciiNorm(std::string_view s) {
    std::string out;
    for (const char c : s) {
        char x = c;
        if (c >= 'a' && c <= 'z') x = static_cast<char>(c - 32);
        else if (c == '\'') continue;
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&' || c == '#')) x = ' ';
        if (x == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(x);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Capitalises just the first letter, and stops at the first ASCII letter or digit even when there
// is nothing to change: "(with honors)" becomes "(With honors)", "3rd" stays as it is.
std::string AsciiUCaseFirstWord(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
            break;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) break;
    }
    return out;
}

const ThesisNoteText kText{AsciiNorm, AsciiUCaseFirstWord};

struct Parsed {
    int code;
    ThesisNoteParts parts;
};
// An empty date008 stands for a record that offers no date. Tests that read the parts assert the
// code first, since a refused note need not have filled them.
Parsed Parse(const std::string& note, const std::string& date008 = "") {
    Parsed p;
    p.code = ParseThesisNote(note, date008, p.parts, false, kText);
    return p;
}

TEST(ThesisNote, RecastsTheCommonForm) {
    const Parsed p = Parse(kD + "aThesis (M.A.)--University of Chicago, 1950.");
    ASSERT_EQ(p.code, kThesisParsed);
    EXPECT_EQ(ThesisNoteFieldText(p.parts), kD + "bM.A." + kD + "cUniversity of Chicago" + kD + "d1950");
}

// No dash of a longer run may end up in the institution, so three, four and five dashes must give
// the same field as two.
TEST(ThesisNote, ARunOfThreeOrMoreDashesIsOneSeparator) {
    for (const char* dashes : {"---", "----", "-----"}) {
        SCOPED_TRACE(dashes);
        const Parsed p = Parse(kD + "aThesis (M.A.)" + dashes + "University of Chicago, 1950.");
        ASSERT_EQ(p.code, kThesisParsed);
        EXPECT_EQ(ThesisNoteFieldText(p.parts), kD + "bM.A." + kD + "cUniversity of Chicago" + kD + "d1950");
    }
}

// The institution decides here: the same essay wording is taken for Brackenfield University and
// refused for Chicago University. BA gains its full stops, and the words after the hyphen go to $g
// with a capital first letter.
TEST(ThesisNote, HomeUniversityEssay) {
    const Parsed p = Parse(kD + "aFellowship essay (BA-with honors)--Brackenfield University, 1899.");
    ASSERT_EQ(p.code, kThesisParsed);
    EXPECT_EQ(ThesisNoteFieldText(p.parts),
              kD + "bB.A." + kD + "gWith honors" + kD + "cBrackenfield University" + kD + "d1899");
    EXPECT_EQ(Parse(kD + "aFellowship essay (BA-with honors)--Chicago University, 1899.").code,
              kThesisUnrecognizedIntroductoryWord);
    EXPECT_EQ(Parse(kD + "aPrize essay (BA)--Brackenfield University, 1899.").code,
              kThesisUnrecognizedIntroductoryWord);
    const Parsed prize = Parse(kD + "aPrize essay(BL)--Brackenfield University, 1899.");
    ASSERT_EQ(prize.code, kThesisParsed);
    EXPECT_EQ(prize.parts.Degree, "B.L.");
}

TEST(ThesisNote, RefusalCodes) {
    struct Case {
        std::string note;
        int code;
    };
    // The code tells which check refused the note. Kansas City after a second double dash is
    // refused while Columbia is taken in a later test, and a lone delimiter at the end already
    // counts as a further subfield.
    const Case cases[] = {
        {kD + "aThesis" + kD + "bPh. D." + kD + "cChicago", kThesisAlreadySubfielded},
        {kD + "gThesis (M.A.)--Chicago, 1950", kThesisNotStartingWithA},
        {kD + "aThesis (M.A.)--Chicago, 1950." + kD + "gnote", kThesisMoreSubfields},
        {kD + "aThesis (M.A.)--Chicago, 1950." + kD, kThesisMoreSubfields},
        {kD + "aThesis (M.A.)--Chicago, 1950. Based on the author's work", kThesisBlockingText},
        {kD + "aThesis (Ph. D.)--University of Missouri--Kansas City, 1990.", kThesisDoubleDoubleDashes},
        {kD + "aThesis (M.A.) University of Chicago, 1950", kThesisNoSeparator},
        {kD + "aThesis (M.A.)--", kThesisNothingAfterSeparator},
        {kD + "aThesis ()--Chicago, 1950", kThesisBadParentheses},
        {kD + "aThesis M.A.--Chicago, 1950", kThesisBadParentheses},
        {kD + "aX (M.A.)--Chicago, 1950", kThesisShortIntroductoryWord},
        {kD + "aPaper (M.A.)--Chicago, 1950", kThesisUnrecognizedIntroductoryWord},
        {kD + "aThesis (3rd ed.)--Chicago, 1950", kThesisBadDegree},
        {kD + "aThesis (III)--Chicago, 1950", kThesisBadDegree},
        {kD + "aThesis (M.A.)--Chicago 12", kThesisTrialDateNotOk},
        {kD + "aThesis (M.A.)--Chicago, Jun. 1990.", kThesisYearNotOk},
        {kD + "aThesis (M.A.)--Chicago, Christmas 1990", kThesisYearNotOk},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.note).code, c.code) << c.note;
    EXPECT_EQ(ThesisNoteMessage(kThesisYearNotOk), "Year not OK; 502 not parsed");
    EXPECT_EQ(ThesisNoteMessage(kThesisParsed), "");
}

// The 008 date steps in because the note gives no year. It must be a full year: 19uu is refused
// just as an empty date is.
TEST(ThesisNote, DateFrom008WhenTheNoteHasNone) {
    const std::string note = kD + "aThesis (Ph. D.)--University of Chicago.";
    const Parsed p = Parse(note, "1950");
    ASSERT_EQ(p.code, kThesisParsed);
    EXPECT_EQ(p.parts.Institution, "University of Chicago");
    EXPECT_EQ(p.parts.Date, "1950");
    EXPECT_EQ(Parse(note, "19uu").code, kThesisYearNotOk);
    EXPECT_EQ(Parse(note, "").code, kThesisYearNotOk);
}

TEST(ThesisNote, DatesAndMonths) {
    struct Case {
        std::string remainder, institution, date;
    };
    // Jan. and Aug. are written in full while Je. and Xmas pass as they stand. The comma before
    // the date belongs to neither part, but in "University of Chicago. 1950" the full stop stays
    // with the institution. Square brackets around the year go.
    const Case cases[] = {
        {"Chicago, Je. 1990.", "Chicago", "Je. 1990"},
        {"Chicago, Jan. 1990.", "Chicago", "January 1990"},
        {"Chicago, 1990-1991.", "Chicago", "1990-1991"},
        {"Chicago, Xmas 1990", "Chicago", "Xmas 1990"},
        {"University of Chicago, Aug. 15, 1950", "University of Chicago", "August 15, 1950"},
        {"University of Chicago, June 1950", "University of Chicago", "June 1950"},
        {"University of Chicago. 1950", "University of Chicago.", "1950"},
        {"University of Chicago, [1950]", "University of Chicago", "1950"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(kD + "aThesis (M.A.)--" + c.remainder);
        ASSERT_EQ(p.code, kThesisParsed) << c.remainder;
        EXPECT_EQ(p.parts.Institution, c.institution) << c.remainder;
        EXPECT_EQ(p.parts.Date, c.date) << c.remainder;
    }
}

TEST(ThesisNote, CampusAfterASecondDoubleDash) {
    const Parsed p = Parse(kD + "aThesis (Ph. D.)--University of Missouri--Columbia, 1990.");
    ASSERT_EQ(p.code, kThesisParsed);
    EXPECT_EQ(p.parts.Degree, "Ph. D.");
    EXPECT_EQ(p.parts.Institution, "University of Missouri--Columbia");
    EXPECT_EQ(p.parts.Date, "1990");
}

// The function expects text already in the comparison form: capitals, single blanks between groups
// and none at the end. PH and ED may stand as two letters, MA may not, and one letter alone is
// enough.
TEST(ThesisNote, DegreeAbbreviations) {
    for (const char* yes : {"PH D", "ED D", "M A", "M B A", "B"}) EXPECT_TRUE(IsDegreeAbbreviation(yes)) << yes;
    for (const char* no : {"", "MA", "M  A", "M a", "M A "}) EXPECT_FALSE(IsDegreeAbbreviation(no)) << no;
}

// Without a double dash the degree stands before the parentheses and the words inside them become
// the miscellaneous part, the reverse of "Thesis (M.A.)--", where the parentheses hold the degree.
TEST(ThesisNote, HomeUniversityPatternsWithoutDoubleDash) {
    const Parsed p = Parse(kD + "aM.B.A. (Finance), Brackenfield University, 1980.");
    ASSERT_EQ(p.code, kThesisParsed);
    EXPECT_EQ(p.parts.Degree, "M.B.A.");
    EXPECT_EQ(p.parts.Miscellaneous, "Finance");
    EXPECT_EQ(p.parts.Institution, "Brackenfield University");
    EXPECT_EQ(p.parts.Date, "1980");
}

}  // namespace
}  // namespace quillmark::rda
