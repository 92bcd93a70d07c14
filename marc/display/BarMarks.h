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

}  // namespace quillmark::display
