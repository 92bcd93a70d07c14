// Checking, writing and reading stored dates.
#include "app/profile/CalendarDate.h"

#include <cstdio>
#include <vector>

namespace quillmark {

namespace {

// Checks dates by the Gregorian leap-year rule and turns them into stored text and back. Parsing
// gathers exactly three numbers and passes them through IsValidDate, so a date it returns exists.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be 1 to 12; IsValidDate tests it before calling.
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool IsValidDate(const CalendarDate& d) {
    return d.year >= 100 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

std::string FormatStoredDate(const CalendarDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d %02d %02d", d.year, d.month, d.day);
    return text;
}

std::optional<CalendarDate> ParseStoredDate(std::string_view text) {
    std::vector<int> parts;
    std::size_t i = 0;
    auto skipSeparators = [&](bool allowDash) {
        bool any = false;
        while (i < text.size() && (text[i] == ' ' || text[i] == '/' || (allowDash && text[i] == '-'))) {
            ++i;
            any = true;
        }
        return any;
    };
    skipSeparators(false);
    while (i < text.size()) {
        // Each number after the first needs a separator before it; a leading "-" is refused,
        // because only blanks and "/" are skipped at the start.
        if (!parts.empty() && !skipSeparators(true)) return std::nullopt;
        // Trailing separators end the text without adding a part.
        if (i >= text.size()) break;
        int value = 0;
        std::size_t digits = 0;
        // Up to five digits are taken so that a number too long shows: "20130101" stops at 20130
        // and fails the four-digit test, and value cannot overflow.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 5) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 4) return std::nullopt;
        parts.push_back(value);
        if (parts.size() > 3) return std::nullopt;
    }
    if (parts.size() != 3) return std::nullopt;
    const CalendarDate date{parts[0], parts[1], parts[2]};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

}  // namespace quillmark
