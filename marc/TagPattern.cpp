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
    std::string rest(pattern);
    while (!rest.empty()) {
        const auto blank = rest.find(' ');
        const std::string item = blank == std::string::npos ? rest : rest.substr(0, blank);
        if (ItemMatches(item, tag)) return true;
        rest = blank == std::string::npos ? std::string() : vb::Trim(std::string_view(rest).substr(blank + 1));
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
