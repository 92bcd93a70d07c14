// Item prices as the Voyager database stores them (whole numbers of the base
// currency's smallest unit) turned into the text shown with the base currency's
// decimals and decimal delimiter.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// "1250" with 2 decimals and "," gives "12,50" and "50" gives ",50" (the base
// currency's delimiter, nothing before it); "5" gives "0.05" and "0" gives "0.00":
// a price shorter than the decimals has a 0 and a full stop before it whatever
// the delimiter.  A price of other characters than digits (after an optional
// "-"), or decimals of 0 or less, leave the text as stored.
std::string FormatItemPrice(std::string_view stored, int decimals, std::string_view delimiter);

}  // namespace quillmark
