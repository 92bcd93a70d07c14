// One-pass MARC-8 to UTF-8 conversion.
#include "chars/marc8/Marc8String.h"

#include <algorithm>
#include <optional>

#include "chars/marc8/Marc8Sets.h"
#include "chars/marc8/Marc8Tables.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {

namespace {

constexpr char kEsc = '\x1B';

// Decides the bytes that do not follow the Latin table before searching it. Nothing is returned
// for a byte that is to be dropped.
std::optional<char32_t> HighByte(unsigned char b, bool letterV) {
    switch (b) {
    case 0x88: return 0x0098;  // non-sort begin
    case 0x89: return 0x009C;  // non-sort end
    case 0xA0: case 0xAF: case 0xBB: case 0xBF: case 0xCE: case 0xCF:
    case 0xDE: case 0xDF: case 0xFC: case 0xFD: case 0xFF:
        return std::nullopt;
    // The script small l is answered here, so the character-set letter has no effect on this byte.
    case 0xBE: return 0x2113;
    default: break;
    }
    if (b < 0xA0) {
        return std::nullopt;  // the joiners and the unassigned C1 bytes
    }
    // The letter "V" is passed on only for C0 to C8; its rows for other bytes are not used by this
    // conversion.
    return Marc8ByteToUcs(Marc8Set::Latin, b, letterV && b >= 0xC0 && b <= 0xC8);
}

std::optional<char32_t> RunCharacter(char letter, char c) {
    const Marc8Set set = letter == 'p' ? Marc8Set::Superscripts
                         : letter == 'b' ? Marc8Set::Subscripts
                                         : Marc8Set::GreekSymbols;
    return Marc8ByteToUcs(set, static_cast<unsigned char>(c), false);
}

}  // namespace

// MARC-8 writes a combining mark before its letter and Unicode after it, so marks wait in pending
// until a base character has been written. E2 65, an acute and then e, comes out as e followed by
// the acute; several marks keep their order.
std::string SimpleMarc8ToUtf8(std::string_view marc8, std::string_view characterSetLetter) {
    const bool letterV = characterSetLetter == kLetterV;
    std::string out;
    std::string pending;  // marks read before their base character
    const auto release = [&] {
        out += pending;
        pending.clear();
    };
    std::size_t p = 0;
    while (p < marc8.size()) {
        const auto b = static_cast<unsigned char>(marc8[p]);
        if (b == 0x1B) {
            // None of the escapes that return to Latin releases the waiting marks, so a mark
            // before such an escape still joins the first character after it.
            const std::string_view rest = marc8.substr(p + 1);
            // Back to the default Latin sets: the text that follows is ordinary text.
            if (rest.starts_with("s")) {
                p += 2;
                continue;
            }
            if (rest.starts_with("(B")) {
                p += 3;
                continue;
            }
            if (rest.starts_with(")!E")) {
                p += 4;
                continue;
            }
            const char letter = rest.empty() ? '\0' : rest[0];
            // An escape as the last octet would put the start past the end, hence the limit.
            const std::size_t start = std::min(p + 2, marc8.size());
            std::size_t end = marc8.find(kEsc, start);
            if (end == std::string_view::npos) {
                end = marc8.size();
            }
            // Here each octet is one character of the run. Marks are released even after an octet
            // with no mapping, so they do not drift to a later character.
            if (letter == 'p' || letter == 'b' || letter == 'g') {
                for (std::size_t i = start; i < end; ++i) {
                    if (const auto cp = RunCharacter(letter, marc8[i])) {
                        out += EncodeUtf8(*cp);
                    }
                    release();
                }
            }
            // This is either the next escape, handled on the next turn, or the end of the text.
            p = end;
            continue;
        }
        if (b <= 0x7F) {
            out += static_cast<char>(b);
            release();
        } else if (b <= 0xDF) {
            if (const auto cp = HighByte(b, letterV)) {
                out += EncodeUtf8(*cp);
            }
            release();
        } else if (const auto cp = HighByte(b, letterV)) {
            pending += EncodeUtf8(*cp);
        }
        ++p;
    }
    // Marks at the end of the text have no letter to follow, but are kept.
    release();
    return out;
}

}  // namespace quillmark::marc8
