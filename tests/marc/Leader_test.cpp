// Leader positions, format codes, the serial test and the type-family guard.
#include "marc/Leader.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

namespace quillmark::leader {
namespace {

// Only positions 6 (type) and 7 (level) are overwritten, in a copy of the default leader. The
// level "m" is not a serial one, so a type "a" made without a level gives "B" and not "S".
std::string LeaderOfType(char type, char level = 'm') {
    std::string l(kDefaultLeader);
    l[6] = type;
    l[7] = level;
    return l;
}

TEST(LeaderTest, DefaultLeaderHasItsNamedPositions) {
    ASSERT_EQ(kDefaultLeader.size(), 24u);
    EXPECT_EQ(kDefaultLeader.substr(5, 1), "n");
    EXPECT_EQ(kDefaultLeader.substr(6, 4), "    ");
    EXPECT_EQ(kDefaultLeader.substr(10, 2), "22");
    EXPECT_EQ(kDefaultLeader.substr(17, 1), "n");
    EXPECT_EQ(kDefaultLeader.substr(20, 4), "4500");
}

// The level decides only for type "a", where "b", "i" and "s" give "S"; type "t" with level "s"
// stays "B". A type without a code gives "?", which includes "n" even though IsBibliographicType
// accepts it.
TEST(LeaderTest, FormatCodeByTypeOfRecord) {
    const struct {
        char type;
        char level;
        const char* want;
    } cases[] = {
        {'a', 'm', "B"}, {'a', 's', "S"}, {'a', 'i', "S"}, {'a', 'b', "S"}, {'t', 's', "B"},
        {'c', 'm', "M"}, {'j', 'm', "M"}, {'e', 'm', "P"}, {'f', 'm', "P"}, {'g', 'm', "F"},
        {'r', 'm', "F"}, {'m', 'm', "D"}, {'b', 'm', "U"}, {'p', 'm', "U"}, {'u', ' ', "H"},
        {'y', ' ', "H"}, {'z', 'n', "A"}, {'q', 'n', "Q"}, {'w', 'n', "W"}, {'n', 'm', "?"},
        {' ', ' ', "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCode(LeaderOfType(c.type, c.level)), c.want) << c.type << c.level;
    }
}

TEST(LeaderTest, ShortArgumentIsReadAtItsFirstCharacter) {
    // With one or two characters, the first is taken as the type and the second as the level, so
    // "as" is a serial just as a full leader with those values at positions 6 and 7 would be.
    EXPECT_EQ(FormatCode("z"), "A");
    EXPECT_EQ(FormatCode("am"), "B");
    EXPECT_EQ(FormatCode("as"), "S");
    EXPECT_EQ(FormatCode("asxxx"), "B");  // 3 to 6 characters: never serial
    EXPECT_EQ(FormatCode(""), "?");
}

TEST(LeaderTest, SerialTestReadsTypeAndLevel) {
    EXPECT_TRUE(SerialBibliographicRecord("as"));
    EXPECT_FALSE(SerialBibliographicRecord("am"));
    EXPECT_FALSE(SerialBibliographicRecord("asabc"));
    EXPECT_FALSE(SerialBibliographicRecord(""));
    // Eight characters are just enough to hold positions 6 and 7, so the type and level are read
    // there and no longer from the start of the text.
    EXPECT_TRUE(SerialBibliographicRecord("000000as"));
    EXPECT_TRUE(SerialBibliographicRecord(LeaderOfType('a', 'i')));
    EXPECT_FALSE(SerialBibliographicRecord(LeaderOfType('t', 's')));
}

TEST(LeaderTest, GetValueBoundsAndNegativeArguments) {
    const std::string l = LeaderOfType('a', 'm');
    EXPECT_EQ(GetValue(l, 6, 2), "am");
    EXPECT_EQ(GetValue(l, 20, 4), "4500");
    // Positions 21 to 24 would be needed and the last is 23, so the result is empty, not the three
    // characters that are there.
    EXPECT_EQ(GetValue(l, 21, 4), "");
    EXPECT_EQ(GetValue(l, 24, 0), "");
    EXPECT_EQ(GetValue("", 0, 1), "");
    // Negative arguments throw here, while ChangeValue answers a negative position with false.
    EXPECT_THROW(GetValue(l, -1, 1), Error);
    EXPECT_THROW(GetValue(l, 0, -1), Error);
}

TEST(LeaderTest, TypeChangesStayWithinTheFamily) {
    std::string l = LeaderOfType('a');
    // A bibliographic type may become another bibliographic one, but not an authority type or an
    // unknown one; a refusal leaves the leader as it was.
    EXPECT_FALSE(ChangeValue(l, 6, "z"));
    EXPECT_FALSE(ChangeValue(l, 6, "x"));
    EXPECT_EQ(l[6], 'a');
    EXPECT_TRUE(ChangeValue(l, 6, "m"));
    EXPECT_EQ(l[6], 'm');

    std::string h = LeaderOfType('u', ' ');
    EXPECT_TRUE(ChangeValue(h, 6, "y"));
    EXPECT_FALSE(ChangeValue(h, 6, "a"));

    std::string z = LeaderOfType('z', 'n');
    // An authority record has no other type to change to, and even writing "z" over "z" is
    // refused.
    for (const char* t : {"a", "u", "q", "z"}) EXPECT_FALSE(ChangeValue(z, 6, t)) << t;

    // The default leader has a blank type, which belongs to no family yet, so the first type set
    // is accepted.
    std::string blank(kDefaultLeader);
    EXPECT_TRUE(ChangeValue(blank, 6, "z"));
}

// A run takes every bibliographic type of MARC 21 as bibliographic, the obsolete
// ones old records still carry included; leader/06 changes only among the
// current ones.
TEST(LeaderTest, ObsoleteBibliographicTypesAreBibliographicButNeverChangedToOrFrom) {
    const struct {
        char type;
        bool bibliographic;
        bool changesToA;  // leader/06 may change from this type to "a"
    } cases[] = {
        {'a', true, true},  {'c', true, true},   {'m', true, true},   {'t', true, true},
        {'b', true, false},  // archival and manuscripts control: obsolete, now p
        {'h', true, false},  // microform publications: obsolete
        {'n', true, false},  // special instructional material: obsolete
        {'z', false, false}, {'u', false, false}, {'q', false, false}, {'w', false, false},
        {'l', false, false}, {' ', false, true},  // a blank type accepts any
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.type));
        EXPECT_EQ(IsBibliographicType(c.type), c.bibliographic);
        std::string l = LeaderOfType(c.type);
        // The position and length fit in each case, so the answer depends on the type alone.
        EXPECT_EQ(ChangeValue(l, 6, "a"), c.changesToA);
    }
    // The guard holds in the other direction too: a current type cannot be turned into an obsolete
    // one.
    std::string p = LeaderOfType('p');
    EXPECT_FALSE(ChangeValue(p, 6, "b"));
}

TEST(LeaderTest, ChangeRefusesWhatDoesNotFit) {
    std::string l(kDefaultLeader);
    // Five characters from position 20 would end at 25, one past the 24 of the leader; position 24
    // is already outside it.
    EXPECT_FALSE(ChangeValue(l, 20, "12345"));
    EXPECT_FALSE(ChangeValue(l, 24, "1"));
    EXPECT_FALSE(ChangeValue(l, -1, "1"));
    EXPECT_FALSE(ChangeValue(l, 5, ""));
    std::string shortLeader = "00000n";
    // Position 1 lies inside this text, yet the change is refused because the leader itself is too
    // short.
    EXPECT_FALSE(ChangeValue(shortLeader, 1, "1"));
    EXPECT_EQ(l, kDefaultLeader);
    // A change starting before leader/06 passes no guard.
    std::string z = LeaderOfType('z', 'n');
    // The two characters go to positions 5 and 6, so the type becomes "a", a change that is
    // refused when it is asked for at position 6.
    EXPECT_TRUE(ChangeValue(z, 5, "ca"));
    EXPECT_EQ(z[6], 'a');
}

}  // namespace
}  // namespace quillmark::leader
