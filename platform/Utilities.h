// Small text helpers shared across the program: taking a list apart at a
// delimiter, hexadecimal text, and the normal form of an OCLC control number.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// Takes the leading piece off text: piece becomes the characters before the
// first delimiter and text the characters after it; without the delimiter (or
// with an empty one) piece is the whole text and text becomes "", so a loop that
// runs until text is empty always ends.
void SplitAtDelimiter(std::string& text, std::string& piece, std::string_view delimiter);

// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

// Each pair of hexadecimal digits (either case) becomes the octet of that code;
// a pair that is not valid hex gives the value of its valid leading digit (0 when
// none); a last single digit is read alone.
std::string HexToText(std::string_view hex);

// Each octet as two upper-case hexadecimal digits.
std::string TextToHex(std::string_view text);

// An OCLC control number as digits, optionally padded to eight, given its
// "ocm"/"ocn"/"on" prefix and "(OCoLC)" in front.  The text comes back unchanged
// when it names another agency or holds no number.
std::string FormatOclcControlNumber(std::string_view text, bool padToEight, bool addPrefix, bool addOcolc);

}  // namespace quillmark
