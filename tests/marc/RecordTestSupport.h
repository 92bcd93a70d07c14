// Helpers for tests that build records through the record's own members.
#pragma once

#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::testing_support {

// Field text with "$" shown for the subfield delimiter, and back.
inline std::string Shown(const std::string& text) { return vb::Replace(text, "\x1F", "$"); }
inline std::string Marc(const std::string& text) { return vb::Replace(text, "$", "\x1F"); }

// The live fields in list order, each as "tag ind text".
inline std::vector<std::string> Fields(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    const int saved = r.FldPointer();
    for (r.FldMoveTop(); r.FldMoveNext(true);) out.push_back(r.FldTag() + " " + r.FldInd() + " " + Shown(r.FldText()));
    r.FldPointer(saved);
    return out;
}

}  // namespace quillmark::testing_support
