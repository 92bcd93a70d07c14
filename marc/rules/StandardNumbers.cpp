// Standard numbers: index forms, check characters and ISBN conversion.
#include "marc/rules/StandardNumbers.h"

#include "marc/text/StringHelpers.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark::rules {
namespace {

// Anything but a digit counts as 0, so a stray letter such as "X" adds nothing to a weighted sum
// instead of an arbitrary character offset.
int DigitValue(char c) { return IsAsciiDigit(c) ? c - '0' : 0; }

// Takes out hyphens only; blanks and qualifiers stay, and the callers deal with those themselves.
std::string WithoutHyphens(std::string_view s) { return vb::Replace(s, "-", ""); }

// The number at the front of a hyphen-less ISBN and what follows it.  A
// lower-case "x" belongs to the number (as its check character) and is
// written as a capital; the rest keeps its case.
struct IsbnSplit {
    std::string number;
    std::string rest;
};
// Reads up to the first character that cannot belong to the number: "080442957x (pbk.)" gives the
// number "080442957X" and the rest " (pbk.)". If the whole text is number, the rest is empty.
IsbnSplit CutIsbn(const std::string& s) {
    IsbnSplit split;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsAsciiDigit(c) || c == 'X' || c == '-') {
            split.number += c;
        } else if (c == 'x') {
            split.number += 'X';
        } else {
            break;
        }
    }
    split.rest = s.substr(i);
    return split;
}

// Weights the digits 1, 3, 1, 3 and so on, and reads no more than twelve, so a full thirteen-digit
// number may be passed as well. For 978030640615 the sum is 93 and the digit 10 - 3 = 7; the outer
// % 10 turns a result of 10 into 0.
char Ean13CheckDigit(std::string_view twelve) {
    int sum = 0;
    for (std::size_t i = 0; i < 12 && i < twelve.size(); ++i) sum += DigitValue(twelve[i]) * (i % 2 == 0 ? 1 : 3);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

}  // namespace

void KeepOnlyCharacters(std::string& text, std::string_view allowed) {
    // Going backwards keeps the positions still to be visited valid after an erase.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (allowed.find(text[i]) == std::string_view::npos) text.erase(i, 1);
    }
}

std::string NormalizeStandardNumber(std::string_view tag, std::string_view number, const UpperCase& upper) {
    std::string s;
    if (tag == "010" || tag == "020") {
        // Upper-casing has to come before the filter, which lists capitals only and would
        // otherwise drop lower-case letters. Hyphens vanish here, while tag 022 turns them into
        // blanks: "0028-0836" becomes "0028 0836".
        s = vb::Trim(upper(number));
        KeepOnlyCharacters(s, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
        s = text::RemoveRepeatedCharacters(s, " ");
    } else if (tag == "022") {
        s = vb::Trim(upper(number));
        KeepOnlyCharacters(s, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ");
        // A leading hyphen becomes two blanks, any other one blank.
        for (std::size_t p = s.find('-'); p != std::string::npos; p = s.find('-'))
            s.replace(p, 1, p == 0 ? "  " : " ");
        s = text::RemoveRepeatedCharacters(s, " ");
    } else if (tag == "035") {
        s = vb::Trim(upper(number));
        const std::size_t close = s.find(')');
        // Only a prefix in parentheses at the very start is cut, so "(ABC)123" gives "123";
        // without a closing parenthesis the text stays whole.
        if (!s.empty() && s[0] == '(' && close != std::string::npos) s = vb::Trim(s.substr(close + 1));
    } else {
        s = std::string(number);
    }
    return vb::Trim(s);
}

bool CheckISXN(std::string_view number, const UpperCase& upper) {
    const std::string s = WithoutHyphens(upper(number));
    const std::size_t n = s.size();
    // This also rejects an empty text before s[0] and s[n - 1] are read.
    if (n != 8 && n != 10 && n != 13) return false;
    if (s[0] == 'M') {
        // ISMN of ten characters: "M" counts 3 at weight 3.
        if (n != 10 || !AllDigits(s.substr(1))) return false;
        int sum = 9;
        for (std::size_t i = 1; i < 10; ++i) sum += DigitValue(s[i]) * (i % 2 == 1 ? 1 : 3);
        return sum % 10 == 0;
    }
    const char check = s[n - 1];
    if (check != 'X' && !IsAsciiDigit(check)) return false;
    if (n == 13) {
        if (!AllDigits(s.substr(0, 12))) return false;
        return check == Ean13CheckDigit(s);
    }
    if (!AllDigits(s.substr(0, n - 1))) return false;
    // The check character has weight 1, with "X" as 10, and the digits before it have weights n
    // down to 2, so one loop serves eight and ten characters. For 0028-0836 the sum is 88, a
    // multiple of 11.
    int sum = check == 'X' ? 10 : DigitValue(check);
    for (std::size_t i = 0; i + 1 < n; ++i) sum += DigitValue(s[i]) * static_cast<int>(n - i);
    return sum % 11 == 0;
}

std::string ConvertISBN13To10(std::string_view isbn13) {
    const IsbnSplit cut = CutIsbn(WithoutHyphens(isbn13));
    if (cut.number.size() < 13 || cut.number.compare(0, 3, "978") != 0) return std::string(isbn13);
    const std::string nine = cut.number.substr(3, 9);
    int sum = 0;
    for (std::size_t i = 0; i < 9; ++i) sum += DigitValue(nine[i]) * static_cast<int>(10 - i);
    // The result lies between 1 and 11, hence the two special cases below. For 9780306406157 the
    // nine digits 030640615 sum to 130, 130 % 11 is 9, and the check character is 2. The old check
    // digit is dropped without being tested.
    const int check = 11 - sum % 11;
    const std::string checkText = check == 10 ? "X" : check == 11 ? "0" : std::string(1, static_cast<char>('0' + check));
    return nine + checkText + cut.rest;
}

std::string ConvertISBN10To13(std::string_view isbn10) {
    const std::string plain = WithoutHyphens(isbn10);
    const IsbnSplit cut = CutIsbn(plain);
    std::string base;
    // The old check character is left off in both cases, so that the base has the twelve digits
    // the new check digit is computed from.
    if (cut.number.size() == 9) {
        base = "9780" + cut.number.substr(0, 8);
    } else if (cut.number.size() == 10) {
        base = "978" + cut.number.substr(0, 9);
    } else {
        return plain;
    }
    return base + Ean13CheckDigit(base) + cut.rest;
}

}  // namespace quillmark::rules
