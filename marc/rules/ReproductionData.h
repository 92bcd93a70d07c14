// The coded data of a reproduction in its two shapes: the fifteen-position 533 $7
// and the subfields $a-$g of a 539.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::rules {

// The 539 subfields of a 533 $7 value (with or without its delimiter and "7").
std::string Convert533Sfd7To539(std::string_view s533Subfield7);
// The fifteen-position 533 $7 value of a 539's subfields.
std::string Convert539To533Sfd7(std::string_view sWhole539Field);

}  // namespace quillmark::rules
