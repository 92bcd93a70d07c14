// The octets of text that says it is UTF-8 and is not: those the UTF-8 load reads
// as Windows-1252, and the sign of MARC-8 text under a leader/09 "a".
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The octets of the text that the UTF-8 load reads as Windows-1252, in order:
// every lead octet (0xC0 and above) that no continuation octet follows.
[[nodiscard]] std::string StrayUtf8Octets(std::string_view text);

// Whether the text holds octets that are not UTF-8 and every one of them is one
// of MARC-8's combining marks (ANSEL 0xE0-0xFB, 0xFE) standing, alone or with
// other marks, before an ASCII letter or digit: MARC-8 text, which MARC-8 writes mark
// first, under a leader/09 that says UTF-8.
[[nodiscard]] bool NonUtf8OctetsAreMarc8Marks(std::string_view text);

// The octets as "0xE9 0x92", for a warning.
[[nodiscard]] std::string OctetsInHex(std::string_view octets);

}  // namespace quillmark
