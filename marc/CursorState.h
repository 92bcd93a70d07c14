// Where the record's two cursors stand and what their last searches asked for.
#pragma once

#include <string>

#include "marc/FieldList.h"

namespace quillmark {

struct CursorState {
    int FldPointer = kNoIndex;  // index of the current field in the field array
    int SfdPointer = kNoIndex;  // index of the current subfield in that field's array
    bool FldWasFound = false;
    bool SfdWasFound = false;
    // The cursor stands before the first / after the last element, so that the
    // next step lands on the first / last one.
    bool FieldAtTop = false;
    bool FieldAtBottom = false;
    bool SubfieldAtTop = false;
    bool SubfieldAtBottom = false;
    // Remembered search arguments of the field and subfield searches.
    std::string FieldTagList;
    std::string FieldSearchText;
    std::string SubfieldCodeList;
    std::string SubfieldSearchText;
};

}  // namespace quillmark
