// A whole physical description: each lettered subfield expanded, the full stop
// between subfields that the leader asks for, and text after " : ", " ; " or "+"
// recoded as subfield b, c or e when the first pass reported it.
#include <string>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/RdaRecord.h"
#include "rda/abbrev/Expand300.h"

namespace quillmark::rda {

namespace {

bool IsDigitCode(std::string_view code) {
    return code.empty() || (code.size() == 1 && code[0] >= '0' && code[0] <= '9');
}

struct FieldWalk {
    std::string_view defaultSubfieldCode;
    Utf8MarcRecordClass& record;
    ReportChannel channel;
    const std::string& scriptSmallL;
    std::string_view recordIdentifier;
    bool replaceBracketedNumbers;
    bool combineUnnumberedSequences;

    std::string Subfield(std::string_view code, std::string_view text) const {
        return Expand300Subfield(code, text, record, channel, scriptSmallL, recordIdentifier,
                                 replaceBracketedNumbers, combineUnnumberedSequences);
    }

    // One pass over the subfields; k is the code of the first, r the rest.
    std::string Walk(std::string k, std::string r) const {
        const std::string d = record.MarcDelimiter();
        std::string o;
        for (;;) {
            const long i = vb::InStr(r, d);
            if (i == 0) break;
            if (i == 1) {
                k = vb::Mid(r, 2, 1);
                r = vb::Mid(r, 3);
                continue;
            }
            const std::string p = vb::Left(r, i - 1);
            if (IsDigitCode(k)) {
                o += d + k + p;
            } else {
                o += d + k + Subfield(k, p);
                if (k == "a" || k == "b") {
                    const std::string form = record.GetLeaderValue(18, 1);
                    const bool punctuated = form.empty() || form == "a" || form == "i" || form == "p" || form == "r";
                    const char last = o.empty() ? '\0' : o.back();
                    if (!punctuated && last != '.' && last != ',' && last != ';' && last != ':') o += ".";
                }
            }
            k = vb::Mid(r, i + 1, 1);
            r = vb::Mid(r, i + 2);
        }
        if (!k.empty()) {
            o += d + k + (IsDigitCode(k) ? r : Subfield(k, r));
        } else {
            const std::string code = defaultSubfieldCode.empty() ? "a" : std::string(defaultSubfieldCode);
            o += IsDigitCode(code) ? r : Subfield(code, r);
        }
        return o;
    }
};

// Whether text after " ; " states dimensions: a number followed by a unit of
// length ("24 cm.", "30 x 40 cm", "4 3/4 in.").  A second extent such as
// "2 sound discs" is no dimension and stays where it is.
bool StatesDimensions(std::string_view text, Utf8MarcRecordClass& record) {
    const std::string n = record.NormString(text, true, "V");
    std::string previous;
    std::string rest = n;
    while (!rest.empty()) {
        const long b = vb::InStr(rest, " ");
        const std::string word = b ? vb::Left(rest, b - 1) : rest;
        rest = b ? vb::Mid(rest, b + 1) : std::string();
        if ((word == "CM" || word == "MM" || word == "IN") && !previous.empty() &&
            previous.find_first_not_of("0123456789") == std::string::npos) {
            return true;
        }
        previous = word;
    }
    return false;
}

// The opening shared by the colon and semicolon steps, for the separator at p
// and the subfield code it may start.  Text that names its code ("$b ...",
// "b ...") is recoded here; text too short, or opening with another mark, stays.
// Returns the trimmed text after the separator when the step's own test is to
// decide, "" when the step is done.
std::string TextAfterSeparator(std::string& t, long p, char code, const std::string& d,
                               Utf8MarcRecordClass& record) {
    const std::string a = vb::Trim(vb::Mid(t, p + 2));
    if (vb::Len(record.NormString(a, true, "V")) < 3) return {};
    const std::string named = std::string(1, code) + " ";
    switch (a.front()) {
    case '#':
    case '$':
        if (vb::Left(a, 3) == a.front() + named) t = vb::Left(t, p + 1) + d + code + vb::Trim(vb::Mid(a, 3));
        return {};
    case '+':
    case '&':
    case ':':
    case ';':
    case ',':
        return {};
    default:
        break;
    }
    if (vb::Left(a, 2) == named) {
        t = record.SafeStuff(t, p + 2, 3, d + code);
        return {};
    }
    return a;
}

// Recodes the text after the first " : " as subfield b.
void ColonStep(std::string& t, long e, const std::string& d, Utf8MarcRecordClass& record) {
    if (vb::InStr(t, d + "b") > 0) return;
    const long p = vb::InStr(t, " : ");
    if (!(p > 0 && p < e)) return;
    const long c = vb::InStr(t, d + "c");
    if (!(c == 0 || p < c)) return;
    if (TextAfterSeparator(t, p, 'b', d, record).empty()) return;
    const std::string stretch = c == 0 ? vb::Mid(t, p) : vb::Mid(t, p, c - p);
    const bool aboutPages = vb::InStr(stretch, "page") > 0 && vb::InStr(stretch, "pages of") == 0 &&
                            vb::InStr(stretch, "page of") == 0;
    if (vb::InStr(vb::Left(t, p - 1), "facsimile") == 0 && !aboutPages && IsOutsideParentheses(t, p + 2)) {
        t = record.SafeStuff(t, p + 2, 1, d + "b");
    }
}

// Recodes the text after the first " ; " as subfield c.
void SemicolonStep(std::string& t, long e, const std::string& d, Utf8MarcRecordClass& record) {
    if (vb::InStr(t, d + "c") > 0) return;
    const long p = vb::InStr(t, " ; ");
    if (!(p > 0 && p < e)) return;
    const long b = vb::InStr(t, d + "b");
    if (!(b == 0 || b < p)) return;
    const std::string a = TextAfterSeparator(t, p, 'c', d, record);
    if (a.empty()) return;
    if (StatesDimensions(a, record) && IsOutsideParentheses(t, p + 2)) t = record.SafeStuff(t, p + 2, 1, d + "c");
}

// Recodes accompanying material after "+" in a last subfield c as subfield e.
// Returns whether it did.
bool PlusStep(std::string& o, const std::string& d, Utf8MarcRecordClass& record) {
    const long pc = vb::InStr(o, d + "c");
    if (pc == 0 || vb::InStr(pc + 1, o, d) > 0) return false;
    const long q = vb::InStr(pc, o, "+");
    if (q == 0) return false;
    std::string m;
    if (vb::Mid(o, q, 3) == "+e ") m = vb::Trim(vb::Mid(o, q + 2));
    else if (vb::Mid(o, q, 4) == "+ e ") m = vb::Trim(vb::Mid(o, q + 3));
    else m = vb::Trim(vb::Mid(o, q + 1));
    const std::string w = record.NormString(vb::Left(o, q - 1), true, "V");
    const long m2 = record.Rat(w, " ");
    if (m2 == 0) return false;
    const std::string unit = vb::Mid(w, m2 + 1);
    if (unit != "CM" && unit != "IN") return false;
    o = vb::Left(o, q - 1) + d + "e" + m;
    return true;
}

}  // namespace

std::string Expand300Field(std::string_view language, std::string_view defaultSubfieldCode,
                           std::string_view fieldText, Utf8MarcRecordClass& record, ReportChannel reportChannel,
                           std::string& scriptSmallL, std::string_view recordIdentifier,
                           bool replaceBracketedNumbers, bool combineUnnumberedSequences) {
    if (!ExpandsLanguage(language)) return std::string(fieldText);
    if (scriptSmallL.empty()) scriptSmallL = record.MarcLScript();
    const std::string d = record.MarcDelimiter();
    std::string k;
    std::string r;
    if (vb::Left(fieldText, 1) == d) {
        k = vb::Mid(fieldText, 2, 1);
        r = vb::Mid(fieldText, 3);
    } else {
        r = std::string(fieldText);
    }
    const bool mayReview = k == "a" && defaultSubfieldCode.empty();
    if (defaultSubfieldCode == "a" && r == "p. cm." && RdaRecord(record)) return "pages cm.";

    AddFieldsErrorList& list = TheAddFieldsErrorList();
    const long s = list.Count();
    const FieldWalk walk{defaultSubfieldCode, record, reportChannel, scriptSmallL,
                         recordIdentifier, replaceBracketedNumbers, combineUnnumberedSequences};
    std::string o = walk.Walk(k, r);
    if (mayReview && list.Count() != s) {
        const long de = vb::InStr(o, d + "e");
        const long e = de > 0 ? de : vb::Len(o);
        // The reports of this field, copied: a recoding withdraws them from the
        // list, yet each of them is still looked at.
        std::vector<AddFieldsError> reports;
        for (long i = s + 1; i <= list.Count(); ++i) reports.push_back(list.Entry(i));
        for (const AddFieldsError& report : reports) {
            const std::string& message = report.Message;
            const std::string& code = report.SubfieldCode;
            if (vb::InStr(message, "follows colon") > 0 || vb::InStr(message, "follows semicolon") > 0) {
                if (vb::InStr(3, o, d + "a") > 0) continue;
                std::string t = o;
                ColonStep(t, e, d, record);
                SemicolonStep(t, e, d, record);
                if (t != o) {
                    list.Truncate(s);
                    o = walk.Walk(vb::Mid(t, 2, 1), vb::Mid(t, 3));
                    break;
                }
            } else if (vb::InStr(message, "follows plus") > 0 && code == "c") {
                if (PlusStep(o, d, record)) list.Truncate(s);
            }
        }
    }
    // Nothing the walk does may leave a field without text.
    if (vb::Trim(o).empty() && !vb::Trim(fieldText).empty()) return std::string(fieldText);
    return o;
}

}  // namespace quillmark::rda
