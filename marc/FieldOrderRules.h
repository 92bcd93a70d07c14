// Field-order rules: the four format groups, the sort methods and their
// keywords, the built-in rule sets and the rules read from the Voyager
// cataloguing client's configuration files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// Rule tables exist once per format group.
enum class FormatGroup { Authority = 0, Bibliographic = 1, Holdings = 2, Other = 3 };
inline constexpr std::size_t kFormatGroupCount = 4;
inline constexpr std::array<FormatGroup, kFormatGroupCount> kAllFormatGroups = {
    FormatGroup::Authority, FormatGroup::Bibliographic, FormatGroup::Holdings, FormatGroup::Other};

// "A" authority; "B", "D", "F", "M", "P", "S", "U" bibliographic; "H" holdings;
// every other code the other group.  Codes are compared exactly.
FormatGroup FormatGroupOf(std::string_view formatCode);
inline std::size_t GroupIndex(FormatGroup g) { return static_cast<std::size_t>(g); }

// Sort methods as rules store them.
namespace sortmethod {
inline constexpr int kLcri = 1;             // fields without $t before fields with $t
inline constexpr int kGeneric = 2;          // first digit of the tag
inline constexpr int kSecondIndicator = 3;  // second indicator, then thesaurus
inline constexpr int kLocal = 4;            // tag, then whose $5 it is
inline constexpr int kReference = 5;        // first tag digit, $w, heading
inline constexpr int kTag = 6;              // tag
inline constexpr int kSubfield8 = 7;        // $8 link and sequence number
inline constexpr int kPaired = 8;           // turns pairing of 880 fields on
inline constexpr int kArrival = 9;          // one key for all: order of arrival
inline constexpr int kPairedLc = 10;        // pairing, LC form for 6XX with ind2 4
inline constexpr int kFirstIndicator = 11;  // first indicator
inline constexpr int kRda33x = 12;          // $3, then tag
inline constexpr int kSubfieldC = 13;       // text of $c
inline constexpr int kSubfield2 = 14;       // $2, then tag
}  // namespace sortmethod

// The method a keyword of a configuration file names (upper-cased, not trimmed);
// any keyword not known is the generic method.
int FieldOrderMethodCode(std::string_view keyword);

// How a summary words a method (" by tag", " in generic order", ...).
std::string_view FieldOrderMethodWording(int method);

struct FieldOrderRule {
    std::string BeginTag;
    std::string EndTag;
    int SortMethod = 0;

    friend bool operator==(const FieldOrderRule&, const FieldOrderRule&) = default;
};

// Whether 880 fields take the sort key of the field they link to.
struct PairingFlags {
    bool PairLinkedFields = false;
    bool PairLinkedFieldsLc = false;
};

// The field-order tables of the four groups with their pairing flags: one pair
// for the bibliographic group, one for authority, one shared by holdings and other.
class FieldOrderTables {
public:
    const std::vector<FieldOrderRule>& Table(FormatGroup g) const { return tables_[GroupIndex(g)]; }
    const PairingFlags& Pairing(FormatGroup g) const { return pairs_[pairIndex(g)]; }

    // The sort method of rule number (from 1) of the group's table; 0 when the
    // table has no such rule.
    int MethodOfRule(FormatGroup g, long number) const;
    // The index of the group's first rule whose range holds the tag, else of its last
    // rule (the table must hold one).  Three-digit tags are looked up in an index
    // made on first use and dropped by every change of the table.
    std::size_t RuleIndexFor(FormatGroup g, std::string_view tag) const {
        if (tag.size() == 3) {
            const auto d0 = static_cast<unsigned>(tag[0] - '0'), d1 = static_cast<unsigned>(tag[1] - '0'),
                       d2 = static_cast<unsigned>(tag[2] - '0');
            const auto& index = ruleOfTag_[GroupIndex(g)];
            if (d0 < 10 && d1 < 10 && d2 < 10 && !index.empty()) {
                return static_cast<std::size_t>(index[d0 * 100 + d1 * 10 + d2]);
            }
        }
        return RuleIndexForAnyTag(g, tag);
    }

    // Empties the group's table; for every group but the other one it also clears
    // the group's pairing flags (for holdings the pair shared with the other group).
    void Clear(FormatGroup g);

    // Appends one rule; methods 8 and 10 turn pairing on and add no rule for
    // 880-880 (or 880 alone), otherwise they add the range as a generic rule.
    void Add(FormatGroup g, std::string_view beginTag, std::string_view endTag, int method);

    // Clears the group and installs its built-in rule set.
    void InstallBuiltIn(FormatGroup g);

    // Clears the group and gives it the one rule 000-999 that keeps arrival order.
    void InstallArrivalOrder(FormatGroup g);

    // Whether the table's last rule is exactly 001-999 (of any method).
    [[nodiscard]] bool EndsWithGenericRule(FormatGroup g) const;
    // Appends 001-999 generic unless the table's last rule is exactly that range.
    void EnsureGenericRule(FormatGroup g);

    // Replaces the group's rules by those of a configuration file's
    // "ExtendedFieldOrder" section or, when that is empty or absent, its
    // "FieldOrder" section, and closes with 001-999 generic.
    void ReadFromFile(FormatGroup g, std::string_view file);

    // One line per rule, "begin-end" and the method's wording, joined by CR LF.
    std::string Summary(FormatGroup g) const;

    // A number that changes with every change of any table or pairing flag, and that
    // no other table object shares: equal numbers mean the same rules.
    [[nodiscard]] std::uint64_t Stamp() const { return stamp_; }

private:
    static std::size_t pairIndex(FormatGroup g);
    // RuleIndexFor for every tag, making the index of three-digit tags first.
    std::size_t RuleIndexForAnyTag(FormatGroup g, std::string_view tag) const;

    std::array<std::vector<FieldOrderRule>, kFormatGroupCount> tables_;
    std::array<PairingFlags, 3> pairs_;
    mutable std::array<std::vector<int>, kFormatGroupCount> ruleOfTag_;
    std::uint64_t stamp_ = NextStamp();
    static std::uint64_t NextStamp();
};

// The lines of a configuration-file section as the order readers take them: the
// lines joined by tabs with blanks trimmed from both ends of the whole (so only
// the first line loses leading blanks), then split at the tabs again.  An absent
// or empty section gives no lines.
std::vector<std::string> ConfiguredSectionLines(const std::optional<std::vector<std::string>>& section);

}  // namespace quillmark
