// The record content tests that read the record text as it was loaded: fields that
// begin with an unexpected subfield and subfields with a blank code.  Each gives
// one message line per finding, lines joined with a carriage return and line feed.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::content {

// Fields of a bibliographic (format "A" authority, or one of "BDFMPSU") record text
// that do not begin with the subfield their tag expects.  False without a text or
// for any other format.
bool FindUnexpectedLeadingSubfields(std::string_view record, std::string_view format, std::string& messages);

// Variable fields of a record text that hold a delimiter followed by a blank.
bool FindBlankSubfieldCodes(std::string_view record, std::string& messages);

// Appends one message line.
void AddMessageLine(std::string& messages, std::string_view line);

}  // namespace quillmark::content
