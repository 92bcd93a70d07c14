// Field-order method keywords, built-in rule sets and the reading of the
// field-order sections of configuration files.
#include "marc/FieldOrderRules.h"

#include <atomic>

#include "platform/IniFile.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Builds and answers the tag-range rules that decide how the fields of a record are sorted, with
// one table for each format group. Rules come from built-in sets, a single arrival-order rule or a
// configuration file, and they all enter through Add, which turns pairing methods into flags
// instead of storing them as methods. Lookups go the other way, from a tag to the first matching
// rule, through an index that is made on demand and dropped by Clear and Add. Both also take a new
// stamp, so a holder of old results can tell that they are stale.
struct Keyword {
    std::string_view text;
    int method;
};

// Texts must be upper case, because the lookup upper-cases its argument and then compares exactly.
// The digits are keywords and not method codes: "7" gives method 1 and "5" gives method 4.
constexpr Keyword kKeywords[] = {
    {"7", sortmethod::kLcri},
    {"INDICATOR2", sortmethod::kSecondIndicator}, {"2", sortmethod::kSecondIndicator},
    {"IND2", sortmethod::kSecondIndicator},       {"INDIC2", sortmethod::kSecondIndicator},
    {"LOCAL", sortmethod::kLocal}, {"5", sortmethod::kLocal}, {"NUC", sortmethod::kLocal},
    {"REFERENCE", sortmethod::kReference}, {"REF", sortmethod::kReference},
    {"TAG", sortmethod::kTag}, {"T", sortmethod::kTag},
    {"SFD8", sortmethod::kSubfield8},
    {"PAIRED", sortmethod::kPaired}, {"P", sortmethod::kPaired}, {"PAIR", sortmethod::kPaired},
    {"PAIRED LC", sortmethod::kPairedLc}, {"PAIREDLC", sortmethod::kPairedLc}, {"PLC", sortmethod::kPairedLc},
    {"P LC", sortmethod::kPairedLc},      {"PAIRLC", sortmethod::kPairedLc},   {"PAIR LC", sortmethod::kPairedLc},
    {"INDICATOR1", sortmethod::kFirstIndicator}, {"1", sortmethod::kFirstIndicator},
    {"IND1", sortmethod::kFirstIndicator},       {"INDIC1", sortmethod::kFirstIndicator},
    {"RDA33X", sortmethod::kRda33x},
    {"SUBFIELDC", sortmethod::kSubfieldC},
    {"SFD2", sortmethod::kSubfield2},
};

struct BuiltInRule {
    const char* begin;
    const char* end;
    int method;
};

using namespace sortmethod;

// The last rule of each set is the 880 rule, which only turns pairing on.
constexpr BuiltInRule kAuthorityRules[] = {
    {"001", "399", kTag},       {"400", "499", kReference}, {"500", "599", kReference}, {"600", "641", kTag},
    {"642", "642", kLocal},     {"643", "643", kTag},       {"644", "644", kLocal},     {"645", "645", kLocal},
    {"646", "646", kLocal},     {"647", "699", kTag},       {"700", "799", kSecondIndicator},
    {"800", "999", kTag},       {"880", "880", kPaired},
};

// Gaps between ranges are allowed: 715 lies in none, so with this set alone it gets the last
// stored rule, 850-999.
constexpr BuiltInRule kBibliographicRules[] = {
    {"001", "399", kTag},     {"400", "599", kGeneric}, {"600", "655", kSecondIndicator}, {"652", "699", kTag},
    {"700", "700", kLcri},    {"710", "711", kLcri},    {"730", "740", kTag},             {"741", "799", kGeneric},
    {"800", "840", kGeneric}, {"850", "999", kGeneric}, {"880", "880", kPaired},
};

// The 880 entry sets the flags in the slot that holdings shares with the other group.
constexpr BuiltInRule kHoldingsRules[] = {
    {"001", "852", kTag}, {"853", "869", kSubfield8}, {"870", "999", kTag}, {"880", "880", kPaired},
};

constexpr BuiltInRule kOtherRules[] = {
    {"001", "009", kTag}, {"010", "999", kGeneric}, {"880", "880", kPaired},
};

}  // namespace

FormatGroup FormatGroupOf(std::string_view formatCode) {
    // The length test also guards front(), which must not be called on an empty view.
    if (formatCode.size() != 1) return FormatGroup::Other;
    switch (formatCode.front()) {
        case 'A': return FormatGroup::Authority;
        case 'H': return FormatGroup::Holdings;
        case 'B': case 'D': case 'F': case 'M': case 'P': case 'S': case 'U': return FormatGroup::Bibliographic;
        default: return FormatGroup::Other;
    }
}

int FieldOrderMethodCode(std::string_view keyword) {
    // Blanks survive this step, so "Paired lc" finds PAIRED LC, but "TAG " with a trailing blank
    // finds nothing.
    const std::string upper = vb::UCase(keyword);
    for (const auto& k : kKeywords) {
        if (k.text == upper) return k.method;
    }
    // "Generic" itself reaches its code here, since the keyword table has no entry for it.
    return kGeneric;
}

// Methods without a case here, such as subfield 8 or arrival order, share the generic wording, so
// a summary does not tell them apart.
std::string_view FieldOrderMethodWording(int method) {
    switch (method) {
        case kLcri: return " by LCRI 21.30J";
        case kSecondIndicator: return " by second indicator";
        case kLocal: return " local $5 comes first";
        case kReference: return " in reference order";
        case kTag: return " by tag";
        case kFirstIndicator: return " by first indicator";
        default: return " in generic order";
    }
}

// Not interchangeable with GroupIndex: bibliographic is slot 0 here but 1 there, and holdings and
// other both land in slot 2.
std::size_t FieldOrderTables::pairIndex(FormatGroup g) {
    switch (g) {
        case FormatGroup::Bibliographic: return 0;
        case FormatGroup::Authority: return 1;
        default: return 2;
    }
}

int FieldOrderTables::MethodOfRule(FormatGroup g, long number) const {
    const auto& table = tables_[GroupIndex(g)];
    // Numbers start at 1, as in the sort keys, so rule 1 is element 0.
    if (number < 1 || number > static_cast<long>(table.size())) return 0;
    return table[static_cast<std::size_t>(number - 1)].SortMethod;
}

std::size_t FieldOrderTables::RuleIndexForAnyTag(FormatGroup g, std::string_view tag) const {
    const auto& table = tables_[GroupIndex(g)];
    auto scan = [&table](std::string_view t) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Both ends are inclusive and the comparison is by characters, so a tag such as "00A"
            // falls within 001-399.
            if (table[i].BeginTag <= t && t <= table[i].EndTag) return i;
        }
        // With an empty table this subtraction would wrap round, which is why callers must check
        // for rules first.
        return table.size() - 1;
    };
    // Only digits may reach the index, so that its position stays within 0 to 999. Other tags are
    // scanned anew each time.
    const bool threeDigits = tag.size() == 3 && tag[0] >= '0' && tag[0] <= '9' && tag[1] >= '0' && tag[1] <= '9' &&
                             tag[2] >= '0' && tag[2] <= '9';
    if (!threeDigits) return scan(tag);
    auto& index = ruleOfTag_[GroupIndex(g)];
    // This const method writes the index, so the first lookup in a group must not overlap another
    // one on the same object.
    if (index.empty()) {
        index.resize(1000);
        char t[3];
        for (int n = 0; n < 1000; ++n) {
            t[0] = static_cast<char>('0' + n / 100);
            t[1] = static_cast<char>('0' + n / 10 % 10);
            t[2] = static_cast<char>('0' + n % 10);
            index[static_cast<std::size_t>(n)] = static_cast<int>(scan(std::string_view(t, 3)));
        }
    }
    return static_cast<std::size_t>(index[static_cast<std::size_t>((tag[0] - '0') * 100 + (tag[1] - '0') * 10 + (tag[2] - '0'))]);
}

std::uint64_t FieldOrderTables::NextStamp() {
    // One counter serves all objects and starts handing out at 1. A copied object keeps the stamp
    // of its source until one of them changes.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void FieldOrderTables::Clear(FormatGroup g) {
    stamp_ = NextStamp();
    ruleOfTag_[GroupIndex(g)].clear();
    tables_[GroupIndex(g)].clear();
    // The other group leaves the shared slot alone so as not to wipe the holdings flags. Clearing
    // holdings does reset it for both, so the order in which the two are loaded matters.
    if (g != FormatGroup::Other) pairs_[pairIndex(g)] = PairingFlags{};
}

void FieldOrderTables::Add(FormatGroup g, std::string_view beginTag, std::string_view endTag, int method) {
    stamp_ = NextStamp();
    if (method == kPaired || method == kPairedLc) {
        auto& pair = pairs_[pairIndex(g)];
        // Add only ever turns flags on; Clear is what turns them off.
        pair.PairLinkedFields = true;
        if (method == kPairedLc) pair.PairLinkedFieldsLc = true;
        // A range such as 880-889 does not stop here: it sets the flags and is stored as a generic
        // rule too.
        if (beginTag == "880" && (endTag == "880" || endTag.empty())) return;
        method = kGeneric;
    }
    // The index may send tags to the former last rule as their fallback, so even an appended rule
    // makes it stale.
    ruleOfTag_[GroupIndex(g)].clear();
    tables_[GroupIndex(g)].push_back({std::string(beginTag), std::string(endTag), method});
}

void FieldOrderTables::InstallBuiltIn(FormatGroup g) {
    auto install = [&](const auto& rules) {
        for (const auto& r : rules) Add(g, r.begin, r.end, r.method);
    };
    // Clearing has to come first, since the 880 entry of the set turns the pairing flags on again.
    Clear(g);
    switch (g) {
        case FormatGroup::Authority: install(kAuthorityRules); break;
        case FormatGroup::Bibliographic: install(kBibliographicRules); break;
        case FormatGroup::Holdings: install(kHoldingsRules); break;
        case FormatGroup::Other: install(kOtherRules); break;
    }
}

void FieldOrderTables::InstallArrivalOrder(FormatGroup g) {
    Clear(g);
    Add(g, "000", "999", kArrival);
}

bool FieldOrderTables::EndsWithGenericRule(FormatGroup g) const {
    const auto& table = tables_[GroupIndex(g)];
    return !table.empty() && table.back().BeginTag == "001" && table.back().EndTag == "999";
}

void FieldOrderTables::EnsureGenericRule(FormatGroup g) {
    if (EndsWithGenericRule(g)) return;
    Add(g, "001", "999", FieldOrderMethodCode("Generic"));
}

std::vector<std::string> ConfiguredSectionLines(const std::optional<std::vector<std::string>>& section) {
    if (!section || section->empty()) return {};
    std::string text;
    for (std::size_t i = 0; i < section->size(); ++i) {
        // Joining first means that the trim touches only the outer ends: " 1=T " and " 2=P " come
        // back as "1=T " and " 2=P". A tab inside a line splits that line in two.
        if (i > 0) text += '\t';
        text += (*section)[i];
    }
    text = vb::Trim(text);
    // Two empty lines join to a single tab, which counts as an empty section.
    if (text.empty() || text == "\t") return {};
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        SplitAtDelimiter(text, line, "\t");
        lines.push_back(line);
    }
    return lines;
}

void FieldOrderTables::ReadFromFile(FormatGroup g, std::string_view file) {
    Clear(g);
    // The lines as the file holds them: a keyword's blanks are part of it.
    const auto extended = ConfiguredSectionLines(IniReadSection(file, "ExtendedFieldOrder", true));
    // Any line at all in the extended section rules out the plain one, even if none of its lines
    // turns out to be a key line.
    if (!extended.empty()) {
        for (const auto& line : extended) {
            int eq = 0;
            if (!IsIniKeyLine(line, eq)) continue;
            std::string value = vb::Mid(line, eq + 1);
            std::string range;
            // For "100-199 P LC" the range is "100-199" and the value left over is "P LC", with
            // its inner blank kept for the keyword lookup.
            SplitAtDelimiter(value, range, " ");
            // In "100-199" the dash is at 4, giving 100 and 199. A lone "880" serves as both ends.
            const long dash = vb::InStr(range, "-");
            const std::string begin = dash > 0 ? vb::Left(range, dash - 1) : range;
            const std::string end = dash > 0 ? vb::Mid(range, dash + 1) : range;
            Add(g, begin, end, FieldOrderMethodCode(value));
        }
    } else {
        for (const auto& line : ConfiguredSectionLines(IniReadSection(file, "FieldOrder", true))) {
            int eq = 0;
            if (!IsIniKeyLine(line, eq)) continue;
            const char digit = line.front();
            const int method = FieldOrderMethodCode(vb::Mid(line, eq + 1));
            // Control fields always sort by tag; the configured method applies only from 010. So
            // "0=2" gives 001-009 by tag and 010-099 by second indicator.
            if (digit == '0') {
                Add(g, "001", "009", FieldOrderMethodCode("Tag"));
                Add(g, "010", "099", method);
            } else {
                Add(g, std::string(1, digit) + "00", std::string(1, digit) + "99", method);
            }
        }
    }
    // Closing with this rule gives tags outside the configured ranges a fallback, and leaves a
    // table that is never empty for lookups.
    Add(g, "001", "999", FieldOrderMethodCode("Generic"));
}

std::string FieldOrderTables::Summary(FormatGroup g) const {
    std::string out;
    for (const auto& rule : tables_[GroupIndex(g)]) {
        if (!out.empty()) out += "\r\n";
        out += rule.BeginTag + "-" + rule.EndTag + std::string(FieldOrderMethodWording(rule.SortMethod));
    }
    return out;
}

}  // namespace quillmark
