// The analysis of dissertation notes.  It is conservative on purpose: a note that
// follows none of the known patterns is left as the cataloguer typed it.
#include "rda/ThesisNote.h"

#include <algorithm>
#include <array>

#include "marc/SubfieldDelimiter.h"
#include "marc/text/StringHelpers.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark::rda {
namespace {

using vb::InStr;
using vb::InStrRev;
using vb::Left;
using vb::Len;
using vb::Mid;
using vb::Trim;

// Each entry is a whole comparison form, in capitals and without punctuation, matched against all
// the text before the first "(". An introduction with one more word in it is therefore not
// recognised.
constexpr std::array<std::string_view, 19> kThesisWords = {
    "THESIS",        "DISSERTATION",     "INAUGURAL DISSERTATION",  "DOCTORAL PROJECT",
    "DISS",          "THESE",            "THE AUTHORS THESIS",      "TESIS",
    "PROEFSKRIFT",   "THESE COMPLEMENTAIRE", "THESISE",             "THESE DE DOCTORAT DETAT",
    "INAUG DISS",    "PROEFSCHRIFT",     "HONORS THESIS",           "SENIOR THESIS",
    "THE TRANSLATORS THESIS", "THE EDITORS THESIS", "PROEFSKRIF",
};

// Words that may stand before the year of a date.
constexpr std::array<std::string_view, 29> kDateWords = {
    "JANUARY", "JAN",  "FEBRUARY", "FEB",     "MARCH", "MAR",      "APRIL", "APR",  "MAY",  "JUNE",
    "JE",      "JULY", "JY",       "AUGUST",  "AUG",   "SEPTEMBER", "SEPT", "SEP",  "OCTOBER", "OCT",
    "NOVEMBER", "NOV", "DECEMBER", "DEC",     "SPRING", "SUMMER",  "FALL",  "AUTUMN", "WINTER",
};

// One spelling of a month or season as it reads in the comparison form, with the name that is
// written into the date in its place.
struct MonthName {
    std::string_view form;
    std::string_view name;
};
// Holds forms such as "JUN" and "JL" that kDateWords lacks. They matter for a month taken from the
// end of the institution, because DateIsOk has by then passed the date without it.
constexpr std::array<MonthName, 34> kMonthNames = {{
    {"JAN", "January"},    {"JANUARY", "January"},     {"FEB", "February"},  {"FEBRUARY", "February"},
    {"MAR", "March"},      {"MARCH", "March"},         {"APR", "April"},     {"APRIL", "April"},
    {"MY", "May"},         {"MAY", "May"},             {"JN", "June"},       {"JUN", "June"},
    {"JUNE", "June"},      {"JL", "July"},             {"JUL", "July"},      {"JULY", "July"},
    {"AUG", "August"},     {"AUGUST", "August"},       {"SEP", "September"}, {"SEPT", "September"},
    {"SEPTEMBER", "September"}, {"OCT", "October"},    {"OCTOBER", "October"}, {"NOV", "November"},
    {"NOVEMBER", "November"}, {"DEC", "December"},     {"DECEMBER", "December"}, {"SPRING", "Spring"},
    {"SUMMER", "Summer"},  {"FALL", "Fall"},           {"AUTUMN", "Autumn"}, {"WINTER", "Winter"},
}};

// Kept in lower case because IsNonThesisNote lowers the note before it searches.
constexpr std::array<std::string_view, 14> kNonThesisPhrases = {
    "abstract of", "based on",         "issued also", "originally",    "praeses",
    "respondent",  "revision of",      "submitted to", "thesis statement", "translation of",
    "the author's", "under the title", "under title", "with title",
};

// Compares whole strings in exact case, so callers pass comparison forms.
template <std::size_t N>
bool OneOf(std::string_view s, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Gives an empty view when the form is unknown, which callers take as "no month". The names are
// literals, so the view stays valid.
std::string_view MonthFor(std::string_view form) {
    for (const auto& m : kMonthNames) {
        if (m.form == form) return m.name;
    }
    return {};
}

bool HasDigit(std::string_view s) { return std::any_of(s.begin(), s.end(), IsAsciiDigit); }
// True for an empty text as well, so a caller that needs at least one digit must test for that
// itself.
bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsAsciiDigit); }
// Positions count from 1 and 0 means not found. Both sides are put in upper case, and the place
// found is then used to cut the text as typed.
long InStrNoCase(std::string_view s, std::string_view find) { return InStr(vb::UCase(s), vb::UCase(find)); }
long InStrRevNoCase(std::string_view s, std::string_view find) { return InStrRev(vb::UCase(s), vb::UCase(find)); }

// Shortens each run of blanks to one blank. A run at the front also keeps one, so trimming is left
// to the caller.
std::string CollapseBlanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

// The trimmed text without one final character `c` (trimmed again).
std::string DropFinal(std::string_view s, char c) {
    std::string t = Trim(s);
    if (!t.empty() && t.back() == c) t = Trim(Left(t, Len(t) - 1));
    return t;
}

// A year that begins with 1 or 2 followed by three digits.
bool IsPlainYear(std::string_view s) {
    return s.size() == 4 && (s[0] == '1' || s[0] == '2') && AllDigits(s.substr(1));
}

// Accepts a plain year, a month or season with a year, or two groups of digits such as "1998
// 1999". The comparison form is cut at its last blank, so "MAY 5 1999" gives the word "MAY 5",
// which is not in the list, and is refused.
bool DateIsOk(std::string_view date, const ThesisNoteText& text) {
    // Four octets are judged as typed, without the comparison form, so "199?" is refused at once.
    if (date.size() == 4) return IsPlainYear(date);
    const std::string n = text.Norm(date);
    if (n.size() == 4) return IsPlainYear(n);
    if (n.empty()) return false;
    const long k = InStrRev(n, " ");
    if (k == 0) return false;
    const std::string word = Left(n, k - 1);
    const std::string after = Mid(n, k + 1);
    if (OneOf(word, kDateWords)) return !after.empty() && (after[0] == '1' || after[0] == '2') && AllDigits(after);
    if (k != 5) return false;
    // The blank is fifth here, so the first group has four places: "1998 99" passes with "998" and
    // "99" as digits.
    if (n[0] == '1' || n[0] == '2') return AllDigits(Mid(n, 2, 3)) && AllDigits(Mid(n, 6));
    return true;
}

// The leading digits of a text as a number (0 when it has none); saturates.
long LeadingNumber(std::string_view s) {
    long v = 0;
    for (const char c : s) {
        // The limit is tested before the multiplication, so v never exceeds 10000009 and fits a
        // 32-bit long.
        if (!IsAsciiDigit(c) || v > 1000000) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A month or season at the end of the institution moves to the front of the date.
void MoveMonthToDate(std::string& institution, std::string& date, const ThesisNoteText& text) {
    if (institution.empty()) return;
    std::string n = text.Norm(institution);
    long blank = InStrRev(n, " ");
    // A single word is the whole institution, so there is nothing that could be split off.
    if (blank == 0) return;
    std::string last = Mid(n, blank + 1);
    std::string day;
    // A last word with a leading number from 1 to 31 may be a day, and then the month must stand
    // before it: "STATE UNIVERSITY MAY 5" gives day "5" and last "MAY".
    if (const long number = LeadingNumber(last); number > 0 && number < 32) {
        day = last;
        n = Left(n, blank - 1);
        blank = InStrRev(n, " ");
        if (blank == 0) return;
        last = Mid(n, blank + 1);
    }
    const std::string_view name = MonthFor(last);
    // Up to here only copies were changed, so leaving now keeps institution and date as they were.
    if (name.empty()) return;
    if (!day.empty() && (last == "SUMMER" || last == "FALL" || last == "AUTUMN" || last == "WINTER")) return;
    // The month was found in the comparison form but must be cut from the text as typed. The
    // search runs from the right because the same letters may occur earlier, as in "Mayville
    // College, May".
    const long at = InStrRevNoCase(institution, last);
    if (at == 0) return;
    institution = Trim(Left(institution, at - 1));
    if (!day.empty()) {
        if (const long d = InStrRevNoCase(institution, day); d > 0) institution = Trim(Left(institution, d - 1));
    }
    // Drops the mark that parted the institution from the month: "State University, May" was cut
    // to "State University," and becomes "State University".
    if (!institution.empty() && (institution.back() == ',' || institution.back() == ';' || institution.back() == ':')) {
        institution = Trim(Left(institution, Len(institution) - 1));
    }
    // With the date "1999" this gives "May 1999", or "May 5, 1999" when a day was found.
    date = day.empty() ? std::string(name) + " " + date : std::string(name) + " " + day + ", " + date;
}

}  // namespace

std::string_view ThesisNoteMessage(int code) {
    switch (code) {
        case kThesisNoSeparator: return "General error; 502 not parsed";
        case kThesisNotStartingWithA: return "Does not start with $a; 502 not parsed";
        case kThesisMoreSubfields: return "More subfields than just $a; 502 not parsed";
        case kThesisBlockingText: return "Blocking text present; 502 not parsed";
        case kThesisDoubleDoubleDashes: return "Double double dashes; 502 not parsed";
        case kThesisNothingAfterSeparator: return "Nothing after double dashes; 502 not parsed";
        case kThesisBadParentheses: return "Bad parentheses; 502 not parsed";
        case kThesisShortIntroductoryWord: return "Short introductory word; 502 not parsed";
        case kThesisUnrecognizedIntroductoryWord: return "Unrecognized introductory word; 502 not parsed";
        case kThesisBadDegree: return "Degree type contains bad data; 502 not parsed";
        case kThesisTrialDateNotOk: return "Trial date not OK; 502 not parsed";
        case kThesisYearNotOk: return "Year not OK; 502 not parsed";
        default: return "";
    }
}

// Apart from the listed forms, the text must be single capitals parted by single blanks, as in "M
// A" or "M B A". Such a text has an odd length, and one letter alone passes too. "PH D" and "D
// MUS" break this pattern and so have to be listed.
bool IsDegreeAbbreviation(std::string_view s) {
    if (s == "PH D" || s == "M MUSIC" || s == "D MUSIC" || s == "ED D" || s == "D MUS") return true;
    if (s.empty() || s.size() % 2 == 0) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool letterPlace = i % 2 == 0;  // 1-based odd positions
        if (letterPlace ? !(s[i] >= 'A' && s[i] <= 'Z') : s[i] != ' ') return false;
    }
    return true;
}

// One phrase anywhere in the note is enough, even inside a longer word or title, because this is a
// plain substring search.
bool IsNonThesisNote(std::string_view note) {
    const std::string lower = vb::LCase(note);
    return std::any_of(kNonThesisPhrases.begin(), kNonThesisPhrases.end(),
                       [&](std::string_view p) { return lower.find(p) != std::string::npos; });
}

// Cleans the text, splits it at the separator, takes the degree from the left part and the
// institution and date from the right. "Thesis (M.A.)--State University, 1999." gives "M.A.",
// "State University" and "1999". Any step may refuse the note. Miscellaneous can be filled before
// a later refusal, while the other three parts are set only at the end.
int ParseThesisNote(std::string_view note, std::string_view dateFrom008, ThesisNoteParts& parts,
                    bool uppercaseDegreeType, const ThesisNoteText& text) {
    parts = ThesisNoteParts{};
    const std::string d(1, kSubfieldDelimiter);

    // The working text.
    std::string w = Trim(note);
    if (w.ends_with(",")) w = Trim(Left(w, Len(w) - 1));
    // Backwards, so that a run of any length of three or more dashes ends as "--".
    w = text::ReplaceCharacters(w, "---", "--", false);
    // A last bracket that holds only date characters is turned into a date after a comma, which
    // the later split relies on: "State University [1999]" becomes "State University, 1999]", and
    // the "]" goes in the next step. Text that already ends in a comma gets only a blank.
    if (const long p = InStrRev(w, "["); p > 0) {
        const std::string after = Trim(Mid(w, p + 1));
        if (std::all_of(after.begin(), after.end(),
                        [](char c) { return std::string_view("0123456789?]u.,").find(c) != std::string_view::npos; })) {
            const std::string before = Trim(Left(w, p - 1));
            w = before + (before.ends_with(",") ? " " : ", ") + after;
        }
    }
    w = CollapseBlanks(vb::Replace(vb::Replace(w, "[", " "), "]", " "));
    // Must come before the test for $a, so that a note already divided gets its own code, for
    // which there is no message, instead of a refusal.
    if (InStr(w, d + "d") || InStr(w, d + "c") || InStr(w, d + "b")) return kThesisAlreadySubfielded;
    // Notes naming this university may use more separators and introductory words than others. The
    // whole note is searched, so the answer does not depend on where it is split later.
    const bool home = InStrNoCase(w, "Brackenfield Univ") > 0;
    // Text without a leading delimiter is accepted as it is. Otherwise the delimiter and its code,
    // two octets, are removed.
    if (w.starts_with(d)) {
        if (Mid(w, 2, 1) != "a") return kThesisNotStartingWithA;
        w = Mid(w, 3);
    }
    if (InStr(w, d + "b") || InStr(w, d + "c") || InStr(w, d + "d") || InStr(w, d + "g") || w.ends_with(d)) {
        return kThesisMoreSubfields;
    }
    if (IsNonThesisNote(w)) return kThesisBlockingText;

    // The separator between the thesis part and the remainder.
    std::string thesis;
    std::string rest;
    // Cuts around a separator that starts at the 1-based place `at` and is `width` octets wide.
    // For " - " a width of 2 is enough, since trimming removes the last blank.
    auto cutAt = [&](long at, long width) {
        thesis = Trim(Left(w, at - 1));
        rest = Trim(Mid(w, at + width));
    };
    const long c = InStrRev(w, "--");
    // Left(w, c) holds only the first dash of the last pair, so that pair cannot match itself and
    // a hit means an earlier "--".
    if (c > 0 && InStr(Left(w, c), "--") > 0) {
        const std::string r = Trim(Mid(w, c + 2));
        const long comma = InStr(r, ", ");
        if (comma == 0) return kThesisDoubleDoubleDashes;
        const std::string campus = text.Norm(Left(r, comma - 1));
        // A second "--" is allowed only before one of these campus names. "Thesis
        // (M.S.)--University of X--Columbia, 1999" is then cut at "--university", and the
        // institution keeps its inner dashes.
        if (campus != "COLUMBIA" && campus != "LINCOLN" && campus != "MADISON" && campus != "ROLLA") {
            return kThesisDoubleDoubleDashes;
        }
        const long university = InStrNoCase(w, "--university");
        if (university == 0) return kThesisDoubleDoubleDashes;
        cutAt(university, 2);
    } else if (c > 0) {
        cutAt(c, 2);
    } else if (!home) {
        // The last " - " is taken, so an earlier one stays in the thesis part.
        const long s = InStrRev(w, " - ");
        if (s == 0) return kThesisNoSeparator;
        cutAt(s, 2);
    } else if (const long s = InStr(w, "), Brackenf"); s > 0) {
        // The ")" stays with the thesis part, since the degree search needs it. The remainder
        // starts after the three octets "), ".
        thesis = Trim(Left(w, s));
        rest = Trim(Mid(w, s + 3));
    } else if (const long s2 = InStrRev(w, " - "); s2 > 0) {
        cutAt(s2, 2);
    } else if (const long s3 = InStrRev(w, ")- "); s3 > 0) {
        thesis = Trim(Left(w, s3));
        rest = Trim(Mid(w, s3 + 3));
    } else if (vb::UCase(w).starts_with("THESIS (MBA), BRACK")) {
        // "Thesis (MBA)" is 12 octets long, and after the comma and the blank the remainder starts
        // at 15.
        thesis = Trim(Left(w, 12));
        rest = Trim(Mid(w, 15));
    } else {
        return kThesisNoSeparator;
    }
    if (rest.empty()) return kThesisNothingAfterSeparator;

    // The degree, from the thesis part.
    std::string degree;
    bool searchedHome = false;
    // Runs a second time only through the `continue` below, and searchedHome allows that once, so
    // the loop ends.
    for (;;) {
        const long g = InStr(thesis, "(");
        const long h = InStr(thesis, ")");
        if (g == 0) {
            // Without parentheses the whole thesis part must itself be a degree, such as "M.A.",
            // and it is kept as typed.
            if (home && IsDegreeAbbreviation(text.Norm(thesis))) {
                degree = thesis;
                break;
            }
            return kThesisBadParentheses;
        }
        if (h == 0) {
            if (home && !searchedHome) {
                searchedHome = true;
                // An open parenthesis without its end means that the separator was found inside
                // it. "Res. proj. (M.S.--Nursing), Brackenfield Univ., 1999" was cut after "M.S."
                // and is now cut again after the ")".
                if (const long l = InStrNoCase(w, "), Brackenfi"); l > 0) {
                    thesis = Left(w, l);
                    rest = Mid(w, l + 2);
                    continue;
                }
            }
            return kThesisBadParentheses;
        }
        // Refuses "()" and a ")" that stands before the "(", so the length h - g - 1 below is at
        // least 1.
        if (h <= g + 1) return kThesisBadParentheses;
        const std::string intro = text.Norm(Left(thesis, g - 1));
        if (intro.size() < 2) return kThesisShortIntroductoryWord;
        const std::string inParens = Mid(thesis, g + 1, h - g - 1);
        if (OneOf(intro, kThesisWords)) {
            degree = inParens;
        } else if (intro == "PROJECT" || intro == "MEMOIRE") {
            // Both words have seven letters, so with one blank the "(" is at place 9 and the
            // degree starts at 10. "Project (M.A., History)" gives degree "M.A." and miscellaneous
            // "History".
            if (!home || Mid(thesis, 9, 1) != "(") return kThesisUnrecognizedIntroductoryWord;
            degree = DropFinal(Mid(thesis, 10), ')');
            if (const long comma = InStr(degree, ","); comma > 0) {
                parts.Miscellaneous = Trim(Mid(degree, comma + 1));
                degree = Trim(Left(degree, comma - 1));
            }
        } else if (intro == "RES PROJ" || intro == "RESEARCH PROJECT") {
            if (!home) return kThesisUnrecognizedIntroductoryWord;
            if (const long dash = InStr(inParens, "-"); dash > 0) {
                std::string misc = Trim(Mid(inParens, dash + 1));
                // The text was split at the first dash, so a "--" leaves one more dash to remove.
                if (misc.starts_with("-")) misc = Trim(Mid(misc, 2));
                parts.Miscellaneous = misc;
                degree = Trim(Left(inParens, dash - 1));
            } else {
                degree = inParens;
            }
            if (!IsDegreeAbbreviation(text.Norm(degree))) return kThesisUnrecognizedIntroductoryWord;
        } else if (intro == "FELLOWSHIP ESSAY" || intro == "PRIZE ESSAY" || intro == "ESSAY") {
            const long place = intro == "FELLOWSHIP ESSAY" ? 18 : intro == "PRIZE ESSAY" ? 12 : 7;
            if (!home || g != place) return kThesisUnrecognizedIntroductoryWord;
            degree = DropFinal(Mid(thesis, g + 1), ')');
            long cut = InStr(degree, "-");
            // A hyphen goes before a comma as the place to split; the comma counts only when there
            // is no hyphen.
            if (cut == 0) cut = InStr(degree, ",");
            if (cut > 0) {
                std::string misc = Trim(Mid(degree, cut + 1));
                if (misc.starts_with("-")) misc = Trim(Mid(misc, 2));
                parts.Miscellaneous = text.UCaseFirstWord(misc);
                degree = Trim(Left(degree, cut - 1));
            }
            // Only these exact spellings get their points; any other degree stays as typed.
            if (degree == "BA") degree = "B.A.";
            else if (degree == "BS") degree = "B.S.";
            else if (degree == "MA") degree = "M.A.";
            else if (degree == "PhB") degree = "Ph.B.";
            else if (degree == "PhD") degree = "Ph.D.";
            else if (degree == "BL" && intro == "PRIZE ESSAY") degree = "B.L.";
        } else if (intro == "RES PROJ D MUS" || intro == "RES PROJ D MUSIC" || intro == "RES PROJ D") {
            if (!home) return kThesisUnrecognizedIntroductoryWord;
            // Here the introductory words name the degree, so the text in the parentheses is not
            // used for it.
            degree = "D. Mus.";
        } else {
            if (!home || !IsDegreeAbbreviation(intro)) return kThesisUnrecognizedIntroductoryWord;
            // The degree stands before the parenthesis, which holds the miscellaneous part: "M.A.
            // (History)" gives "M.A." and "History". A part whose comparison form is empty is
            // dropped.
            degree = Trim(Left(thesis, g - 1));
            std::string misc = Trim(vb::Replace(Mid(thesis, g + 1), ")", ""));
            parts.Miscellaneous = text.Norm(misc).empty() ? std::string() : misc;
        }
        break;
    }
    // With doubled parentheses, "((M.A.))", the text between the first "(" and the first ")" still
    // begins with "(".
    if (degree.starts_with("(")) degree = Trim(Mid(degree, 2));
    if (degree.empty() || IsAsciiDigit(degree[0]) || degree.starts_with("III")) return kThesisBadDegree;

    // The institution and the date, from the remainder.
    std::string institution;
    std::string date;
    // The last comma is used because an institution may contain commas itself.
    if (const long comma = InStrRev(rest, ","); comma > 0) {
        institution = Trim(Left(rest, comma - 1));
        date = Trim(Mid(rest, comma + 1));
        // Without a digit the text after the comma belongs to the institution, as in "State
        // University, Springfield", and the year comes from the 008 field.
        if (!HasDigit(date)) {
            institution = Trim(rest);
            date = std::string(dateFrom008);
        }
    } else {
        const std::string r = DropFinal(rest, '.');
        const long n = Len(r);
        // Looks for a final year without a comma before it. In "State University 1999" n is 21, so
        // index 17 is the "1" and index 16 the blank. The test n > 7 keeps these indexes in range.
        if (n > 7 && (r[static_cast<std::size_t>(n - 4)] == '1' || r[static_cast<std::size_t>(n - 4)] == '2') &&
            AllDigits(Mid(r, n - 2)) && (r[static_cast<std::size_t>(n - 5)] == '.' || r[static_cast<std::size_t>(n - 5)] == ' ')) {
            date = Mid(r, n - 3);
            institution = Trim(Left(r, n - 4));
        } else {
            // A digit elsewhere may belong to a date that cannot be read, so the note is refused
            // and the year of the 008 is not used.
            if (HasDigit(r)) return kThesisTrialDateNotOk;
            institution = r;
            date = std::string(dateFrom008);
        }
    }
    // Final points go only after a digit or a blank, so "1999.." becomes "1999" while the point of
    // an abbreviation stays. The size test protects the index.
    if (date.ends_with("..") && date.size() > 2) {
        const char before = date[date.size() - 3];
        if (before == ' ' || IsAsciiDigit(before)) date = Trim(Left(date, Len(date) - 2));
    }
    if (date.ends_with(".") && date.size() > 1) {
        const char before = date[date.size() - 2];
        if (before == ' ' || IsAsciiDigit(before)) date = Trim(Left(date, Len(date) - 1));
    }
    // Must come before MoveMonthToDate, whose result may be "May 5, 1999", a form DateIsOk
    // refuses. A date from the 008 is checked here too.
    if (!DateIsOk(date, text)) return kThesisYearNotOk;

    if (home) {
        // Splits "M.A., History" into "M.A." and "History"; Left(degree, at) keeps the point.
        if (const long at = InStr(degree, "., "); at > 0) {
            const std::string misc = Trim(Mid(degree, at + 3));
            parts.Miscellaneous = text.Norm(misc).empty() ? std::string() : misc;
            degree = Left(degree, at);
        }
    }
    MoveMonthToDate(institution, date, text);
    // Writes a leading month in full, so "Sept 1999" becomes "September 1999". Mid(date, blank)
    // keeps the blank, and a word that is not in the table stays as typed.
    if (const long blank = InStr(date, " "); blank > 0) {
        const std::string_view name = MonthFor(text.Norm(Left(date, blank - 1)));
        if (!name.empty()) date = std::string(name) + Mid(date, blank);
    }
    if (uppercaseDegreeType) degree = text.UCaseFirstWord(degree);
    parts.Degree = degree;
    parts.Institution = institution;
    parts.Date = date;
    return kThesisParsed;
}

}  // namespace quillmark::rda
