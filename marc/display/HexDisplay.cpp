// Field text shown in plain ASCII and back (see HexDisplay.h).
#include "marc/display/HexDisplay.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "chars/OctetWords.h"
#include "chars/Utf8Codec.h"
#include "marc/SubfieldDelimiter.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark::display {
namespace {

// The notation of each octet, "\&H" and two hexadecimal digits, in the first five
// characters of a word of eight.
struct HexNotation {
    char Text[8];
};
constexpr auto kHexNotations = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<HexNotation, 256> table{};
    for (std::size_t octet = 0; octet < table.size(); ++octet) {
        table[octet] = {{'\\', '&', 'H', kDigits[octet >> 4], kDigits[octet & 0x0F], 0, 0, 0}};
    }
    return table;
}();

void AppendShown(std::string& out, char c) { out += c == kSubfieldDelimiter ? '|' : c; }

// Whether eight octets from `at` are all below 0x80 and none is the delimiter.
bool PlainWithoutDelimiter(const char* at) {
    const std::uint64_t w = octets::EightAt(at);
    return !octets::AnyHigh(w) && !octets::AnyEqual(w, static_cast<unsigned char>(kSubfieldDelimiter));
}

// The walk of the character display of UTF-8: ASCII is copied, and each character
// outside it (the octets its lead octet announces) goes to `showCharacter`.
template <typename ShowCharacter>
void AppendDisplayOf(std::string& out, std::string_view text, ShowCharacter showCharacter) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII other than the delimiter is copied as it stands.
        std::size_t end = i;
        while (text.size() - end >= 8 && PlainWithoutDelimiter(text.data() + end)) end += 8;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && text[end] != kSubfieldDelimiter)
            ++end;
        if (end > i) {
            out.append(text.data() + i, end - i);
            i = end;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {  // the delimiter
            AppendShown(out, text[i++]);
            continue;
        }
        // A run of characters outside ASCII, one by one.
        do {
            const auto n = static_cast<std::size_t>(utf8::OctetCount(static_cast<unsigned char>(text[i])));
            if (n == 1)
                AppendShown(out, text[i]);
            else
                showCharacter(out, text.substr(i, n));
            i += n;
        } while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80);
    }
}

}  // namespace

char* WriteHexDisplay(char* at, std::string_view text, bool utf8) {
    const auto notation = [&at](unsigned char octet) {
        std::memcpy(at, &kHexNotations[octet], sizeof kHexNotations[octet]);
        at += 5;
    };
    const auto shown = [&at](char c) { *at++ = c == kSubfieldDelimiter ? '|' : c; };
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    if (!utf8) {
        for (; i < size; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (b < 31 || b >= 128)
                notation(b);
            else
                shown(data[i]);
        }
    } else {
        while (i < size) {
            // A run of ASCII other than the delimiter is copied eight octets at a time.
            while (size - i >= 8 && PlainWithoutDelimiter(data + i)) {
                std::memcpy(at, data + i, 8);
                at += 8;
                i += 8;
            }
            while (i < size && static_cast<unsigned char>(data[i]) < 0x80 && data[i] != kSubfieldDelimiter)
                *at++ = data[i++];
            if (i == size) break;
            const auto b = static_cast<unsigned char>(data[i]);
            if (b < 0x80) {  // the delimiter
                shown(data[i++]);
                continue;
            }
            // A character outside ASCII: the octets its lead octet announces, as far
            // as the text goes; an octet that announces no more is shown as it is.
            const auto n = static_cast<std::size_t>(utf8::OctetCount(b));
            if (n == 1) {
                *at++ = data[i++];
                continue;
            }
            const std::size_t end = i + n < size ? i + n : size;
            for (; i < end; ++i) notation(static_cast<unsigned char>(data[i]));
            i = end;
        }
    }
    return at;
}

void AppendHexDisplay(std::string& out, std::string_view text, bool utf8) {
    const std::size_t had = out.size();
    out.resize(had + HexDisplayRoom(text.size()));
    out.resize(static_cast<std::size_t>(WriteHexDisplay(out.data() + had, text, utf8) - out.data()));
}

bool ShownByItself(std::string_view text, bool utf8) {
    if (!utf8) return true;  // each MARC-8 octet is shown by itself
    for (std::size_t left = 1; left <= 3 && left <= text.size(); ++left) {
        const auto lead = static_cast<unsigned char>(text[text.size() - left]);
        if (static_cast<std::size_t>(utf8::OctetCount(lead)) > left) return false;
    }
    return true;
}

std::string HexDisplay(std::string_view text, bool utf8) {
    std::string out;
    AppendHexDisplay(out, text, utf8);
    return out;
}

std::string Utf16Display(std::string_view text, bool utf8) {
    // In MARC-8 both displays show the octets alike.
    if (!utf8) return HexDisplay(text, false);
    std::string out;
    AppendDisplayOf(out, text, [](std::string& shown, std::string_view character) {
        shown += "[U+";
        shown += utf8::HexOfOctets(utf8::Utf8ToUcs(character));
        shown += ']';
    });
    return out;
}

std::string HexDisplayToMarc(std::string_view display) {
    std::string t(display);
    std::size_t from = 0;
    for (std::size_t p = t.find("\\&H", from); p != std::string::npos; p = t.find("\\&H", from)) {
        std::size_t digits = 0;
        int value = 0;
        // Two characters are taken whatever they are, as the notation is written;
        // a character that is no hexadecimal digit reads as F.
        while (digits < 2 && p + 3 + digits < t.size()) {
            const int d = HexDigitValue(t[p + 3 + digits]);
            value = value * 16 + (d < 0 ? 15 : d);
            ++digits;
        }
        if (digits == 0) {
            t.erase(p, 3);
            from = p;
            continue;
        }
        if (value == 0x1D || value == 0x1E) {
            from = p + 1;
            continue;
        }
        t.replace(p, 3 + digits, 1, static_cast<char>(value));
        // A decoded octet may complete a notation that starts just before it.
        from = p >= 2 ? p - 2 : 0;
    }
    for (char& c : t)
        if (c == '|') c = kSubfieldDelimiter;
    return t;
}

}  // namespace quillmark::display
