// Octets that are not UTF-8 in text that says it is (see StrayOctets.h).
#include "marc/StrayOctets.h"

#include "chars/Utf8Codec.h"

namespace quillmark {
namespace {

bool IsMarc8Mark(unsigned char b) { return (b >= 0xE0 && b <= 0xFB) || b == 0xFE; }

// How many octets the lead octet announces (1 for ASCII and stray continuations).
std::size_t LeadLength(unsigned char b) {
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    return 4;
}

// The length of the well-formed UTF-8 character at `at`, 0 when the octets there
// begin none.
std::size_t CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const std::size_t n = LeadLength(lead);
    if (at + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if (!utf8::IsContinuationOctet(static_cast<unsigned char>(text[at + k]))) return 0;
    return n;
}

}  // namespace

std::string StrayUtf8Octets(std::string_view text) {
    std::string stray;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto o = static_cast<unsigned char>(text[i]);
        if (o >= 0xC0 && (i + 1 >= text.size() || !utf8::IsContinuationOctet(static_cast<unsigned char>(text[i + 1]))))
            stray += text[i];
    }
    return stray;
}

bool NonUtf8OctetsAreMarc8Marks(std::string_view text) {
    bool found = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = CharacterAt(text, i); n > 0) {
            i += n;
            continue;
        }
        // Marks first, then the letter they belong to.
        std::size_t base = i;
        while (base < text.size() && IsMarc8Mark(static_cast<unsigned char>(text[base]))) ++base;
        if (base == i || base >= text.size()) return false;
        // A letter or digit: Windows-1252's accented letters end words, before a
        // blank or a delimiter, where no mark stands.
        const auto letter = static_cast<unsigned char>(text[base]);
        const bool alphanumeric = (letter >= '0' && letter <= '9') || (letter >= 'A' && letter <= 'Z') ||
                                  (letter >= 'a' && letter <= 'z');
        if (!alphanumeric) return false;
        found = true;
        i = base;
    }
    return found;
}

std::string OctetsInHex(std::string_view octets) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string shown;
    for (const char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        if (!shown.empty()) shown += ' ';
        shown += "0x";
        shown += kHex[o >> 4];
        shown += kHex[o & 0xF];
    }
    return shown;
}

}  // namespace quillmark
