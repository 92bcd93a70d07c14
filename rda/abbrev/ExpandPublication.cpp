// Unknown place and publisher in RDA phrases (260 $a, $b) and "et al." in the
// brackets of a title statement (245).
#include "rda/abbrev/ExpandPublication.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::rda {

namespace {

// Both phrases come without brackets or closing marks, so a replacement that takes in a following
// "]" or "," has to put it back.
constexpr std::string_view kPlaceNotIdentified = "Place of publication not identified";
constexpr std::string_view kPublisherNotIdentified = "Publisher not identified";

bool IsWordCharacter(char c) {
    // Through unsigned char, since a plain char may be signed and would then never reach 0x80.
    // Every octet of a non-ASCII UTF-8 character counts as a word character.
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || u >= 0x80;
}

}  // namespace

// Only the first "[" is looked at, and the abbreviation must follow it at once. Where nothing
// matches, the text comes back trimmed but otherwise unchanged.
std::string ExpandPlaceOfPublication(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                                     ReportChannel, const std::string&, std::string_view) {
    const std::string t = vb::Trim(text);
    if (!ExpandsLanguage(language)) return t;
    const long b = vb::InStr(t, "[");
    if (b == 0) {
        // Without a bracket only the whole text "S.l. :" is recast, and it gains its brackets
        // here; a bare "S.l." is returned as it stands.
        if (vb::UCase(t) == "S.L. :") return "[" + std::string(kPlaceNotIdentified) + "] :";
        return t;
    }
    const std::string four = vb::UCase(vb::Mid(t, b + 1, 4));
    const std::string phrase(kPlaceNotIdentified);
    if (four == "S.L." || four == "N.P.") return record.SafeStuff(t, b + 1, 4, phrase);
    // "[S.l : s.n.]": the blank before the colon stays.
    if (four == "S.L ") return record.SafeStuff(t, b + 1, 3, phrase);
    // The fourth character matched is the bracket itself, so it is written back after the phrase.
    if (four == "S.L]") return record.SafeStuff(t, b + 1, 4, phrase + "]");
    if (four == "S. L" || four == "N. P") {
        // The spaced form needs its second full stop as fifth character: "[S. l.]" is replaced,
        // "[S. Louis]" is not.
        return vb::Mid(t, b + 5, 1) == "." ? record.SafeStuff(t, b + 1, 5, phrase) : t;
    }
    if (four == "V.P.") return record.SafeStuff(t, b + 1, 4, "Various places of publication");
    return t;
}

std::string ExpandPublisherName(std::string_view language, std::string_view text, Utf8MarcRecordClass& record,
                                ReportChannel, const std::string&, std::string_view) {
    const std::string t = vb::Trim(text);
    if (!ExpandsLanguage(language)) return t;
    const long b = vb::InStr(t, "[");
    // With no "[" b is 0 and start is 1, so the opening of the text itself is tested: "s.n.,"
    // becomes "Publisher not identified,", with no brackets added.
    const long start = b + 1;
    const std::string four = vb::UCase(vb::Mid(t, start, 4));
    const std::string phrase(kPublisherNotIdentified);
    if (four == "S.N." || four == "N.P.") {
        const std::string after = vb::Trim(vb::Mid(t, start + 4));
        const char first = after.empty() ? '\0' : vb::UCaseChar(after.front());
        if (first >= 'A' && first <= 'Z') return t;  // "[N.P.G. Press]" names a publisher
        return record.SafeStuff(t, start, 4, phrase);
    }
    if (four == "S. N" || four == "N. P") {
        return vb::Mid(t, start + 4, 1) == "." ? record.SafeStuff(t, start, 5, phrase) : t;
    }
    // "[s.n ; ...]": the blank stays.
    if (four == "N.P " || four == "S.N ") return record.SafeStuff(t, start, 3, phrase);
    if (four == "S.N]") return record.SafeStuff(t, start, 4, phrase + "]");
    if (four == "S.N,") return record.SafeStuff(t, start, 4, phrase + ",");
    if (four == "V.P.") return record.SafeStuff(t, start, 4, "Various publishers");
    return t;
}

// Without its full stop "et al" is recognized only at the end of the text or as the whole of it;
// the loop below finds the forms with a stop anywhere. changed is set afresh on each call.
std::string ReplaceEtAl(std::string_view text, Utf8MarcRecordClass& record, bool& changed) {
    changed = false;
    std::string t(text);
    const std::string upper = vb::UCase(t);
    if (upper.ends_with(" ET AL")) {
        // The match takes in the blank before "et": in "Smith et al", 11 long, it starts at 6 and
        // covers 6 characters.
        t = record.SafeStuff(t, vb::Len(t) - 5, 6, " and others");
        changed = true;
    } else if (upper.ends_with(" ET AL.")) {
        t = record.SafeStuff(t, vb::Len(t) - 6, 7, " and others");
        changed = true;
    }
    if (vb::UCase(t) == "ET AL") {
        changed = true;
        return "and others";
    }
    // From the back to the front, so that a replacement of another length leaves the positions
    // still to be visited unmoved.
    for (long p = vb::Len(t); p >= 1; --p) {
        // Only "et al." as a word: "[het al." is left alone.
        if (p > 1 && IsWordCharacter(t[static_cast<std::size_t>(p - 2)])) continue;
        const std::string six = vb::UCase(vb::Mid(t, p, 6));
        if (six == "ET AL." || six == "ET.AL.") {
            t = record.SafeStuff(t, p, 6, "and others");
            changed = true;
        } else if (six == "ET AL " && vb::Mid(t, p + 6, 1) == ".") {
            t = record.SafeStuff(t, p, 7, "and others");
            changed = true;
        }
    }
    return t;
}

std::string Expand245Subfield(std::string_view, std::string_view text, Utf8MarcRecordClass& record, ReportChannel,
                              const std::string&, std::string_view) {
    std::string t = vb::Trim(text);
    if (vb::InStr(t, "[") == 0 && vb::InStr(t, "]") == 0) return t;
    // Position of the nearest "]" to the right of p not yet paired with a "[", or 0 when there is
    // none; an unclosed "[" then runs to the end of the text.
    long close = 0;
    for (long p = vb::Len(t); p >= 1; --p) {
        const char c = t[static_cast<std::size_t>(p - 1)];
        if (c == ']') {
            close = p;
        } else if (c == '[') {
            const long b = p;
            const std::string inside = close ? vb::Mid(t, b + 1, close - b - 1) : vb::Mid(t, b + 1);
            bool changed = false;
            const std::string replaced = ReplaceEtAl(inside, record, changed);
            t = vb::Left(t, b) + replaced + (close ? vb::Mid(t, close) : std::string());
            // The dots before the bracket go only when "et al." was replaced inside it. "A. Smith
            // ... [et al.]" has b = 14 and a head of 8 characters; it becomes "A. Smith [and
            // others]", with the "[" now at 10, and the scan goes on leftwards from there.
            if (changed && b > 3) {
                const std::string before = vb::Trim(vb::Left(t, b - 1));
                if (before.ends_with("...")) {
                    const std::string head = vb::Trim(vb::Left(before, vb::Len(before) - 3));
                    t = vb::Trim(head + " " + vb::Mid(t, b));
                    p = vb::Len(head) + 2;  // the "[" in its new place
                    if (head.empty()) p = 1;
                }
            }
            close = 0;
        }
    }
    // A "]" with no "[" before it closes a bracket taken to open before the text: "Smith et al.]
    // rest" becomes "Smith and others] rest".
    if (close > 0) {
        bool changed = false;
        t = ReplaceEtAl(vb::Left(t, close - 1), record, changed) + vb::Mid(t, close);
    }
    return t;
}

}  // namespace quillmark::rda
