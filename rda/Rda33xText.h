// Small text tests and the field writer that the 33X derivation and its choosers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Substring tests: exact, and with ASCII letters compared without regard to case.
bool Contains(std::string_view text, std::string_view find);
bool ContainsAnyCase(std::string_view text, std::string_view find);

// The data of each entry of a media 007 list ("007:" + data, joined by "//").
std::vector<std::string> Media007Entries(std::string_view media007List);

// The source ($2) of the vocabulary of a 336, 337 or 338.
std::string Rda33xSource(std::string_view tag);

// Adds a 336, 337 or 338 field: $a term, $b code (only when useBothAandB is on and
// the code is not empty) and $2 the vocabulary's source.
void AddRda33xField(Utf8MarcRecordClass& record, const std::string& tag, const std::string& term,
                    const std::string& code, bool useBothAandB);

// The text of the first field with the tag ("" and false when the record has none).
bool FirstFieldText(Utf8MarcRecordClass& record, const std::string& tag, std::string& text);

// The text of the first subfield with the code in the first field with the tag.
std::string FirstSubfieldOfFirstField(Utf8MarcRecordClass& record, const std::string& tag,
                                      const std::string& code);

}  // namespace quillmark::rda
