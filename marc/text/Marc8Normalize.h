// The comparison form of MARC-8 text: a scan that reads escape sequences and
// delimiters, a per-octet map for the "V" convention and one for standard MARC-8
// and OCLC ("M", "O"), and a fold that leaves capitals, digits, blanks and a few
// kept signs.
#pragma once

#include <string>
#include <string_view>

#include "marc/text/Marc8Escape.h"

namespace quillmark::text {

// The map of the "V" convention: 0 to 2 octets for one octet.
std::string NormalizeVoyagerByte(unsigned char b);
// The map of standard MARC-8 and of the OCLC convention.
std::string NormalizeMarc8Byte(unsigned char b);
// The fold that both maps share.
std::string FoldNormalizedCharacter(unsigned char b);

// The comparison form of MARC-8 text in the character set `characterSet` ('V',
// 'M' or 'O'; any other letter gives ""), before blanks are collapsed.  Runs in a
// non-Latin set are kept octet for octet, behind the escape sequence that opened
// them, so that they neither vanish nor pass for Latin letters.
// The text begins in the sets `start` (the defaults unless it was cut from a
// longer text); a run it begins in is marked as one that an escape opened.
std::string ScanMarc8ForComparison(std::string_view text, char characterSet, const Marc8Sets& start = {});

// Runs of blanks become one blank, and with trim the ends lose theirs.
std::string CollapseBlanks(std::string_view text, bool trim);

// The comparison form of MARC-8 text: the scan, then collapsed blanks.
std::string NormStringMarc8(std::string_view text, bool trim, char characterSet, const Marc8Sets& start = {});

// Whether a stored setting is a truth word (TRUE, YES, Y, T, 1, -1) in its
// comparison form.  The words are ASCII, so the answer is the same whatever the
// character set of the record that reads the setting.
bool IsTrue(std::string_view input);

}  // namespace quillmark::text
