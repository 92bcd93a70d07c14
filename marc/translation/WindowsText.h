// Text typed in the Windows-1252 code page, turned into MARC-8 or into decomposed
// UTF-8 by a fixed table, byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::translation {

// `in` from Windows-1252: UTF-8 when `utf8Mode`, else MARC-8 in `convention`
// ("V" takes the single "V" bytes where there are any).  Bytes without a form
// are dropped, and a few are spelled out in ASCII.
std::string MsoftAscii2Marc(std::string_view in, bool utf8Mode, std::string_view convention);

}  // namespace quillmark::translation
