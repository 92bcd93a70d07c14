// The physical description (300) in RDA wording: abbreviations spelt out, the
// singular or plural that the count asks for, music extents recast, and text
// after " : ", " ; " or "+" recoded as its own subfield.
#pragma once

#include <string>
#include <string_view>

#include "rda/abbrev/AbbreviationHelpers.h"

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// A whole 300 field text (delimiter, code and text of each subfield).  An empty
// scriptSmallL is set to the record's MarcLScript and stays so for the caller.
// The two switches are handed to the recasting of pagination for subfield `a`.
std::string Expand300Field(std::string_view language, std::string_view defaultSubfieldCode,
                           std::string_view fieldText, Utf8MarcRecordClass& record, ReportChannel reportChannel,
                           std::string& scriptSmallL, std::string_view recordIdentifier,
                           bool replaceBracketedNumbers, bool combineUnnumberedSequences);

// The text of one subfield of a 300 field.  scriptSmallL must not be empty.
std::string Expand300Subfield(std::string_view subfieldCode, std::string_view subfieldText,
                              Utf8MarcRecordClass& record, ReportChannel reportChannel,
                              const std::string& scriptSmallL, std::string_view recordIdentifier,
                              bool replaceBracketedNumbers, bool combineUnnumberedSequences);

// Bracketed counts of unnumbered pages or leaves in RDA form ("[4] leaves of
// plates" -> "4 unnumbered leaves of plates"); only subfield `a` (or an empty
// code) and only with replaceBracketedNumbers set.
std::string RecastBracketedPagination(std::string_view subfieldCode, std::string_view text,
                                      Utf8MarcRecordClass& record, bool replaceBracketedNumbers,
                                      bool combineUnnumberedSequences);

// Tidies blanks and commas and, when asked, joins neighbouring unnumbered
// sequences of one unit ("3 unnumbered pages, 5 unnumbered pages" -> "3, 5 unnumbered pages").
std::string CombineUnnumberedSequences(std::string_view text, Utf8MarcRecordClass& record,
                                       bool combineUnnumberedSequences);

}  // namespace quillmark::rda
