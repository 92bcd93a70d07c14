// Date phrases of headings and chronological subdivisions (era words,
// qualifiers, month names, centuries, open spans) and the sort keys built from
// them: years zero-padded to four digits, a later year written as 9999 minus
// the year so that it sorts in reverse, years before Christ counted down from
// 9999 (99999 in the dates of persons) behind "0000".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::rules {

// What the date readers take from the record: the comparison form (trimmed,
// scheme "V"), upper case, and the first position where two texts differ.
struct DateTextServices {
    std::function<std::string(std::string_view)> norm;
    std::function<std::string(std::string_view)> ucase;
    std::function<long(std::string_view, std::string_view)> clcl;
};

// The number spelled by the leading digits of a text, blanks skipped; 0 when it
// does not begin with a digit.  Held to 15 digits, so that no sum or difference
// made of it overflows.
long long ValueOfText(std::string_view text);

// Sets the before-Christ and Anno-Domini flags from the era words of the text,
// mending the comma before the first of them.  A text whose only era word is a
// before-Christ one that stands before its first dash crosses into the common
// era ("4 B.C.-65").
void FindEraMarkers(std::string& text, bool& beforeChrist, bool& annoDomini);

// The text without era words, circa, flourished, active, approximately,
// brackets and a closing comma or full stop; blanks collapsed and trimmed.
std::string RemoveDateQualifiers(std::string_view text);

// Whether a year (a digit 1-9) follows the " TO " that begins at `position`.
bool IsYearAfterTo(std::string_view text, long position);

// Whether the text begins with an English month name or its abbreviation;
// `monthNumber` is "01"-"12", or "" when it does not.
bool IsThisAMonthName(std::string_view text, std::string& monthNumber, const DateTextServices& services);

// The text from its first four-digit year (not beginning with 0) on, or the
// whole text when it has none.
std::string FindDateInString(std::string_view sText);

// Four digits, month and day, of a text such as "JAN 5"; "" for "".
std::string SfdSortingFormDExtension(std::string_view sMonthAndDay, const DateTextServices& services);

// The sort key of the dates of a person ($d).
std::string SfdSortingFormD(std::string_view sSfdText, const DateTextServices& services);

// A century, a range of centuries or a span open at its start, as a span of
// years (result 2) or as the finished key of a range of centuries (result 1);
// 0 when the phrase is none of these, or names a century that no four-digit
// year can hold.
int ReducePeriodToYearSpan(std::string& text, long lastBlank, bool& beforeChrist, bool& annoDomini,
                           const DateTextServices& services);

// The sort key of a chronological subdivision ($y).
std::string SfdSortingFormY(std::string_view sSfdText, const DateTextServices& services);

}  // namespace quillmark::rules
