// RTF text of field data and back (see RtfText.h).
#include "marc/display/RtfText.h"

#include <array>
#include <cstdint>

#include "chars/Utf8Codec.h"
#include "chars/marc8/Utf8Octets.h"
#include "marc/SubfieldDelimiter.h"
#include "platform/AsciiDigit.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark::display {
namespace {

// Windows-1255 and Windows-1256 for the octets 0x80-0xFF, as Python's codecs
// "cp1255" and "cp1256" give them; 0 marks an octet the code page leaves undefined.
constexpr std::array<std::uint16_t, 128> kWindows1255 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,  // C0
    0x05B8, 0x05B9, 0x0000, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,  // C8
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,  // D0
    0x05F4, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // D8
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,  // E0
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,  // E8
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,  // F0
    0x05E8, 0x05E9, 0x05EA, 0x0000, 0x0000, 0x200E, 0x200F, 0x0000,  // F8
};
// A slot's index is the octet less 0x80, as in the Hebrew table. No slot here is 0, so under an
// Arabic font each octet from 0x80 up has a character of its own.
constexpr std::array<std::uint16_t, 128> kWindows1256 = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,  // 88
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,  // 98
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,  // B8
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,  // C0
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,  // C8
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,  // D0
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,  // D8
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,  // E8
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,  // F0
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,  // F8
};

void AppendUnicodeEscape(std::string& out, long unit) {
    // RTF reads the number as a signed 16-bit value.
    if (unit > 32767) unit -= 65536;
    out += "\\u";
    out += std::to_string(unit);
    out += '?';
}

// The code point of the UTF-8 character at index i and its length in octets.
// Octets that are no well-formed character give one U+FFFD: a stray octet alone,
// a lead octet together with the continuation octets it announced.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    // The caller must keep i below the size: the fallback below reads s[i]. On each path the
    // length is at least 1, so a loop that advances by it always ends.
    if (const auto decoded = marc8::DecodeUtf8(s.substr(i))) {
        length = decoded->length;
        return decoded->codePoint;
    }
    const auto lead = static_cast<unsigned char>(s[i]);
    length = 1;
    if (utf8::IsContinuationOctet(lead) || lead >= 0xF8) return utf8::kReplacementCharacter;
    const auto n = static_cast<std::size_t>(utf8::OctetCount(lead));
    // Stops at the first octet that is no continuation, so a cut-off character never swallows the
    // start of the next one. With E2 82 41 the length is 2 and the "A" is decoded on its own.
    while (length < n && i + length < s.size() && utf8::IsContinuationOctet(static_cast<unsigned char>(s[i + length])))
        ++length;
    return utf8::kReplacementCharacter;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads an optional sign and digits at index i (advancing it); false when none.
bool ReadNumber(std::string_view s, std::size_t& i, long& value) {
    // Work is done on a copy of the index: on failure neither i nor value changes, so a "-"
    // without digits stays in the text for the caller.
    std::size_t j = i;
    const bool negative = j < s.size() && s[j] == '-';
    if (negative) ++j;
    if (j >= s.size() || !IsAsciiDigit(s[j])) return false;
    long v = 0;
    while (j < s.size() && IsAsciiDigit(s[j])) {
        // A value just under the bound still takes one more digit, so the result never passes
        // 99,999,999 and fits a 32-bit long. Further digits are passed over but still consumed, so
        // none of them is left behind as text.
        if (v < 10'000'000) v = v * 10 + (s[j] - '0');  // bounded: such numbers are out of range anyway
        ++j;
    }
    value = negative ? -v : v;
    i = j;
    return true;
}

// Skips the placeholders that follow a Unicode escape: `count` characters, where
// a byte escape counts as one and a control word or a brace ends the skipping.
void SkipPlaceholders(std::string_view s, std::size_t& i, long count) {
    for (long k = 0; k < count && i < s.size(); ++k) {
        if (s[i] == '{' || s[i] == '}') return;
        if (s[i] == '\\') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                // Steps over the backslash and apostrophe, then at most two hexadecimal digits;
                // the whole escape uses up one count.
                i += 2;
                for (int d = 0; d < 2 && i < s.size() && HexDigitValue(s[i]) >= 0; ++d) ++i;
                continue;
            }
            return;
        }
        ++i;
    }
}

}  // namespace

std::string Utf8ToRtfBody(std::string_view utf8, bool translateCurlyBraces) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        if (c == kSubfieldDelimiter) {
            out += "\\u8225?";
            ++i;
            // The subfield code goes as it is when it is plain text; anything else
            // takes the ordinary road on the next turn.
            if (i < utf8.size()) {
                const auto code = static_cast<unsigned char>(utf8[i]);
                if (code >= 0x20 && code < 0x80 && code != '\\' && code != '{' && code != '}') {
                    out += utf8[i];
                    ++i;
                }
            }
            continue;
        }
        if (c == '\\') {
            // The numeric form comes back from DecodeRtfEscapes as one backslash, whereas a
            // doubled backslash would be kept there as two characters.
            out += "\\u92?";
            ++i;
            continue;
        }
        if (c == '{' || c == '}') {
            // Without translation a brace goes out bare, and an RTF reader takes it as the start
            // or end of a group.
            if (translateCurlyBraces) out += '\\';
            out += c;
            ++i;
            continue;
        }
        std::size_t length = 1;
        const char32_t cp = DecodeAt(utf8, i, length);
        i += length;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            AppendUnicodeEscape(out, static_cast<long>(0xD800 + (v >> 10)));
            AppendUnicodeEscape(out, static_cast<long>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnicodeEscape(out, static_cast<long>(cp));
        }
    }
    return out;
}

// Works octet by octet and doesn't decode UTF-8: a character held as C3 A9 becomes the two escapes
// "\'c3\'a9". Unlike Utf8ToRtfBody it doubles a backslash and gives the delimiter no special
// treatment.
std::string EscapeRtfText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (b >= 0x80) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// RTF font sizes count half points, so 12 gives 24. Both limits are tested before doubling, which
// keeps the result within a signed 16-bit number and the multiplication from overflowing.
long RtfHalfPoints(long points) {
    if (points > 16383) return 32766;
    if (points < -16384) return -32768;
    return points * 2;
}

// The body must already be RTF, as nothing is escaped here. The blank written after the font size
// ends that control word, and CutRtfParagraph looks for it to find where the text begins.
std::string RtfParagraphDocument(std::string_view body, long pointSize) {
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}"
        "\\viewkind4\\uc1\\pard\\f0\\fs";
    out += std::to_string(RtfHalfPoints(pointSize));
    out += ' ';
    out += body;
    out += "\\par}";
    return out;
}

std::string CutRtfParagraph(std::string_view rtf) {
    std::string text(rtf);
    // The font-size control word: "\fs" followed by its number, not "\fswiss".
    for (std::size_t p = text.find("\\fs"); p != std::string::npos; p = text.find("\\fs", p + 1)) {
        const std::size_t q = p + 3;
        if (q < text.size() && (IsAsciiDigit(text[q]) || text[q] == '-')) {
            // Drops everything before the size and its backslash too, leaving "fs24 ..." at the
            // front. The first blank then ends the run of control words, even when others follow
            // the size, as in "fs24\lang1033 Title".
            text.erase(0, p + 1);
            const std::size_t blank = text.find(' ');
            if (blank != std::string::npos) text = vb::Trim(std::string_view(text).substr(blank + 1));
            break;
        }
    }
    for (std::size_t p = text.find("\\par"); p != std::string::npos; p = text.find("\\par", p + 1)) {
        const std::size_t q = p + 4;
        // A letter after "\par" means a longer control word such as "\pard", which must not end
        // the text. The first true "\par" is cut together with all that follows, the closing brace
        // included.
        if (q >= text.size() || !IsAsciiLetter(text[q])) {
            text.erase(p);
            break;
        }
    }
    return text;
}

// A table value of 0 falls through to the octet's own number. Octet 0xE0 gives U+05D0 under the
// Hebrew font and U+00E0 under a font with no table here, and the undefined Hebrew 0xD9 stays
// U+00D9.
char32_t ByteEscapeCharacter(unsigned char byte, long lfCharSet) {
    if (byte >= 0x80) {
        std::uint16_t cp = 0;
        if (lfCharSet == kFontCharsetHebrew) cp = kWindows1255[byte - 0x80];
        if (lfCharSet == kFontCharsetArabic) cp = kWindows1256[byte - 0x80];
        if (cp != 0) return cp;
    }
    return byte;  // ISO 8859-1
}

std::string DecodeRtfEscapes(std::string_view s, long lfCharSet, std::string_view delimiter) {
    std::string out;
    out.reserve(s.size());
    long skipCount = 1;  // placeholders after a Unicode escape, as "\ucN" sets it
    // A high surrogate waits here for its other half. It may be joined only by the very next
    // escape; anything else in between turns it into U+FFFD through flushHigh.
    char32_t pendingHigh = 0;
    const auto flushHigh = [&] {
        if (pendingHigh != 0) out += utf8::Encode(utf8::kReplacementCharacter);
        pendingHigh = 0;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        // A backslash that is the last character has nothing to escape and is copied as text.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            flushHigh();
            out += s[i++];
            continue;
        }
        const char next = s[i + 1];
        if (next == 'u' && i + 2 < s.size() && (IsAsciiDigit(s[i + 2]) || s[i + 2] == '-')) {
            std::size_t j = i + 2;
            long value = 0;
            ReadNumber(s, j, value);
            // One blank after the number belongs to the control word, so it is consumed before the
            // placeholders are counted.
            if (j < s.size() && s[j] == ' ') ++j;
            SkipPlaceholders(s, j, skipCount);
            i = j;
            // Undoes the signed form that AppendUnicodeEscape writes: -10179 becomes 55357, which
            // is 0xD83D. A number still outside 0 to 0xFFFF afterwards gives U+FFFD.
            if (value < 0) value += 65536;
            if (value < 0 || value > 0xFFFF) {
                flushHigh();
                out += utf8::Encode(utf8::kReplacementCharacter);
            } else if (value >= 0xD800 && value <= 0xDBFF) {
                // Two high halves in a row: the earlier one can no longer be paired and is written
                // as U+FFFD before the new one is kept.
                flushHigh();
                pendingHigh = static_cast<char32_t>(value);
            } else if (value >= 0xDC00 && value <= 0xDFFF) {
                if (pendingHigh != 0) {
                    // With 0xD83D waiting and 0xDE00 read, this is 0x10000 + 0xF400 + 0x200, or
                    // U+1F600.
                    out += utf8::Encode(0x10000 + ((pendingHigh - 0xD800) << 10) + (value - 0xDC00));
                    pendingHigh = 0;
                } else {
                    out += utf8::Encode(utf8::kReplacementCharacter);
                }
            } else {
                flushHigh();
                if (value == 8225)
                    out += delimiter;
                else
                    out += utf8::Encode(value);
            }
            continue;
        }
        flushHigh();
        if (next == '\'') {
            std::size_t j = i + 2;
            int digits = 0;
            int byte = 0;
            while (digits < 2 && j < s.size() && HexDigitValue(s[j]) >= 0) {
                byte = byte * 16 + HexDigitValue(s[j]);
                ++j;
                ++digits;
            }
            // An escape with no hexadecimal digit after it vanishes from the output; one with a
            // single digit takes that digit as its value.
            if (digits > 0) out += utf8::Encode(ByteEscapeCharacter(static_cast<unsigned char>(byte), lfCharSet));
            i = j;
            continue;
        }
        if (IsAsciiLetter(next)) {
            // Any other control word stays as written; "\ucN" also sets the count
            // of placeholders.
            std::size_t j = i + 1;
            while (j < s.size() && IsAsciiLetter(s[j])) ++j;
            const std::string_view word = s.substr(i + 1, j - i - 1);
            long value = 0;
            const bool hasNumber = ReadNumber(s, j, value);
            if (word == "uc" && hasNumber && value >= 0) skipCount = value;
            if (j < s.size() && s[j] == ' ') ++j;
            out.append(s.substr(i, j - i));
            i = j;
            continue;
        }
        // A control symbol such as "\{" is copied as a pair. Taking both characters at once keeps
        // the second backslash of a doubled one from being read as the start of a new escape.
        out.append(s.substr(i, 2));
        i += 2;
    }
    // A high surrogate still waiting when the text ends would otherwise be lost without trace.
    flushHigh();
    return out;
}

}  // namespace quillmark::display
