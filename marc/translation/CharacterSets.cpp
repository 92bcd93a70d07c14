// The census of a record's bytes.
#include "marc/translation/CharacterSets.h"

#include <array>

#include "chars/OctetWords.h"

namespace quillmark::translation {
namespace {

enum class ByteClass : unsigned char { Allowed, Illegal, Escape, Beta, AnselSpecial, VGroup };

constexpr std::array<ByteClass, 256> MakeClasses() {
    std::array<ByteClass, 256> c{};
    auto set = [&](int from, int to, ByteClass k) {
        for (int b = from; b <= to; ++b) c[static_cast<std::size_t>(b)] = k;
    };
    set(0, 255, ByteClass::Allowed);
    set(0, 26, ByteClass::Illegal);
    set(28, 28, ByteClass::Illegal);
    set(127, 143, ByteClass::Illegal);
    set(145, 145, ByteClass::Illegal);
    set(151, 159, ByteClass::Illegal);
    set(206, 207, ByteClass::Illegal);
    set(222, 223, ByteClass::Illegal);
    set(252, 253, ByteClass::Illegal);
    set(255, 255, ByteClass::Illegal);
    set(27, 27, ByteClass::Escape);
    set(190, 190, ByteClass::Beta);
    set(192, 198, ByteClass::AnselSpecial);
    set(144, 144, ByteClass::VGroup);
    set(146, 150, ByteClass::VGroup);
    set(160, 160, ByteClass::VGroup);
    set(175, 175, ByteClass::VGroup);
    set(187, 187, ByteClass::VGroup);
    set(191, 191, ByteClass::VGroup);
    // 0xC7 and 0xC8 are the eszett and the euro sign in MARC-8 (the LC code
    // tables) and superscript 7 and 8 in "V": alone they point to no convention.
    set(201, 205, ByteClass::VGroup);
    set(208, 221, ByteClass::VGroup);
    return c;
}

constexpr auto kClasses = MakeClasses();

// The octets the census passes over eight at a time.
constexpr unsigned char kFirstPlain = 0x1D;
constexpr unsigned char kLastPlain = 0x7E;
constexpr bool PlainOctetsAreAllowed() {
    for (int b = kFirstPlain; b <= kLastPlain; ++b) {
        if (kClasses[static_cast<std::size_t>(b)] != ByteClass::Allowed) return false;
    }
    return true;
}
static_assert(PlainOctetsAreAllowed());

}  // namespace

bool IsFixedLengthTag(std::string_view tag) {
    return tag.size() == 3 && tag[0] == '0' && tag[1] == '0' && tag[2] >= '5' && tag[2] <= '8';
}

bool IsDeclarableCharacterSet(char letter) {
    return letter == 'V' || letter == 'O' || letter == 'M' || letter == 'U' || letter == 'L';
}

std::string CharacterizeCharacterSet(std::string_view record, char leader09) {
    if (leader09 == 'a') return "U";
    std::array<bool, 256> seen{};
    // Octets 0x1D to 0x7E (ASCII text, the delimiter and the terminators) are all
    // allowed and tell nothing: eight at a time are passed over while none is
    // outside that range.
    std::size_t i = 24;
    bool anyOutside = false;
    for (; i + 8 <= record.size(); i += 8) {
        if (!octets::AnyOutside(octets::EightAt(record.data() + i), kFirstPlain)) continue;
        anyOutside = true;
        for (std::size_t j = i; j < i + 8; ++j) seen[static_cast<unsigned char>(record[j])] = true;
    }
    for (; i < record.size(); ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        seen[b] = true;
        anyOutside = anyOutside || b < kFirstPlain || b > kLastPlain;
    }
    bool escape = false, beta = false, ansel = false, vGroup = false;
    std::string illegal;
    // Only octets outside the plain range can tell something; when none was seen,
    // nothing is told.
    for (int b = 0; b < 256 && anyOutside; ++b) {
        if (b == kFirstPlain) b = kLastPlain + 1;
        if (!seen[static_cast<std::size_t>(b)]) continue;
        switch (kClasses[static_cast<std::size_t>(b)]) {
            case ByteClass::Illegal:
                illegal += (illegal.empty() ? "" : " ") + std::to_string(b);
                break;
            case ByteClass::Escape: escape = true; break;
            case ByteClass::Beta: beta = true; break;
            case ByteClass::AnselSpecial: ansel = true; break;
            case ByteClass::VGroup: vGroup = true; break;
            case ByteClass::Allowed: break;
        }
    }
    std::string letter;
    if (ansel) {
        letter = escape ? "O" : vGroup ? "V" : "Y";
    } else if (beta) {
        letter = vGroup ? "V" : escape ? "O" : "X";
    } else if (vGroup) {
        letter = escape ? "X" : "V";
    } else {
        letter = "M";
    }
    if (!illegal.empty()) letter += " Illegal character(s): " + illegal;
    return letter;
}

}  // namespace quillmark::translation
