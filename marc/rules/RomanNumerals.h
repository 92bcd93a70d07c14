// Roman numerals: the value of a text of Roman letters, the spelling of each
// place (subtractive and additive), and the test whether a text spells its own
// value in one of the accepted ways.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::rules {

// The value of I V X L C D M read from the right (a smaller letter before a
// larger one subtracts); blanks are skipped; any other character gives 0.
long RomanNumberValue(std::string_view sNormalizedPutativeRomanNumeral);

// The spelling of one place of a value.
std::string RomanThousands(long value);
std::string RomanHundreds(long value);
std::string RomanHundredsAdditive(long value);
std::string RomanTens(long value);
std::string RomanTensAdditive(long value);
std::string RomanUnits(long value);
std::string RomanUnitsAdditive(long value);

// Whether the text, exactly as given, is one of the eight spellings of the value
// of its comparison form (`norm`): each of hundreds, tens and units subtractive
// (IV, XL, CD) or additive (IIII, XXXX, CCCC).
bool IsThisARomanNumeral(std::string_view sPotentialRomanNumeral,
                         const std::function<std::string(std::string_view)>& norm);

}  // namespace quillmark::rules
