// A tag kept in a string of its own and compared with one: a tag is nearly always
// three octets, too few for a call to copy or compare them.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// Whether the tag is the one kept.
inline bool SameTag(std::string_view tag, const std::string& kept) {
    if (tag.size() != kept.size()) return false;
    // One test for the three octets: which of them differ is no one's guess.
    if (tag.size() == 3) return ((tag[0] ^ kept[0]) | (tag[1] ^ kept[1]) | (tag[2] ^ kept[2])) == 0;
    return tag == kept;
}

// Makes `kept` the tag, an octet at a time when both are three octets long.
inline void KeepTag(std::string_view tag, std::string& kept) {
    if (tag.size() == 3 && kept.size() == 3) {
        kept[0] = tag[0];
        kept[1] = tag[1];
        kept[2] = tag[2];
    } else {
        kept.assign(tag);
    }
}

}  // namespace quillmark
