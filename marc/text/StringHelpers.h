// Editing, searching, padding and measuring field text at 1-based octet
// positions without cutting UTF-8 characters apart.  The members that count
// characters take the record's UTF-8 mode: characters in UTF-8, octets otherwise.
#pragma once

#include <string>
#include <string_view>

#include "marc/SubfieldDelimiter.h"

namespace quillmark::text {

// Removes n octets at octet position p and puts r there (insertion when n <= 0).
std::string SafeStuff(std::string_view t, long p, long n, std::string_view r);

std::string ReplaceCharacters(std::string_view in, std::string_view remove, std::string_view replacement,
                              bool replaceMultipleSpacesWithSingle);
std::string RemoveRepeatedCharacters(std::string_view original, std::string_view single);
std::string RemoveSpaces(std::string_view text);
std::string RemoveLeadingCharacter(std::string_view original, std::string_view remove);
std::string RemoveTrailingCharacter(std::string_view original, std::string_view remove);

// Position of the last occurrence of find in source, 0 when none or either is empty.
long Rat(std::string_view source, std::string_view find);
long RatExtended(std::string_view source, std::string_view find, long comparisonType);

// Throws Error 5 for an empty pad or a negative width.
std::string LeftPad(std::string_view in, long finishedLengthInOctets, std::string_view pad);
std::string LeftPadNumber(long in, long finishedLengthInOctets, std::string_view pad);

std::string AddSpacesAroundDelimiters(std::string_view text);
std::string RemoveSpacesAroundDelimiters(std::string_view text);
std::string RemoveDelimiters(std::string_view text, std::string_view replacement, std::string_view alternate);

// Octet position where the subfield text begins, or 0; text gets the trimmed subfield.
long ExtractSubfield(std::string_view field, std::string_view code, std::string& text, long start);

long LengthInCharacters(std::string_view s, bool utf8Mode);
std::string SafeMid(std::string_view s, long start, long lengthInCharacters, bool startInCharacters,
                    bool utf8Mode);
std::string SafeRight(std::string_view s, long lengthInCharacters, bool utf8Mode);
// Octet position of the first character in which the texts differ, 0 when one begins the other.
long CLCL(std::string_view s1, std::string_view s2, bool utf8Mode);

}  // namespace quillmark::text
