// The content tests that read the loaded record text.
#include "marc/ContentTests.h"

#include <gtest/gtest.h>

#include "marc/Iso2709.h"
#include "support/MarcBytes.h"

namespace quillmark::content {
namespace {

using testing_support::kD;

std::string Record(const std::vector<std::pair<std::string, std::string>>& fields) {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, text);
    return w.Finish("00000nam a2200000 a 4500");
}

TEST(LeadingSubfield, BibliographicCasesFromTheRules) {
    struct Case {
        // An empty line means the field is accepted; the same emptiness decides the expected
        // return value.
        std::string tag, text, line;
    };
    // The rows come in contrasts. A leading $6 is passed over and the next subfield judged, so $6
    // then $a is accepted and $6 then $b is reported as $b. $i may open 700 but not 600. Tag 500
    // is not tested at all. A 245 with no delimiter after its indicators is reported with an empty
    // code.
    const Case cases[] = {
        {"650", " 0" + kD + "6880-01" + kD + "aTopic", ""},
        {"650", " 0" + kD + "bTopic", "650 began with unexpected subfield $b"},
        {"650", " 0" + kD + "6880-01" + kD + "bX" + kD + "aTopic", "650 began with unexpected subfield $b"},
        {"650", " 0" + kD + "xA" + kD + "yB", "650 began with unexpected subfield $x"},
        {"700", "1 " + kD + "iContains:" + kD + "aName", ""},
        {"600", "10" + kD + "iContains:" + kD + "aName", "600 began with unexpected subfield $i"},
        {"500", "  " + kD + "bNot tested", ""},
        {"245", "10x", "245 began with unexpected subfield $"},
    };
    for (const auto& c : cases) {
        std::string lines;
        // The 001 put in front of every case has no subfields and must not add a line of its own.
        EXPECT_EQ(FindUnexpectedLeadingSubfields(Record({{"001", "1"}, {c.tag, c.text}}), "B", lines),
                  !c.line.empty());
        EXPECT_EQ(lines, c.line) << c.tag << c.text;
    }
}

TEST(LeadingSubfield, AuthorityCasesFromTheRules) {
    std::string lines;
    // Authority records have their own rules: 180 may open with $x, which 650 may not in a
    // bibliographic record, and $w may open the tracing 450 but not the heading 150.
    EXPECT_FALSE(FindUnexpectedLeadingSubfields(Record({{"180", " 0" + kD + "xSub"}}), "A", lines));
    EXPECT_FALSE(FindUnexpectedLeadingSubfields(Record({{"450", " 0" + kD + "wnnaa" + kD + "aName"}}), "A", lines));
    EXPECT_TRUE(FindUnexpectedLeadingSubfields(Record({{"150", " 0" + kD + "wnnaa" + kD + "aName"}}), "A", lines));
    EXPECT_EQ(lines, "150 began with unexpected subfield $w");
}

TEST(LeadingSubfield, LinesAreJoinedAndHoldingsAreNotTested) {
    const std::string rec = Record({{"100", "1 " + kD + "bX"}, {"245", "10" + kD + "cY"}});
    // Starts with old text to show that the result replaces what the caller passed in and is not
    // appended to it.
    std::string lines = "old";
    EXPECT_TRUE(FindUnexpectedLeadingSubfields(rec, "M", lines));
    // CR LF stands between lines only, with none after the last.
    EXPECT_EQ(lines, "100 began with unexpected subfield $b\r\n245 began with unexpected subfield $c");
    // The same record that fails as "M" passes as "H", and the lines left by the previous call are
    // emptied even though nothing is tested.
    EXPECT_FALSE(FindUnexpectedLeadingSubfields(rec, "H", lines));
    EXPECT_EQ(lines, "");
    EXPECT_FALSE(FindUnexpectedLeadingSubfields("", "B", lines));
}

TEST(BlankSubfieldCodes, OneLinePerFieldAndNeverAControlField) {
    // The 001 contains a delimiter followed by a blank, but a control field has no subfields, so
    // it is ignored. The 245 has two blank codes and still yields one line.
    const std::string rec = Record({{"001", "a" + kD + " b"},
                                    {"245", "10" + kD + "aT" + kD + " x" + kD + " y"},
                                    {"500", "  " + kD + "aN"},
                                    {"650", " 0" + kD + " z"}});
    std::string lines;
    EXPECT_TRUE(FindBlankSubfieldCodes(rec, lines));
    EXPECT_EQ(lines, "245 has 'blank' subfield\r\n650 has 'blank' subfield");
    EXPECT_FALSE(FindBlankSubfieldCodes("", lines));
}

TEST(BlankSubfieldCodes, EntriesTooShortOrPastTheDataAreSkipped) {
    // Directory entries with field length 2 and one reaching past the data.
    std::string data = "  " + kD + " x" + std::string(1, iso2709::kFieldTerminator);
    // Each entry is tag (3), length (4) and start (5), and all three start at offset 0 of the same
    // six octets of data. 245 claims 2 octets, too short for a subfield; 650 claims 999, past the
    // end; 500 claims exactly 6 and is the one that can be reported.
    std::string dir = "245000200000" "650099900000" "500000600000";
    std::string rec = "00000nam a22" "00000" " a 4500" + dir + std::string(1, iso2709::kFieldTerminator) + data +
                      std::string(1, iso2709::kRecordTerminator);
    // The "000" prefix fills the five-digit number only while the value has two digits. Here the
    // record is 24 + 36 + 1 + 6 + 1 = 68 octets, giving "00068", and the base address at offset 12
    // is 24 + 36 + 1 = 61, giving "00061".
    rec.replace(0, 5, "000" + std::to_string(rec.size()));
    rec.replace(12, 5, "000" + std::to_string(24 + dir.size() + 1));
    // The structure check accepts these entries, so the blank test cannot rely on it to filter out
    // bad lengths and must do so itself.
    ASSERT_EQ(iso2709::CheckStructure(rec), "");
    std::string lines;
    EXPECT_TRUE(FindBlankSubfieldCodes(rec, lines));
    EXPECT_EQ(lines, "500 has 'blank' subfield");
}

}  // namespace
}  // namespace quillmark::content
