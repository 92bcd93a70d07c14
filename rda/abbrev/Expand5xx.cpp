// Notes (5XX): blanks collapsed, and in the general and bibliography notes the
// abbreviations of title page, pages, volumes and leaves spelt out.
#include <string>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/abbrev/ExpandNotes.h"

namespace quillmark::rda {

namespace {

// The page or leaf number at the front of text: digits and "-", and once a roman
// numeral has been met (the switch is shared by the rules of one note) c, l, x, v, i.
std::string TakeNumber(std::string_view text, bool& roman) {
    if (OneOf(text.empty() ? '\0' : text.front(), "clixv")) roman = true;
    std::string taken;
    for (const char c : text) {
        if (IsAsciiDigit(c) || c == '-' || (roman && OneOf(c, "clxvi"))) taken.push_back(c);
        else break;
    }
    return taken;
}

void PageRule(std::string& t, long start, bool& roman, Utf8MarcRecordClass& record) {
    // The note's upper case, made again only when the note changes.
    std::string upper = vb::UCase(t);
    for (long p = vb::InStr(start, upper, "P."); p > 0; p = vb::InStr(p + 1, upper, "P.")) {
        // A "p." that opens the note, or one too near its start to follow "t.",
        // ends the rule: what follows is not read as pages.
        if (p == 1) return;
        const char b = At(t, p - 1);
        if (b == '.') {
            if (p < 4) return;
            const char title = At(t, p - 2);
            if (title == 'T' || title == 't') {
                const char before = At(t, p - 3);
                if (before != '-' && before != ' ') return;
                t = record.SafeStuff(t, p - 2, 4, title == 'T' ? "Title page" : "title page");
            }
            if (t.ends_with(" page")) t += ".";
            upper = vb::UCase(t);
        } else if (OneOf(b, " ([")) {
            std::string number = vb::Trim(vb::Mid(t, p + 2));
            number = vb::Replace(vb::Replace(number, "[", ""), "]", "");
            const std::string taken = TakeNumber(number, roman);
            if (taken.empty()) continue;
            t = record.SafeStuff(t, p, 2, vb::InStr(taken, "-") ? "pages " : "page ");
            upper = vb::UCase(t);
        }
    }
}

void VolumeRule(std::string& t, Utf8MarcRecordClass& record) {
    std::string upper = vb::UCase(t);
    for (long p = vb::InStr(upper, "VOL."); p > 0; p = vb::InStr(p + 1, upper, "VOL.")) {
        if (p == 1) return;
        const char b = At(t, p - 1);
        if (b == '.' || b == ',') t = record.SafeStuff(t, p, 4, " volume");
        else if (b == ' ') t = record.SafeStuff(t, p, 4, "volume");
        else continue;
        upper = vb::UCase(t);
    }
}

void LeafRule(std::string& t, bool& roman, Utf8MarcRecordClass& record) {
    for (long p = vb::InStr(t, "l."); p > 0; p = vb::InStr(p + 1, t, "l.")) {
        if (p == 1) return;
        const char b = At(t, p - 1);
        std::string number = vb::Trim(vb::Mid(t, p + 2));
        if (b == '(' || b == '[') {
            const long close = vb::InStr(number, b == '(' ? ")" : "]");
            if (close > 0) number = vb::Trim(vb::Left(number, close - 1));
        } else if (b != ' ') {
            continue;
        }
        const std::string taken = TakeNumber(number, roman);
        if (taken.empty()) continue;
        t = record.SafeStuff(t, p, 2, vb::InStr(taken, "-") ? "leaves " : "leaf ");
    }
}

}  // namespace

std::string Expand5xxField(std::string_view language, std::string_view tag, std::string_view fieldText,
                           Utf8MarcRecordClass& record, ReportChannel, const std::string&, std::string_view) {
    std::string t(fieldText);
    if (!ExpandsLanguage(language)) return t;
    if (tag == "533") {
        const long seven = vb::InStr(t, record.MarcDelimiter() + "7");
        if (seven == 0) return record.RemoveRepeatedCharacters(t, " ");
        return record.RemoveRepeatedCharacters(vb::Left(t, seven - 1), " ") + vb::Mid(t, seven);
    }
    if (tag != "500" && tag != "504") return record.RemoveRepeatedCharacters(t, " ");
    long start = 1;
    if (tag == "500") {
        start = vb::InStr(t, "--");
        if (start == 0) start = vb::InStr(t, " (");
        if (start == 0) return t;
    }
    bool roman = false;
    PageRule(t, start, roman, record);
    VolumeRule(t, record);
    LeafRule(t, roman, record);
    return record.RemoveRepeatedCharacters(t, " ");
}

}  // namespace quillmark::rda
