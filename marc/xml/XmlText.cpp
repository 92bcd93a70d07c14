// Quoting, tags and the escaper of the XML documents.
#include "marc/xml/XmlText.h"

#include "chars/Utf8Codec.h"

namespace quillmark::xml {
namespace {

// The length of the well-formed UTF-8 character at s[i] and its code point;
// 0 when the octets there are not one (overlong, surrogate, out of range, cut).
std::size_t WellFormedAt(std::string_view s, std::size_t i, char32_t& cp) {
    // Read as unsigned, since a plain char may be negative from 0x80 up and would fail the range
    // tests below.
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b = o(0);
    std::size_t n = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        // The leads 0xC0 and 0xC1 are kept out of this range, as they could only begin overlong
        // forms of ASCII.
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following octets without a check of its own.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((o(k) & 0xC0) != 0x80) return 0;
        // Each following octet adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (o(k) & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 works out to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || utf8::IsSurrogate(cp)) return 0;
    return n;
}

}  // namespace

std::string AddQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string XmlTags(std::string_view tag, std::string_view text) {
    const std::string_view name = tag.substr(0, tag.find(' '));
    std::string out;
    // The 5 counts the brackets and the slash: "<", ">", "</" and ">".
    out.reserve(tag.size() + text.size() + name.size() + 5);
    out.append("<").append(tag).append(">").append(text).append("</").append(name).append(">");
    return out;
}

std::string XmlConditionText(std::string_view text) {
    static const std::string kReplacement = utf8::Encode(utf8::kReplacementCharacter);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = WellFormedAt(text, i, cp);
        if (n == 0) {
            out += kReplacement;
            // Moves on by one octet only, so that a sound character right after a bad octet is
            // kept; a cut "E2 82" at the end gives two replacements.
            ++i;
            continue;
        }
        switch (cp) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\r': out += "&#13;"; break;
            default:
                // Surrogates need no test here, as WellFormedAt has already refused them.
                if ((cp < 0x20 && cp != '\t' && cp != '\n') || cp == 0xFFFE || cp == 0xFFFF) {
                    out += kReplacement;
                } else {
                    out.append(text.substr(i, n));
                }
        }
        i += n;
    }
    return out;
}

long LesserNonZero(long lNumeral1, long lNumeral2) {
    // A plain minimum would let "not found" win: 0 and 7 must give 7.
    if (lNumeral1 == 0) return lNumeral2;
    if (lNumeral2 == 0) return lNumeral1;
    return lNumeral1 < lNumeral2 ? lNumeral1 : lNumeral2;
}

}  // namespace quillmark::xml
