// The fixed-field block of layout 0: upper-case codes, the bibliographic block
// chosen by the type of record, and the blocks that end without a separator.
#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/RecordTestSupport.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

using testing_support::Marc;

//                                0         1         2         3
//                                0123456789012345678901234567890123456789
constexpr char kBooks008[] = "870521s1987    nyua    |     001 0 eng d";

// NewRecord comes first because it brings a leader and fields of its own, which the next lines
// overwrite. The 008 is replaced where it stands, so a record without one would silently drop the
// text given here.
void StartRecord(Utf8MarcRecordClass& r, const std::string& type, const std::string& leader,
                 const std::string& f008) {
    r.NewRecord(type, "m");
    r.Leader(leader);
    if (r.FldFindFirst("005")) r.FldDelete();
    if (r.FldFindFirst("008")) r.FldText(f008);
}

// The tag list "008" keeps the other fields out, so a test can compare the block to its last
// octet. Layout 0 is fixed here, the kind and the wrapper are not.
std::string Block(Utf8MarcRecordClass& r, int kind = 0, bool wrapper = false) {
    return r.TextFormatted(kind, 0, "008", wrapper, 10, 0);
}

TEST(FixedFieldLayoutZeroTest, BooksBlockOpensWithItsFormatCode) {
    Utf8MarcRecordClass r;
    StartRecord(r, "a", "00000cam a2200000 a 4500", kBooks008);
    // Leader positions 5, 6, 7 and 9 give STAT c, RT a, BL m and CHAR a, and position 18 gives DCF
    // a. In the 008, the "|" at position 23 is printed as REPRO ?, and positions 29 to 31 are CONF
    // 0, FEST 0 and INDX 1.
    EXPECT_EQ(Block(r),
              "FMT B  RT a BL m STAT c E/LVL   DCF a CHAR a\r\n"
              "SRC d PLACE nyu LANG eng MOD   T/AUD   REPRO ? D/CODE s DT/1 1987 DT/2     \r\n"
              "CONT      ILLUS a    GOVT   BIOG   FEST 0 CONF 0 LITF 0 INDX 1\r\n");
}

TEST(FixedFieldLayoutZeroTest, SerialChosenByTheLeader) {
    Utf8MarcRecordClass r;
    //                                                      0         1         2         3
    //                                                      0123456789012345678901234567890123456789
    StartRecord(r, "a", "00000cas a2200000 a 4500", "870521c19879999nyumr p       0   a0eng d");
    // StartRecord asks for level "m", yet the "s" at leader position 7 wins, and the 008 is then
    // read as a serial's: FREQ m from position 18, REG r from 19, S/T p from 21 and OA a from 33.
    const std::string text = Block(r);
    EXPECT_EQ(text.rfind("FMT S  RT a BL s STAT c", 0), 0u) << text;
    EXPECT_NE(text.find("SRC d PLACE nyu LANG eng MOD   OA a REPRO   D/CODE c DT/1 1987 DT/2 9999\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" S/T p FREQ m REG r MED   GOVT   ISDS   CONF 0 SLE 0\r\n"), std::string::npos) << text;
}

TEST(FixedFieldLayoutZeroTest, BlocksByTypeOfRecord) {
    struct Case {
        const char* type;
        const char* leader;
        const char* opening;
        bool endsWithSeparator;
    };
    const Case cases[] = {
        {"m", "00000cmm a2200000 a 4500", "FMT D  RT m", false},
        {"g", "00000cgm a2200000 a 4500", "FMT F  RT g", false},
        {"c", "00000ccm a2200000 a 4500", "FMT M  RT c", false},
        {"e", "00000cem a2200000 a 4500", "FMT P  RT e", false},
        {"p", "00000cpc a2200000 a 4500", "FMT U  RT p", true},
    };
    for (const Case& c : cases) {
        Utf8MarcRecordClass r;
        StartRecord(r, c.type, c.leader, kBooks008);
        const std::string text = Block(r);
        EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
        EXPECT_EQ(vb::Right(text, 2) == "\r\n", c.endsWithSeparator) << text;
    }
}

TEST(FixedFieldLayoutZeroTest, AudienceAndCartographicTypeFromTheirMarcPositions) {
    //                                   0         1         2         3
    //                                   0123456789012345678901234567890123456789
    const std::string visual008 =
        std::string("870521s1987    nyu") + "120" + " " + "V" + "     " + "f" + "    " + "l" + "f" + "eng d";
    // The pieces must add up to 40, or each code after the wrong piece moves to another position:
    // here 120 starts at 18, V falls on 22, l on 33 and f on 34.
    ASSERT_EQ(visual008.size(), 40u);
    Utf8MarcRecordClass visual;
    StartRecord(visual, "g", "00000cgm a2200000 a 4500", visual008);
    EXPECT_NE(Block(visual).find(" T/AUD V D/CODE s"), std::string::npos) << Block(visual);
    EXPECT_NE(Block(visual).find("T/MAT l TECH f GOVT f A/MAT V     R/TIME 120"), std::string::npos)
        << Block(visual);

    const std::string maps008 = "870521s1987    nyuab  ee a  0   1 eng d";
    Utf8MarcRecordClass maps;
    StartRecord(maps, "e", "00000cem a2200000 a 4500", maps008);
    EXPECT_NE(Block(maps).find(" CM/TYP a D/CODE s"), std::string::npos) << Block(maps);
}

TEST(FixedFieldLayoutZeroTest, AuthorityBlockAndTheWrapperFont) {
    Utf8MarcRecordClass r;
    //                                        0         1         2         3
    //                                        0123456789012345678901234567890123456789
    StartRecord(r, "z", "00000nz  a2200000n  4500", "870521n| acannaabn          |a aaa      ");
    const std::string plain = Block(r);
    // The authority block opens with RT and puts FMT after CHAR. SUBD n comes from 008 position 6,
    // and the "|" at position 7 turns into ROM ?.
    EXPECT_EQ(plain.rfind("RT z STAT n E/LVL n CHAR a FMT A  LANG   SUBD n\r\nSRC   ROM ? MOD", 0), 0u) << plain;
    EXPECT_NE(vb::Right(plain, 2), "\r\n");
    const std::string rtf = r.TextFormatted(10, 0, "008", true, 10, 0);
    EXPECT_NE(rtf.find("\\fs20 \\f1 RT z STAT n"), std::string::npos) << rtf;
    EXPECT_EQ(r.TextFormatted(10, 0, "008", false, 10, 0).rfind("RT z STAT n", 0), 0u);
}

TEST(FixedFieldLayoutZeroTest, OtherRecordsShowThe008OnALineOfItsOwn) {
    Utf8MarcRecordClass r;
    StartRecord(r, "q", "00000cqm a2200000 a 4500", kBooks008);
    r.FldAdd("245", "10", Marc("$aTitle"));
    // Adding a field marks it changed; without this the 245 line would open with "*" instead of a
    // blank.
    r.FldChangedClearAll();
    const std::string text = r.TextFormatted(0, 0, "", false, 10, 0);
    ASSERT_EQ(r.MarcRecordFormat(), "Q");
    // Type q has no block of its own, so the 008 is printed whole and the field lines follow it.
    // The "|" at position 23 still becomes "?".
    EXPECT_EQ(text.rfind(std::string("\r\n\n") + "870521s1987    nyua    ?     001 0 eng d\r\n 245:10: |a Title", 0), 0u)
        << text;
}

TEST(FixedFieldLayoutZeroTest, HoldingsBlockAsInLayoutOne) {
    Utf8MarcRecordClass r;
    StartRecord(r, "y", "00000cy  a2200000   4500", "0001014u    8   4001uueng0000000");
    const std::string text = Block(r);
    ASSERT_EQ(r.MarcRecordFormat(), "H");
    // Type y takes the holdings block, whose 008 is shorter: R/STAT 4 is position 6 and MTHD u
    // position 7.
    EXPECT_EQ(text.rfind("FMT H RT y STAT c E/LVL   CHAR a\r\nR/STAT 4 MTHD u", 0), 0u) << text;
}

}  // namespace
}  // namespace quillmark
