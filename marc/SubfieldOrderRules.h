// Subfield-order rules: the pattern language, the tables of rules per format
// group, the built-in patterns, and where a subfield code belongs under a rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marc/FieldList.h"
#include "marc/FieldOrderRules.h"

namespace quillmark {

// Part kinds: a plain code or group; "#", "!", "^" and "@" groups; an "@" group
// re-marked as the last one holding a lead "@" code.
namespace partkind {
inline constexpr int kPlain = 0;
inline constexpr int kAnyOrder = 1;   // {#...}
inline constexpr int kLeadFirst = 2;  // {!...}: the first code comes before the others
inline constexpr int kCaret = 3;      // {^...}
inline constexpr int kAt = 4;         // {@...}
inline constexpr int kAtLast = 5;
}  // namespace partkind

// Every code a subfield can have: the last part of every completed rule.
inline constexpr std::string_view kCatchAllCodes = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::string_view kCatchAllTag = "XXX";

struct SubfieldOrderPart {
    int Kind = partkind::kPlain;
    std::string Codes;

    friend bool operator==(const SubfieldOrderPart&, const SubfieldOrderPart&) = default;
};

struct SubfieldOrderRule {
    std::string Tag;
    std::vector<SubfieldOrderPart> Parts;  // numbered from 0; the number is a code's position
    std::string RepeatedCodes;             // codes standing in more than one brace group
    // The codes the pattern itself names.  Only these are ever ordered: a code the
    // rule leaves unnamed (700 $i, a local code) stays where it stands, and so does
    // its neighbour beside it; the catch-all part that completion appends names none.
    std::string NamedCodes;
};

using SubfieldOrderTable = std::vector<SubfieldOrderRule>;

// Parses a pattern such as "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}".
SubfieldOrderRule ParseSubfieldOrderPattern(std::string_view tag, std::string_view pattern);

// The rule of tag rebuilt in place from pattern, or appended when the tag has none.
void SetSubfieldOrder(SubfieldOrderTable& table, std::string_view tag, std::string_view pattern);

// Unless already done: gives every rule the catch-all part at its end and
// appends the catch-all rule "XXX".
void CompleteSubfieldOrderRules(SubfieldOrderTable& table);

// Empties the table and adds the group's built-in patterns in ascending tag order.
void InstallBuiltInSubfieldOrder(SubfieldOrderTable& table, FormatGroup g);

// The rule that never reorders: it names no code.  It lives as long as the program.
const SubfieldOrderRule& CatchAllSubfieldOrderRule();

// The rule that serves tag: the first rule of the table with that tag, else the
// catch-all rule.  A tag without a rule of its own keeps its subfields in the order
// given, whether or not the table has been completed: in 6XX-like and local fields
// the order of the subfields is their meaning.
SubfieldOrderRule SubfieldOrderRuleFor(const SubfieldOrderTable& table, std::string_view tag);
// The same rule without a copy: a rule of the table, or the catch-all rule.
const SubfieldOrderRule& SubfieldOrderRuleRefFor(const SubfieldOrderTable& table, std::string_view tag);

// The (tag, pattern) lines of a configuration file's "SubfieldOrder" section: key
// lines whose first "=" is the fourth character.
struct TagPattern {
    std::string Tag;
    std::string Pattern;
};
std::vector<TagPattern> SubfieldOrderLines(const std::vector<std::string>& sectionLines);

// Where code belongs under rule: position (part number), kind and codes of the
// part, and how many parts hold the code.  tPrecedes: a live $t stands before the
// place of the subfield.  The caller starts position 1, kind 2, matchCount 0.
void FindSubfieldOrderRule(const SubfieldOrderRule& rule, std::string_view code, int& position, int& kind,
                           std::string& partCodes, int& matchCount, bool tPrecedes);

// FindSubfieldOrderRule's answers under one rule, each found the first time its
// one-octet code is asked for and kept: every subfield a record loads asks, and a
// rule's parts are otherwise searched code by code each time.  The holder keeps it
// beside one rule and clears it when that rule changes.
class SubfieldOrderPlaces {
public:
    // What FindSubfieldOrderRule(rule, code, ...) gives, for a code of one octet;
    // partCodes is left as it was when no part holds the code.
    void Find(const SubfieldOrderRule& rule, char code, bool tPrecedes, int& position, int& kind,
              std::string& partCodes, int& matchCount);

    // What CompareSubfieldOrder(rule, field, index) gives, with what it finds of
    // each one-octet code under the rule kept as above.
    int Compare(const SubfieldOrderRule& rule, const FieldRecord& field, int index);

    // What Compare gives a subfield of code `code` that ends its field's list, after
    // a live one of code `before`, as a yes or no: whether it stands in order there.
    // tBefore: a live $t stands before it.  Only for a rule that FitsOrders.
    [[nodiscard]] bool InOrderAfter(const SubfieldOrderRule& rule, char before, char code, bool tBefore) {
        const Order* mine = &Known(rule, code, false);
        if (!mine->Named) return true;
        const bool tFlag = mine->Repeated && tBefore;
        if (tFlag) mine = &Known(rule, code, true);
        const Order& theirs = Known(rule, before, tFlag);
        if (!theirs.Named || mine->Part > theirs.Part) return true;
        if (mine->Part < theirs.Part) return false;
        if (mine->Part == 0) return true;
        const int kind = rule.Parts[static_cast<std::size_t>(mine->Part)].Kind;
        if (kind == partkind::kPlain) return mine->PlaceInPart >= theirs.PlaceInPart;
        return kind != partkind::kLeadFirst || code == before || !mine->LeadsPart;
    }
    // Whether the rule is small enough for the places kept (Compare compares it as
    // text otherwise).
    [[nodiscard]] bool FitsOrders(const SubfieldOrderRule& rule) { return RuleFitsOrders(rule); }

private:
    struct Place {
        int Part = -1;  // the part the code belongs to, -1 for none
        int MatchCount = 0;
        bool Known = false;
    };
    std::array<Place, 512> places_{};  // by code octet, then again with a $t before
    // Where the comparison of neighbours puts a code: the first part holding it
    // (one holding "t" too when a $t stands before and the code is repeated), its
    // place in that part's codes (1 on, 0 for none), and whether it leads them.
    // (Kept small, as every rule of a table has its own: a rule too long for it is
    // compared as text.)
    struct Order {
        std::int16_t Part = 0;
        std::int16_t PlaceInPart = 0;
        bool Named = false;
        bool Repeated = false;
        bool LeadsPart = false;
        bool Known = false;
    };
    const Order& OrderOf(const SubfieldOrderRule& rule, char code, bool tFlag);
    const Order& Known(const SubfieldOrderRule& rule, char code, bool tFlag) {
        const Order& order = orders_[static_cast<unsigned char>(code) + (tFlag ? 256U : 0U)];
        return order.Known ? order : OrderOf(rule, code, tFlag);
    }
    static constexpr std::size_t kMaxOrderIndex = 32000;
    bool RuleFitsOrders(const SubfieldOrderRule& rule);
    std::array<Order, 512> orders_{};  // by code octet, then again with a $t before
    std::uint8_t fits_ = 0;            // 0 not yet known, 1 the rule fits, 2 it does not
};

// Whether the subfield at index of the field stands in order between its
// neighbours in the list: -1 it belongs before its predecessor, 1 after its
// successor, 0 it is in order.  A subfield or neighbour whose code the rule does not
// name is in order beside the other: nothing moves across it.
int CompareSubfieldOrder(const SubfieldOrderRule& rule, const FieldRecord& field, int index);

}  // namespace quillmark
