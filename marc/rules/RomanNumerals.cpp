// Roman numerals read, spelled and tested.
#include "marc/rules/RomanNumerals.h"

#include <array>

namespace quillmark::rules {
namespace {

long LetterValue(char c) {
    switch (c) {
        case 'I': return 1;
        case 'V': return 5;
        case 'X': return 10;
        case 'L': return 50;
        case 'C': return 100;
        case 'D': return 500;
        case 'M': return 1000;
        default: return 0;
    }
}

// One place: digit d with its one, five and ten letters.
std::string Place(long d, char one, char five, char ten, bool additive) {
    if (!additive && d == 4) return {one, five};
    if (!additive && d == 9) return {one, ten};
    if (d < 5) return std::string(static_cast<std::size_t>(d), one);
    return five + std::string(static_cast<std::size_t>(d - 5), one);
}

}  // namespace

long RomanNumberValue(std::string_view s) {
    long sum = 0;
    long largest = 0;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it == ' ') continue;
        const long v = LetterValue(*it);
        if (v == 0) return 0;
        if (v < largest) {
            sum -= v;
        } else {
            largest = v;
            sum += v;
        }
    }
    return sum;
}

std::string RomanThousands(long value) {
    return value >= 1000 ? std::string(static_cast<std::size_t>(value / 1000), 'M') : std::string();
}
std::string RomanHundreds(long value) { return Place(value % 1000 / 100, 'C', 'D', 'M', false); }
std::string RomanHundredsAdditive(long value) { return Place(value % 1000 / 100, 'C', 'D', 'M', true); }
std::string RomanTens(long value) { return Place(value % 100 / 10, 'X', 'L', 'C', false); }
std::string RomanTensAdditive(long value) { return Place(value % 100 / 10, 'X', 'L', 'C', true); }
std::string RomanUnits(long value) { return Place(value % 10, 'I', 'V', 'X', false); }
std::string RomanUnitsAdditive(long value) { return Place(value % 10, 'I', 'V', 'X', true); }

bool IsThisARomanNumeral(std::string_view text, const std::function<std::string(std::string_view)>& norm) {
    const long value = RomanNumberValue(norm(text));
    if (value <= 0) return false;
    const std::string thousands = RomanThousands(value);
    // Thousands are a run of M as long as the text, so a text that is not a run
    // of letters of about that length is passed over before anything is spelled.
    if (text.size() < thousands.size()) return false;
    const std::array<std::string, 2> hundreds{RomanHundreds(value), RomanHundredsAdditive(value)};
    const std::array<std::string, 2> tens{RomanTens(value), RomanTensAdditive(value)};
    const std::array<std::string, 2> units{RomanUnits(value), RomanUnitsAdditive(value)};
    for (const auto& h : hundreds) {
        for (const auto& t : tens) {
            for (const auto& u : units) {
                if (text == thousands + h + t + u) return true;
            }
        }
    }
    return false;
}

}  // namespace quillmark::rules
