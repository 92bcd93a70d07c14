// Delimiter splitting, hexadecimal text and OCLC control numbers.
#include "platform/Utilities.h"

#include "platform/VbString.h"

namespace quillmark {

// Splits text at delimiters, converts octets to and from hexadecimal, and brings OCLC control
// numbers to one form. Nothing is kept between calls. Positions come from the 1-based vb helpers,
// where 0 means not found, and HexToText relies on the -1 given here to end a pair early.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void SplitAtDelimiter(std::string& text, std::string& piece, std::string_view delimiter) {
    // An empty delimiter counts as not found, because vb::InStr would find it at 1 and the text
    // would never get shorter. With "a;b" and ";", p is 2: piece is "a" and text restarts at 3
    // with "b".
    const long p = delimiter.empty() ? 0 : vb::InStr(text, delimiter);
    if (p == 0) {
        piece = text;
        text.clear();
        return;
    }
    piece = vb::Left(text, p - 1);
    text = vb::Mid(text, p + vb::Len(delimiter));
}

std::string HexToText(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() / 2 + 1);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        // The second bound lets a last single digit stand alone: "41F" gives the octets 0x41 and
        // 0x0F. A bad digit ends its own pair only, so "4G" gives 4 and "G4" gives 0.
        for (std::size_t j = i; j < i + 2 && j < hex.size(); ++j) {
            const int d = HexDigitValue(hex[j]);
            if (d < 0) break;
            value = value * 16 + d;
        }
        out.push_back(static_cast<char>(value));
    }
    return out;
}

std::string TextToHex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0x0F]);
    }
    return out;
}

std::string FormatOclcControlNumber(std::string_view text, bool padToEight, bool addPrefix, bool addOcolc) {
    std::string rest(text);
    if (const long close = vb::InStr(text, ")"); close > 0) {
        const std::string agency = vb::UCase(vb::Left(text, close - 1));
        // The agency still has its opening parenthesis, so it is searched, not compared. It is
        // empty only when ")" is the first character, and the number is then accepted.
        if (!agency.empty() && vb::InStr(agency, "OCLC") == 0 && vb::InStr(agency, "OCOLC") == 0) {
            return std::string(text);
        }
        rest = vb::Mid(text, close + 1);
    }
    if (rest.empty()) return std::string(text);
    std::string digits;
    for (char c : rest) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    const auto nonZero = digits.find_first_not_of('0');
    if (nonZero == std::string::npos) return std::string(text);  // no digits, or all zeros
    // Leading zeros go before the length is classed: "(OCoLC)00012345" leaves "12345", which is
    // padded back to "00012345" and becomes "ocm00012345" with padding and prefix.
    digits.erase(0, nonZero);
    // The number is classed by its count of digits, so that any length is safe:
    // up to 8 digits is 1 to 99,999,999, 9 digits up to 999,999,999, more above.
    const bool upToEight = digits.size() <= 8;
    std::string result;
    if (addPrefix) {
        if (upToEight) result = "ocm" + (padToEight ? vb::String(8 - vb::Len(digits), '0') + digits : digits);
        else if (digits.size() == 9) result = "ocn" + digits;
        else result = "on" + digits;
    } else {
        result = (padToEight && upToEight) ? vb::String(8 - vb::Len(digits), '0') + digits : digits;
    }
    if (addOcolc) result = "(OCoLC)" + result;
    return result;
}

}  // namespace quillmark
