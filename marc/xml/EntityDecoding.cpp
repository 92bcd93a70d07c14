// Character references of XML and HTML decoded into UTF-8 field text.
#include "marc/xml/EntityDecoding.h"

#include <algorithm>
#include <optional>

#include "chars/Utf8Codec.h"
#include "marc/xml/XmlText.h"

namespace quillmark::xml {
namespace {

#include "marc/xml/generated/XmlEntities.inc"

// The comparison is strict, so a repeated name fails as well as one out of order.
constexpr bool NamesSorted() {
    for (std::size_t i = 1; i < std::size(kXmlEntityNames); ++i)
        if (!(kXmlEntityNames[i - 1].name < kXmlEntityNames[i].name)) return false;
    return true;
}
// EntityReplacement searches the names by halving, which could miss entries in an unsorted table.
static_assert(std::size(kXmlEntityNames) == 243 && NamesSorted());
// The decimals are searched the same way and must ascend by number; this line checks their count.
static_assert(std::size(kXmlEntityDecimals) == 203);

bool AllOf(std::string_view s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

// A code point that may be written into field text.
bool Decodable(std::int64_t cp) {
    // Control characters stay out because some are MARC structure: a decoded 0x1F would start a
    // new subfield.
    if (!utf8::IsScalarValue(cp)) return false;
    return cp >= 0x20 || cp == '\t' || cp == '\n' || cp == '\r';
}

// The characters of a numeric reference, or nothing when it is none or may not
// be decoded.  Empty digits decode to the empty text.
std::optional<std::string> Numeric(std::string_view name) {
    std::string_view digits;
    int base = 16;
    if (name == "#" || (name.size() >= 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X'))) {
        digits = name.size() > 2 ? name.substr(2) : std::string_view();
    } else if (!name.empty() && name[0] == '#') {
        digits = name.substr(1);
        base = 10;
    } else if (!name.empty() && (name[0] == 'x' || name[0] == 'X')) {
        // "xE9" without a number sign is read as hexadecimal too, but a name such as "xi" fails
        // the digit check below.
        digits = name.substr(1);
    } else {
        return std::nullopt;
    }
    if (!AllOf(digits, base == 10 ? "0123456789" : "0123456789ABCDEFabcdef")) return std::nullopt;
    if (digits.empty()) return std::string();
    std::int64_t cp = 0;
    for (char c : digits) {
        // Setting bit 0x20 folds upper case to lower, so 'B' and 'b' both give 11.
        const int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        cp = cp * base + v;
        // Testing after each digit keeps a long run of digits from overflowing `cp`.
        if (cp > 0x10FFFF) return std::nullopt;
    }
    if (!Decodable(cp)) return std::nullopt;
    return utf8::Encode(cp);
}

}  // namespace

const std::string_view* EntityReplacement(std::string_view name) {
    // At most seven digits are read here, which `long` holds. A number with a leading zero, such
    // as "#0233", gets nullptr, though Numeric can still decode it. The pointer returned leads
    // into the static table and is not the caller's to free.
    if (name.size() > 1 && name[0] == '#' && AllOf(name.substr(1), "0123456789") && name.size() <= 8) {
        long n = 0;
        for (char c : name.substr(1)) n = n * 10 + (c - '0');
        const auto it = std::lower_bound(std::begin(kXmlEntityDecimals), std::end(kXmlEntityDecimals), n,
                                         [](const XmlEntityDecimal& e, long key) { return e.number < key; });
        if (it != std::end(kXmlEntityDecimals) && it->number == n && name[1] != '0') return &it->replacement;
        return nullptr;
    }
    const auto it = std::lower_bound(std::begin(kXmlEntityNames), std::end(kXmlEntityNames), name,
                                     [](const XmlEntity& e, std::string_view key) { return e.name < key; });
    return it != std::end(kXmlEntityNames) && it->name == name ? &it->replacement : nullptr;
}

std::string DecodeCharacterReferences(std::string_view text, bool numeric) {
    std::string s(text);
    // Working from the end, text put in at `i` is not scanned again for references of its own, so
    // "&amp;lt;" is decoded one level, to "&lt;".
    for (std::size_t i = s.size(); i-- > 0;) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == 0xC2) {
            if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
                s.replace(i, 2, " ");
            } else if (i + 1 == s.size()) {
                // A lone 0xC2 at the end is half a character; it goes, and the blanks at both ends
                // of the text go with it.
                s.erase(i);
                const std::size_t first = s.find_first_not_of(' ');
                s = first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
                // Positions still to visit may have moved with the trim at the front.
                i = std::min(i, s.size());
            }
            continue;
        }
        if (b == '\r' || b == '\n') {
            // No blank takes the place of a line end, so words on either side join. One decoded
            // from a reference is already behind the scan and stays.
            s.erase(i, 1);
            continue;
        }
        if (b != '&') continue;
        const std::string_view rest = std::string_view(s).substr(i);
        const auto pos = [&](char c) -> long {
            const std::size_t at = rest.find(c);
            return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
        };
        // Positions count from 1, with 0 for absent. In "&eacute; x" the semicolon is at 8, so the
        // name has 6 characters and the span is 8. A blank ends a name too but is left in the
        // text.
        const long end = LesserNonZero(pos('\n'), LesserNonZero(pos(';'), pos(' ')));
        const std::size_t nameLength = end == 0 ? rest.size() - 1 : static_cast<std::size_t>(end) - 2;
        const std::string_view name = rest.substr(1, nameLength);
        const bool semicolon = end != 0 && rest[static_cast<std::size_t>(end) - 1] == ';';
        const std::size_t span = 1 + nameLength + (semicolon ? 1 : 0);
        // The tables come first and apply even when `numeric` is false; a reference neither way
        // resolves stays as written. `name` is a view into `s`, so it must not be read after the
        // replacement.
        if (const std::string_view* r = EntityReplacement(name)) {
            s.replace(i, span, *r);
        } else if (numeric) {
            if (const std::optional<std::string> c = Numeric(name)) s.replace(i, span, *c);
        }
    }
    return s;
}

}  // namespace quillmark::xml
