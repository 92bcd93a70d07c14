// Date phrases and the sort keys of dates and chronological subdivisions.
#include "marc/rules/DateSortKeys.h"

#include <algorithm>
#include <array>

#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark::rules {
namespace {

constexpr std::string_view kZeroYear = "0000";
// The open end of a span. As the second year EncodeSpan counts it down to "0000", so "1809-" files
// ahead of "1809-1865". As the first year of a span before Christ it also becomes "0000", the
// lowest start such a key can have.
constexpr std::string_view kOpenYear = "9999";
constexpr long long kYearBase = 9999;
constexpr long long kValueLimit = 999'999'999'999'999;

bool IsYearStart(char c) { return c >= '1' && c <= '9'; }
bool BeginsWithDigit(std::string_view s) { return !s.empty() && IsAsciiDigit(s.front()); }

std::string DigitsOnly(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (IsAsciiDigit(c)) out.push_back(c);
    }
    return out;
}

// Zero-padded on the left to `width`, keeping the last `width` characters.
std::string Padded(std::string_view digits, long width) {
    std::string s(digits);
    if (vb::Len(s) < width) s.insert(0, static_cast<std::size_t>(width - vb::Len(s)), '0');
    return vb::Right(s, width);
}

std::string Padded(long long value, long width) { return Padded(std::to_string(value), width); }

// A year counted down from 9999 in four digits, its last four when the count goes
// below zero (a year of five digits), so that a key never holds a minus sign.
std::string CountedDown(long long value) {
    // 1865 gives "8134", so of two spans with the same start the one that ends later files first.
    // 12345 gives -2346, which is written "2346".
    const long long counted = kYearBase - value;
    return Padded(std::to_string(counted < 0 ? -counted : counted), 4);
}

std::string FirstWord(std::string_view s) {
    const long blank = vb::InStr(s, " ");
    return blank ? vb::Left(s, blank - 1) : std::string(s);
}

// The counterpart of FirstWord, but empty when there is no blank, where FirstWord returns the
// whole text. SfdSortingFormY uses the two together to take month, day and year off the front of a
// phrase.
std::string AfterFirstBlank(std::string_view s) {
    const long blank = vb::InStr(s, " ");
    return blank ? vb::Trim(vb::Mid(s, blank + 1)) : std::string();
}

// Positions count from 1 and 0 means not found, as with vb::InStr, so the result can go straight
// into vb::Left and vb::Mid.
long LastPosition(std::string_view s, std::string_view find) {
    if (s.empty() || find.empty() || find.size() > s.size()) return 0;
    const std::size_t at = s.rfind(find);
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

// The comma of the first ", marker" goes; else the comma of the first ",marker"
// becomes a blank.
void MendCommaBefore(std::string& text, std::string_view marker) {
    // "44, B.C." and "44,B.C." both become "44 B.C.". Otherwise the comma would stay behind when
    // RemoveDateQualifiers blanks the era word, since that function looks for a closing comma only
    // at the very end of the text.
    if (const long p = vb::InStr(text, ", " + std::string(marker))) {
        text.erase(static_cast<std::size_t>(p - 1), 1);
    } else if (const long q = vb::InStr(text, "," + std::string(marker))) {
        text[static_cast<std::size_t>(q - 1)] = ' ';
    }
}

// `rest` is what must be added to the abbreviation to spell the name, so that IsThisAMonthName can
// complete "JAN" to "JANUARY"; it is empty for May.
struct Month {
    std::string_view abbreviation, number, name, rest;
};
constexpr std::array<Month, 12> kMonths{{
    {"JAN", "01", "JANUARY", "UARY"},   {"FEB", "02", "FEBRUARY", "RUARY"},
    {"MAR", "03", "MARCH", "CH"},       {"APR", "04", "APRIL", "IL"},
    {"MAY", "05", "MAY", ""},           {"JUN", "06", "JUNE", "E"},
    {"JUL", "07", "JULY", "Y"},         {"AUG", "08", "AUGUST", "UST"},
    {"SEP", "09", "SEPTEMBER", "TEMBER"}, {"OCT", "10", "OCTOBER", "OBER"},
    {"NOV", "11", "NOVEMBER", "EMBER"}, {"DEC", "12", "DECEMBER", "EMBER"},
}};

// Needs exactly three upper-case letters, so callers cut and upper-case the text first. Returns
// null for no match, otherwise a pointer into the constant table, which nobody has to free.
const Month* MonthOf(std::string_view abbreviation) {
    for (const Month& m : kMonths) {
        if (m.abbreviation == abbreviation) return &m;
    }
    return nullptr;
}

// The day of a text (its leading number) as two digits.
std::string Day(std::string_view text) { return Padded(ValueOfText(text), 2); }

// A span of years: both ends zero-padded, the later one counted down from 9999;
// years before Christ behind "0000", the earlier counted down as well.
std::string EncodeSpan(std::string_view text, bool beforeChrist, bool annoDomini, std::string& extension,
                       const DateTextServices& services) {
    std::string first, second;
    if (const long dash = vb::InStr(text, "-")) {
        first = services.norm(vb::Left(text, dash - 1));
        second = services.norm(vb::Mid(text, dash + 1));
        if (second.empty()) second = kOpenYear;
    } else {
        // A single year is both start and end of its span: "1865" becomes "1865D8134".
        first = second = services.norm(text);
    }
    if (const long blank = vb::InStr(first, " ")) {
        const std::string monthText = vb::Trim(vb::Mid(first, blank + 1));
        // The call overwrites `extension` whichever way it ends: a month and day that the caller
        // found earlier survive only if the first date has no blank in it. For "1865 APR 14" it
        // sets "04", and the next lines cut the year off and add the day, giving "0414".
        if (IsThisAMonthName(monthText, extension, services)) {
            first = vb::Left(first, blank - 1);
            if (const long dayBlank = vb::InStr(monthText, " ")) extension += Day(vb::Mid(monthText, dayBlank + 1));
        }
    }
    // The earlier year keeps all its digits (a short one is padded); the later one
    // keeps its first four.
    first = DigitsOnly(first);
    if (vb::Len(first) < 4) first = Padded(first, 4);
    // The cut to four digits drops a month's day that was swept in. A single date "1865 APR 14"
    // reaches this line whole, its digits are "186514", and "1865" is kept.
    second = Padded(vb::Left(DigitsOnly(second), 4), 4);
    const long long firstValue = ValueOfText(first);
    const long long secondValue = ValueOfText(second);
    if (beforeChrist) {
        // The larger year before Christ is the earlier one, so counting down puts it first:
        // "427-347 B.C." becomes "00009572D00000347". When the span crosses into the common era
        // the end is counted down as usual, and "4 B.C.-65" becomes "00009995C9934".
        first = std::string(kZeroYear) + CountedDown(firstValue);
        second = annoDomini ? CountedDown(secondValue) : std::string(kZeroYear) + second;
    } else {
        second = CountedDown(secondValue);
    }
    // "E" sorts after "C" and "D", so a bare year files ahead of the same year with a month:
    // "1865D8134" comes before "1865E0414D8134".
    if (!extension.empty()) first += "E" + extension;
    return first + (beforeChrist && annoDomini ? "C" : "D") + second;
}

// Sets the flags of a span that begins at the earliest year before Christ.
void OpenAtStart(bool& beforeChrist, bool& annoDomini) {
    // The test must come before beforeChrist is set. Without an era word the end of the span is a
    // common-era year, as in "BEFORE 1500". In "BEFORE 500 B.C." the flag is already true, so
    // annoDomini is left as it was and the end stays before Christ.
    if (!beforeChrist) annoDomini = true;
    beforeChrist = true;
}

// A four-digit year of a century: (n) followed by two digits.
std::string CenturyYear(long long n, std::string_view lastTwo) { return Padded(std::to_string(n) + std::string(lastTwo), 4); }

}  // namespace

long long ValueOfText(std::string_view text) {
    long long value = 0;
    bool any = false;
    for (char c : text) {
        if (c == ' ') continue;
        if (!IsAsciiDigit(c)) break;
        any = true;
        // Clamping at every digit keeps value * 10 below 10^16, well inside long long, so a run of
        // digits of any length ends at fifteen nines instead of overflowing.
        value = std::min(kValueLimit, value * 10 + (c - '0'));
    }
    return any ? value : 0;
}

void FindEraMarkers(std::string& text, bool& beforeChrist, bool& annoDomini) {
    std::string_view found;
    if (vb::InStr(text, "B.C.")) {
        found = "B.C.";
        MendCommaBefore(text, "B.C.");
    } else if (vb::InStr(text, "B. C.")) {
        found = "B. C.";
        MendCommaBefore(text, "B. C.");
    } else if (vb::InStr(text, " BC")) {
        found = " BC";
        if (const long p = vb::InStr(text, ", BC")) text.erase(static_cast<std::size_t>(p - 1), 1);
    }
    beforeChrist = !found.empty();
    annoDomini = false;
    for (std::string_view marker : {"C.E.", "C. E.", "A.D.", "A. D."}) {
        if (vb::InStr(text, marker)) {
            annoDomini = true;
            MendCommaBefore(text, marker);
            break;
        }
    }
    // "4 B.C.-65": the era word stands only before the dash, so the second year
    // is one of the common era.
    const long dash = vb::InStr(text, "-");
    // `found` holds the one spelling that matched above, and the same spelling is looked for on
    // both sides of the dash. In "100-44 B.C." it stands only after the dash, and in "100 B.C.-44
    // B.C." on both sides, so neither sets annoDomini here.
    if (beforeChrist && !annoDomini && dash > 0 && vb::InStr(vb::Mid(text, dash + 1), found) == 0 &&
        vb::InStr(vb::Left(text, dash - 1), found) > 0) {
        annoDomini = true;
    }
}

std::string RemoveDateQualifiers(std::string_view input) {
    std::string text(input);
    // The longer spellings must go first: taking "B.C." out of "B.C.E." would leave "E." in the
    // text. Each one is replaced by a blank, not by nothing, so that its neighbours do not run
    // together; the doubled blanks are collapsed at the end.
    for (std::string_view era : {"B.C.E.", "B. C. E.", "BCE", "B.C.", "B. C.", "C.E.", "C. E.", "A.D.", "A. D.", " AD"}) {
        text = vb::Replace(text, era, " ");
    }
    // The qualifiers in the loop below need a blank on at least one side, so a leading "CA."
    // written tight against its year, as in "CA.1850", is taken off here.
    if (vb::Left(text, 3) == "CA.") text = vb::Trim(vb::Mid(text, 4));
    for (std::string_view qualifier : {" CA.", "CA. ", " APPROXIMATELY", " ACTIVE", "ACTIVE ", " FL.", "FL. "}) {
        text = vb::Replace(text, qualifier, " ");
    }
    std::erase_if(text, [](char c) { return std::string_view("()[]{}").find(c) != std::string_view::npos; });
    if (!text.empty() && (text.back() == ',' || text.back() == '.')) {
        text.pop_back();
        text = vb::Trim(text);
    }
    std::string collapsed;
    for (char c : text) {
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed.push_back(c);
    }
    return vb::Trim(collapsed);
}

bool IsYearAfterTo(std::string_view text, long position) {
    if (position <= 0) return false;
    // Skips the four characters of " TO ". In " TO 1500" with position 1 it reads the fifth
    // character, "1". Past the end of the text vb::Mid gives an empty string, and the answer is
    // false.
    const std::string c = vb::Mid(text, position + 4, 1);
    return !c.empty() && IsYearStart(c[0]);
}

bool IsThisAMonthName(std::string_view text, std::string& monthNumber, const DateTextServices& services) {
    // The first three letters are compared before norm is applied, so the text must already be in
    // upper case.
    const Month* month = MonthOf(vb::Left(text, 3));
    if (month == nullptr) {
        monthNumber.clear();
        return false;
    }
    monthNumber = month->number;
    const std::string form = services.norm(text);
    const std::string name = std::string(month->name) + " ";
    if (form + " " == name) return true;
    // Completes an abbreviation and compares it with the full name. "MAR" becomes "MARCH " and
    // matches. "MAR 3" becomes "MAR 3CH ", which differs from "MARCH " at position 4, where the
    // probe has a blank, so it passes. "MARTIN" differs there with a "T" and fails.
    const std::string probe = form + std::string(month->rest) + " ";
    const long differ = services.clcl(name, probe);
    if (differ == 0 || vb::Mid(probe, differ, 1) == " ") return true;
    monthNumber.clear();
    return false;
}

std::string FindDateInString(std::string_view text) {
    // The bound p + 3 keeps the four index reads inside the text. "ABOUT 1850-1900" gives
    // "1850-1900", as everything after the year is kept.
    for (long p = 1; p + 3 <= vb::Len(text); ++p) {
        const auto at = static_cast<std::size_t>(p - 1);
        if (IsYearStart(text[at]) && IsAsciiDigit(text[at + 1]) && IsAsciiDigit(text[at + 2]) && IsAsciiDigit(text[at + 3])) {
            return vb::Mid(text, p);
        }
    }
    return std::string(text);
}

std::string SfdSortingFormDExtension(std::string_view text, const DateTextServices& services) {
    if (text.empty()) return {};
    const long blank = vb::InStr(text, " ");
    const std::string month = blank ? vb::Left(text, blank - 1) : std::string(text);
    // A month without a day gets "00", so "JAN" gives "0100" and files ahead of "JAN 5", which
    // gives "0105". An unknown month is "00" as well.
    const std::string day = blank ? vb::Mid(text, blank + 1) : std::string("00");
    const Month* m = MonthOf(vb::Left(services.norm(month), 3));
    return std::string(m ? m->number : "00") + Day(day);
}

std::string SfdSortingFormD(std::string_view input, const DateTextServices& services) {
    std::string text = services.ucase(input);
    bool beforeChrist = false, annoDomini = false;
    // Must run before RemoveDateQualifiers, which blanks out the era words that these flags are
    // read from.
    FindEraMarkers(text, beforeChrist, annoDomini);
    text = RemoveDateQualifiers(text);
    if (const long blank = LastPosition(text, " ")) {
        const std::string word = services.norm(vb::Mid(text, blank + 1));
        if (word == "CENT" || word == "CENTURY" || word == "CENTURIES") {
            text = vb::Trim(vb::Left(text, blank - 1));
            long long a, b;
            if (const long dash = vb::InStr(text, "-")) {
                a = ValueOfText(vb::Left(text, dash - 1)) - 1;
                b = ValueOfText(vb::Trim(vb::Mid(text, dash + 1))) - 1;
            } else {
                a = b = ValueOfText(text) - 1;
            }
            // A century without a number counts as the first.
            a = std::max(a, 0LL);
            b = std::max(b, 0LL);
            // The century becomes an ordinary span that the code below encodes like any other:
            // "18TH CENT." gives a = b = 17, then "1700-1799", and at last the key
            // "170000D820000".
            text = CenturyYear(a, "00") + "-" + CenturyYear(b, "99");
        }
    }
    std::string parts[2];
    if (const long dash = vb::InStr(text, "-")) {
        parts[0] = services.norm(vb::Left(text, dash - 1));
        parts[1] = services.norm(vb::Mid(text, dash + 1));
    } else {
        parts[0] = services.norm(text);
        parts[1] = text;
    }
    // With nothing before the dash the end serves as the start too, so "-1865" is keyed as if both
    // years were 1865.
    if (parts[0].empty()) parts[0] = parts[1];
    std::string extensions[2];
    for (int i = 0; i < 2; ++i) {
        std::string& part = parts[i];
        if (!part.empty()) {
            while (!part.empty() && !IsAsciiDigit(part.front())) part = vb::Trim(vb::Mid(part, 2));
            if (part.empty()) part = kZeroYear;
        }
        extensions[i] = "00";
        if (vb::Len(part) > 4) {
            // What follows the four characters of the year is read as month and day: "1809 FEB 12"
            // leaves the year "1809" and the extension "0212".
            extensions[i] = SfdSortingFormDExtension(vb::Trim(vb::Mid(part, 5)), services);
            if (extensions[i].empty()) extensions[i] = "00";
            part = vb::Left(part, 4);
        }
        part = DigitsOnly(part);
        if (vb::Len(part) < 4) part = Padded(part, 4);
    }
    const long long firstValue = ValueOfText(parts[0]);
    const long long secondValue = ValueOfText(parts[1]);
    std::string marker = "D";
    if (beforeChrist) {
        // Five digits counted down from 99999 put the earlier year first: 427 gives "000099572"
        // and 44 gives "000099955". A start without a year gets the value that year 1 would have.
        parts[0] = firstValue == 0 ? std::string("000099998")
                                   : std::string(kZeroYear) + Padded(99999 - firstValue, 5);
        if (annoDomini) {
            parts[1] = Padded(kYearBase - secondValue, 4);
            marker = "C";
        } else {
            parts[1] = Padded(parts[1], 8);
        }
    } else {
        // Keeps a common-era start from beginning with "0000", the prefix of the years before
        // Christ. The end was cut to four characters above, so the subtraction below cannot go
        // negative; an open end counts as 0 and becomes "9999".
        if (parts[0] == kZeroYear) parts[0] = "0001";
        parts[1] = Padded(kYearBase - secondValue, 4);
    }
    return parts[0] + extensions[0] + marker + parts[1] + extensions[1];
}

int ReducePeriodToYearSpan(std::string& text, long lastBlank, bool& beforeChrist, bool& annoDomini,
                           const DateTextServices& services) {
    const std::string lastWord = vb::Mid(text, lastBlank + 1);
    long long century = 0;  // g of a single century
    std::string range;      // the text of a range of centuries
    // Writes the years of one century for EncodeSpan to encode. The 19th gives "1800-1899". Before
    // Christ the larger year comes first, so the 5th gives "0499-0400". The first century starts
    // or ends at year 1, as there is no year 0.
    auto oneCentury = [&](long long g) -> int {
        // Years past the hundredth century keep their last four digits, as every year
        // of a span does; there is no century before the first.
        if (g < 1) return 0;
        if (!beforeChrist) {
            text = g == 1 ? std::string("0001-0099") : CenturyYear(g - 1, "00") + "-" + CenturyYear(g - 1, "99");
        } else {
            text = g == 1 ? std::string("0099-0001") : CenturyYear(g - 1, "99") + "-" + CenturyYear(g - 1, "00");
        }
        return 2;
    };
    // Builds the finished key itself, so the caller must return it without encoding it again.
    // "16TH-17TH" gives a = 15 and b = 16, hence "1500D8300". If either side has no leading
    // number, the value is -1 and the phrase is refused with 0.
    auto rangeOfCenturies = [&](std::string t, long dash) -> int {
        const std::string before = vb::Trim(vb::Left(t, dash - 1));
        const std::string after = vb::Trim(vb::Mid(t, dash + 1));
        const long long a = ValueOfText(before) - 1;
        const long long b = ValueOfText(after) - 1;
        if (a < 0 || b < 0) return 0;
        if (beforeChrist && annoDomini) {
            text = std::string(kZeroYear) + CenturyYear(a, "99") + "C" + CenturyYear(b, "00");
        } else if (beforeChrist) {
            text = std::string(kZeroYear) + (a == 0 ? std::string("0099") : CenturyYear(a, "99")) + "D" +
                   std::string(kZeroYear) + (b == 0 ? std::string("0001") : CenturyYear(b, "00"));
        } else {
            text = (a == 0 ? std::string("0001") : CenturyYear(a, "00")) + "D" + CountedDown(b * 100 + 99);
        }
        return 1;
    };
    if (services.norm(vb::Left(lastWord, 4)) == "CENT") {
        std::string t = vb::Trim(vb::Left(text, lastBlank - 1));
        const bool plural = vb::Left(lastWord, 9) == "CENTURIES" || vb::InStr(text, " AND ") > 0;
        if (plural) {
            for (std::string_view connective : {" AND ", " & ", " TO ", "-"}) {
                // Joins the two centuries by a bare dash. This must happen before the cut at the
                // last blank below, which would otherwise drop the first of them: "LATE 16TH AND
                // 17TH" becomes "LATE 16TH-17TH" and then "16TH-17TH".
                const long p = LastPosition(t, connective);
                if (p == 0 || (connective == " TO " && !IsYearAfterTo(t, p))) continue;
                t = vb::Trim(vb::Left(t, p - 1)) + "-" + vb::Trim(vb::Mid(t, p + vb::Len(connective)));
                break;
            }
            if (const long blank = LastPosition(t, " ")) t = vb::Mid(t, blank + 1);
            if (const long dash = vb::InStr(t, "-")) return rangeOfCenturies(t, dash);
            if (!t.empty() && IsYearStart(t.front())) return oneCentury(ValueOfText(t));
            text = t;
            return 1;
        }
        if (const long lastDash = LastPosition(t, "-")) {
            const std::string before = vb::Trim(vb::Left(t, lastDash - 1));
            long start = 0;
            for (long p = 1; p <= vb::Len(before) && start == 0; ++p) {
                const auto at = static_cast<std::size_t>(p - 1);
                if (IsYearStart(before[at]) && (p == 1 || before[at - 1] == ' ')) start = p;
            }
            if (start) {
                // Drops the words around the first century so that no blank is left before the
                // dash: "LATE 16TH-17TH" becomes "16TH-17TH" and is then read as a range.
                t = FirstWord(vb::Mid(before, start)) + vb::Mid(t, lastDash);
            } else if (vb::InStr(before, " ")) {
                t = FirstWord(before) + vb::Mid(t, lastDash + 1);
            }
        }
        const long blank = LastPosition(t, " ");
        const long lastDash = LastPosition(t, "-");
        // A blank after the dash, as in "16TH-EARLY 17TH", means the last word alone names the
        // century. Without a dash or a blank both positions are 0, and the whole of "19TH" is
        // taken as the word.
        if (lastDash > blank) return rangeOfCenturies(t, lastDash);
        const std::string word = vb::Mid(t, blank + 1);
        century = (!word.empty() && IsYearStart(word.front())) ? ValueOfText(word) : ValueOfText(t);
        return oneCentury(century);
    }
    auto openSpan = [&](std::string to) {
        text = std::string(kOpenYear) + "-" + to;
        OpenAtStart(beforeChrist, annoDomini);
        return 2;
    };
    if (vb::Left(text, 6) == "EARLY ") {
        const long to = vb::InStr(text, " TO ");
        if (to && IsYearAfterTo(text, to)) return openSpan(vb::Trim(vb::Mid(text, to + 4)));
        return 0;
    }
    if (vb::Left(text, 11) == "ANCIENT TO ") return openSpan(vb::Trim(vb::Mid(text, 12)));
    if (vb::Left(text, 7) == "BEFORE ") return openSpan(vb::Trim(vb::Mid(text, 8)));
    // The blank put in front lets IsYearAfterTo find its " TO " at position 1.
    if (vb::Left(text, 3) == "TO " && IsYearAfterTo(" " + text, 1)) return openSpan(vb::Trim(vb::Mid(text, 4)));
    const long to = vb::InStr(text, " TO ");
    if (to && IsYearAfterTo(text, to)) {
        const std::string before = vb::Left(text, to - 1);
        const auto digit = std::find_if(before.begin(), before.end(), IsAsciiDigit);
        if (digit != before.end()) {
            // Words before the first number are dropped: "REVOLUTION 1789 TO 1799" becomes
            // "1789-1799". With no number before " TO ", the span is open at its start.
            const long from = static_cast<long>(digit - before.begin()) + 1;
            text = vb::Trim(vb::Mid(text, from, to - from)) + "-" + vb::Trim(vb::Mid(text, to + 4));
            return 2;
        }
        return openSpan(FirstWord(vb::Trim(vb::Mid(text, to + 4))));
    }
    return 0;
}

std::string SfdSortingFormY(std::string_view input, const DateTextServices& services) {
    std::string text = services.ucase(input);
    bool beforeChrist = false, annoDomini = false;
    FindEraMarkers(text, beforeChrist, annoDomini);
    std::string extension;
    // Holds the flags and the extension by reference, so each call sees what
    // ReducePeriodToYearSpan and the month tests have changed up to that moment.
    auto encode = [&](std::string_view span) {
        return EncodeSpan(span, beforeChrist, annoDomini, extension, services);
    };
    if (!text.empty() && text.back() == ')' && vb::InStr(text, " (")) {
        const long p = LastPosition(text, " (");
        // The text in parentheses is read from the upper-cased argument itself.
        const std::string inside = services.norm(vb::Mid(text, p + 2));
        if (!BeginsWithDigit(inside)) {
            // A month in closing parentheses becomes the extension of the year before them: "1865
            // (APR 14)" gives "1865E0414D8134". Other words in parentheses that do not begin with
            // a digit are simply dropped.
            if (IsThisAMonthName(inside, extension, services) && vb::InStr(inside, " ")) {
                extension += Day(FirstWord(AfterFirstBlank(inside)));
            }
            text = vb::Left(text, p - 1);
        }
    }
    if (const long p = LastPosition(text, "(")) {
        const std::string next = vb::Mid(text, p + 1, 1);
        if (!next.empty() && IsYearStart(next[0])) {
            // Turns "CIVIL WAR (1861-1865)" into "CIVIL WAR, 1861-1865)", so that the comma search
            // below finds the years; RemoveDateQualifiers takes away the bracket that is left.
            text = vb::Trim(vb::Left(text, p - 1)) + ", " + vb::Trim(vb::Mid(text, p + 1));
        }
    }
    const std::string cleaned = RemoveDateQualifiers(text);
    if (const long blank = LastPosition(cleaned, " ")) {
        // Works on a copy, since result 0 means that the search goes on with the cleaned text as
        // it was.
        std::string span = cleaned;
        const int code = ReducePeriodToYearSpan(span, blank, beforeChrist, annoDomini, services);
        if (code == 1) return span;
        if (code == 2) return encode(span);
        if (BeginsWithDigit(cleaned)) return encode(cleaned);
    } else {
        if (!cleaned.empty() && cleaned.front() == '-') {
            OpenAtStart(beforeChrist, annoDomini);
            return encode(std::string(kZeroYear) + cleaned);
        }
        if (BeginsWithDigit(cleaned)) return encode(cleaned);
        return services.norm(text);
    }
    // Goes from the last comma backwards, because the date usually closes the heading. After a
    // comma, "APR 1865" gives "1865E04D8134", and "APR 14 1865" adds the day to the extension
    // before the year is encoded.
    for (long i = vb::Len(cleaned); i >= 1; --i) {
        if (cleaned[static_cast<std::size_t>(i - 1)] != ',') continue;
        const std::string r = vb::Trim(vb::Mid(cleaned, i + 1));
        if (BeginsWithDigit(r)) return encode(vb::Trim(vb::Mid(cleaned, i + 2)));
        if (IsThisAMonthName(r, extension, services)) {
            if (!vb::InStr(r, " ")) return encode(cleaned);
            const std::string s = AfterFirstBlank(r);
            if (!vb::InStr(s, " ")) return encode(s);
            extension += Day(FirstWord(s));
            const std::string rest = AfterFirstBlank(s);
            return encode(!rest.empty() && IsYearStart(rest.front()) ? rest : s);
        }
    }
    // Both words are four characters long with their blanks, which is why p + 4 fits either.
    // "REVOLUTION OF 1848" gives "1848D8151".
    for (std::string_view word : {" OF ", " DE "}) {
        if (const long p = LastPosition(cleaned, word)) {
            const std::string after = vb::Trim(vb::Mid(cleaned, p + 4));
            if (BeginsWithDigit(after)) return encode(after);
        }
    }
    if (IsThisAMonthName(cleaned, extension, services)) {
        if (vb::InStr(cleaned, " ")) {
            const std::string year = AfterFirstBlank(cleaned);
            // Only a full four-digit year counts here: "JUL 1830" gives "1830E07D8169". Anything
            // else that begins with a month is keyed by its words, and the extension is dropped.
            if (vb::Len(year) > 3 && IsYearStart(year[0]) && IsAsciiDigit(year[1]) && IsAsciiDigit(year[2]) && IsAsciiDigit(year[3])) {
                return encode(year);
            }
        }
        extension.clear();
        return services.norm(cleaned);
    }
    if (const long to = vb::InStr(cleaned, " TO "); to && IsYearAfterTo(cleaned, to)) {
        return encode(vb::Trim(vb::Mid(cleaned, to + 4)));
    }
    return services.norm(cleaned);
}

}  // namespace quillmark::rules
