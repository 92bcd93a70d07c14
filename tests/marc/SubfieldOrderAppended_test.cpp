// The order test of a subfield added at the end of its field, as a load adds
// every subfield, against the general comparison of a subfield with its neighbours.
#include "marc/SubfieldOrderRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Every group's built-in rules completed, the catch-all rule, and rules of random
// patterns over a few codes and every mark of the pattern language (half of them
// completed): repeated codes, "!" groups and plain runs of several codes among them.
std::vector<SubfieldOrderRule> Rules() {
    std::vector<SubfieldOrderRule> rules{CatchAllSubfieldOrderRule()};
    for (const FormatGroup g : kAllFormatGroups) {
        SubfieldOrderTable table;
        InstallBuiltInSubfieldOrder(table, g);
        CompleteSubfieldOrderRules(table);
        rules.insert(rules.end(), table.begin(), table.end());
    }
    std::mt19937 rng(23);
    constexpr std::string_view kAlphabet = "{}#!^@abt46dx";
    for (int round = 0; round < 300; ++round) {
        std::string pattern;
        for (unsigned n = rng() % 24; n > 0; --n) pattern.push_back(kAlphabet[rng() % kAlphabet.size()]);
        SubfieldOrderTable table{ParseSubfieldOrderPattern("100", pattern)};
        if (round % 2 == 0) CompleteSubfieldOrderRules(table);
        rules.push_back(table[0]);
    }
    return rules;
}

// A field holding one subfield per code, in list order.
FieldRecord FieldWithCodes(std::string_view codes) {
    FieldRecord field;
    ResetSubfields(field);
    for (const char c : codes) {
        const int i = NewSubfieldSlot(field);
        field.Subfields[static_cast<std::size_t>(i)].Code.assign(1, c);
        LinkSubfieldAtEnd(field, i);
    }
    return field;
}

// For every rule, every code after every other, with and without a $t (or a code
// that is no $t) before both: the answer for the last subfield is the general
// comparison's, asked twice (found, then kept).
TEST(SubfieldOrderAppended, AnswersAsTheComparisonWithItsNeighbours) {
    constexpr std::string_view kCodes = "abt46dxyz9";
    // What stands before the two codes: nothing, a $t, a code that is no $t, both.
    constexpr std::string_view kLeads[] = {"", "t", "a", "at"};
    for (const SubfieldOrderRule& rule : Rules()) {
        if (rule.Parts.empty()) continue;  // nothing is ordered, and nothing asks
        SubfieldOrderPlaces places;
        ASSERT_TRUE(places.FitsOrders(rule));
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string_view lead : kLeads) {
                for (const char before : kCodes) {
                    for (const char code : kCodes) {
                        const std::string codes = std::string(lead) + before + code;
                        const FieldRecord field = FieldWithCodes(codes);
                        const bool tBefore = codes.substr(0, codes.size() - 1).find('t') != std::string::npos;
                        const int last = static_cast<int>(codes.size()) - 1;
                        ASSERT_EQ(places.InOrderAfter(rule, before, code, tBefore),
                                  CompareSubfieldOrder(rule, field, last) == 0)
                            << "rule " << rule.Tag << " codes " << codes << " pass " << pass;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillmark
