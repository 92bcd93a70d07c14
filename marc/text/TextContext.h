// What the text services read of a record at each call: its UTF-8 mode and the
// letters of its output and input character sets.  Members that need to read
// characters also take the record's character object, whose type is a template
// parameter so that the walks can be exercised on their own.
#pragma once

namespace quillmark::text {

struct TextContext {
    bool utf8Mode = true;        // the record holds its text in UTF-8
    char characterSetOut = 'U';  // 'U', 'M', 'O', 'V' or 'L'
    char characterSetIn = 'U';   // the set of the incoming text
};

}  // namespace quillmark::text
