// The one-pass answer to which tags a record holds, against a search for each tag.
#include "rda/RecordTagsHeld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "marc/TagPattern.h"
#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;

// Tags and patterns drawn from a few octets, so that records share tags with the
// patterns asked for.  A pattern may hold "X" or be shorter or longer than a tag;
// a tag that is no three digits the load refuses.
std::string RandomTag(std::mt19937& random, std::size_t length) {
    static constexpr char kOctets[] = "0335560X7a";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kOctets - 2);
    std::string tag;
    for (std::size_t i = 0; i < length; ++i) tag += kOctets[pick(random)];
    return tag;
}

TEST(RecordTagsHeld, AgreesWithTheSearchForEachTag) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> fieldCount(0, 14);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> patternLength(1, 4);
    int held = 0, lacked = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::pair<std::string, std::string>> fields = {{"001", "1"}, {"008", Data008()}};
        for (int n = fieldCount(random); n > 0; --n) {
            // Mostly the tags the 33X derivation asks about, the rest drawn at random.
            static const char* const kCommon[] = {"245", "300", "305", "500", "525", "533", "007", "336", "337", "338"};
            const std::string tag = percent(random) < 60 ? kCommon[percent(random) % 10] : RandomTag(random, 3);
            fields.emplace_back(tag, tag < "010" ? std::string("data") : std::string("  $atext"));
        }
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", fields));
        // Deleted fields are passed over by both.
        for (bool more = r.FldMoveFirst(true); more; more = r.FldMoveNext(true)) {
            if (percent(random) < 15) r.FldDelete();
        }
        std::vector<std::string> asked;
        for (int n = 1 + percent(random) % 9; n > 0; --n) {
            asked.push_back(percent(random) < 50 ? std::string(fields[percent(random) % fields.size()].first)
                                                 : RandomTag(random, patternLength(random)));
        }
        while (asked.size() < 9) asked.push_back("336");
        const TagsHeld found(r, {asked[0], asked[1], asked[2], asked[3], asked[4], asked[5], asked[6], asked[7], asked[8]});
        for (std::size_t i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + " tag '" + asked[i] + "'");
            const bool search = r.FldFindFirst(asked[i]);
            EXPECT_EQ(found.Holds(i), search);
            (search ? held : lacked) += 1;
        }
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(held, 300);
    EXPECT_GT(lacked, 300);
}

TEST(RecordTagsHeld, SearchFindsTagAsThePatternCompareDoes) {
    // Tags of every length up to four from a few octets, "X" among them, against
    // three-digit searches drawn from the same digits.
    std::mt19937 random(502010);
    std::uniform_int_distribution<std::size_t> length(0, 4);
    int found = 0, missed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string wanted = RandomTag(random, 3);
        for (char& c : wanted) {
            if (c < '0' || c > '9') c = '5';
        }
        // A tag drawn at random, the search's own with some digits as "X", or the
        // search's own with one octet drawn again and perhaps one more after it.
        std::string tag = wanted;
        std::uniform_int_distribution<int> third(0, 2);
        switch (round % 3) {
            case 0: tag = RandomTag(random, length(random)); break;
            case 1:
                for (char& c : tag) {
                    if (third(random) == 0) c = 'X';
                }
                break;
            default:
                tag[static_cast<std::size_t>(third(random))] = RandomTag(random, 1).front();
                if (third(random) == 0) tag += RandomTag(random, 1);
                break;
        }
        SCOPED_TRACE("search " + wanted + " tag '" + tag + "'");
        const bool expected = TagCompare(PrepareTagPattern(wanted), tag);
        EXPECT_EQ(SearchFindsTag(wanted, tag), expected);
        (expected ? found : missed) += 1;
    }
    EXPECT_GT(found, 2000);
    EXPECT_GT(missed, 2000);
}

TEST(RecordTagsHeld, AnswersInTheOrderAsked) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"008", Data008()},
                                                          {"245", "10$aA title."},
                                                          {"300", "  $a200 pages"},
                                                          {"500", "  $aA note."}}));
    const TagsHeld found(r, {"336", "500", "300", "525", "245", "001"});
    const bool expected[] = {false, true, true, false, true, true};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found.Holds(i), expected[i]);
    }
    EXPECT_FALSE(found.Holds(6));   // not asked
    EXPECT_FALSE(found.Holds(40));  // beyond any list
}

TEST(RecordTagsHeld, FirstOf33xTagsReadsWhatTheSearchForEachFinds) {
    // 33X fields of the three tags in random order and number, some deleted, each
    // $a "other" or a term (or no $a), against FldFindFirst and SfdFindFirst("a").
    std::mt19937 random(336337338);
    std::uniform_int_distribution<int> percent(0, 99);
    static const char* const kTags[] = {"336", "337", "338", "300", "500"};
    static const char* const kTexts[] = {"  $aother$2rdacontent", "  $atext$2rdacontent", "  $bx$2rdacarrier",
                                         "  $aOther"};
    int other = 0, notOther = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<std::string, std::string>> fields = {{"001", "1"}, {"008", Data008()}};
        for (int n = percent(random) % 8; n > 0; --n) {
            fields.emplace_back(kTags[percent(random) % 5], kTexts[percent(random) % 4]);
        }
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", fields));
        for (bool more = r.FldMoveFirst(true); more; more = r.FldMoveNext(true)) {
            if (percent(random) < 15) r.FldDelete();
        }
        constexpr std::string_view kAsked[] = {"338", "336", "337"};
        First33x firsts[3];
        ReadFirst33xFields(r, kAsked, firsts);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + " tag " + std::string(kAsked[i]));
            const bool found = r.FldFindFirst(std::string(kAsked[i]));
            EXPECT_EQ(firsts[i].Found, found);
            const bool isOther = found && r.SfdFindFirst("a") && r.SfdNorm() == "OTHER";
            EXPECT_EQ(firsts[i].Other, isOther);
            (isOther ? other : notOther) += 1;
        }
    }
    EXPECT_GT(other, 100);
    EXPECT_GT(notOther, 100);
}

}  // namespace
}  // namespace quillmark::rda
