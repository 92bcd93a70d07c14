// What the text services read of a record at each call: its UTF-8 mode and the
// letters of its output and input character sets.  Members that need to read
// characters also take the record's character object, whose type is a template
// parameter so that the walks can be exercised on their own.
#pragma once

#include "marc/text/Marc8Escape.h"

namespace quillmark::text {

struct TextContext {
    bool utf8Mode = true;        // the record holds its text in UTF-8
    char characterSetOut = 'U';  // 'U', 'M', 'O', 'V' or 'L'
    char characterSetIn = 'U';   // the set of the incoming text
    // The MARC-8 sets that the text begins in: the defaults for a whole text, the
    // sets in force where a piece was cut from a longer text.
    Marc8Sets marc8Start;
};

// The context of a piece of MARC-8 text that begins after `before`, a text that
// began in the sets of `ctx`.
inline TextContext ContextAfter(const TextContext& ctx, std::string_view before) {
    TextContext piece = ctx;
    if (!ctx.utf8Mode) piece.marc8Start = Marc8SetsAfter(before, ctx.marc8Start);
    return piece;
}

}  // namespace quillmark::text
