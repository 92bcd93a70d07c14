// A calendar date without a time of day, as profiles store the dates of the
// date-span record sources ("2013 01 01").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

struct CalendarDate {
    int year = 2013;
    int month = 1;
    int day = 1;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// True for a date that exists in the Gregorian calendar (years 100 to 9999).
bool IsValidDate(const CalendarDate& date);

// The stored form: four-digit year, two-digit month and day, separated by blanks.
std::string FormatStoredDate(const CalendarDate& date);

// A date from three numbers year, month and day separated by blanks, "-" or "/";
// nothing for any other text or a date that does not exist.
std::optional<CalendarDate> ParseStoredDate(std::string_view text);

}  // namespace quillmark
