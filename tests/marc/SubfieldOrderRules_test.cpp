// Subfield-order patterns, tables and the order test of one subfield.
#include "marc/SubfieldOrderRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <tuple>

namespace quillmark {
namespace {

std::vector<SubfieldOrderPart> Parts(std::initializer_list<std::pair<int, const char*>> parts) {
    std::vector<SubfieldOrderPart> out;
    for (auto [kind, codes] : parts) out.push_back({kind, codes});
    return out;
}

// The octets random patterns are made of: every mark of the pattern language and
// a few codes, $t among them.
constexpr std::string_view kPatternAlphabet = "{}#!^@abt46dx";

// A pattern of fewer than `limit` octets of kPatternAlphabet.
std::string RandomPattern(std::mt19937& rng, unsigned limit) {
    std::string pattern;
    const unsigned length = rng() % limit;
    for (unsigned i = 0; i < length; ++i) pattern.push_back(kPatternAlphabet[rng() % kPatternAlphabet.size()]);
    return pattern;
}

// A field whose subfields carry the given codes in list order.
FieldRecord FieldWithCodes(std::string_view codes) {
    FieldRecord field;
    ResetSubfields(field);
    for (char c : codes) {
        const int i = NewSubfieldSlot(field);
        field.Subfields[static_cast<std::size_t>(i)].Code = std::string(1, c);
        LinkSubfieldAtEnd(field, i);
    }
    return field;
}

// Writes a rule back as a pattern (single-code plain parts bare, the rest in braces).
std::string Render(const SubfieldOrderRule& rule) {
    std::string out;
    for (const auto& part : rule.Parts) {
        if (part.Kind == partkind::kPlain && part.Codes.size() == 1) {
            out += part.Codes;
            continue;
        }
        static constexpr const char* kMarks[] = {"", "#", "!", "^", "@", "@"};
        out += "{" + std::string(kMarks[part.Kind]) + part.Codes + "}";
    }
    return out;
}

TEST(SubfieldOrderPattern, AuthorityCorporateName) {
    const auto rule = ParseSubfieldOrderPattern("110", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}");
    EXPECT_EQ(rule.Parts, Parts({{0, "6"}, {0, "a"}, {1, "bcdgkn"}, {0, "eu4"}, {2, "tfhldgknmoprs"}, {1, "vxyz"}}));
    EXPECT_EQ(rule.RepeatedCodes, "dgkn");
    SubfieldOrderTable table{rule};
    CompleteSubfieldOrderRules(table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Parts.back(), (SubfieldOrderPart{1, std::string(kCatchAllCodes)}));
    EXPECT_EQ(table[1].Tag, "XXX");
    CompleteSubfieldOrderRules(table);  // done once only
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Parts.size(), 7u);
}

TEST(SubfieldOrderPattern, AtGroupsRemarked) {
    const auto rule = ParseSubfieldOrderPattern("999", "a{@bc}{@cd}{@bx}");
    EXPECT_EQ(rule.Parts, Parts({{0, "a"}, {4, "bc"}, {5, "cd"}, {5, "bx"}}));
    EXPECT_EQ(rule.RepeatedCodes, "cb");
}

TEST(SubfieldOrderPattern, OddShapes) {
    EXPECT_EQ(ParseSubfieldOrderPattern("t", "a{#bc").Parts, Parts({{0, "a"}, {1, "bc"}}));       // never closed
    EXPECT_EQ(ParseSubfieldOrderPattern("t", "a{}b{#}").Parts, Parts({{0, "a"}, {0, "b"}}));      // empty groups
    EXPECT_EQ(ParseSubfieldOrderPattern("t", "{ab{cd}").Parts, Parts({{0, "ab"}, {0, "cd"}}));    // open group
    EXPECT_TRUE(ParseSubfieldOrderPattern("t", "").Parts.empty());
}

TEST(SubfieldOrderPattern, EveryBuiltInPatternParses) {
    for (auto [group, count, last] : {std::tuple{FormatGroup::Authority, 67u, "788"},
                                      std::tuple{FormatGroup::Bibliographic, 168u, "891"},
                                      std::tuple{FormatGroup::Holdings, 1u, "999"},
                                      std::tuple{FormatGroup::Other, 1u, "999"}}) {
        SubfieldOrderTable table;
        InstallBuiltInSubfieldOrder(table, group);
        ASSERT_EQ(table.size(), count);
        EXPECT_EQ(table.back().Tag, last);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& rule = table[i];
            SCOPED_TRACE(rule.Tag);
            if (i > 0) {
                EXPECT_LT(table[i - 1].Tag, rule.Tag);  // ascending, each tag once
            }
            ASSERT_FALSE(rule.Parts.empty());
            for (const auto& part : rule.Parts) {
                EXPECT_FALSE(part.Codes.empty());
                EXPECT_EQ(part.Codes.find_first_of("{}#!^@"), std::string::npos);
                EXPECT_GE(part.Kind, 0);
                EXPECT_LE(part.Kind, 5);
            }
            // Written back and read again, the rule is the same.
            const auto again = ParseSubfieldOrderPattern(rule.Tag, Render(rule));
            EXPECT_EQ(again.Parts, rule.Parts);
            EXPECT_EQ(again.RepeatedCodes, rule.RepeatedCodes);
        }
    }
}

TEST(SubfieldOrderTable, SetRebuildsInPlaceAndATagWithoutARuleTakesTheCatchAll) {
    SubfieldOrderTable table;
    SetSubfieldOrder(table, "245", "6ab");
    SetSubfieldOrder(table, "100", "6a");
    SetSubfieldOrder(table, "245", "6a{#bc}");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Tag, "245");
    EXPECT_EQ(table[0].Parts.size(), 3u);
    // Completed or not, a tag without a rule of its own takes the rule that orders
    // nothing; the last rule serves its own tag only.
    EXPECT_EQ(SubfieldOrderRuleFor(table, "700").Tag, "XXX");
    EXPECT_EQ(SubfieldOrderRuleFor(table, "100").Tag, "100");
    EXPECT_EQ(SubfieldOrderRuleFor(table, "245").Tag, "245");
    CompleteSubfieldOrderRules(table);
    EXPECT_EQ(SubfieldOrderRuleFor(table, "700").Tag, "XXX");
    EXPECT_EQ(SubfieldOrderRuleFor(table, "100").Tag, "100");
    EXPECT_EQ(SubfieldOrderRuleFor(SubfieldOrderTable{}, "100").Tag, "XXX");
}

TEST(SubfieldOrderTable, SectionLinesNeedEqualsAtFourthCharacter) {
    const auto lines = SubfieldOrderLines({"245=6a{#bcfghknps}", "24=6ab", "2450=6ab", ";245=6a", "100="});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Tag, "245");
    EXPECT_EQ(lines[0].Pattern, "6a{#bcfghknps}");
    EXPECT_EQ(lines[1].Tag, "100");
    EXPECT_EQ(lines[1].Pattern, "");
}

TEST(FindSubfieldOrderRule, RepeatedCodeFollowsTheTGroupAfterT) {
    const auto rule = ParseSubfieldOrderPattern("110", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}");
    auto find = [&](const char* code, bool tPrecedes) {
        int position = 1, kind = 2, matches = 0;
        std::string codes = "unchanged";
        FindSubfieldOrderRule(rule, code, position, kind, codes, matches, tPrecedes);
        return std::tuple{position, kind, codes, matches};
    };
    EXPECT_EQ(find("d", false), std::tuple(2, 1, std::string("bcdgkn"), 2));
    EXPECT_EQ(find("d", true), std::tuple(4, 2, std::string("tfhldgknmoprs"), 1));
    EXPECT_EQ(find("a", true), std::tuple(1, 0, std::string("a"), 1));
    EXPECT_EQ(find("z", false), std::tuple(5, 1, std::string("vxyz"), 1));
    EXPECT_EQ(find("8", false), std::tuple(1, 2, std::string("unchanged"), 0));
}

TEST(CompareSubfieldOrder, Cases) {
    struct Case {
        const char* pattern;
        const char* codes;
        int index;
        int expected;
    };
    const char* kCorporate = "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}";
    const Case cases[] = {
        {"6a{e4}", "a4e", 2, -1},     // $e after $4: kind 0 orders e before 4
        {"6a{e4}", "ae4", 2, 0},      // $4 after $e
        {"6a{e4}", "a4e", 1, 1},      // $4 before $e, seen from $4
        {kCorporate, "aft", 2, -1},   // the lead $t must come first in its group
        {kCorporate, "atf", 2, 0},
        {kCorporate, "atd", 2, 0},    // $d after $t belongs to the $t group
        {kCorporate, "abd", 2, 0},
        {kCorporate, "ba", 1, -1},    // $a after $b
        {"6{^xvyz}", "azx", 2, 0},    // a "^" group leaves its codes unordered
        {"6a", "a", 0, 0},            // no neighbours
        // A code the rule does not name stays where it stands, and nothing moves
        // across it: the relationship $i leads a 700, a local $9 stays between.
        {"63a{#qbcdek}{u4}{!tkfghlmnoprsx}5", "ia", 1, 0},
        {"63a{#qbcdek}{u4}{!tkfghlmnoprsx}5", "iat", 0, 0},
        {"6a", "9a", 1, 0},
        {"6a", "a9", 1, 0},
        {"6ab", "b9a", 1, 0},
        {"6ab", "b9a", 2, 0},
        {"6ab", "9ba", 2, -1},        // named neighbours still follow the rule
    };
    for (const auto& c : cases) {
        SubfieldOrderTable table{ParseSubfieldOrderPattern("x", c.pattern)};
        CompleteSubfieldOrderRules(table);
        const auto field = FieldWithCodes(c.codes);
        EXPECT_EQ(CompareSubfieldOrder(table[0], field, c.index), c.expected) << c.pattern << " " << c.codes;
    }
}

TEST(CompareSubfieldOrder, CatchAllAcceptsAnyOrder) {
    SubfieldOrderTable table;
    CompleteSubfieldOrderRules(table);
    const auto field = FieldWithCodes("zya");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CompareSubfieldOrder(table[0], field, i), 0);
}

// The answers kept per code are the answers of the search, for every octet, with
// and without a $t before it, asked twice (found, then kept): under every built-in
// rule completed, the catch-all rule, and patterns with repeated and odd groups.
TEST(SubfieldOrderPlaces, KeptAnswersAreTheSearchsAnswers) {
    std::vector<SubfieldOrderRule> rules{CatchAllSubfieldOrderRule()};
    for (const FormatGroup g : kAllFormatGroups) {
        SubfieldOrderTable table;
        InstallBuiltInSubfieldOrder(table, g);
        CompleteSubfieldOrderRules(table);
        rules.insert(rules.end(), table.begin(), table.end());
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) rules.push_back(ParseSubfieldOrderPattern("100", RandomPattern(rng, 24)));
    for (const auto& rule : rules) {
        SubfieldOrderPlaces places;
        for (int pass = 0; pass < 2; ++pass) {
            for (int octet = 0; octet < 256; ++octet) {
                for (const bool tPrecedes : {false, true}) {
                    const char code = static_cast<char>(octet);
                    int position = 1, kind = 2, matches = 0;
                    std::string codes = "unchanged";
                    FindSubfieldOrderRule(rule, std::string_view(&code, 1), position, kind, codes, matches, tPrecedes);
                    int keptPosition = 1, keptKind = 2, keptMatches = 0;
                    std::string keptCodes = "unchanged";
                    places.Find(rule, code, tPrecedes, keptPosition, keptKind, keptCodes, keptMatches);
                    ASSERT_EQ(std::tie(keptPosition, keptKind, keptCodes, keptMatches),
                              std::tie(position, kind, codes, matches))
                        << "rule " << Render(rule) << " code " << octet << " t " << tPrecedes << " pass " << pass;
                }
            }
        }
    }
}

// The comparison with the places kept per code answers as the comparison of the
// rule, for every subfield of random fields (a code of two octets or none, deleted
// subfields and $t before a repeated code among them), asked twice under each rule.
TEST(SubfieldOrderPlaces, KeptComparisonIsTheRulesComparison) {
    std::vector<SubfieldOrderRule> rules{CatchAllSubfieldOrderRule()};
    for (const FormatGroup g : kAllFormatGroups) {
        SubfieldOrderTable table;
        InstallBuiltInSubfieldOrder(table, g);
        CompleteSubfieldOrderRules(table);
        rules.insert(rules.end(), table.begin(), table.end());
    }
    std::mt19937 rng(19);
    for (int round = 0; round < 300; ++round) {
        SubfieldOrderTable table{ParseSubfieldOrderPattern("100", RandomPattern(rng, 24))};
        if (round % 2 == 0) CompleteSubfieldOrderRules(table);
        rules.push_back(table[0]);
    }
    constexpr std::string_view kCodes = "abt46dxyz ";
    for (const auto& rule : rules) {
        SubfieldOrderPlaces places;
        for (int fieldRound = 0; fieldRound < 12; ++fieldRound) {
            FieldRecord field;
            ResetSubfields(field);
            const int count = 1 + static_cast<int>(rng() % 7);
            for (int n = 0; n < count; ++n) {
                const int i = NewSubfieldSlot(field);
                auto& sf = field.Subfields[static_cast<std::size_t>(i)];
                const unsigned pick = rng() % 40;
                sf.Code = pick == 0   ? std::string()
                          : pick == 1 ? std::string("ab")
                                      : std::string(1, kCodes[rng() % kCodes.size()]);
                sf.Deleted = rng() % 6 == 0;
                LinkSubfieldAtEnd(field, i);
            }
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < count; ++i) {
                    ASSERT_EQ(places.Compare(rule, field, i), CompareSubfieldOrder(rule, field, i))
                        << "rule " << Render(rule) << " subfield " << i << " pass " << pass;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(SubfieldOrderPattern, AnyTextParsesAndAnswersSafely) {
    std::mt19937 rng(11);
    const std::string_view alphabet = kPatternAlphabet;
    for (int round = 0; round < 300; ++round) {
        const std::string pattern = RandomPattern(rng, 20);
        SubfieldOrderTable table{ParseSubfieldOrderPattern("100", pattern)};
        CompleteSubfieldOrderRules(table);
        std::string codes;
        for (int i = 0; i < 5; ++i) codes.push_back(alphabet[4 + rng() % (alphabet.size() - 4)]);
        const auto field = FieldWithCodes(codes);
        for (int i = 0; i < 5; ++i) {
            const int order = CompareSubfieldOrder(table[0], field, i);
            ASSERT_TRUE(order >= -1 && order <= 1) << pattern;
        }
    }
}

}  // namespace
}  // namespace quillmark
