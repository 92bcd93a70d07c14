// Matching tags against tag patterns.
#include "marc/TagPattern.h"

#include "platform/VbString.h"

namespace quillmark {

bool TagCompare(std::string_view pattern, std::string_view tag) {
    // Items are read in place, each in one pass: an octet of the item matches an
    // "X" of either side or the same octet of the tag.  The runs of blanks between
    // items give empty items, which match nothing.
    const char* p = pattern.data();
    const char* const end = p + pattern.size();
    while (p != end) {
        const char* const start = p;
        std::size_t i = 0;
        for (; p != end && *p != ' '; ++p, ++i) {
            const char c = *p;
            if (c == 'X') continue;
            if (i >= tag.size() || (tag[i] != 'X' && tag[i] != c)) break;
        }
        if (p == end || *p == ' ') {
            if (p != start) return true;
        } else {
            while (p != end && *p != ' ') ++p;  // the rest of an item that failed
        }
        if (p != end) ++p;
    }
    return false;
}

std::string PrepareTagPattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (const char c : pattern) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(vb::UCaseChar(c));
    }
    return out;
}

}  // namespace quillmark
