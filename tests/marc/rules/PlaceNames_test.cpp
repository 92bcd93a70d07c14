// Place names: indirect geographic subdivision and the expansion of qualifiers.
#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using testing_support::Marc;
using testing_support::Shown;

// Headings and expected forms are written with "$" for the subfield delimiter; Marc and Shown
// convert on the way in and out.
struct PlaceCase {
    const char* heading;
    const char* form;            // Australian practice off
    const char* australianForm;  // Australian practice on; null when the same
};

// The qualifier is expanded and moved ahead of the name it qualified. When it holds a colon, only
// the part before the colon moves: "Niagara (N.Y. : Town)" gives "New York (State)" first, then
// "Niagara (Town)". "Washington (D.C.)" stays in one piece, and a heading without a qualifier
// becomes a single $z.
TEST(PlaceNamesTest, IndirectSubdivisionForms) {
    const PlaceCase cases[] = {
        {"Boston (Mass.)", "$zMassachusetts$zBoston", nullptr},
        {"Springfield (mass.)", "$zMassachusetts$zSpringfield", nullptr},
        {"Paris (France)", "$zFrance$zParis", nullptr},
        {"France", "$zFrance", nullptr},
        {"  Chicago (Ill.) ", "$zIllinois$zChicago", nullptr},
        {"Niagara (N.Y. : Town)", "$zNew York (State)$zNiagara (Town)", nullptr},
        {"Bavaria (Germany : Kingdom)", "$zGermany$zBavaria (Kingdom)", nullptr},
        {"Washington (D.C.)", "$zWashington (D.C.)", nullptr},
        {"Brisbane (Qld.)", "$zAustralia$zBrisbane (Qld.)", "$zQueensland$zBrisbane"},
        {"Perth (W.A.)", "$zAustralia$zPerth (W.A.)", "$zWestern Australia$zPerth"},
        {"Darwin (N.T.)", "$zAustralia$zDarwin (N.T.)", "$zNorthern Territory$zDarwin"},
        {"Seattle (Wash.)", "$zWashington (State)$zSeattle", nullptr},
        {"Moscow (Russia)", "$zRussia (Federation)$zMoscow", nullptr},
        {"$aBoston (Mass.)", "$zMassachusetts$zBoston", nullptr},
        // A qualifier that begins with a blank or a digit is used as written.
        {"Boston ( Mass.)", "$z Mass.$zBoston", nullptr},
        {"Ur (4th cent.)", "$z4th cent.$zUr", nullptr},
    };
    for (const PlaceCase& c : cases) {
        Utf8MarcRecordClass r;
        EXPECT_EQ(Shown(r.IndirectSubdivisionForm(Marc(c.heading))), c.form) << c.heading;
        // The practice is switched on the same record between two calls, so the second call must
        // follow the new setting. A null third column means the switch must make no difference;
        // only the Brisbane, Perth and Darwin rows differ.
        r.AustralianSubdivisionPractice(true);
        EXPECT_EQ(Shown(r.IndirectSubdivisionForm(Marc(c.heading))), c.australianForm ? c.australianForm : c.form)
            << c.heading;
    }
}

// The expanded name comes from the program and the city from the heading, so their accents may be
// encoded differently. In UTF-8 the expansion has e followed by a combining acute, while the city
// keeps the single precomposed letter it arrived with.
TEST(PlaceNamesTest, QuebecIsWrittenInTheRecordsEncoding) {
    Utf8MarcRecordClass r;
    // The literals are split after the hex escapes because a following letter a to f would
    // otherwise be read as part of the escape.
    EXPECT_EQ(Shown(r.IndirectSubdivisionForm("Montr\xC3\xA9" "al (Qu\xC3\xA9" "bec)")),
              "$zQue\xCC\x81" "bec (Province)$zMontr\xC3\xA9" "al");
    // In MARC-8 the acute is one octet standing before its letter, so both the qualifier that is
    // recognised and its expansion have the mark ahead of the e.
    r.CharacterSetOut("M");
    EXPECT_EQ(Shown(r.IndirectSubdivisionForm("Montr\xE2" "eal (Qu\xE2" "ebec)")),
              "$zQu\xE2" "ebec (Province)$zMontr\xE2" "eal");
}

// The first and third arguments are changed in place. An unknown or empty place leaves both as
// they were. "D.C." empties the place and puts the second argument into the field, which fits the
// single $z expected for Washington above.
TEST(PlaceNamesTest, ExpandLeavesUnknownAndNonLetterQualifiersAlone) {
    Utf8MarcRecordClass r;
    std::string z2 = "Ruritania", field = "X";
    r.ExpandPlaceAbbreviation(z2, "Old", field);
    EXPECT_EQ(z2, "Ruritania");
    EXPECT_EQ(field, "X");
    z2 = "";
    r.ExpandPlaceAbbreviation(z2, "Old", field);
    EXPECT_EQ(z2, "");
    z2 = "D.C.";
    r.ExpandPlaceAbbreviation(z2, "Old", field);
    EXPECT_EQ(z2, "");
    EXPECT_EQ(field, "Old");
}

// The word must be given in capitals, since "kingdom" is refused. A match is not a mere prefix:
// "TOWN" and "TOWNSHIP" pass but "TOWNS" does not, while a qualified term such as "UNITED KINGDOM"
// passes.
TEST(PlaceNamesTest, JurisdictionWords) {
    Utf8MarcRecordClass r;
    for (const char* yes : {"KINGDOM", "UNITED KINGDOM", "EXTINCT CITY", "GRAND DUCHY", "LAKE", "TOWN", "TOWNSHIP",
                            "REGION", "STATE", "DEMOCRATIC REPUBLIC"})
        EXPECT_TRUE(r.IndirectSubdivisionFormIsJurisdiction(yes)) << yes;
    for (const char* no : {"", "TOWNS", "LAKES", "N Y", "kingdom"})
        EXPECT_FALSE(r.IndirectSubdivisionFormIsJurisdiction(no)) << no;
}

}  // namespace
}  // namespace quillmark
