// Reading MARC-8 escape sequences and the sets they designate.
#include "marc/text/Marc8Escape.h"

#include <algorithm>

#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

// Measures MARC-8 escape sequences, turns them into the G0 or G1 set they designate, and carries
// those sets through a text. Marc8SetsAfter walks the octets, takes the extent of a sequence from
// Marc8EscapeLength and hands exactly that slice to ApplyMarc8Escape, which updates the Marc8Sets.
// The escape strings stored there let Marc8Designations write the same state out again.
long Marc8EscapeLength(std::string_view s, long pos) {
    const long len = vb::Len(s);
    long p = pos + 1;
    while (p <= len && OctetAt(s, p) >= 0x20 && OctetAt(s, p) <= 0x2F) ++p;
    if (p > len) return len - pos + 1;
    const unsigned char final = OctetAt(s, p);
    if (final >= 0x30 && final <= 0x7E) return p - pos + 1;
    // The octet that breaks the sequence is not counted, so the caller reads it next: ESC ( 0x1F
    // gives 2, and the delimiter is still seen.
    return p - pos;
}

void ApplyMarc8Escape(std::string_view seq, Marc8Sets& sets) {
    if (seq.size() < 2) return;
    const std::string_view inter = seq.substr(1, seq.size() - 2);
    const char final = seq.back();
    // A sequence cut after an intermediate, such as ESC (, changes no set.
    if (static_cast<unsigned char>(final) < 0x30 || static_cast<unsigned char>(final) > 0x7E) return;
    auto setG0 = [&](Marc8G0 g0, bool wide) {
        sets.g0 = g0;
        sets.g0Wide = wide;
        if (g0 == Marc8G0::Ascii) sets.g0Escape.clear();
        else sets.g0Escape.assign(seq);
    };
    if (inter.empty()) {
        switch (final) {
            case 's': setG0(Marc8G0::Ascii, false); break;
            case 'g': setG0(Marc8G0::GreekSymbols, false); break;
            case 'b': setG0(Marc8G0::Subscripts, false); break;
            case 'p': setG0(Marc8G0::Superscripts, false); break;
            default: break;  // not a designation of MARC-8
        }
        return;
    }
    const bool toG1 = inter.find_first_of(")-") != std::string_view::npos;
    const bool ansel = final == 'E' && inter.find('!') != std::string_view::npos;
    const bool multibyte = inter.find('$') != std::string_view::npos;
    if (toG1) {
        sets.g1 = ansel ? Marc8G1::Ansel : Marc8G1::Other;
        if (ansel) sets.g1Escape.clear();
        else sets.g1Escape.assign(seq);
    } else if (final == 'B' && !multibyte) {
        setG0(Marc8G0::Ascii, false);
    } else {
        // ESC ( 3 gives Other with one-octet characters; the $ in ESC $ 1 makes it wide.
        setG0(ansel ? Marc8G0::Ansel : Marc8G0::Other, multibyte);
    }
}

Marc8Sets Marc8SetsAfter(std::string_view s, Marc8Sets start) {
    for (long p = 1; p <= vb::Len(s);) {
        const unsigned char b = OctetAt(s, p);
        if (b == kEscape) {
            const long n = Marc8EscapeLength(s, p);
            ApplyMarc8Escape(vb::Mid(s, p, n), start);
            p += n;
        } else {
            p += b == 0x1F ? 2 : 1;
        }
    }
    return start;
}

std::string Marc8Designations(const Marc8Sets& sets) { return sets.g0Escape + sets.g1Escape; }

long Marc8CharacterOctets(std::string_view s, long p, const Marc8Sets& sets) {
    if (!sets.g0Wide || OctetAt(s, p) >= 0x80) return 1;
    // Clipped at the end of the text: position 4 of 5 gives 2.
    return std::min(3L, vb::Len(s) - p + 1);
}

}  // namespace quillmark::text
