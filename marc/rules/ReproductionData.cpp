// Reproduction data between the 533 $7 string and the 539 subfields.
#include "marc/rules/ReproductionData.h"

#include "marc/text/StringHelpers.h"
#include "platform/VbString.h"

namespace quillmark::rules {
namespace {

struct Element {
    char code;
    std::size_t start;   // 0-based position in the $7 string
    std::size_t length;
};

constexpr Element kElements[] = {
    {'a', 0, 1}, {'b', 1, 4}, {'c', 5, 4}, {'d', 9, 3}, {'e', 12, 1}, {'f', 13, 1}, {'g', 14, 1},
};

const Element* ElementOf(char code) {
    for (const Element& e : kElements)
        if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

std::string Convert533Sfd7To539(std::string_view s533Subfield7) {
    std::string s(s533Subfield7);
    if (!s.empty() && s[0] == kSubfieldDelimiter) s = vb::RTrim(vb::Mid(s, 3));
    std::string out;
    for (const Element& e : kElements) {
        if (s.size() < e.start + e.length) break;
        const std::string_view raw = std::string_view(s).substr(e.start, e.length);
        std::string value = vb::Trim(raw);
        // A place of two letters and a blank is a whole MARC country code ("fr ").
        if (e.code == 'd' && raw[0] != ' ' && raw[1] != ' ') value = std::string(raw);
        if (value.size() != e.length) continue;
        out += kSubfieldDelimiter;
        out += e.code;
        out += value;
    }
    return out;
}

std::string Convert539To533Sfd7(std::string_view sWhole539Field) {
    std::string result(15, ' ');
    std::string rest(sWhole539Field);
    char code = 'a';
    if (!rest.empty() && rest[0] == kSubfieldDelimiter) {
        code = rest.size() > 1 ? rest[1] : '\0';
        rest = rest.size() > 2 ? rest.substr(2) : std::string();
    }
    for (;;) {
        const std::size_t next = rest.find(kSubfieldDelimiter);
        const std::string value = next == std::string::npos ? rest : rest.substr(0, next);
        char nextCode = '\0';
        if (next != std::string::npos) {
            nextCode = next + 1 < rest.size() ? rest[next + 1] : '\0';
            rest = next + 2 < rest.size() ? rest.substr(next + 2) : std::string();
        } else {
            rest.clear();
        }
        if (const Element* e = ElementOf(code)) {
            // A place keeps the blank that ends a two-letter country code; other
            // short values are filled up with "|".
            std::string v = e->code == 'd' && value.size() >= e->length ? value : vb::RTrim(value);
            v += std::string(e->length, '|');
            result.replace(e->start, e->length, v.substr(0, e->length));
        }
        if (rest.empty()) return result;
        code = nextCode;
    }
}

}  // namespace quillmark::rules
