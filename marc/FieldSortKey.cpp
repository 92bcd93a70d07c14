// Sort keys of fields by the method of their field-order rule.
#include "marc/FieldSortKey.h"

#include <cmath>
#include <optional>

#include "marc/CharacterTables.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Turns a field into a text key whose plain octet order is the wanted field order. A key is the
// three-digit number of the matching rule, then what the rule's method takes from the tag,
// indicators or text, then a suffix from $6 when pairing is on. BuildFieldOrderKeyInto picks the
// path: text with a linkage goes through BuildFieldOrderKey, other text straight to AppendRuleKey,
// which finds the rule and hands it to AppendFieldSortKey. The result is then cut at the linkage
// marker into two strings. An 880 field borrows the tag of its linked field before the rule is
// looked up.
std::string marker(char code) { return std::string{kSubfieldDelimiter, code}; }

bool hasSubfield(std::string_view text, char code) { return vb::InStr(text, marker(code)) > 0; }

// The text of the first $code: after it up to the next delimiter or the end.
std::optional<std::string> subfieldText(std::string_view text, char code) {
    // Positions count from 1 and 0 means absent, so the text starts two places on, past the
    // delimiter and the code.
    const long at = vb::InStr(text, marker(code));
    if (at == 0) return std::nullopt;
    const std::string rest = vb::Mid(text, at + 2);
    const auto end = rest.find(kSubfieldDelimiter);
    return end == std::string::npos ? rest : rest.substr(0, end);
}

// The last three digits of a number, zero-padded.
std::string threeDigits(long long n) {
    n %= 1000;
    if (n < 0) {
        const std::string s = std::to_string(n);
        return std::string(3 - s.size(), '0') + s;
    }
    // Fixed width makes text order equal number order: 7 becomes "007" and sorts before "012".
    // From 1000 on numbers wrap, so 1007 also gives "007".
    const char digits[3] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                            static_cast<char>('0' + n % 10)};
    return std::string(digits, 3);
}

// The thesaurus digit of a $2 source code; other codes stand for themselves.
std::string thesaurusDigit(const std::string& source) {
    struct Entry {
        std::string_view source;
        std::string_view digit;
    };
    static constexpr Entry kEntries[] = {{"lcsh", "0"}, {"lcshac", "1"}, {"mesh", "2"},
                                         {"nal", "3"},  {"cash", "5"},   {"rvm", "6"}};
    for (const auto& e : kEntries) {
        if (e.source == source) return std::string(e.digit);
    }
    // An unlisted code keeps its letters, which sort after the digits of the listed ones.
    return source;
}

// Each delimiter with the code after it becomes one blank.
std::string delimitersToBlanks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kSubfieldDelimiter) {
            out.push_back(' ');
            // A delimiter at the very end just ends the loop, since the extra step goes past the
            // last character.
            ++i;  // the code
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string localKey(const SortKeyContext& context, std::string_view text) {
    // Without local codes nothing is added, and the local method then sorts by tag alone.
    if (context.nuc.empty()) return "";
    // When $5 is repeated, the last one decides.
    const long last = vb::InStrRev(text, marker('5'));
    if (last == 0) return "9";
    std::string code = vb::Mid(text, last + 2);
    if (const auto end = code.find(kSubfieldDelimiter); end != std::string::npos) code.resize(end);
    code = vb::Trim(code);
    // An empty $5 names no institution, so it never counts as local.
    if (code.empty()) return "9";
    // The codes in nuc must stand in parentheses to match. The digits returned set the order
    // within a tag: exact matches 5, related codes 6, the rest 9.
    if (vb::InStr(context.nuc, "(" + code + ")") > 0) return "5";
    // "CU-A" is cut to "CU" and then matched as the beginning of a local code, so a local "CU-B"
    // gives 6. A code that is empty after the cut is skipped, as the bare marker would match any
    // local code.
    if (const long dash = vb::InStr(code, "-"); dash > 0) code = vb::Left(code, dash - 1);
    if (!code.empty() && vb::InStr(context.nucSearchText, marker('5') + code) > 0) return "6";
    return "9";
}

std::string referenceKey(const SortKeyContext& context, std::string_view tag, std::string_view text) {
    const auto w = subfieldText(text, 'w');
    // A field without $w is keyed as if $w began with "n".
    std::string key = vb::Left(tag, 1) + (w ? vb::Left(*w, 1) : std::string("n"));
    std::string heading(text);
    // A leading $w is removed up to the next delimiter; a later one cuts off itself and everything
    // after it. So $wg$aSmith$5CU in tag 500 gives "5g" and the normalized form of " Smith".
    if (const long at = vb::InStr(heading, marker('w')); at == 1) {
        heading = vb::Mid(heading, 3);
        if (const long next = vb::InStr(heading, std::string(1, kSubfieldDelimiter)); next > 0) {
            heading = vb::Mid(heading, next);
        }
    } else if (at > 1) {
        heading = vb::Left(heading, at - 1);
    }
    // Dropping $5 keeps the institution from affecting the order of equal headings.
    if (const long local = vb::InStr(heading, marker('5')); local > 1) heading = vb::Left(heading, local - 1);
    return key + context.normalize(delimitersToBlanks(heading));
}

std::string linkKey(std::string_view tag, std::string_view text) {
    std::string e = "0";
    if (auto link = subfieldText(text, '8')) e = vb::Trim(*link);
    const long dot = vb::InStr(e, ".");
    // A link without a dot is only padded, and the tag is not added; a missing $8 therefore gives
    // "000".
    if (dot == 0) return vb::Len(e) >= 3 ? e : std::string(static_cast<std::size_t>(3 - vb::Len(e)), '0') + e;
    // The dot's position counts from 1, so 4 minus it is what the link number lacks to three
    // digits: "1.2" has its dot at 2, gets two zeros and becomes "001.2".
    const long pad = dot < 4 ? 4 - dot : 0;
    return std::string(static_cast<std::size_t>(pad), '0') + e + std::string(tag);
}

}  // namespace

namespace {

// The key one method makes, after what `key` holds.
void AppendFieldSortKey(const SortKeyContext& context, int ruleNumber, int method, std::string_view tag,
                        std::string_view indicators, std::string_view text, std::string& key) {
    using namespace sortmethod;
    // No rule number goes in front, so all such keys are equal and arrival order stands.
    // BuildFieldOrderKey recognizes this exact key.
    if (method == kArrival) {
        key.push_back('*');
        return;
    }
    // Every other key begins with the rule's number.
    {
        // Widening before the sign change keeps the lowest int from overflowing.
        long long n = ruleNumber < 0 ? -static_cast<long long>(ruleNumber) : ruleNumber;
        if (n >= 1000) n %= 1000;
        const char digits[3] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                                static_cast<char>('0' + n % 10)};
        key.append(digits, 3);
    }
    switch (method) {
        // A blank sorts before "T", which puts fields without $t first.
        case kLcri: key += hasSubfield(text, 't') ? "7T" : "7 "; break;
        case kGeneric: key += tag.substr(0, 1); break;
        case kSecondIndicator: {
            const std::string i2 = vb::Mid(indicators, 2, 1);
            // Octet FF sorts a blank indicator after all others; 653 takes its substitute from the
            // context instead. Indicators shorter than two characters add nothing.
            if (i2 == " ") key += tag == "653" ? std::string(context.sortingIndicator653) : std::string(1, '\xFF');
            else key += i2;
            // Under rule 3, a 650 with second indicator 7 and $2 mesh gets "003", "7" and "2", so
            // "00372".
            if (tag == "654" || i2 == "7") {
                if (auto source = subfieldText(text, '2')) key += thesaurusDigit(*source);
            }
            break;
        }
        case kLocal: key.append(tag).append(localKey(context, text)); break;
        case kReference: key += referenceKey(context, tag, text); break;
        case kTag: key += tag; break;
        case kSubfield8: key += linkKey(tag, text); break;
        case kFirstIndicator: key += indicators.substr(0, 1); break;
        case kRda33x: {
            const auto materials = subfieldText(text, '3');
            // The asterisk sorts before digits and letters, so fields without $3 come ahead of
            // those naming materials.
            key.append(materials ? context.normalize(*materials) : std::string("*")).append(tag);
            break;
        }
        case kSubfieldC: {
            const auto c = subfieldText(text, 'c');
            key += c ? *c : std::string("00000000");
            break;
        }
        case kSubfield2: {
            const auto source = subfieldText(text, '2');
            key.append(source ? vb::Trim(*source) : std::string("0")).append(tag);
            break;
        }
        // Other methods leave only the rule number as the key.
        default: break;
    }
}

// The key of the group's rule that holds the tag, after what `key` holds; nothing
// when the group has no rules.
void AppendRuleKey(const SortKeyContext& context, std::string_view tag, std::string_view indicators,
                   std::string_view text, std::string& key) {
    const auto& table = context.tables.Table(context.group);
    // The lookup needs at least one rule, so this test must stay ahead of it.
    if (table.empty()) return;
    const std::size_t found = context.tables.RuleIndexFor(context.group, tag);
    // The number is the index plus one, matching MethodOfRule, so keys follow the order of the
    // rules in the table.
    AppendFieldSortKey(context, static_cast<int>(found) + 1, table[found].SortMethod, tag, indicators, text, key);
}

}  // namespace

void SplitAtLinkage(std::string& sortKey, std::string& subKey) {
    const std::size_t at = sortKey.find(chartables::kSubfield6Marker);
    if (at == std::string::npos) {
        subKey.clear();
        return;
    }
    // The tail must be copied before the key is shortened, and the two arguments must be different
    // strings.
    subKey.assign(sortKey, at);
    sortKey.resize(at);
}

std::string FieldSortKey(const SortKeyContext& context, int ruleNumber, int method, std::string_view tag,
                         std::string_view indicators, std::string_view text) {
    std::string key;
    AppendFieldSortKey(context, ruleNumber, method, tag, indicators, text, key);
    return key;
}

std::string BuildFieldOrderKey(const SortKeyContext& context, std::string_view tagIn, std::string_view indicatorsIn,
                               std::string_view text) {
    // The tag and indicators as given, or an 880's as its $6 pairs it.
    std::string_view tag = tagIn;
    std::string_view indicators = indicatorsIn;
    // Owns the changed indicators, because the views only point at text. It is declared out here
    // to outlive the block that fills it.
    std::string pairedIndicators;
    std::string suffix;
    const auto& pairing = context.tables.Pairing(context.group);
    constexpr std::string_view six = chartables::kSubfield6Marker;
    static_assert(six.front() == kSubfieldDelimiter);
    const std::size_t sixAt = !text.empty() && pairing.PairLinkedFields ? text.find(six) : std::string_view::npos;
    if (sixAt != std::string_view::npos) {
        // The linkage is read in place: the text after the $6 without its edge blanks.
        std::string_view linkage = vb::MidView(text, static_cast<long>(sixAt) + 3);
        while (!linkage.empty() && linkage.front() == ' ') linkage.remove_prefix(1);
        while (!linkage.empty() && linkage.back() == ' ') linkage.remove_suffix(1);
        // In "245-01" the first three characters are the linked tag and the fourth is the hyphen,
        // so the occurrence is read as "-01".
        std::string_view occurrence = vb::MidView(linkage, 4);
        if (const auto end = occurrence.find(kSubfieldDelimiter); end != std::string_view::npos) {
            occurrence = occurrence.substr(0, end);
        }
        const bool is880 = tag == "880";
        if (is880) {
            tag = linkage.substr(0, 3);
            const auto& bib = context.tables.Pairing(FormatGroup::Bibliographic);
            // The tag is already the linked one here. Reading second indicator 4 as 0 lets the 880
            // match a 6XX field that has 0 there.
            if (context.group == FormatGroup::Bibliographic && bib.PairLinkedFieldsLc && vb::Left(tag, 1) == "6" &&
                vb::Mid(indicators, 2, 1) == "4") {
                pairedIndicators = vb::Left(indicators, 1) + "0";
                indicators = pairedIndicators;
            }
        }
        if (!occurrence.empty()) {
            // The hyphen makes Val return a negative number, -1 for "-01", and the absolute value
            // undoes that.
            const double value = std::fabs(vb::Val(occurrence));
            // The limit comes before the cast because a double too large for the integer type has
            // no defined conversion.
            const long long n = value < 1e15 ? static_cast<long long>(value) : 0;
            // Occurrence 00 (or none readable) takes three digits as every other
            // number does: as "00" it began the keys of occurrences 001 to 009, and
            // a field linked by 00 drew those after it as if they were its 880s.
            suffix.assign(six).append(threeDigits(n)).append(is880 ? " G" : "");
        }
    }
    std::string key;
    AppendRuleKey(context, tag, indicators, text, key);
    // For example, under bibliographic rule 1 a 245 linked by 880-01 gets "001245", the marker and
    // "001", and its 880 gets the same plus " G". The longer key sorts right after the shorter.
    // Arrival keys stay bare, or they would no longer be equal.
    if (key != "*") key += suffix;
    return key;
}

void BuildFieldOrderKeyInto(const SortKeyContext& context, std::string_view tag, std::string_view indicators,
                            std::string_view text, std::string& sortKey, std::string& subKey, bool textMayHoldLinkage) {
    // A caller that wrongly passes false loses the suffix, and an 880 is then sorted under its own
    // tag.
    if (textMayHoldLinkage && !text.empty() && context.tables.Pairing(context.group).PairLinkedFields &&
        text.find(chartables::kSubfield6Marker) != std::string_view::npos) {
        sortKey = BuildFieldOrderKey(context, tag, indicators, text);
        SplitAtLinkage(sortKey, subKey);
        return;
    }
    // Without a linkage part in the text the key is the rule's alone.
    sortKey.clear();
    AppendRuleKey(context, tag, indicators, text, sortKey);
    // Still needed without a linkage, since it clears what a reused subKey held before.
    SplitAtLinkage(sortKey, subKey);
}

}  // namespace quillmark
