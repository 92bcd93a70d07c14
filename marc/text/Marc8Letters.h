// The MARC-8 letters as octet lists: ASCII letters and the special letters of the
// extended Latin set.  A small letter and its capital stand at the same place in
// their lists, which is how case changes pair them.
#pragma once

#include <string_view>

namespace quillmark::text {

inline constexpr std::string_view kMarc8Small = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kMarc8Capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kMarc8SpecialCapitals = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD";
inline constexpr std::string_view kMarc8SpecialSmalls = "\xB1\xB2\xB3\xB4\xB5\xB6\xBC\xBD";

}  // namespace quillmark::text
