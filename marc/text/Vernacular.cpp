// The byte scans for vernacular scripts and right-to-left characters.
#include "marc/text/Vernacular.h"

#include "chars/Utf8Codec.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {
namespace {

// Walks UTF-8 octets to find vernacular characters and right-to-left characters. For the first,
// the lead octet sets the step, IsExamined rules out characters that do not count, and the range
// table turns the code point into a script letter. The right-to-left scan does not use that table.
// Nothing is kept between calls: letters gather only in the caller's scripts string.
struct ScriptRange {
    unsigned first;
    unsigned last;
    char letter;
};

// Bounds are inclusive and the ranges do not overlap, so their order cannot change the answer. An
// added range must keep to that, because the first match wins.
constexpr ScriptRange kScripts[] = {
    {0x0370, 0x03FF, 'G'},   {0x0400, 0x04FF, 'R'},   {0x0500, 0x052F, 'R'},   {0x0590, 0x05FF, 'H'},
    {0x0600, 0x06FF, 'A'},   {0x1100, 0x11FF, 'K'},   {0x1F00, 0x1FFF, 'G'},   {0x2E80, 0x2FD5, 'C'},
    {0x2FF0, 0x2FFB, 'C'},   {0x3040, 0x309F, 'J'},   {0x30A0, 0x30FF, 'J'},   {0x3130, 0x318F, 'K'},
    {0x3190, 0x319F, 'C'},   {0x31F0, 0x31FF, 'J'},   {0x3400, 0x4DFF, 'C'},   {0x4E00, 0x9FFF, 'C'},
    {0xAC00, 0xD7AE, 'K'},   {0xF900, 0xFAFF, 'C'},   {0xFF60, 0xFFCD, 'J'},   {0x20000, 0x2A6D6, 'C'},
    {0x2F800, 0x2FA1D, 'C'},
};

// Whether the character of n octets at p is examined (a vernacular character).
bool IsExamined(std::string_view s, long p, long n) {
    if (p + n - 1 > vb::Len(s)) return false;  // cut off by the end of the text
    const unsigned char b = OctetAt(s, p);
    const unsigned cp = utf8::DecodeByBitPosition(vb::Mid(s, p, n));
    if (b < 0xCD) return false;
    // CD B0 is U+0370, where the Greek block starts; CD AF and below are still combining marks.
    if (b == 0xCD) return OctetAt(s, p + 1) > 0xAF;
    if (b <= 0xDF) return true;
    if (b == 0xE2) {
        // Punctuation and signs share the lead E2 with real script characters such as U+2E80 (E2
        // BA 80), so only the code point can separate them.
        return !((cp >= 0x2000 && cp <= 0x20CF) || cp == 0x2113 || cp == 0x2117 || cp == 0x266D || cp == 0x266F);
    }
    if (b == 0xEF) return !(cp >= 0xFE20 && cp <= 0xFE23);
    return true;
}

}  // namespace

char VernacularScriptLetter(unsigned codePoint) {
    for (const auto& r : kScripts) {
        if (codePoint >= r.first && codePoint <= r.last) return r.letter;
    }
    return 'Z';
}

bool VernacularDataCharacterize(std::string_view in, std::string& scripts) {
    bool found = false;
    for (long i = 1; i <= vb::Len(in);) {
        const unsigned char b = OctetAt(in, i);
        // ASCII and stray continuation octets advance by one, so the walk picks up again at the
        // next lead octet.
        const long step = b < 0xC0 ? 1 : utf8::OctetCount(b);
        if (step > 1 && IsExamined(in, i, step)) {
            found = true;
            const char letter = VernacularScriptLetter(
                utf8::DecodeByBitPosition(vb::Mid(in, i, step)));
            // Letters stand in the order first met: alpha, a Cyrillic letter, then beta add "GR"
            // to an empty string.
            if (scripts.find(letter) == std::string::npos) scripts += letter;
        }
        i += step;
    }
    return found;
}

bool VernacularDataPresent(std::string_view in) {
    std::string scripts;
    return VernacularDataCharacterize(in, scripts);
}

bool ContainsRightToLeftCharacters(std::string_view in) {
    // Stepping by single octets is enough: continuation octets are 80 to BF and never match the
    // leads tested here.
    for (long i = 1; i <= vb::Len(in); ++i) {
        const unsigned char b = OctetAt(in, i);
        if (b >= 0xD6 && b <= 0xDB && i + 1 <= vb::Len(in)) {
            const unsigned cp = utf8::DecodeByBitPosition(vb::Mid(in, i, 2));
            // Leads D6 to DB span U+0580 to U+06FF, so the lower bound is what keeps U+0580 to
            // U+058F out.
            if (cp >= 0x0590 && cp <= 0x06FF) return true;
        } else if (b == 0xE2 && i + 2 <= vb::Len(in)) {
            const unsigned cp = utf8::DecodeByBitPosition(vb::Mid(in, i, 3));
            if (cp == 0x202A || cp == 0x202B || cp == 0x200E || cp == 0x200F || cp == 0x202D || cp == 0x202E) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace quillmark::text
