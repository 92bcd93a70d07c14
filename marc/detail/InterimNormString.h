// A stand-in for the record's comparison form of a text (NormString, trimmed,
// scheme "V") until the text services provide it: ASCII letters in capitals,
// digits kept, other ASCII signs as blanks, runs of blanks as one, no blanks at
// either end; octets above 127 stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::detail {

inline std::string InterimNormString(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        char mapped = c;
        if (c >= 'a' && c <= 'z') mapped = static_cast<char>(c - 32);
        else if (u < 128 && !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) mapped = ' ';
        if (mapped == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(mapped);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace quillmark::detail
