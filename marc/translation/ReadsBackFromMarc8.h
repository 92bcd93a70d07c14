// Whether a record held in UTF-8 reads back from its MARC-8 writing as itself: the
// test that lets a run show a record bound for MARC-8 from the record it holds
// instead of loading its MARC-8 writing again.
#pragma once

#include <string_view>

namespace quillmark::translation {

// Whether the MARC-8 writing of a record held in UTF-8 (`text`, of the format
// `format`), read again into UTF-8, gives back the record held, field for field.
// Its characters beyond ASCII must be well-formed UTF-8 and read back as
// themselves, each combining mark after its letter in the order of their classes,
// as the reading leaves them.  Nor may a field hold what the reading takes for more
// than itself (a character reference, an escape), an empty subfield (the writing
// drops it), a nonfiling count that covers more than ASCII, nor the 066 that names
// the sets (the reading drops it).  The coded control fields are kept as ASCII by the
// reading, so none of the control fields may hold more than ASCII.
[[nodiscard]] bool ReadsBackFromMarc8(std::string_view text, std::string_view format);

}  // namespace quillmark::translation
