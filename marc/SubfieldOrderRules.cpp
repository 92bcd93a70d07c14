// The subfield-order pattern language, table upkeep, the built-in patterns and
// the order test of one subfield.
#include "marc/SubfieldOrderRules.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// One row of a built-in table: a tag and its order in the pattern language that
// ParseSubfieldOrderPattern reads. A character outside braces is a part of its own; a brace group
// is one part, and a mark after the brace says how its codes stand to one another. Thus
// "6a{#vxyz}" has three parts: $6, then $a, then $v, $x, $y and $z in any order.
struct BuiltInPattern {
    const char* tag;
    const char* pattern;
};

// The 100 row shows a code standing in two groups. Counting parts from 0, k is in part 2,
// {#qbcdek}, and in part 4, {!tkfghlmnoprs}. The parser lists such a code as repeated, and whether
// a $t stands earlier in the field then decides which of the two parts counts.
constexpr BuiltInPattern kAuthorityPatterns[] = {
    {"010", "az"},
    {"014", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{#acz}"},
    {"022", "6{#ayz}"},
    {"035", "6az"},
    {"040", "6abcdef"},
    {"045", "abc"},
    {"050", "6{#abd}5"},
    {"052", "ab"},
    {"053", "abcd"},
    {"055", "6abd5"},
    {"060", "6{#abd}5"},
    {"066", "{abc}"},
    {"070", "6{#abd}"},
    {"072", "6ax2"},
    {"073", "6az"},
    {"082", "6{#abd}25"},
    {"083", "6{#abcz}25"},
    {"086", "6{#adz}25"},
    {"087", "6{abc}"},
    {"100", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"110", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"111", "6a{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"130", "6a{#nplfksdhmorgt}{#vxyz}"},
    {"150", "6a{#vxyz}"},
    {"151", "6a{#vxyz}"},
    {"155", "6a{#vxyz}"},
    {"180", "6{^xvyz}"},
    {"181", "6{^zvxy}"},
    {"182", "6{^yvxz}"},
    {"183", "6{^vxyz}"},
    {"400", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"410", "{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"411", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"430", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"450", "6wa{#vxyz}"},
    {"451", "6wa{#vxyz}"},
    {"455", "6wa{#vxyz}"},
    {"480", "6w{^xvyz}"},
    {"481", "6w{^zvxy}"},
    {"482", "6w{^yvxz}"},
    {"483", "6w{^vxyz}"},
    {"500", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"510", "6wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"511", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"530", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"550", "6wa{#vxyz}"},
    {"551", "6wa{#vxyz}"},
    {"555", "6wa{#vxyz}"},
    {"580", "6w{^xvyz}"},
    {"581", "6w{^zvxy}"},
    {"582", "6w{^yvxz}"},
    {"583", "6w{^vxyz}"},
    {"700", "68wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}205"},
    {"710", "68wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}205"},
    {"711", "68wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}205"},
    {"730", "68wa{#nplfksdhmorgt}{#vxyz}205"},
    {"750", "68wa{#vxyz}205"},
    {"751", "68wa{#vxyz}205"},
    {"755", "68wa{#vxyz}205"},
    {"780", "68w{^xvyz}205"},
    {"781", "68w{^zvxy}205"},
    {"782", "68w{^yvxz}205"},
    {"783", "68w{^vxyz}205"},
    {"788", "6{#ai}25"},
};

// A group with no mark is plain, and there the sequence of the letters counts. In the 891 row
// "9{638}{abcdefghijklmnouvwxyz}" is three parts, and within part 1 a $6 goes before a $3 and a $3
// before a $8.
constexpr BuiltInPattern kBibliographicPatterns[] = {
    {"010", "abz"},
    {"013", "6a{#bcdef}"},
    {"015", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{^abcz}"},
    {"022", "6{^ayz}"},
    {"024", "6{^acdz}2"},
    {"027", "6az"},
    {"028", "6ab"},
    {"030", "6az"},
    {"032", "6ab"},
    {"033", "63{^abc}"},
    {"034", "6a{#bcdefghjkmnpst}"},
    {"035", "6az"},
    {"036", "6ab"},
    {"037", "6a{#bcfgn}"},
    {"040", "6abc{#de}"},
    {"041", "6a{#bcdefgh}"},
    {"043", "6ab2"},
    {"044", "6abc2"},
    {"045", "6abc"},
    {"046", "6abcde"},
    {"048", "ab"},
    {"050", "3{#ab}"},
    {"051", "abc"},
    {"052", "6abd2"},
    {"055", "ab2"},
    {"060", "{#ab}"},
    {"061", "{#abc}"},
    {"066", "{abc}"},
    {"070", "{#ab}"},
    {"071", "{#abc}"},
    {"072", "6ax2"},
    {"074", "az"},
    {"080", "6abx2"},
    {"082", "{^ab}2"},
    {"084", "6ab2"},
    {"086", "6az2"},
    {"088", "6az"},
    {"100", "6a{#bcdgq}{eu4}{!tfgklnp}"},
    {"110", "6a{#bcdgkn}{eu4}{!tdfghlkmnoprs}"},
    {"111", "6a{#bcdegnq}{u4}{!tfhklnps}"},
    {"130", "6a{#dfghklmnoprst}"},
    {"210", "6ab2"},
    {"222", "6ab"},
    {"240", "6a{#dfghklmnoprs}"},
    {"242", "6a{#bchnpy}"},
    {"243", "6a{#dfghklmnoprs}"},
    {"245", "6a{#bcfghknps}"},
    {"246", "6{i}{!abfghnp}5"},
    {"247", "6a{#bfghnpx}"},
    {"250", "6ab"},
    {"254", "6a"},
    {"255", "6abcdefg"},
    {"256", "6a"},
    {"257", "6a"},
    {"260", "63{#abcdefg}"},
    {"261", "6{#abdef}"},
    {"262", "6{#abckl}"},
    {"264", "63{#abc}"},
    {"270", "6{#abcdefghijklmnpqrz}4"},
    {"300", "63{#abcefg}"},
    {"306", "6a"},
    {"307", "6ab"},
    {"310", "6ab"},
    {"321", "6ab"},
    {"340", "63{#abcdefhi}"},
    {"342", "6{#abcdefghijklmnopqrstuvw}2"},
    {"343", "6{#abcdefghi}"},
    {"351", "63{#abc}"},
    {"352", "6{#abcdefgi}"},
    {"355", "6{#abcdefghj}"},
    {"357", "6{#abcg}"},
    {"362", "6az"},
    {"400", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vx}"},
    {"410", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vx}"},
    {"411", "6a{#bqdceng}{u4}{!tnfhklps}{#vx}"},
    {"440", "6a{#np}{#xv}"},
    {"490", "63{^alvx}"},
    {"500", "63a5"},
    {"501", "6a5"},
    {"502", "6a"},
    {"504", "6ab"},
    {"505", "6{#agrt}"},
    {"506", "63a{#bcde}5"},
    {"507", "6ab"},
    {"508", "6a"},
    {"510", "63a{#bcx}"},
    {"511", "6a"},
    {"513", "6ab"},
    {"514", "6a{#bcdefghijkm}"},
    {"515", "6a"},
    {"516", "6a"},
    {"518", "63a"},
    {"520", "63ab"},
    {"521", "63ab"},
    {"522", "6a"},
    {"524", "63a2"},
    {"525", "6a"},
    {"526", "6{i}{#abcdxz}5"},
    {"530", "63abcd"},
    {"533", "63a{#bcdefmn}7"},
    {"534", "63p{#atbmceflnzxk}"},
    {"535", "63a{#bcdg}"},
    {"536", "6a{#bcdefgh}"},
    {"538", "6a"},
    {"540", "63abcd5"},
    {"541", "63{#abcdefhno}5"},
    {"544", "63{#abcden}"},
    {"545", "6ab"},
    {"546", "63ab"},
    {"547", "6a"},
    {"550", "6a"},
    {"551", "6a{#bcdefghijklmnop}"},
    {"555", "63a{#bcd}"},
    {"556", "6az"},
    {"561", "63a5"},
    {"562", "63{#abcde}5"},
    {"565", "63a{#bcde}"},
    {"567", "6a"},
    {"580", "6a"},
    {"581", "63az"},
    {"583", "63a{#bcdefhijklnoxz}5"},
    {"584", "63ab5"},
    {"585", "63a5"},
    {"586", "63a"},
    {"600", "63a{#bcdgq}{eu4}{!tfgklmnoprs}{#vxyz}20"},
    {"610", "63a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}2"},
    {"611", "63a{#bqdceng}{u4}{!tnfhklps}{#vxyz}2"},
    {"630", "63a{#nplfksdhmorgt}{#vxyz}2"},
    {"650", "63a{#bcde}{#vxyz}2"},
    {"651", "63a{#vxyz}2"},
    {"653", "6a"},
    {"654", "{#abcvyz}23"},
    {"655", "63a{#bc}{#vxyz}25"},
    {"656", "63ak{#vxyz}2"},
    {"657", "63a{#vxyz}2"},
    {"658", "6a{#bcd}2"},
    {"700", "63a{#qbcdek}{u4}{!tkfghlmnoprsx}5"},
    {"710", "63a{#bcdgkn}{eu4}{!tfhldgknmoprsx}5"},
    {"711", "63a{#bqdceng}{u4}{!tnfhklpsx}5"},
    {"720", "6a{e4}"},
    {"730", "63a{#nplfksdhmorgtx}5"},
    {"740", "6a{#hnp}5"},
    {"752", "6abcd"},
    {"753", "6abc"},
    {"754", "6a2"},
    {"760", "67{#abcdghimnostwxy}"},
    {"762", "67{#abcdghimnostwxy}"},
    {"765", "67{#abcdghikmnorstuwxyz}"},
    {"767", "67{#abcdghikmnorstuwxyz}"},
    {"770", "67{#abcdghikmnorstuwxyz}"},
    {"772", "67{#abcdghikmnorstuwxyz}"},
    {"773", "673{#abdghikmnoprstuwxyz}"},
    {"774", "67{#abcdghikmnorstuwxyz}"},
    {"775", "67{#abcdefghikmnorstuwxyz}"},
    {"776", "67{#abcdghikmnorstuwxyz}"},
    {"777", "67{#abcdghikmnostwxy}"},
    {"780", "67{#abcdghikmnorstuwxyz}"},
    {"785", "67{#abcdghikmnorstuwxyz}"},
    {"786", "67{#abcdghijkmnorstuvwxyz}"},
    {"787", "67{#abcdghikmnorstuwxyz}"},
    {"800", "6a{#qbcdek}{u4}{!tkfghlmnoprs}v"},
    {"810", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}v"},
    {"811", "6a{#bqdceng}{u4}{!tnfhklps}v"},
    {"830", "63a{#nplfksdhmorgt}vx"},
    {"891", "9{638}{abcdefghijklmnouvwxyz}"},
};
// One any-order group holds every lower-case letter and digit, so all of them share part 0 and
// none is asked to precede another. A tag with no row here gets the catch-all rule at lookup.
constexpr BuiltInPattern kHoldingsPatterns[] = {{"999", "{#abcdefghijklmnopqrstuvwxyz0123456789}"}};
constexpr BuiltInPattern kOtherPatterns[] = {{"999", "{#abcdefghijklmnopqrstuvwxyz0123456789}"}};

// The code lists are a few octets long: a plain walk answers sooner than a search
// that must first be set up.
bool contains(std::string_view s, char c) {
    for (const char x : s) {
        if (x == c) return true;
    }
    return false;
}

// Whether the codes hold the (non-empty) code: vb::InStr(codes, code) > 0.
bool holds(std::string_view codes, std::string_view code) {
    // One-octet codes are the usual case and take the plain walk. An empty code must answer false
    // by itself, because find would report it at position 0 of any string.
    if (code.size() == 1) return contains(codes, code.front());
    return !code.empty() && codes.find(code) != std::string_view::npos;
}

// Its repeated and named code lists stay empty. The order tests judge named codes only, so under
// this rule they answer 0 for every subfield and nothing is reported out of place.
SubfieldOrderRule catchAllRule() {
    return SubfieldOrderRule{std::string(kCatchAllTag), {{partkind::kAnyOrder, std::string(kCatchAllCodes)}}, "", ""};
}

}  // namespace

// Turns a pattern into parts in one walk. Besides the parts it collects NamedCodes, each code
// once, which are the codes the order tests judge at all, and RepeatedCodes, the codes met again
// inside brace groups, whose part depends on an earlier $t. A code outside braces never counts
// towards the repeats.
SubfieldOrderRule ParseSubfieldOrderPattern(std::string_view tag, std::string_view pattern) {
    SubfieldOrderRule rule;
    rule.Tag = std::string(tag);
    std::string seenInGroups;
    bool inGroup = false;
    int kind = partkind::kPlain;
    std::string codes;
    // Closes the part being gathered. The kind goes back to plain even when no codes were
    // gathered, so the mark of an empty group such as "{#}" can't leak into the next one. No part
    // with empty codes is ever stored, which lets the "@" step below call front() freely.
    auto addPart = [&] {
        if (!codes.empty()) rule.Parts.push_back({kind, codes});
        kind = partkind::kPlain;
        codes.clear();
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{') {
            addPart();  // codes of a group still open
            inGroup = true;
            // A mark counts only directly after the opening brace, and ++i steps over it so that
            // it is not taken for a code. Anywhere else the same character is an ordinary code.
            if (i + 1 < pattern.size()) {
                switch (pattern[i + 1]) {
                    case '#': kind = partkind::kAnyOrder; ++i; break;
                    case '!': kind = partkind::kLeadFirst; ++i; break;
                    case '^': kind = partkind::kCaret; ++i; break;
                    case '@': kind = partkind::kAt; ++i; break;
                    default: break;
                }
            }
        } else if (c == '}') {
            if (inGroup) addPart();  // a stray closing brace is no code
            inGroup = false;
        } else if (inGroup) {
            // With "{#qbcdek}{u4}{!tkfghlmnoprs}" the second k finds the first one in seenInGroups
            // and goes to RepeatedCodes. It is still added to the codes of its own group, so both
            // parts hold it.
            if (contains(seenInGroups, c)) rule.RepeatedCodes.push_back(c);
            else seenInGroups.push_back(c);
            codes.push_back(c);
        } else {
            rule.Parts.push_back({partkind::kPlain, std::string(1, c)});
        }
        if (c != '{' && c != '}' && !contains(rule.NamedCodes, c)) rule.NamedCodes.push_back(c);
    }
    addPart();  // a group never closed runs to the end
    // The last "@" group holding a code that leads an "@" group is re-marked.
    std::string leads;
    for (const auto& part : rule.Parts) {
        if (part.Kind == partkind::kAt && !contains(leads, part.Codes.front())) leads.push_back(part.Codes.front());
    }
    // For "6{@ab}{@ac}" the only lead is a. The walk from the end meets part 2, "ac", first and
    // re-marks it, while part 1 keeps its kind. The loop stops before part 0, and a part already
    // re-marked no longer counts as an "@" part for the next lead.
    for (char lead : leads) {
        for (std::size_t p = rule.Parts.size(); p-- > 1;) {
            auto& part = rule.Parts[p];
            if (part.Kind == partkind::kAt && contains(part.Codes, lead)) {
                part.Kind = partkind::kAtLast;
                break;
            }
        }
    }
    return rule;
}

// A tag already in the table has its rule replaced where it stands, so a later pattern for a tag
// wins and the table keeps one rule for it. A new tag goes to the end.
void SetSubfieldOrder(SubfieldOrderTable& table, std::string_view tag, std::string_view pattern) {
    auto rule = ParseSubfieldOrderPattern(tag, pattern);
    for (auto& existing : table) {
        if (existing.Tag == tag) {
            existing = std::move(rule);
            return;
        }
    }
    table.push_back(std::move(rule));
}

void CompleteSubfieldOrderRules(SubfieldOrderTable& table) {
    // A catch-all rule at the end is the sign that the table has been completed, and it makes a
    // second call do nothing.
    if (!table.empty() && table.back().Tag == kCatchAllTag) return;
    for (auto& rule : table) {
        // The order tests put a code that fits no earlier part into the last part. This closing
        // part gives such codes a place behind the named ones; without it they would share the
        // last part of the pattern. The comparison of the codes keeps it from being added twice.
        if (rule.Parts.empty() || rule.Parts.back().Codes != kCatchAllCodes) {
            rule.Parts.push_back({partkind::kAnyOrder, std::string(kCatchAllCodes)});
        }
    }
    table.push_back(catchAllRule());
}

void InstallBuiltInSubfieldOrder(SubfieldOrderTable& table, FormatGroup g) {
    // The built-in patterns replace whatever the table held, rules set by a caller included. The
    // rules come out as parsed, without the closing catch-all parts, which
    // CompleteSubfieldOrderRules adds.
    table.clear();
    auto install = [&](const auto& patterns) {
        for (const auto& p : patterns) SetSubfieldOrder(table, p.tag, p.pattern);
    };
    switch (g) {
        case FormatGroup::Authority: install(kAuthorityPatterns); break;
        case FormatGroup::Bibliographic: install(kBibliographicPatterns); break;
        case FormatGroup::Holdings: install(kHoldingsPatterns); break;
        case FormatGroup::Other: install(kOtherPatterns); break;
    }
}

const SubfieldOrderRule& CatchAllSubfieldOrderRule() {
    // Made once and kept for the whole run, so SubfieldOrderRuleRefFor can hand out a reference to
    // it for a tag without a rule.
    static const SubfieldOrderRule catchAll = catchAllRule();
    return catchAll;
}

SubfieldOrderRule SubfieldOrderRuleFor(const SubfieldOrderTable& table, std::string_view tag) {
    return SubfieldOrderRuleRefFor(table, tag);
}

// The reference points into the table or to the shared catch-all rule. One into the table holds
// only until the table is changed, since adding a rule may move the others; SubfieldOrderRuleFor
// gives a copy instead.
const SubfieldOrderRule& SubfieldOrderRuleRefFor(const SubfieldOrderTable& table, std::string_view tag) {
    for (const auto& rule : table) {
        // Looked up for every field a record loads: a first-character test spares
        // most full comparisons.
        const std::string& t = rule.Tag;
        // The t.empty() test comes before the first characters are read, because two empty tags
        // pass the size test and have no first character.
        if (t.size() == tag.size() && (t.empty() || t[0] == tag[0]) && t == tag) return rule;
    }
    return CatchAllSubfieldOrderRule();
}

std::vector<TagPattern> SubfieldOrderLines(const std::vector<std::string>& sectionLines) {
    std::vector<TagPattern> out;
    for (const auto& line : sectionLines) {
        int eq = 0;
        // The equals sign must be the fourth character, which leaves exactly three for the tag.
        // "100=6a{#bcdgq}" gives the tag "100" and the pattern "6a{#bcdgq}"; key lines with a
        // shorter or longer key are passed over.
        if (!IsIniKeyLine(line, eq) || eq != 4) continue;
        out.push_back({vb::Left(line, 3), vb::Mid(line, 5)});
    }
    return out;
}

namespace {

// The part code belongs to under rule (-1 for none) and how many parts hold it.
int PartOfCode(const SubfieldOrderRule& rule, std::string_view code, bool tPrecedes, int& matchCount) {
    // Under the authority rule for 100, k without a $t before it is found in part 2 first. With a
    // $t before it, part 2 is only remembered because it holds no t, and part 4 becomes the first
    // match.
    const bool repeated = holds(rule.RepeatedCodes, code);
    int remembered = -1;
    int first = -1;
    for (std::size_t p = 0; p < rule.Parts.size(); ++p) {
        const auto& part = rule.Parts[p];
        if (!holds(part.Codes, code)) continue;
        if (repeated && tPrecedes && !contains(part.Codes, 't')) {
            remembered = static_cast<int>(p);
            continue;
        }
        // The count goes on from the caller's value, and the first part is noted only when it
        // reaches 1. It must therefore come in as 0, or a match would be counted but not returned.
        if (++matchCount == 1) first = static_cast<int>(p);
    }
    // The remembered part serves only when no part holding both the code and a t was found, and
    // only when its index is above 0.
    if (matchCount == 0 && remembered > 0) return remembered;
    return first;
}

}  // namespace

void FindSubfieldOrderRule(const SubfieldOrderRule& rule, std::string_view code, int& position, int& kind,
                           std::string& partCodes, int& matchCount, bool tPrecedes) {
    const int part = PartOfCode(rule, code, tPrecedes, matchCount);
    // For a code in no part, position, kind and partCodes keep what the caller put there, so the
    // caller sets its defaults beforehand.
    if (part < 0) return;
    const auto& found = rule.Parts[static_cast<std::size_t>(part)];
    position = part;
    kind = found.Kind;
    partCodes = found.Codes;
}

void SubfieldOrderPlaces::Find(const SubfieldOrderRule& rule, char code, bool tPrecedes, int& position, int& kind,
                               std::string& partCodes, int& matchCount) {
    // Each code has two places, one for each state of the $t flag: k is at 107 without a $t and at
    // 363 with one. The index says nothing of the rule, so kept answers hold only while the same
    // unchanged rule is passed.
    Place& place = places_[static_cast<unsigned char>(code) + (tPrecedes ? 256U : 0U)];
    if (!place.Known) {
        place.MatchCount = 0;
        place.Part = PartOfCode(rule, std::string_view(&code, 1), tPrecedes, place.MatchCount);
        place.Known = true;
    }
    // The kept count was taken from 0 and is added here, so the caller's total grows as if the
    // rule had been searched again.
    matchCount += place.MatchCount;
    if (place.Part < 0) return;
    const auto& found = rule.Parts[static_cast<std::size_t>(place.Part)];
    position = place.Part;
    kind = found.Kind;
    partCodes = found.Codes;
}

// Works out once, for a code and a $t flag, what Compare needs to know of it. The rule must have
// at least one part, since the last one is the fallback; Compare checks that before calling.
const SubfieldOrderPlaces::Order& SubfieldOrderPlaces::OrderOf(const SubfieldOrderRule& rule, char code, bool tFlag) {
    Order& order = orders_[static_cast<unsigned char>(code) + (tFlag ? 256U : 0U)];
    if (order.Known) return order;
    order.Named = contains(rule.NamedCodes, code);
    order.Repeated = contains(rule.RepeatedCodes, code);
    // As CompareSubfieldOrder finds the part of a code and its place there.
    const bool needT = tFlag && order.Repeated;
    const int lastPart = static_cast<int>(rule.Parts.size()) - 1;
    int part = lastPart;
    for (int p = 0; p < lastPart; ++p) {
        const auto& codes = rule.Parts[static_cast<std::size_t>(p)].Codes;
        if (contains(codes, code) && (!needT || contains(codes, 't'))) {
            part = p;
            break;
        }
    }
    order.Part = static_cast<std::int16_t>(part);
    const std::string& codes = rule.Parts[static_cast<std::size_t>(order.Part)].Codes;
    const std::size_t at = codes.find(code);
    // Places count from 1, and 0 means that the part doesn't hold the code, as happens when the
    // last part is only the fallback. In "{eu4}" e has place 1, u 2 and 4 3.
    order.PlaceInPart = static_cast<std::int16_t>(at == std::string::npos ? 0 : at + 1);
    order.LeadsPart = !codes.empty() && codes.front() == code;
    order.Known = true;
    return order;
}

bool SubfieldOrderPlaces::RuleFitsOrders(const SubfieldOrderRule& rule) {
    // fits_ is 0 until the rule has been measured, then 1 for yes and 2 for no. The limit keeps
    // part indexes and places within the 16-bit fields that OrderOf writes.
    if (fits_ == 0) {
        bool fits = rule.Parts.size() < kMaxOrderIndex;
        for (const auto& part : rule.Parts) fits = fits && part.Codes.size() < kMaxOrderIndex;
        fits_ = fits ? 1 : 2;
    }
    return fits_ == 1;
}

// Gives the answer of CompareSubfieldOrder from kept places instead of fresh searches. The two
// must stay in step: a change to the order test in one has to be made in the other, or the result
// would depend on the length of the codes.
int SubfieldOrderPlaces::Compare(const SubfieldOrderRule& rule, const FieldRecord& field, int index) {
    if (!IsSubfieldSlot(field, index) || rule.Parts.empty()) return 0;
    const auto& subfields = field.Subfields;
    const auto& self = subfields[static_cast<std::size_t>(index)];
    const int prev = self.PrevSubfield;
    const int next = self.NextSubfield;
    const bool hasPrev = IsSubfieldSlot(field, prev);
    const bool hasNext = IsSubfieldSlot(field, next);
    if (!hasPrev && !hasNext) return 0;
    const std::string* before = hasPrev ? &subfields[static_cast<std::size_t>(prev)].Code : nullptr;
    const std::string* after = hasNext ? &subfields[static_cast<std::size_t>(next)].Code : nullptr;
    // Codes of another length are compared as text, and so are codes under a rule
    // with more parts, or a part with more codes, than the kept places can hold.
    const bool oneOctetCodes = self.Code.size() == 1 && (before == nullptr || before->size() == 1) &&
                               (after == nullptr || after->size() == 1);
    if (!oneOctetCodes || !RuleFitsOrders(rule)) {
        return CompareSubfieldOrder(rule, field, index);
    }
    const char f = self.Code.front();
    // The pointer stays in use while the neighbours are looked up. That works because OrderOf
    // fills entries in place and never adds to or moves orders_.
    const Order* mine = &OrderOf(rule, f, false);
    if (!mine->Named) return 0;
    bool tFlag = false;
    if (mine->Repeated) {
        // The guard ends the walk after SubfieldCount + 1 steps, so links that run in a circle
        // can't hang it.
        int guard = 0;
        for (int i = field.FirstSubfield; IsSubfieldSlot(field, i) && i != index && guard <= field.SubfieldCount;
             i = subfields[static_cast<std::size_t>(i)].NextSubfield, ++guard) {
            const auto& s = subfields[static_cast<std::size_t>(i)];
            if (!s.Deleted && s.Code == "t") tFlag = true;
        }
        if (tFlag) mine = &OrderOf(rule, f, true);
    }
    const int k = mine->Part;
    const int kind = rule.Parts[static_cast<std::size_t>(k)].Kind;
    if (before != nullptr) {
        const char p = before->front();
        const Order& theirs = OrderOf(rule, p, tFlag);
        if (theirs.Named) {
            if (k < theirs.Part) return -1;
            // Inside a shared part only plain and lead-first kinds are judged, and part 0 is not
            // judged at all. In {!tkfghlmnoprs} a $t right after an $n gives -1, because t leads
            // the group; an $n after a $k gives 0.
            if (k == theirs.Part && k > 0) {
                if (kind == partkind::kPlain && mine->PlaceInPart < theirs.PlaceInPart) return -1;
                if (kind == partkind::kLeadFirst && f != p && mine->LeadsPart) return -1;
            }
        }
    }
    if (after != nullptr) {
        const char n = after->front();
        const Order& theirs = OrderOf(rule, n, tFlag);
        if (theirs.Named) {
            if (k > theirs.Part) return 1;
            if (k == theirs.Part && k > 0) {
                if (kind == partkind::kPlain && mine->PlaceInPart > theirs.PlaceInPart) return 1;
                if (kind == partkind::kLeadFirst && n != f && theirs.LeadsPart) return 1;
            }
        }
    }
    return 0;
}

// Answers -1 when the subfield belongs before the one in front of it, 1 when it belongs after the
// one behind it, and 0 when it may stay or can't be judged: a lone subfield, an unnamed code, a
// rule without parts. The previous neighbour is tested first, so a subfield wrong on both sides
// gives -1. A neighbour whose code is unnamed is passed over.
int CompareSubfieldOrder(const SubfieldOrderRule& rule, const FieldRecord& field, int index) {
    if (!IsSubfieldSlot(field, index) || rule.Parts.empty()) return 0;
    const auto& subfields = field.Subfields;
    const auto& self = subfields[static_cast<std::size_t>(index)];
    const int prev = self.PrevSubfield;
    const int next = self.NextSubfield;
    const bool hasPrev = IsSubfieldSlot(field, prev);
    const bool hasNext = IsSubfieldSlot(field, next);
    if (!hasPrev && !hasNext) return 0;
    const std::string& f = self.Code;
    if (!holds(rule.NamedCodes, f)) return 0;

    bool tFlag = false;
    // Take $a $t $k under the authority rule for 100. For the $k the flag is set, so it belongs to
    // part 4 with the $t and may stay. Without the flag it would fall in part 2, before the $t,
    // and the answer would be -1.
    if (holds(rule.RepeatedCodes, f)) {
        int guard = 0;
        for (int i = field.FirstSubfield; IsSubfieldSlot(field, i) && i != index && guard <= field.SubfieldCount;
             i = subfields[static_cast<std::size_t>(i)].NextSubfield, ++guard) {
            const auto& s = subfields[static_cast<std::size_t>(i)];
            if (!s.Deleted && s.Code == "t") tFlag = true;
        }
    }
    // The search leaves out the last part and returns it when nothing else fits. A repeated code
    // after a $t also ends there when no earlier part holds both it and a t.
    const int lastPart = static_cast<int>(rule.Parts.size()) - 1;
    auto positionOf = [&](const std::string& c) {
        const bool needT = tFlag && holds(rule.RepeatedCodes, c);
        for (int p = 0; p < lastPart; ++p) {
            const auto& codes = rule.Parts[static_cast<std::size_t>(p)].Codes;
            if (holds(codes, c) && (!needT || contains(codes, 't'))) return p;
        }
        return lastPart;
    };
    const int k = positionOf(f);
    const auto& part = rule.Parts[static_cast<std::size_t>(k)];
    // Both helpers look only in the part of the subfield itself, so they are used only once the
    // neighbour is known to share that part. An empty code gets place 0 and is never a lead,
    // though a text search would find it at the start.
    auto placeInPart = [&](const std::string& c) { return c.empty() ? 0L : vb::InStr(part.Codes, c); };
    auto isLead = [&](const std::string& c) { return !c.empty() && part.Codes.compare(0, c.size(), c) == 0; };

    if (hasPrev && holds(rule.NamedCodes, subfields[static_cast<std::size_t>(prev)].Code)) {
        const std::string& p = subfields[static_cast<std::size_t>(prev)].Code;
        const int j = positionOf(p);
        if (k < j) return -1;
        if (k == j && k > 0) {
            if (part.Kind == partkind::kPlain && placeInPart(f) < placeInPart(p)) return -1;
            if (part.Kind == partkind::kLeadFirst && f != p && isLead(f)) return -1;
        }
    }
    // Mirrors the test above for the following neighbour: here it is the neighbour's code that
    // must not lead the group, so an $n directly before a $t in {!tkfghlmnoprs} gives 1.
    if (hasNext && holds(rule.NamedCodes, subfields[static_cast<std::size_t>(next)].Code)) {
        const std::string& n = subfields[static_cast<std::size_t>(next)].Code;
        const int i = positionOf(n);
        if (k > i) return 1;
        if (k == i && k > 0) {
            if (part.Kind == partkind::kPlain && placeInPart(f) > placeInPart(n)) return 1;
            if (part.Kind == partkind::kLeadFirst && n != f && isLead(n)) return 1;
        }
    }
    return 0;
}

}  // namespace quillmark
