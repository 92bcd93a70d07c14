// The MARC-8 designations and table codes.
#include "chars/marc8/Marc8Sets.h"

#include <array>

namespace quillmark::marc8 {

namespace {

struct DesignationRow {
    std::string_view text;
    Marc8Set set;
    Marc8Shift shift;
};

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

std::optional<Marc8Designation> LookupMarc8Designation(std::string_view designation) {
    // Asked once for each run of text in a set: the rows are told apart by their
    // length and last character before any text is compared.
    if (designation.empty() || designation.size() > 3) return std::nullopt;
    for (const auto& row : kDesignations) {
        if (row.text.size() == designation.size() && row.text.back() == designation.back() &&
            row.text == designation) {
            return Marc8Designation{row.set, row.shift};
        }
    }
    return std::nullopt;
}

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
    return '1';
}

}  // namespace quillmark::marc8
