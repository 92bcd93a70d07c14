// Standard numbers (LCCN, ISBN, ISSN, system numbers, ISMN): the index form the
// Voyager database searches by, check characters, and ISBN-10/ISBN-13 conversion.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::rules {

// The record's upper-casing of a text in its own encoding.
using UpperCase = std::function<std::string(std::string_view)>;

// Removes, from the end towards the start, every octet not found in `allowed`.
void KeepOnlyCharacters(std::string& text, std::string_view allowed);

// The index form of a standard number for tags "010", "020", "022" and "035";
// any other tag gives the number with only its outer blanks trimmed.
std::string NormalizeStandardNumber(std::string_view tag, std::string_view number, const UpperCase& upper);

// Whether the check character of an ISBN-10/13, ISSN, ISMN-10 or EAN-13 is right.
bool CheckISXN(std::string_view number, const UpperCase& upper);

// ISBN-13 (978) to ISBN-10; anything else comes back exactly as given.
std::string ConvertISBN13To10(std::string_view isbn13);
// ISBN-10 (or a nine-digit SBN) to ISBN-13; other lengths come back without hyphens.
std::string ConvertISBN10To13(std::string_view isbn10);

}  // namespace quillmark::rules
