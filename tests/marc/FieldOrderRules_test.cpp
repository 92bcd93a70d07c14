// Field-order rule tables: keywords, built-in sets, configuration sections.
#include "marc/FieldOrderRules.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

const std::string kCfg = std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/";

TEST(FieldOrderRules, FormatGroups) {
    EXPECT_EQ(FormatGroupOf("A"), FormatGroup::Authority);
    for (const char* f : {"B", "D", "F", "M", "P", "S", "U"}) EXPECT_EQ(FormatGroupOf(f), FormatGroup::Bibliographic);
    EXPECT_EQ(FormatGroupOf("H"), FormatGroup::Holdings);
    // The format must be exactly one known capital letter; lower case, extra characters and empty
    // text all fall to Other.
    for (const char* f : {"O", "Q", "W", "?", "a", "b", "", "AB", "BA", "H "}) EXPECT_EQ(FormatGroupOf(f), FormatGroup::Other) << f;
}

TEST(FieldOrderRules, KeywordsAfterUpperCasingExactly) {
    struct Case {
        const char* keyword;
        int method;
    };
    // Case is ignored but blanks are not trimmed, so "Tag" is 6 while "Tag " is unknown and falls
    // to 2, the generic method. Digits are keywords too and not method codes: "1" gives 11, "2"
    // gives 3, "5" gives 4 and "7" gives 1.
    const Case cases[] = {
        {"7", 1},          {"Generic", 2},    {"indicator2", 3}, {"Ind2", 3},      {"INDIC2", 3}, {"2", 3},
        {"Local", 4},      {"5", 4},          {"nuc", 4},        {"Reference", 5}, {"REF", 5},    {"Tag", 6},
        {"t", 6},          {"Sfd8", 7},       {"Paired", 8},     {"p", 8},         {"PAIR", 8},   {"Paired LC", 10},
        {"PairedLC", 10},  {"plc", 10},       {"P LC", 10},      {"PairLC", 10},   {"PAIR LC", 10},
        {"Indicator1", 11}, {"1", 11},        {"IND1", 11},      {"Indic1", 11},   {"Rda33x", 12},
        {"SubfieldC", 13}, {"SFD2", 14},      {"Tag ", 2},       {" Tag", 2},      {"", 2},       {"9", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldOrderMethodCode(c.keyword), c.method) << '"' << c.keyword << '"';
}

TEST(FieldOrderRules, PairingMethodsTurnPairingOnAndAdd880RangeNoRule) {
    FieldOrderTables t;
    // For 880 a pairing method acts only as a switch. An empty end tag is treated the same way as
    // "880" to "880", and neither leaves a row in the table.
    t.Add(FormatGroup::Bibliographic, "880", "880", 8);
    t.Add(FormatGroup::Bibliographic, "880", "", 8);
    EXPECT_TRUE(t.Table(FormatGroup::Bibliographic).empty());
    EXPECT_TRUE(t.Pairing(FormatGroup::Bibliographic).PairLinkedFields);
    EXPECT_FALSE(t.Pairing(FormatGroup::Bibliographic).PairLinkedFieldsLc);
    t.Add(FormatGroup::Bibliographic, "600", "699", 10);
    ASSERT_EQ(t.Table(FormatGroup::Bibliographic).size(), 1u);
    // On any other range the rule is kept, but stored with generic method 2 in place of 10; the
    // pairing request survives only in the flags.
    EXPECT_EQ(t.Table(FormatGroup::Bibliographic)[0], (FieldOrderRule{"600", "699", 2}));
    EXPECT_TRUE(t.Pairing(FormatGroup::Bibliographic).PairLinkedFieldsLc);
    // The flags belong to the group they were set for, so Authority is untouched.
    EXPECT_FALSE(t.Pairing(FormatGroup::Authority).PairLinkedFields);
}

TEST(FieldOrderRules, HoldingsAndOtherSharePairingButOnlyHoldingsClearsIt) {
    FieldOrderTables t;
    // Only Other is installed, yet the flag is read through Holdings, because both groups use the
    // same pairing settings.
    t.InstallBuiltIn(FormatGroup::Other);
    EXPECT_TRUE(t.Pairing(FormatGroup::Holdings).PairLinkedFields);
    // Clearing Other must leave the flag alone, as Holdings may still depend on it; clearing
    // Holdings switches it off for both.
    t.Clear(FormatGroup::Other);
    EXPECT_TRUE(t.Pairing(FormatGroup::Other).PairLinkedFields);
    t.Clear(FormatGroup::Holdings);
    EXPECT_FALSE(t.Pairing(FormatGroup::Other).PairLinkedFields);
}

TEST(FieldOrderRules, BuiltInAuthoritySummary) {
    FieldOrderTables t;
    t.InstallBuiltIn(FormatGroup::Authority);
    // One line for each rule in table order, joined by CR LF with none at the end. The wording
    // follows the method code: rule 5, 642-642, has method 4 and reads as local $5 first.
    EXPECT_EQ(t.Summary(FormatGroup::Authority),
              "001-399 by tag\r\n400-499 in reference order\r\n500-599 in reference order\r\n600-641 by tag\r\n"
              "642-642 local $5 comes first\r\n643-643 by tag\r\n644-644 local $5 comes first\r\n"
              "645-645 local $5 comes first\r\n646-646 local $5 comes first\r\n647-699 by tag\r\n"
              "700-799 by second indicator\r\n800-999 by tag");
    EXPECT_TRUE(t.Pairing(FormatGroup::Authority).PairLinkedFields);
}

TEST(FieldOrderRules, MethodOfRuleByNumber) {
    FieldOrderTables t;
    t.InstallBuiltIn(FormatGroup::Authority);
    // Rules are numbered from 1, as in the summary lines, not from 0 as in the table. Rule 5 is
    // 642-642 and rule 12 is 800-999. Numbers outside 1 to 12, and any number in a group with no
    // rules, give 0, which is not a method.
    EXPECT_EQ(t.MethodOfRule(FormatGroup::Authority, 5), 4);
    EXPECT_EQ(t.MethodOfRule(FormatGroup::Authority, 12), 6);
    EXPECT_EQ(t.MethodOfRule(FormatGroup::Authority, 0), 0);
    EXPECT_EQ(t.MethodOfRule(FormatGroup::Authority, 13), 0);
    EXPECT_EQ(t.MethodOfRule(FormatGroup::Holdings, 1), 0);
}

TEST(FieldOrderRules, BuiltInSetsHaveTheirRuleCounts) {
    FieldOrderTables t;
    for (auto [g, n] : {std::pair{FormatGroup::Authority, 12u}, std::pair{FormatGroup::Bibliographic, 10u},
                        std::pair{FormatGroup::Holdings, 3u}, std::pair{FormatGroup::Other, 2u}}) {
        // All four groups are filled in the same object, one after another, each with its own
        // table.
        t.InstallBuiltIn(g);
        EXPECT_EQ(t.Table(g).size(), n);
    }
}

TEST(FieldOrderRules, EnsureGenericLooksOnlyAtLastRule) {
    FieldOrderTables t;
    t.InstallArrivalOrder(FormatGroup::Bibliographic);
    // The arrival-order rule 000-999 has method 9 and does not count as the generic rule, so the
    // first call adds 001-999. The second call finds that rule last and adds nothing, leaving two.
    t.EnsureGenericRule(FormatGroup::Bibliographic);
    t.EnsureGenericRule(FormatGroup::Bibliographic);
    ASSERT_EQ(t.Table(FormatGroup::Bibliographic).size(), 2u);
    EXPECT_EQ(t.Table(FormatGroup::Bibliographic)[0], (FieldOrderRule{"000", "999", 9}));
    EXPECT_EQ(t.Table(FormatGroup::Bibliographic)[1], (FieldOrderRule{"001", "999", 2}));
}

TEST(FieldOrderRules, ReadsExtendedSectionBeforeFieldOrderSection) {
    FieldOrderTables t;
    t.ReadFromFile(FormatGroup::Bibliographic, kCfg + "mixed/bibsup.cfg");  // the file is spelled BibSup.CFG
    // The final row is the catch-all added after the configured rules. The row before it also uses
    // method 2, but for 900-999 only, so it does not stand in for the catch-all.
    EXPECT_EQ(t.Table(FormatGroup::Bibliographic),
              (std::vector<FieldOrderRule>{{"001", "099", 6},
                                           {"100", "199", 6},
                                           {"600", "655", 3},
                                           {"700", "799", 1},
                                           {"900", "999", 2},
                                           {"001", "999", 2}}));
    // Nothing built in was installed here, so the flag can only have come from reading the file.
    EXPECT_TRUE(t.Pairing(FormatGroup::Bibliographic).PairLinkedFields);
}

TEST(FieldOrderRules, ReadsFieldOrderSectionByFirstDigitOfKey) {
    FieldOrderTables t;
    t.ReadFromFile(FormatGroup::Bibliographic, kCfg + "fieldorder/bibsup.cfg");
    // The configured ranges leave gaps: a tag such as 245 lies in none of the first four rows and
    // is covered only by the catch-all.
    EXPECT_EQ(t.Table(FormatGroup::Bibliographic),
              (std::vector<FieldOrderRule>{{"001", "009", 6},
                                           {"010", "099", 3},
                                           {"100", "199", 6},
                                           {"600", "699", 3},
                                           {"001", "999", 2}}));
}

TEST(FieldOrderRules, MissingFileGivesCatchAllOnly) {
    FieldOrderTables t;
    // Fills the table first to show that reading starts from an empty one: the three built-in
    // rules are gone afterwards even though no file was found to replace them.
    t.InstallBuiltIn(FormatGroup::Holdings);
    t.ReadFromFile(FormatGroup::Holdings, kCfg + "mixed/holdsup.cfg");
    EXPECT_EQ(t.Table(FormatGroup::Holdings), (std::vector<FieldOrderRule>{{"001", "999", 2}}));
    EXPECT_FALSE(t.Pairing(FormatGroup::Holdings).PairLinkedFields);
}

TEST(FieldOrderRules, SectionLinesJoinedAndTrimmedAsAWhole) {
    // No section, a section without lines and a section of blanks all count as absent and give an
    // empty result.
    EXPECT_TRUE(ConfiguredSectionLines(std::nullopt).empty());
    EXPECT_TRUE(ConfiguredSectionLines(std::vector<std::string>{}).empty());
    EXPECT_TRUE(ConfiguredSectionLines(std::vector<std::string>{" "}).empty());
    // Only the two ends of the joined text are trimmed. The blank after "a=1" and the one before
    // "b=2" lie inside it and stay, so a key may still begin with a blank.
    EXPECT_EQ(ConfiguredSectionLines(std::vector<std::string>{"  a=1 ", " b=2  "}),
              (std::vector<std::string>{"a=1 ", " b=2"}));
    // Lines that are all skipped still make a present section.
    EXPECT_EQ(ConfiguredSectionLines(std::vector<std::string>{"no equals"}).size(), 1u);
}

}  // namespace
}  // namespace quillmark
