// The 035s a load of a record leaves out: those whose text after indicators,
// delimiter and code repeats the 001 met before them, judged on the fields as
// they are written, in the order written.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "marc/CharacterTables.h"
#include "marc/FieldList.h"
#include "marc/FieldText.h"

namespace quillmark {

// Calls `visit` with each live 035 of `fields`, in list order, that a load of
// them as written leaves out (one empty after its code before any 001 too);
// `visit` returns false to stop.  In UTF-8 U+02BE is compared as the U+02BC it
// is written as.  `written` is working storage.
template <typename Visit>
void ForEach035ALoadLeavesOut(FieldList& fields, bool utf8Mode, std::string& written, Visit visit) {
    std::string remembered001;
    int i = fields.FirstFieldIndex;
    for (int steps = 0; fields.IsField(i) && steps < fields.FieldCount; ++steps) {
        FieldRecord& f = fields[i];
        i = f.NextField;
        if (f.Deleted || (!TagIs(f.Tag, "001") && !TagIs(f.Tag, "035")) || FieldTextIsEmpty(f)) continue;
        const bool control = IsControlTag(f.Tag) || f.IsControlField;
        written.assign(control ? std::string_view{} : std::string_view(f.Indicators));
        AppendFieldText(f, written);
        if (utf8Mode) chartables::ReplaceRightHalfRings(written);
        if (TagIs(f.Tag, "001")) {
            if (written.find(kSubfieldDelimiter) == std::string::npos) remembered001 = written;
        } else if (std::string_view(written).substr(std::min<std::size_t>(4, written.size())) == remembered001) {
            if (!visit(f, remembered001)) return;
        }
    }
}

}  // namespace quillmark
