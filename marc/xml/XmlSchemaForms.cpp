// The schema limits on display labels and links of the MODS and MADS documents.
#include "marc/xml/XmlSchemaForms.h"

#include <algorithm>
#include <array>

#include "marc/xml/XmlText.h"
#include "platform/AsciiDigit.h"

namespace quillmark::xml {
namespace {

bool IsAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHex(unsigned char c) { return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsUnreserved(unsigned char c) { return IsAlpha(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelim(unsigned char c) { return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos; }

// Characters that schema validators pass over in a link (they read them as any
// other character of a path): blanks, controls, quotes, braces, non-ASCII.
bool IsTolerated(unsigned char c) {
    return c < 0x20 || c >= 0x7F || std::string_view(" <>\"{}|\\^`").find(static_cast<char>(c)) != std::string_view::npos;
}

// Every octet is a character of a reference, and every "%" begins a %XX.
bool CharactersFit(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            if (i + 2 >= s.size() || !IsHex(static_cast<unsigned char>(s[i + 1])) ||
                !IsHex(static_cast<unsigned char>(s[i + 2])))
                return false;
            continue;
        }
        if (IsUnreserved(c) || IsSubDelim(c) || IsTolerated(c) || c == ':' || c == '@' || c == '/' || c == '?' ||
            c == '#')
            continue;
        return false;
    }
    return true;
}

// An authority: [userinfo "@"] host [":" port], the host a name without ":",
// the port at most five digits.
bool AuthorityFits(std::string_view a) {
    const std::size_t at = a.rfind('@');
    if (at != std::string_view::npos) {
        if (a.substr(0, at).find('@') != std::string_view::npos) return false;
        a.remove_prefix(at + 1);
    }
    const std::size_t colon = a.find(':');
    if (colon == std::string_view::npos) return true;
    const std::string_view port = a.substr(colon + 1);
    return port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return IsAsciiDigit(static_cast<unsigned char>(c)); });
}

bool IsWellFormedReference(std::string_view s) {
    if (!CharactersFit(s)) return false;
    const std::size_t hash = s.find('#');
    if (hash != std::string_view::npos && s.find('#', hash + 1) != std::string_view::npos) return false;
    std::string_view rest = s;
    const std::size_t firstEnd = s.find_first_of("/?#");
    const std::size_t colon = s.substr(0, firstEnd).find(':');
    if (colon != std::string_view::npos) {
        // A scheme: a letter, then letters, digits, "+", "-" or ".".
        if (colon == 0 || !IsAlpha(static_cast<unsigned char>(s[0]))) return false;
        for (std::size_t i = 1; i < colon; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (!(IsAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.')) return false;
        }
        rest.remove_prefix(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        return AuthorityFits(rest.substr(0, rest.find_first_of("/?#")));
    }
    return true;
}

}  // namespace

bool ModsElementTakesDisplayLabel(std::string_view element) {
    static constexpr std::array<std::string_view, 11> kLabelled = {
        "abstract", "accessCondition", "classification", "identifier", "note", "physicalLocation",
        "relatedItem", "tableOfContents", "text", "titleInfo", "url"};
    return std::find(kLabelled.begin(), kLabelled.end(), element) != kLabelled.end();
}

bool MadsElementTakesDisplayLabel(std::string_view element) {
    static constexpr std::array<std::string_view, 6> kLabelled = {"classification", "fieldOfActivity", "identifier",
                                                                   "note", "titleInfo", "url"};
    return std::find(kLabelled.begin(), kLabelled.end(), element) != kLabelled.end();
}

std::string XmlUriText(std::string_view text) {
    // Validators compare a link with blanks at its ends taken away.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (IsWellFormedReference(text)) return XmlConditionText(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace quillmark::xml
