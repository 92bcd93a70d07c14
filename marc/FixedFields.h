// The fixed-length control fields 006, 007 and 008: default 008 of each record
// format, the initial form an empty fixed field takes, and reading and changing
// their positions (counted from 0).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::fixed {

inline constexpr char kFill = '|';
inline constexpr int k008Bound = 40;

// The 008 template of a format code with its date entered ("000000") in front;
// "" for a format without one.
std::string_view Default008Template(std::string_view formatCode);

// The default 008 of a format with `date` ("yymmdd") as date entered; "" for a
// format without a template.
std::string Default008(std::string_view formatCode, std::string_view date);

// The length a record's 008 is stored at, cut or padded with blanks: 32 in a
// holdings record ("H"), else 40.
std::size_t Stored008Length(std::string_view formatCode);

// Length of an empty 008 of the format: 32 holdings, 15 "Q", 14 "W", else 40.
int Empty008Length(std::string_view formatCode);

// The data an empty 006, 007 or 008 starts from.  A 007 is chosen by the whole
// value being written (its category), an 008 by the record format and `today`.
std::string InitialData(std::string_view tag, std::string_view newValue, std::string_view formatCode,
                        std::string_view today);

// `length` characters of 008 data from `position`, fewer near the end of a short
// 008; "" when the span passes position 40, or for a negative position or a
// length below 1.
std::string Get008Value(std::string_view data, int position, int length);

// Overwrites 008 data from `position`.  Refused (False) for an empty value, a
// negative position, a position above 39 or a span past 40.  A change that lands
// past the end of a shorter 008 pads it with blanks up to its place.
bool Change008Value(std::string& data, int position, std::string_view value);

// `length` characters of fixed-field data from `position`.  Negative arguments
// throw Error 5.
std::string GetValue(std::string_view data, int position, int length);

// Replaces `length` characters of the data from `position` by `value` (the data
// grows or shrinks by the difference).  Empty data first takes its initial form.
// Returns whether the data changed.  Refused without change for a negative
// position or a length below 1.
bool ChangeValue(std::string& data, std::string_view tag, int position, int length, std::string_view value,
                 std::string_view formatCode, std::string_view today);

bool IsFixedFieldTag(std::string_view tag);

}  // namespace quillmark::fixed
