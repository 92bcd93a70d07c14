// Call numbers: the normalized forms the Voyager database stores (Dewey, LC/NLM,
// SuDocs and plain), built in fixed columns so that they sort as plain text, and
// the test whether a holdings location carries a real call number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::rules {

// What the normalization reads of the record: its character stepping, case
// mapping, character categories and comparison forms, in the record's encoding.
struct CallNumberCharacters {
    // Octet length of the character that starts at 0-based `at`.
    std::function<std::size_t(std::string_view text, std::size_t at)> length;
    std::function<std::string(std::string_view)> upper;     // of a text
    std::function<std::string(std::string_view)> category;  // of one character
    std::function<std::string(std::string_view)> norm;      // comparison form of one character
};

// The normalized call number of a type ("1"/"D" Dewey, "0"/"L" and "2"/"N" LC and
// NLM, "3"/"S" SuDocs, anything else plain); empty when normalization fails.
std::string NormalizeCallNumber(std::string_view callNumber, std::string_view type,
                                const CallNumberCharacters& chars);

}  // namespace quillmark::rules
