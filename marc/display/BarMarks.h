// The subfields of a data field as the plain displays show them, each delimiter
// as "|" with its code.
#pragma once

#include <string>
#include <string_view>

#include "marc/FieldList.h"

namespace quillmark::display {

// The subfields of `field` whose codes are in `include` and not in `exclude`,
// each shown as "|" (" |" after the first), its code, a blank and its text, in
// `out` (emptied first).  Made in one walk over the subfields; false when one of
// them has a code of other than one character or a delimiter in its text, where
// the caller takes the general road, which gives the same for the others.  The
// empty code counts as in every list that is not empty.
bool BarMarkedSubfields(const FieldRecord& field, std::string_view include, std::string_view exclude,
                        std::string& out);

// The hexadecimal display (as AppendHexDisplay gives it, `utf8` saying whether the
// text is UTF-8) of what BarMarkedSubfields makes of `field`, added to `out` in the
// same walk, without making that text first.  False, with `out` as it was, where
// BarMarkedSubfields is false, and where a character at the end of a code or a
// text would be shown together with the octets after it.
bool AppendBarMarkedDisplay(std::string& out, const FieldRecord& field, std::string_view include,
                            std::string_view exclude, bool utf8);

}  // namespace quillmark::display
