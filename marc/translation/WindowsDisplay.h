// Field or subfield text as display text: Windows-1252 bytes (or, for flavour 2 of
// a UTF-8 record, UTF-8 with Latin-1 precomposed letters), letters and their
// marks composed, MARC specials shown in their Windows form or spelled out.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::translation {

// `utf8Mode`: the text is UTF-8, else MARC-8 bytes of `convention` ("M", "O" or
// "V").  `flavor` 1, 2 or 9 (see the record's Marc2MsoftAscii).
std::string Marc2MsoftAscii(std::string_view in, int flavor, bool utf8Mode,
                            std::string_view convention);

}  // namespace quillmark::translation
