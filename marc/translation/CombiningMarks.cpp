// The combining-mark table and the mark buffer.
#include "marc/translation/CombiningMarks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chars/marc8/Marc8Tables.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::translation {
namespace {

constexpr std::array<CombiningMarkInfo, 33> kMarks{{
    {0xE0, 0x0309, 230, true},   // pseudo question mark (hook above)
    {0xE1, 0x0300, 230, true},   // grave
    {0xE2, 0x0301, 230, true},   // acute
    {0xE3, 0x0302, 230, true},   // circumflex
    {0xE4, 0x0303, 230, true},   // tilde
    {0xE5, 0x0304, 230, true},   // macron
    {0xE6, 0x0306, 230, true},   // breve
    {0xE7, 0x0307, 230, true},   // dot above
    {0xE8, 0x0308, 230, true},   // umlaut
    {0xE9, 0x030C, 230, true},   // hacek
    {0xEA, 0x030A, 230, true},   // angstrom (ring above)
    {0xEB, 0xFE20, 230, true},   // ligature, left half
    {0xEC, 0xFE21, 230, true},   // ligature, right half
    {0xED, 0x0315, 232, true},   // high comma, off centre
    {0xEE, 0x030B, 230, true},   // double acute
    {0xEF, 0x0310, 230, true},   // candrabindu
    {0xF0, 0x0327, 202, false},  // cedilla
    {0xF1, 0x0328, 202, false},  // right hook (ogonek)
    {0xF2, 0x0323, 220, false},  // dot below
    {0xF3, 0x0324, 220, false},  // double dot below
    {0xF4, 0x0325, 220, false},  // circle below
    {0xF5, 0x0333, 220, false},  // double underscore
    {0xF6, 0x0332, 220, false},  // underscore
    {0xF7, 0x0326, 220, false},  // left hook (comma below)
    {0xF8, 0x031C, 220, false},  // right cedilla
    {0xF9, 0x032E, 220, false},  // upadhmaniya (breve below)
    {0xFA, 0xFE22, 220, true},   // double tilde, left half
    {0xFB, 0xFE23, 220, true},   // double tilde, right half
    {0xFE, 0x0313, 230, true},   // high comma, centred
    {0, 0x0342, 230, true},      // Greek perispomeni
    {0, 0x0343, 230, true},      // Greek koronis
    {0, 0x0344, 230, true},      // Greek dialytika tonos
    {0, 0x0345, 220, false},     // Greek ypogegrammeni
}};

}  // namespace

std::span<const CombiningMarkInfo> CombiningMarks() { return kMarks; }

const CombiningMarkInfo* Marc8Mark(unsigned char byte) {
    if (!IsMarc8MarkByte(byte)) return nullptr;
    return byte == 0xFE ? &kMarks[28] : &kMarks[byte - 0xE0];
}

const CombiningMarkInfo* Utf8Mark(std::string_view utf8) {
    // Every mark is U+03xx (two octets led by 0xCC or 0xCD) or U+FE20-FE23; this
    // test keeps the lookup cheap for the letters that make up most of a text.
    if (utf8.size() == 2) {
        const auto b0 = static_cast<unsigned char>(utf8[0]);
        if (b0 != 0xCC && b0 != 0xCD) return nullptr;
    } else if (utf8.size() == 3) {
        if (static_cast<unsigned char>(utf8[0]) != 0xEF ||
            static_cast<unsigned char>(utf8[1]) != 0xB8)
            return nullptr;
    } else {
        return nullptr;
    }
    const char32_t cp = DecodeUtf8(utf8);
    for (const auto& m : kMarks) {
        if (m.codePoint == cp) return &m;
    }
    return nullptr;
}

int MarkClassOfCodePoint(char32_t cp) {
    for (const auto& m : kMarks) {
        if (m.codePoint == cp) return m.combiningClass;
    }
    const marc8::ScriptMarkRow* row = marc8::FindScriptMark(cp);
    return row != nullptr ? row->combiningClass : -1;
}

namespace {

// Whether a character of two octets led by this octet may be a mark: U+03xx, a
// Hebrew point (0xD6, 0xD7), an Arabic vowel (0xD9).
constexpr bool MayLeadTwoOctetMark(unsigned lead) {
    return lead == 0xCC || lead == 0xCD || lead == 0xD6 || lead == 0xD7 || lead == 0xD9;
}

// The class of each character of two octets (U+0080 to U+07FF, by code point)
// under the leads that may lead a mark, -1 for a letter: the Hebrew and Arabic
// letters that share those leads with the points and vowels are answered by one
// look-up instead of a search of the tables.
const std::array<std::int16_t, 0x800>& TwoOctetMarkClasses() {
    static const std::array<std::int16_t, 0x800> classes = [] {
        std::array<std::int16_t, 0x800> made{};
        for (char32_t cp = 0; cp < made.size(); ++cp) {
            made[cp] = static_cast<std::int16_t>(MayLeadTwoOctetMark(0xC0u | (cp >> 6)) ? MarkClassOfCodePoint(cp) : -1);
        }
        return made;
    }();
    return classes;
}

}  // namespace

int MarkClassOfPossibleMark(std::string_view utf8) {
    if (utf8.size() < 2 || utf8.size() > 3) return -1;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (MayLeadTwoOctetMark(lead)) {
        // The character is the lead and the octet after it, as decoding reads it.
        const auto second = static_cast<unsigned char>(utf8[1]);
        if ((second & 0xC0u) != 0x80u) return -1;
        return TwoOctetMarkClasses()[((lead & 0x1Fu) << 6) | (second & 0x3Fu)];
    }
    if (lead != 0xEF) return -1;
    return MarkClassOfCodePoint(DecodeUtf8(utf8));
}

std::string CodePointToUtf8(char32_t cp) { return marc8::EncodeUtf8(cp); }

char32_t DecodeUtf8(std::string_view s) {
    if (s.empty()) return 0xFFFD;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0;
    const int n = Utf8LeadLength(b0);
    if (n == 1 || static_cast<int>(s.size()) < n) return 0xFFFD;
    char32_t cp = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (int i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

void MarkBuffer::PushUtf8(std::string_view utf8) {
    const int markClass = MarkClassOfUtf8(utf8);
    if (markClass < 0) return;
    entries_.push_back({std::string(utf8), static_cast<std::int16_t>(markClass),
                        static_cast<std::int16_t>(entries_.size() + 1)});
}

void MarkBuffer::PushMarc8(unsigned char byte) {
    const auto* m = Marc8Mark(byte);
    if (m == nullptr) return;
    entries_.push_back({std::string(1, static_cast<char>(byte)), m->combiningClass,
                        static_cast<std::int16_t>(entries_.size() + 1)});
}

std::string MarkBuffer::Join() {
    // A letter carries few marks: an insertion sort, stable as the order of arrival
    // within a class must be, costs less than a general sort.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        for (std::size_t j = i; j > 0 && entries_[j].CombiningClass < entries_[j - 1].CombiningClass; --j) {
            std::swap(entries_[j], entries_[j - 1]);
        }
    }
    std::string out;
    for (const auto& e : entries_) out += e.Mark;
    entries_.clear();
    return out;
}

std::string MarkBuffer::Flush() {
    if (entries_.empty()) return {};
    return Join();
}

std::string MarkBuffer::FlushReversed() {
    if (entries_.empty()) return {};
    std::reverse(entries_.begin(), entries_.end());
    return Join();
}

}  // namespace quillmark::translation
