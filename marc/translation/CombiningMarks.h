// The combining marks of MARC-8 and their UTF-8 forms, and the buffer that puts
// marks in order by combining class when they move across their base character.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::translation {

struct CombiningMarkInfo {
    unsigned char marc8;     // the MARC-8 byte, 0 for the marks only UTF-8 has
    char32_t codePoint;      // the Unicode mark
    std::int16_t combiningClass;
    bool above;              // sits above the letter (else below)
};

// The 29 MARC-8 combining marks in byte order, then U+0342 to U+0345.
std::span<const CombiningMarkInfo> CombiningMarks();

// The mark that a MARC-8 byte stands for (0xE0-0xFB, 0xFE), or nullptr.
const CombiningMarkInfo* Marc8Mark(unsigned char byte);
// The mark whose UTF-8 form is exactly `utf8`, or nullptr.
const CombiningMarkInfo* Utf8Mark(std::string_view utf8);

// The combining class of a character that MARC-8 writes before the letter it
// modifies: one of ANSEL's marks above, or a character LC's tables mark combining
// in the Hebrew, Arabic or Greek set (a Hebrew point, an Arabic vowel, the Greek
// rough breathing); -1 for any other character.  By code point here, by its UTF-8
// octets in MarkClassOfUtf8 below.
int MarkClassOfCodePoint(char32_t cp);

// Whether a text of two or three octets may be such a mark, from its lead octet
// alone: every one is U+03xx (led by 0xCC or 0xCD), a Hebrew point (0xD6, 0xD7),
// an Arabic vowel (0xD9), or led by 0xEF (U+FB1E, U+FE20 to U+FE23).
inline bool MayBeMarkOfUtf8(std::string_view utf8) {
    if (utf8.size() < 2 || utf8.size() > 3) return false;
    const unsigned lead = static_cast<unsigned char>(utf8[0]);
    constexpr unsigned kLeads = 1u << (0xCC - 0xCC) | 1u << (0xCD - 0xCC) | 1u << (0xD6 - 0xCC) |
                                1u << (0xD7 - 0xCC) | 1u << (0xD9 - 0xCC);
    return lead == 0xEF || (lead - 0xCCu < 14u && ((kLeads >> (lead - 0xCCu)) & 1u) != 0);
}
// MarkClassOfUtf8 for a text MayBeMarkOfUtf8 lets through.
int MarkClassOfPossibleMark(std::string_view utf8);
// The letters of most scripts are answered here, without a call.
inline int MarkClassOfUtf8(std::string_view utf8) {
    return MayBeMarkOfUtf8(utf8) ? MarkClassOfPossibleMark(utf8) : -1;
}

inline bool IsMarc8MarkByte(unsigned char b) { return (b >= 0xE0 && b <= 0xFB) || b == 0xFE; }

// The UTF-8 octets of a code point; empty for surrogates and values past U+10FFFF.
std::string CodePointToUtf8(char32_t cp);
// Number of octets the lead octet announces: 1 for ASCII and stray continuation
// octets, 2, 3 or 4 otherwise.
inline int Utf8LeadLength(unsigned char b) {
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    return 4;
}
// The code point of the (well-formed) UTF-8 character at the start of `s`; 0xFFFD
// when the octets do not form one.
char32_t DecodeUtf8(std::string_view s);

struct CombiningMarkEntry {
    std::string Mark;               // UTF-8 octets, or one MARC-8 byte
    std::int16_t CombiningClass = 0;
    std::int16_t Arrival = 0;       // 1, 2, 3 ... from the last flush on
};

// Pending combining marks.  Flush orders them by ascending class and keeps the
// order of arrival among marks of one class, so that both directions of MARC-8
// translation keep the cataloguer's order of two marks on one letter.
class MarkBuffer {
public:
    // Buffers a mark given as UTF-8 octets (any mark MarkClassOfUtf8 knows) or as
    // one ANSEL byte; a text that is no combining mark is ignored.
    void PushUtf8(std::string_view utf8);
    // The same, for a mark whose class is known (MarkClassOfUtf8(utf8), at least 0).
    void PushUtf8(std::string_view utf8, std::int16_t markClass) {
        entries_.push_back({std::string(utf8), markClass, static_cast<std::int16_t>(entries_.size() + 1)});
    }
    void PushMarc8(unsigned char byte);
    // The ordered marks joined, and the buffer emptied.
    std::string Flush();
    // As Flush, for marks that were pushed in reverse of their text order.
    std::string FlushReversed();
    // As Flush, the marks appended to `out`.
    void FlushInto(std::string& out) {
        if (!entries_.empty()) out += Join();
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::string Join();
    std::vector<CombiningMarkEntry> entries_;
};

}  // namespace quillmark::translation
