// The MARC-8 designations and table codes.
#include "chars/marc8/Marc8Sets.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillmark::marc8 {

namespace {

// One spelling of a set, either a table code or the text that follows the escape octet, with the
// shift that spelling needs.
struct DesignationRow {
    std::string_view text;
    Marc8Set set;
    Marc8Shift shift;
};

// The shift depends on which half the set's table is written in. Hebrew is held in the low half,
// so "(2" needs none and ")2" shifts down; extended Cyrillic is held in the high half, so ")Q"
// needs none and "(Q" shifts up. The order of rows is free because they are sorted below, but each
// text must appear once.
constexpr std::array kDesignations{
    DesignationRow{"1", Marc8Set::Latin, Marc8Shift::None},
    DesignationRow{"s", Marc8Set::Latin, Marc8Shift::None},
    DesignationRow{"(B", Marc8Set::Latin, Marc8Shift::None},
    DesignationRow{")!E", Marc8Set::Latin, Marc8Shift::None},
    DesignationRow{"(!E", Marc8Set::Latin, Marc8Shift::Up},
    DesignationRow{"2", Marc8Set::GreekSymbols, Marc8Shift::None},
    DesignationRow{"g", Marc8Set::GreekSymbols, Marc8Shift::None},
    DesignationRow{"3", Marc8Set::Subscripts, Marc8Shift::None},
    DesignationRow{"b", Marc8Set::Subscripts, Marc8Shift::None},
    DesignationRow{"4", Marc8Set::Superscripts, Marc8Shift::None},
    DesignationRow{"p", Marc8Set::Superscripts, Marc8Shift::None},
    DesignationRow{"5", Marc8Set::Hebrew, Marc8Shift::None},
    DesignationRow{"(2", Marc8Set::Hebrew, Marc8Shift::None},
    DesignationRow{")2", Marc8Set::Hebrew, Marc8Shift::Down},
    DesignationRow{"6", Marc8Set::Cyrillic, Marc8Shift::None},
    DesignationRow{"(N", Marc8Set::Cyrillic, Marc8Shift::None},
    DesignationRow{")N", Marc8Set::Cyrillic, Marc8Shift::Down},
    DesignationRow{":", Marc8Set::ExtendedCyrillic, Marc8Shift::None},
    DesignationRow{")Q", Marc8Set::ExtendedCyrillic, Marc8Shift::None},
    DesignationRow{"(Q", Marc8Set::ExtendedCyrillic, Marc8Shift::Up},
    DesignationRow{"7", Marc8Set::Arabic, Marc8Shift::None},
    DesignationRow{"(3", Marc8Set::Arabic, Marc8Shift::None},
    DesignationRow{")3", Marc8Set::Arabic, Marc8Shift::Down},
    DesignationRow{";", Marc8Set::ExtendedArabic, Marc8Shift::None},
    DesignationRow{")4", Marc8Set::ExtendedArabic, Marc8Shift::None},
    DesignationRow{"(4", Marc8Set::ExtendedArabic, Marc8Shift::Up},
    DesignationRow{"8", Marc8Set::Greek, Marc8Shift::None},
    DesignationRow{"(S", Marc8Set::Greek, Marc8Shift::None},
    DesignationRow{")S", Marc8Set::Greek, Marc8Shift::Down},
    DesignationRow{"9", Marc8Set::Eacc, Marc8Shift::None},
    DesignationRow{"$1", Marc8Set::Eacc, Marc8Shift::None},
};

}  // namespace

namespace {

// A designation of one to three characters as one number (its length in the top
// octet), so that a lookup is a binary search over numbers.
constexpr std::uint32_t DesignationKey(std::string_view text) {
    // The first character goes in the lowest octet and the length in the highest: "(B" becomes
    // 0x02004228. The length keeps a text apart from the same text followed by NUL octets. A
    // fourth character would land on the length, so callers must pass three at most.
    std::uint32_t key = static_cast<std::uint32_t>(text.size()) << 24;
    for (std::size_t i = 0; i < text.size(); ++i) {
        key |= std::uint32_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return key;
}

struct KeyedDesignation {
    std::uint32_t key;
    Marc8Designation designation;
};

// Built and sorted while compiling, so there is no start-up cost and no initialisation order to
// respect. The sort must use the same key as the lookup.
constexpr std::array<KeyedDesignation, kDesignations.size()> kByKey = [] {
    std::array<KeyedDesignation, kDesignations.size()> keyed{};
    for (std::size_t i = 0; i < kDesignations.size(); ++i) {
        keyed[i] = {DesignationKey(kDesignations[i].text), {kDesignations[i].set, kDesignations[i].shift}};
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return keyed;
}();

}  // namespace

std::optional<Marc8Designation> LookupMarc8Designation(std::string_view designation) {
    // The length limit is what makes equal keys mean equal texts, so no comparison of the strings
    // is needed after the search.
    if (designation.empty() || designation.size() > 3) return std::nullopt;
    const std::uint32_t key = DesignationKey(designation);
    const auto it = std::lower_bound(kByKey.begin(), kByKey.end(), key,
                                     [](const KeyedDesignation& row, std::uint32_t k) { return row.key < k; });
    if (it == kByKey.end() || it->key != key) return std::nullopt;
    return it->designation;
}

// Each code returned here is also a row of the designation table for the same set with no shift,
// so passing it to LookupMarc8Designation gives the set back. A new set needs a case here as well
// as its rows there.
char Marc8TableCode(Marc8Set set) {
    switch (set) {
    case Marc8Set::Latin: return '1';
    case Marc8Set::GreekSymbols: return '2';
    case Marc8Set::Subscripts: return '3';
    case Marc8Set::Superscripts: return '4';
    case Marc8Set::Hebrew: return '5';
    case Marc8Set::Cyrillic: return '6';
    case Marc8Set::ExtendedCyrillic: return ':';
    case Marc8Set::Arabic: return '7';
    case Marc8Set::ExtendedArabic: return ';';
    case Marc8Set::Greek: return '8';
    case Marc8Set::Eacc: return '9';
    }
    // Reached only by a value that is none of the enumerators.
    return '1';
}

}  // namespace quillmark::marc8
