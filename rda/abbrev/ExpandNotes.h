// Cartographic mathematical data (255) and notes (5XX) in RDA wording.
#pragma once

#include <string>
#include <string_view>

#include "rda/abbrev/AbbreviationHelpers.h"

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// A whole 255 field text: each subfield through Expand255Text and a closing
// full stop.  Text with no subfield code takes defaultSubfieldCode ("a" when empty).
std::string Expand255Field(std::string_view language, std::string_view defaultSubfieldCode,
                           std::string_view fieldText, Utf8MarcRecordClass& record, ReportChannel reportChannel = -1,
                           const std::string& scriptSmallL = {}, std::string_view recordIdentifier = {});

// One subfield of a 255: "ca.", "approx.", "proj.", "ed.", "lat.", "U.T.M." spelt
// out; other abbreviations are reported with tag 255.
std::string Expand255Text(std::string_view subfieldCode, std::string_view subfieldText, Utf8MarcRecordClass& record,
                          ReportChannel reportChannel = -1, const std::string& scriptSmallL = {},
                          std::string_view recordIdentifier = {});

// A note field text (tags 500 to 599): runs of blanks collapsed (in a 533 only
// before its $7); in 500 and 504 also "t.p.", "p.", "vol." and "l." spelt out.
std::string Expand5xxField(std::string_view language, std::string_view tag, std::string_view fieldText,
                           Utf8MarcRecordClass& record, ReportChannel reportChannel = -1,
                           const std::string& scriptSmallL = {}, std::string_view recordIdentifier = {});

}  // namespace quillmark::rda
