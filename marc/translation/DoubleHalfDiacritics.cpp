// Conversion between half marks and double-width marks.
#include "marc/translation/DoubleHalfDiacritics.h"

#include "marc/SubfieldDelimiter.h"
#include "marc/translation/CombiningMarks.h"

namespace quillmark::translation {
namespace {

// Clipped to what remains, so a lead octet announcing more octets than the text still holds cannot
// carry the caller's index past the end. It reads s[i], so `i` must lie inside the text.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto n = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(s[i])));
    return i + n <= s.size() ? n : s.size() - i;
}

// From each left half the scan goes forward to the matching right half; the joined mark takes the
// left half's place and the letters between stay. In "t", U+FE20, "s", U+FE21 (8 octets) i is 1
// and j reaches 5, which leaves "t", U+0361, "s" (4 octets).
std::string JoinHalves(std::string text) {
    if (text.find(kUtf8LigatureLeft) == std::string::npos &&
        text.find(kUtf8TildeDoubleLeft) == std::string::npos)
        return text;
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const std::string_view here(text.data() + i, 3);
        std::string_view left, right, joined;
        if (here == kUtf8LigatureLeft) {
            left = kUtf8LigatureLeft, right = kUtf8LigatureRight, joined = kUtf8DoubleWidthLigature;
        } else if (here == kUtf8TildeDoubleLeft) {
            left = kUtf8TildeDoubleLeft, right = kUtf8TildeDoubleRight, joined = kUtf8DoubleWidthTilde;
        } else {
            continue;
        }
        std::size_t j = i + 3;
        while (j + 3 <= text.size()) {
            const std::string_view next(text.data() + j, 3);
            // A second left half of the same kind before any right half leaves the first one
            // unpaired, as it stands.
            if (text[j] == kSubfieldDelimiter || next == left) break;
            if (next == right) {
                // The later position is edited first: the joined mark is one octet shorter than
                // the half, so replacing at i first would shift j.
                text.erase(j, 3);
                text.replace(i, 3, joined);
                break;
            }
            j += CharLength(text, j);
        }
    }
    return text;
}

// In "at", U+0361, "s" (5 octets) i is 2, j is 4 and `after` is 5: the right half goes in behind
// the "s", then the left half replaces the mark, giving 9 octets.
std::string SplitDoubleWidth(std::string text) {
    if (text.find(kUtf8DoubleWidthLigature) == std::string::npos &&
        text.find(kUtf8DoubleWidthTilde) == std::string::npos)
        return text;
    for (std::size_t i = 0; i + 2 <= text.size(); ++i) {
        const std::string_view here(text.data() + i, 2);
        std::string_view left, right;
        if (here == kUtf8DoubleWidthLigature) {
            left = kUtf8LigatureLeft, right = kUtf8LigatureRight;
        } else if (here == kUtf8DoubleWidthTilde) {
            left = kUtf8TildeDoubleLeft, right = kUtf8TildeDoubleRight;
        } else {
            continue;
        }
        std::size_t j = i + 2;
        while (j < text.size() && IsNonspacingMark(std::string_view(text).substr(j))) {
            j += CharLength(text, j);
        }
        if (j >= text.size()) continue;  // no letter after the mark: it stays
        // With no letter after it in its subfield, the right half ends the subfield:
        // a delimiter is never the letter a mark spans.
        const bool subfieldEnds = text[j] == kSubfieldDelimiter || text[j] == '\x1E';
        const std::size_t after = subfieldEnds ? j : j + CharLength(text, j);
        // Inserted before the replacement at i, which adds an octet and would make `after` one
        // short. The insertion may move the buffer `here` views, but `left` and `right` view
        // constants.
        text.insert(after, right);
        text.replace(i, 2, left);
    }
    return text;
}

}  // namespace

// Malformed octets decode to 0xFFFD, which lies outside every range below, so they count as no
// mark.
bool IsNonspacingMark(std::string_view s) {
    if (s.empty() || static_cast<unsigned char>(s[0]) < 0xC0) return false;
    const char32_t cp = DecodeUtf8(s);
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0487) ||
           (cp >= 0x0591 && cp <= 0x05BD) || (cp >= 0x064B && cp <= 0x065F) ||
           (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
           (cp >= 0x20D0 && cp <= 0x20DC) || (cp >= 0xFE20 && cp <= 0xFE2F);
}

bool HoldsMarksToAdjust(std::string_view text, bool useDoubleWidth) {
    // The double-width marks begin with the octet 0xCD, the half marks with 0xEF;
    // the split looks for the double-width marks alone.
    const auto holds = [text](char lead, std::string_view one, std::string_view other) {
        // Other characters share these lead octets, so the search resumes one octet on after a
        // mismatch.
        for (std::size_t at = text.find(lead); at != std::string_view::npos; at = text.find(lead, at + 1)) {
            const std::string_view rest = text.substr(at);
            if (rest.starts_with(one) || rest.starts_with(other)) return true;
        }
        return false;
    };
    return holds('\xCD', kUtf8DoubleWidthLigature, kUtf8DoubleWidthTilde) ||
           (useDoubleWidth && holds('\xEF', kUtf8LigatureLeft, kUtf8TildeDoubleLeft));
}

std::string AdjustDoubleHalfDiacritics(std::string_view in, bool useDoubleWidth) {
    if (in.size() < 5) return std::string(in);
    return useDoubleWidth ? JoinHalves(std::string(in)) : SplitDoubleWidth(std::string(in));
}

}  // namespace quillmark::translation
