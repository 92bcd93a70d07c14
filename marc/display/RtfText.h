// RTF text of field data and back: the 7-bit escaped body, the one-paragraph
// document around it, and a tokenizer that reads escapes back into UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::display {

// Font character sets of the Windows numbering whose byte escapes have tables.
inline constexpr long kFontCharsetHebrew = 177;
inline constexpr long kFontCharsetArabic = 178;

// RTF body of UTF-8 field text.  The subfield delimiter becomes "\u8225?" followed
// by its code, a backslash "\u92?", braces "\{" "\}" when asked, and every other
// character outside ASCII "\uN?" with N the signed 16-bit value RTF readers
// expect; a character above U+FFFF is written as its two surrogates, and octets
// that are no UTF-8 as U+FFFD.  The result is 7-bit text.
std::string Utf8ToRtfBody(std::string_view utf8, bool translateCurlyBraces);

// Display text (already ASCII for the most part) made safe inside an RTF document:
// "\" "{" "}" are escaped and an octet of 0x80 or more becomes "\'hh".
std::string EscapeRtfText(std::string_view text);

// Twice the point size (RTF counts half-points), held inside the 16-bit range
// that RTF readers take.
long RtfHalfPoints(long points);

// The one-paragraph document in "Arial Unicode MS" of the given point size.
std::string RtfParagraphDocument(std::string_view body, long pointSize);

// Header and trailer cut off one paragraph of RTF: everything up to the blank
// after the font-size control word ("\fs" and a number) and everything from the
// paragraph end ("\par" as a whole control word).
std::string CutRtfParagraph(std::string_view rtf);

// Unicode escapes ("\uN" with a signed N, followed by the placeholders that "\ucN"
// announces), surrogate pairs and byte escapes ("\'hh") of an RTF body turned into
// UTF-8; U+2021 written by "\u8225" becomes `delimiter`.  Byte escapes follow
// Windows-1255 for the Hebrew and Windows-1256 for the Arabic font character set,
// ISO 8859-1 otherwise.  Other control words, braces and escaped symbols stay.
std::string DecodeRtfEscapes(std::string_view body, long lfCharSet, std::string_view delimiter);

// The character of one byte escape in a font character set.
char32_t ByteEscapeCharacter(unsigned char byte, long lfCharSet);

}  // namespace quillmark::display
