// A whole MARC-8 text (the XML output of a record not held in UTF-8) to UTF-8 in
// one pass, and the moving of MARC-8 combining marks after their base.
#pragma once

#include <string>
#include <string_view>

#include "marc/translation/Marc8CharacterLookup.h"

namespace quillmark::translation {

// `text` in byte convention `convention` ("V", "O", "M"; any other letter knows
// only the bytes common to all).  Runs in other scripts' sets are translated as
// the field translation reads them.  The text is replaced only when `changed`
// ends True (it may already be True on entry).
void AnselTextToUtf8(const Marc8CharacterLookup& lookup, std::string_view convention,
                     std::string& text, bool& changed);

// MARC-8 combining bytes moved after their base byte, order kept.
void MoveCombiningMarksAfterBase(std::string& text, bool& changed);
// As MoveCombiningMarksAfterBase, each mark becoming its Unicode mark in UTF-8.
void Marc8CombiningMarksToUcs(std::string& text, bool& changed);

}  // namespace quillmark::translation
