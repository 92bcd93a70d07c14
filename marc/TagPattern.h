// Tag patterns: blank-separated items in which "X" matches any character and an
// item matches a tag over the item's own length ("1XX" is 100-199, "6" every 6xx).
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// Whether any item of `pattern` matches `tag`.  Case-sensitive; an empty item
// matches nothing; past the end of the tag only an "X" of the item matches.
bool TagCompare(std::string_view pattern, std::string_view tag);

// The form in which the field searches remember a pattern: runs of blanks reduced
// to one blank, ASCII letters upper-cased.
std::string PrepareTagPattern(std::string_view pattern);

}  // namespace quillmark
