// The comparison form of one character: what stands for it when headings and names
// are compared regardless of case, diacritics and most punctuation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillmark::chars {

struct NormEntry {
    char32_t cp;
    char form[4];  // UTF-8 octets; empty drops the character
};

std::span<const NormEntry> SmallLetterForms();
std::span<const NormEntry> CapitalForms();

struct NormInput {
    std::string_view category;  // the character's category code
    std::int64_t utf8Integer;   // its UTF-8 integer
    std::string_view octets;    // its UTF-8 octets
    bool keepDelimiter;         // the object's scheme is "P": U+001F stays
    bool keepCommercialAt;      // the caller's scheme is "P": U+0040 stays
};

// Empty (dropped), one blank, the octets themselves, or a replacement.
std::string ComparisonForm(const NormInput& in);

// The comparison form of an ASCII character (b < 0x80), the same as ComparisonForm
// gives, looked up in a table worked out once: field text is mostly ASCII and the
// forms of every subfield are made as a record loads.
const std::string& AsciiComparisonForm(unsigned char b, bool keepDelimiter, bool keepCommercialAt);

}  // namespace quillmark::chars
