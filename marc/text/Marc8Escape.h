// MARC-8 escape sequences as the text services read them: a whole ISO 2022
// sequence (escape, intermediate octets 0x20-0x2F, one final octet) and the
// graphic sets it designates, so that no octet of a sequence, and no octet of a
// run in a non-Latin set, is taken for a Latin letter.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::text {

inline constexpr unsigned char kEscape = 0x1B;

enum class Marc8G0 { Ascii, Ansel, GreekSymbols, Subscripts, Superscripts, Other };
enum class Marc8G1 { Ansel, Other };

// The graphic sets in force; a field starts with ASCII in G0 and ANSEL in G1.
struct Marc8Sets {
    Marc8G0 g0 = Marc8G0::Ascii;
    Marc8G1 g1 = Marc8G1::Ansel;
    bool g0Wide = false;    // G0 holds a set of three-octet characters (EACC)
    std::string g0Escape;   // the sequence that designated G0, empty for ASCII
    std::string g1Escape;   // the sequence that designated G1, empty for ANSEL
    // Whether octets 0x21-0x7E are ASCII letters and signs.
    bool G0IsAscii() const { return g0 == Marc8G0::Ascii; }
    bool G1IsLatin() const { return g1 == Marc8G1::Ansel; }
};

// The octet length of the escape sequence that begins at 1-based position pos
// (where the octet is 0x1B): the escape, its intermediates and its final octet.
// A sequence cut by the end of the text runs to the end; an escape followed by an
// octet that can neither continue nor end a sequence stands alone.
long Marc8EscapeLength(std::string_view s, long pos);

// Applies the escape sequence seq (escape included) to the sets in force.
void ApplyMarc8Escape(std::string_view seq, Marc8Sets& sets);

// The sets in force after the text s, read from the sets `start`: its escape
// sequences applied in turn, a delimiter and its code passed over.  A text cut
// into pieces thus hands each piece the sets that its text began in.
Marc8Sets Marc8SetsAfter(std::string_view s, Marc8Sets start);

// The escape sequences that designate again the sets of `sets` that are not the
// defaults; empty when both are.
std::string Marc8Designations(const Marc8Sets& sets);

// The octets that the MARC-8 character at the 1-based position p of s takes in
// the sets in force: three in an EACC G0 set, else one.
long Marc8CharacterOctets(std::string_view s, long p, const Marc8Sets& sets);

}  // namespace quillmark::text
