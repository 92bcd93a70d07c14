// The OCLC screen font: a display form of "V" convention text in which the
// special characters have screen bytes or labels and combining marks follow
// the letter they sit on instead of preceding it.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::translation {

// The label a "V" byte is shown as ("[alpha]", "(c)", ...), or empty when it has none.
std::string_view OclcScreenFontLabel(unsigned char vByte);

// "V" text to the screen font; marks above the letter come before the other marks.
std::string VToOclcScreenFont(std::string text);

// Screen-font text back to the "V" convention, marks moved before their letter.
std::string OclcScreenFontToV(std::string text);

}  // namespace quillmark::translation
