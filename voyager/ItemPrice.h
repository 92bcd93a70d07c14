// Item prices as the Voyager database stores them (whole numbers of the base
// currency's smallest unit) turned into the text shown with the base currency's
// decimals and decimal delimiter.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// "1250" with 2 decimals and "," gives "12,50"; "50" gives "0,50" and "5" gives
// "0,05": the delimiter is always the base currency's, and a price below one
// unit has a 0 before it.  A price of other characters than digits (after an
// optional "-"), or decimals of 0 or less, leave the text as stored.
std::string FormatItemPrice(std::string_view stored, int decimals, std::string_view delimiter);

}  // namespace quillmark
