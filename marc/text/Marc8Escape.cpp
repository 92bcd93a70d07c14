// Reading MARC-8 escape sequences and the sets they designate.
#include "marc/text/Marc8Escape.h"

#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

long Marc8EscapeLength(std::string_view s, long pos) {
    const long len = vb::Len(s);
    long p = pos + 1;
    while (p <= len && OctetAt(s, p) >= 0x20 && OctetAt(s, p) <= 0x2F) ++p;
    if (p > len) return len - pos + 1;
    const unsigned char final = OctetAt(s, p);
    if (final >= 0x30 && final <= 0x7E) return p - pos + 1;
    return p - pos;
}

void ApplyMarc8Escape(std::string_view seq, Marc8Sets& sets) {
    if (seq.size() < 2) return;
    const std::string_view inter = seq.substr(1, seq.size() - 2);
    const char final = seq.back();
    if (static_cast<unsigned char>(final) < 0x30 || static_cast<unsigned char>(final) > 0x7E) return;
    if (inter.empty()) {
        switch (final) {
            case 's': sets.g0 = Marc8G0::Ascii; break;
            case 'g': sets.g0 = Marc8G0::GreekSymbols; break;
            case 'b': sets.g0 = Marc8G0::Subscripts; break;
            case 'p': sets.g0 = Marc8G0::Superscripts; break;
            default: break;  // not a designation of MARC-8
        }
        return;
    }
    const bool toG1 = inter.find_first_of(")-") != std::string_view::npos;
    const bool ansel = final == 'E' && inter.find('!') != std::string_view::npos;
    if (toG1) {
        sets.g1 = ansel ? Marc8G1::Ansel : Marc8G1::Other;
    } else if (final == 'B' && inter.find('$') == std::string_view::npos) {
        sets.g0 = Marc8G0::Ascii;
    } else {
        sets.g0 = ansel ? Marc8G0::Ansel : Marc8G0::Other;
    }
}

}  // namespace quillmark::text
