// Field text shown in plain ASCII: octets outside ASCII as "\&Hhh", characters as
// their UTF-16 code units "[U+hhhh]", the subfield delimiter as "|"; and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::display {

// `utf8` says whether the text is UTF-8 (else MARC-8).
std::string HexDisplay(std::string_view text, bool utf8);
// The hexadecimal display of `text` added to the end of `out`.
void AppendHexDisplay(std::string& out, std::string_view text, bool utf8);
// The room WriteHexDisplay needs for a text of `size` octets: five characters an
// octet at most, and three to spare, since each notation is written as one word of
// eight characters.
constexpr std::size_t HexDisplayRoom(std::size_t size) { return 5 * size + 3; }
// The hexadecimal display of `text` written from `at`, which has HexDisplayRoom of
// it; gives the end of what was written.
char* WriteHexDisplay(char* at, std::string_view text, bool utf8);
// Whether the display of `text` with more text after it starts the display of that
// text afresh: in UTF-8, no lead octet among its last octets announces more octets
// than are left.  (A true answer may be missed where an earlier character takes in
// such an octet; it is never given wrongly.)
bool ShownByItself(std::string_view text, bool utf8);
std::string Utf16Display(std::string_view text, bool utf8);

// A hexadecimal display back to MARC text.  Digits are read in either case.  A
// notation that would give a record or field terminator (0x1D, 0x1E) stays as
// written, since those octets would break the record they went into.
std::string HexDisplayToMarc(std::string_view display);

}  // namespace quillmark::display
