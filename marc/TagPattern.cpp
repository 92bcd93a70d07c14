// Matching tags against tag patterns.
#include "marc/TagPattern.h"

#include "platform/VbString.h"

namespace quillmark {

namespace {

bool ItemMatches(std::string_view item, std::string_view tag) {
    if (item.empty()) return false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == 'X') continue;
        if (i >= tag.size()) return false;
        if (tag[i] != 'X' && tag[i] != item[i]) return false;
    }
    return true;
}

}  // namespace

bool TagCompare(std::string_view pattern, std::string_view tag) {
    // Items are read in place: the runs of blanks between them give empty items,
    // which match nothing.
    while (!pattern.empty()) {
        const std::size_t blank = pattern.find(' ');
        if (ItemMatches(pattern.substr(0, blank), tag)) return true;
        if (blank == std::string_view::npos) break;
        pattern.remove_prefix(blank + 1);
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
