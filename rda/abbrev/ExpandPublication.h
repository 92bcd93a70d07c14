// The publication statement and the title statement in RDA wording: bracketed
// conventions for an unknown place or publisher (260 $a, $b), dates of
// publication (260 $c) and "et al." inside brackets of the 245.
#pragma once

#include <string>
#include <string_view>

#include "rda/abbrev/AbbreviationHelpers.h"

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// 260 $a: "[S.l.]", "[N.P.]", "[v.p.]" and their variants.
std::string ExpandPlaceOfPublication(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                                     ReportChannel reportChannel = -1, const std::string& scriptSmallL = {},
                                     std::string_view recordIdentifier = {});

// 260 $b: "[s.n.]", "[N.P.]", "[v.p.]" and their variants.
std::string ExpandPublisherName(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                                ReportChannel reportChannel = -1, const std::string& scriptSmallL = {},
                                std::string_view recordIdentifier = {});

// 245 $a, $b, $c: "et al." inside square brackets becomes "and others", and a
// mark of omission right before a changed bracket goes.
std::string Expand245Subfield(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                              ReportChannel reportChannel = -1, const std::string& scriptSmallL = {},
                              std::string_view recordIdentifier = {});

// "et al." as a word becomes "and others"; changed tells whether anything was replaced.
std::string ReplaceEtAl(std::string_view text, Utf8MarcRecordClass& record, bool& changed);

// 260 $c: "l" typed for 1 mended, copyright and phonogram conventions as their
// signs, abbreviations and Latin phrases spelt out, blanks and commas tidied.
std::string Expand260Date(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                          const std::string& scriptSmallL = {});

// Replaces abbreviation (ASCII letters without regard to case) wherever it stands
// as a word.
void ReplaceWordAbbreviation(std::string& text, std::string_view abbreviation, std::string_view replacement,
                             Utf8MarcRecordClass& record);

// The last clean-up of a date: "1990[that is" gets its blank, "v.2" and "c.1990"
// their words and signs, the trailing punctuation goes back.
std::string FixThatIsBracket(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                             std::string_view trailingPunctuation);

}  // namespace quillmark::rda
