// The MARC-8 case changes and the prefix rule of the first-word members.
#include "marc/text/CaseChange.h"

#include "marc/text/Marc8Escape.h"
#include "marc/text/Marc8Letters.h"

namespace quillmark::text {
namespace {

constexpr std::string_view kStops = "0123456789$\xB9+-=\xAB";  // digits, currency and math signs

// Octets of the letter lists stand for those letters only while G0 holds ASCII
// (letters 0x41-0x7A) or G1 holds the extended Latin set (0xA1-0xBD).
bool IsLatinOctet(unsigned char b, const Marc8Sets& sets) { return b < 0x80 ? sets.G0IsAscii() : sets.G1IsLatin(); }

// Walks MARC-8 text octet by octet, passing escape sequences (which update the
// sets in force) and each delimiter with its code; visit(p, sets) sees the rest
// and returns false to stop.
template <class Visit>
void WalkMarc8(std::string_view s, const Marc8Sets& start, Visit visit) {
    Marc8Sets sets = start;
    for (long p = 1; p <= vb::Len(s);) {
        const unsigned char b = OctetAt(s, p);
        if (b == kEscape) {
            const long n = Marc8EscapeLength(s, p);
            ApplyMarc8Escape(vb::Mid(s, p, n), sets);
            p += n;
            continue;
        }
        if (b == static_cast<unsigned char>(kSubfieldDelimiter)) {
            p += 2;
            continue;
        }
        if (!visit(p, sets)) return;
        ++p;
    }
}

}  // namespace

std::string Marc8ChangeCase(std::string_view s, CaseChange to, const Marc8Sets& start) {
    std::string t(s);
    const std::string_view from1 = to == CaseChange::Upper ? kMarc8Small : kMarc8Capital;
    const std::string_view to1 = to == CaseChange::Upper ? kMarc8Capital : kMarc8Small;
    const std::string_view from2 = to == CaseChange::Upper ? kMarc8SpecialSmalls : kMarc8SpecialCapitals;
    const std::string_view to2 = to == CaseChange::Upper ? kMarc8SpecialCapitals : kMarc8SpecialSmalls;
    WalkMarc8(s, start, [&](long p, const Marc8Sets& sets) {
        char& c = t[static_cast<std::size_t>(p) - 1];
        if (!IsLatinOctet(static_cast<unsigned char>(c), sets)) return true;
        if (auto k = from1.find(c); k != std::string_view::npos) c = to1[k];
        else if (auto j = from2.find(c); j != std::string_view::npos) c = to2[j];
        return true;
    });
    return t;
}

std::string Marc8ChangeFirstLetter(std::string_view rest, CaseChange to, const Marc8Sets& start) {
    std::string t(rest);
    const bool upper = to == CaseChange::Upper;
    WalkMarc8(rest, start, [&](long p, const Marc8Sets& sets) {
        char& c = t[static_cast<std::size_t>(p) - 1];
        if (!IsLatinOctet(static_cast<unsigned char>(c), sets)) return true;
        if (auto k = kMarc8Small.find(c); k != std::string_view::npos) {
            if (upper) c = kMarc8Capital[k];
            return false;
        }
        if (auto k = kMarc8Capital.find(c); k != std::string_view::npos) {
            if (!upper) c = kMarc8Small[k];
            return false;
        }
        if (kStops.find(c) != std::string_view::npos) return false;
        if (auto k = kMarc8SpecialCapitals.find(c); k != std::string_view::npos) {
            if (!upper) c = kMarc8SpecialSmalls[k];
            return false;
        }
        if (auto k = kMarc8SpecialSmalls.find(c); k != std::string_view::npos) {
            if (upper) c = kMarc8SpecialCapitals[k];
            return false;
        }
        return true;
    });
    return t;
}

FirstWordSplit SplitFirstWordPrefix(std::string_view s, bool skipLinkage) {
    FirstWordSplit split;
    if (s.empty() || s.front() != kSubfieldDelimiter) {
        split.rest = std::string(s);
        return split;
    }
    split.prefix = vb::Left(s, 2);
    split.rest = vb::Mid(s, 3);
    if (skipLinkage && vb::Mid(s, 2, 1) == "6") {
        if (const long d = vb::InStr(split.rest, std::string(1, kSubfieldDelimiter))) {
            split.prefix += vb::Left(split.rest, d + 1);
            split.rest = vb::Mid(split.rest, d + 2);
        }
    }
    return split;
}

}  // namespace quillmark::text
