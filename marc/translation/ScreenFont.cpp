// Conversion between "V" convention text and the OCLC screen font.
#include "marc/translation/ScreenFont.h"

#include <algorithm>

#include "marc/CharacterTables.h"
#include "marc/SubfieldDelimiter.h"

namespace quillmark::translation {
namespace {

using chartables::kMarc8DiacriticsAbove;
using chartables::kOclcScreenFontCharacters;
using chartables::kOclcScreenFontDelimiter;
using chartables::kOclcScreenFontLabels;
using chartables::kOclcScreenFontMarcCharacters;

constexpr unsigned char kAlifMark = 0x02;  // how the screen font shows the alif
constexpr char kMarc8Alif = '\xAE';

bool IsAboveMark(unsigned char b) {
    return kMarc8DiacriticsAbove.find(static_cast<char>(b)) != std::string_view::npos;
}

// The marks met so far while a text is walked from its end, split by where they sit.
struct PendingMarks {
    std::string above;
    std::string other;
    bool Empty() const { return above.empty() && other.empty(); }
    void Clear() {
        above.clear();
        other.clear();
    }
};

}  // namespace

std::string_view OclcScreenFontLabel(unsigned char vByte) {
    // Entries are the "V" byte followed by its label, each entry ended by a blank.
    std::string_view rest = kOclcScreenFontLabels;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view entry = rest.substr(0, end);
        if (!entry.empty() && static_cast<unsigned char>(entry[0]) == vByte) return entry.substr(1);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return {};
}

std::string VToOclcScreenFont(std::string text) {
    PendingMarks marks;
    // The marks go after the letter they preceded: the byte after position n,
    // now that the marks themselves are out of the text.
    auto place = [&](std::size_t n) {
        if (marks.Empty()) return;
        text.insert(std::min(n + 2, text.size()), marks.above + marks.other);
        marks.Clear();
    };
    // Backwards, so the positions still to be visited stay where they were.
    for (std::size_t n = text.size(); n-- > 0;) {
        const auto b = static_cast<unsigned char>(text[n]);
        if (b >= 0xE0) {
            (IsAboveMark(b) ? marks.above : marks.other) += static_cast<char>(b);
            text.erase(n, 1);
        } else if (b >= 0x80) {
            place(n);
            const std::string_view label = OclcScreenFontLabel(b);
            const std::size_t at = kOclcScreenFontMarcCharacters.find(static_cast<char>(b));
            if (!label.empty()) {
                text.replace(n, 1, label);
            } else if (at != std::string_view::npos) {
                text[n] = kOclcScreenFontCharacters[at];
            }
        } else {
            if (b == kSubfieldDelimiter) text[n] = kOclcScreenFontDelimiter;
            place(n);
        }
    }
    if (!marks.Empty()) text.insert(std::min<std::size_t>(1, text.size()), marks.above + marks.other);
    return text;
}

std::string OclcScreenFontToV(std::string text) {
    PendingMarks marks;
    for (std::size_t n = text.size(); n-- > 0;) {
        const auto b = static_cast<unsigned char>(text[n]);
        if (b == kAlifMark) {
            text[n] = kMarc8Alif;
        } else if (b >= 0xE0) {
            std::string& group = IsAboveMark(b) ? marks.above : marks.other;
            group.insert(group.begin(), static_cast<char>(b));
            text.erase(n, 1);
        } else if (b >= 0x80) {
            const std::size_t at = kOclcScreenFontCharacters.find(static_cast<char>(b));
            if (at != std::string_view::npos) text[n] = kOclcScreenFontMarcCharacters[at];
            if (!marks.Empty()) {
                text.insert(n, marks.above + marks.other);
                marks.Clear();
            }
        } else if (!marks.Empty()) {
            text.insert(n, marks.other + marks.above);
            marks.Clear();
        }
    }
    if (!marks.Empty()) text.insert(0, marks.above + marks.other);
    return text;
}

}  // namespace quillmark::translation
