// Bracketed counts of unnumbered pages and leaves in RDA form, and the joining of
// neighbouring unnumbered sequences of one unit.
#include <string>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/abbrev/Expand300.h"

namespace quillmark::rda {

namespace {

// Recasts bracketed counts in an extent, so that "xii, [3] pages" reads "xii pages, 3 unnumbered
// pages". RecastBracketedPagination peels parentheses off the text and hands the inside to
// RecastBrackets, which collects the brackets in a first pass and rewrites them in a second.
// CombineUnnumberedSequences then tidies the blanks and may join neighbours of one unit. Positions
// are 1-based, and 0 means not found. When RecastBrackets returns false its text may be half
// rewritten, so the caller gives back the copy it took at the start.
bool Contains(std::string_view s, std::string_view find) { return vb::InStr(s, find) > 0; }
bool ContainsIgnoringCase(std::string_view s, std::string_view find) {
    return vb::InStr(vb::UCase(s), vb::UCase(find)) > 0;
}
bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// One bracketed arabic number kept for recasting.
struct Bracket {
    // Both positions refer to the text as first scanned. They stay valid because the rewriting
    // runs from right to left.
    long open;
    long close;
    bool plural;
    bool unitFollows;
    bool saysUnnumbered;  // "[3] unnumbered pages" already says so
};

// The bracket stage; nullopt-like: returns false when the text is to stay unchanged.
bool RecastBrackets(std::string& text, Utf8MarcRecordClass& record) {
    // These words and marks veto the whole text, not just the bracket beside them: "[3] pages, 1
    // folio" stays as it is.
    if (ContainsIgnoringCase(text, "volume") || ContainsIgnoringCase(text, "folio") ||
        ContainsIgnoringCase(text, "that is") || ContainsIgnoringCase(text, "of music") || Contains(text, "-") ||
        Contains(text, " : ") || vb::UCase(vb::Left(text, 4)) == "PAGE") {
        return false;
    }
    std::vector<Bracket> brackets;
    for (long z = vb::InStr(text, "]"); z > 0; z = vb::InStr(z + 1, text, "]")) {
        const std::string after = vb::Mid(text, z + 1, 4);
        bool unitFollows = false;
        bool saysUnnumbered = false;
        if (after == " pag" || after == " col") {
            unitFollows = false;
        } else if (after == " lea") {
            const long of = FirstFoundPosition(vb::InStr(2, vb::UCase(text), "LEAF OF"),
                                               vb::InStr(2, vb::UCase(text), "LEAVES OF"));
            // The unit must start two places after the bracket, past the blank: in "[3] leaves of
            // plates" the bracket closes at 3 and "leaves of" starts at 5.
            unitFollows = of == z + 2;
        } else if (after == " unn" || after == " fol") {
            unitFollows = true;
            saysUnnumbered = after == " unn";
        } else if (vb::Mid(text, z + 1, 2) == ", ") {
            unitFollows = false;
        } else {
            // A bracket that ends the text, or stands before anything else, stops the recasting of
            // the whole text.
            return false;
        }
        const long a = vb::InStrRev(vb::Left(text, z), "[");
        if (a == 0) return false;
        const std::string n = vb::Mid(text, a + 1, z - a - 1);
        // A roman count such as "[xii]" keeps its brackets without stopping the others; other
        // content that is not all digits stops everything.
        if (IsRomanNumeral(n)) continue;
        if (!AllDigits(n)) return false;
        brackets.push_back({a, z, vb::Val(n) > 1, unitFollows, saysUnnumbered});
    }
    if (brackets.empty()) return false;

    // Going from the last bracket to the first keeps the stored positions right, since what is
    // inserted lies behind the brackets still to come.
    for (auto it = brackets.rbegin(); it != brackets.rend(); ++it) {
        const long a = it->open;
        const long z = it->close;
        const std::string n = vb::Mid(text, a + 1, z - a - 1);
        const long u = FirstFoundPosition(FirstFoundPosition(vb::InStr(z, text, " pag"), vb::InStr(z, text, " lea")),
                                          vb::InStr(z, text, " col"));
        if (u == 0) return false;
        const std::string unitWord = vb::Mid(text, u, 4);
        const bool pages = unitWord == " pag";
        const bool leaves = unitWord == " lea";

        std::string p = vb::Left(text, a - 1);
        std::string s = vb::Trim(p);
        if (s.ends_with(",")) s = vb::Trim(vb::Left(s, vb::Len(s) - 1));
        if (!s.ends_with("]") && Contains(s, " ")) {
            // The last word before the bracket may be a count without a unit: with "xii, 120, [3]
            // pages" it is 120, and p becomes "xii, 120 pages, ". A single word such as "xii" has
            // no blank and gets its unit further down.
            const std::string w = vb::Mid(s, record.Rat(s, " ") + 1);
            bool counted = true;
            double count = 0;
            if (IsRomanNumeral(w)) {
                // Only "more than one" matters for the plural, so 125 serves for any numeral other
                // than I. This test must come before the next one, because "xii" ends in a small
                // letter too.
                count = record.NormString(w, true, "V") == "I" ? 1 : 125;
            } else if (!w.empty() && w.back() >= 'a' && w.back() <= 'z') {
                counted = false;
            } else {
                count = vb::Val(w);
            }
            if (counted) {
                if (vb::Mid(text, u + 1, 1) == "p") p = s + (count > 1 ? " pages, " : " page, ");
                else p = s + (count > 1 ? " leaves, " : " leaf, ");
            }
        }
        // What goes in depends on what follows the bracket. "[3] pages" needs just "unnumbered",
        // "[3] unnumbered pages" a blank, and "[2], 5 pages" the whole unit, giving "2 unnumbered
        // pages, 5 pages". Doubled blanks and a blank before a comma are left for
        // CombineUnnumberedSequences.
        std::string inserted;
        if (it->saysUnnumbered) inserted = " ";
        else if (it->unitFollows || u == z + 1) inserted = " unnumbered ";
        else if (pages) inserted = it->plural ? " unnumbered pages " : " unnumbered page ";
        else inserted = it->plural ? " unnumbered leaves " : " unnumbered leaf ";
        text = p + " " + n + inserted + vb::Mid(text, z + 1);

        if (a > 1) {
            const std::string pt = vb::Trim(p);
            const char last = pt.empty() ? '\0' : pt.back();
            if (!((last >= '0' && last <= '9') || last == ',' || pt.ends_with("page") || pt.ends_with("pages"))) {
                return false;
            }
            // Earlier text that names no unit takes the one found after the bracket: "xii, "
            // becomes "xii pages, ". In this branch p has kept its length, so position a is the
            // blank before the count.
            if (!Contains(p, "page") && !Contains(p, " lea") && !Contains(p, " col")) {
                std::string head = vb::RTrim(p);
                if (head.ends_with(",")) head.pop_back();
                const char* unit = pages ? " pages, " : leaves ? " leaves, " : " columns, ";
                text = head + unit + vb::Mid(text, a);
            }
        }
    }
    return true;
}

}  // namespace

std::string RecastBracketedPagination(std::string_view subfieldCode, std::string_view text,
                                      Utf8MarcRecordClass& record, bool replaceBracketedNumbers,
                                      bool combineUnnumberedSequences) {
    const std::string unchanged(text);
    if (!replaceBracketedNumbers || !(subfieldCode.empty() || subfieldCode == "a")) return unchanged;
    // Only a closing bracket can begin the recasting, in the text or in any part of it.
    if (text.find(']') == std::string_view::npos) return unchanged;
    std::string t(text);
    std::string prefix;
    std::string suffix;
    std::string f;
    // Peel an outer extent: "1 atlas (xii, [3] pages)" works inside the parentheses.
    for (;;) {
        if (ContainsIgnoringCase(t, "unpag")) return unchanged;
        const long o = vb::InStr(t, "(");
        if (o == 0) break;
        std::string b = vb::Trim(vb::Left(t, o - 1));
        const long w = vb::InStr(b, " ");
        if (w > 0) {
            f = vb::Left(b, w - 1);
            if (AllDigits(f)) b = vb::Trim(vb::Mid(b, w + 1));
        }
        for (long i = 1; i <= vb::Len(f); ++i) {
            const std::string c = vb::Mid(b, i, 1);
            if (c.empty() || c[0] < 'a' || c[0] > 'z') return unchanged;
        }
        // The prefix grows at its end and the suffix at its start, so nested parentheses close in
        // the right order. For "1 atlas (xii, [3] pages)" they are "1 atlas (" and ")".
        prefix += vb::Left(t, o);
        const long c = vb::InStrRev(t, ")");
        if (c == 0 || c <= w) return unchanged;
        suffix = vb::Mid(t, c) + suffix;
        if (!record.NormString(suffix, true, "V").empty() || Contains(prefix, "[") || Contains(prefix, "]") ||
            Contains(suffix, "[") || Contains(suffix, "]")) {
            return unchanged;
        }
        t = vb::Trim(vb::Mid(t, o + 1, c - o - 1));
    }
    if (!RecastBrackets(t, record)) return unchanged;
    return prefix + CombineUnnumberedSequences(t, record, combineUnnumberedSequences) + suffix;
}

std::string CombineUnnumberedSequences(std::string_view text, Utf8MarcRecordClass& record,
                                       bool combineUnnumberedSequences) {
    std::string t = record.RemoveRepeatedCharacters(text, " ");
    t = record.ReplaceCharacters(t, " ,", ",", false);
    // One unnumbered page or leaf is singular, whatever unit the count had before.
    t = record.ReplaceCharacters(t, " 1 unnumbered leaves", " 1 unnumbered leaf", false);
    t = record.ReplaceCharacters(t, " 1 unnumbered pages", " 1 unnumbered page", false);
    // Trimming waits until the singular forms are set, because a text recast from its first
    // character begins with the blank that " 1 unnumbered" has to match. That blank also keeps "11
    // unnumbered pages" out.
    t = vb::Trim(t);
    if (!combineUnnumberedSequences) return t;

    struct Unit {
        std::string_view one;   // "unnumbered page"
        std::string_view many;  // "unnumbered pages"
    };
    static constexpr Unit kUnits[] = {{"unnumbered page", "unnumbered pages"}, {"unnumbered leaf", "unnumbered leaves"}};
    // Each removal shifts the positions, so the search starts again from the front. "1 unnumbered
    // page, 1 unnumbered page, 2 unnumbered pages" becomes "1, 1 unnumbered pages, 2 unnumbered
    // pages" and then "1, 1, 2 unnumbered pages".
    for (bool removed = true; removed;) {
        removed = false;
        for (long p = vb::InStr(t, " unnumbered"); p > 0 && !removed; p = vb::InStr(p + 1, t, " unnumbered")) {
            const std::string rest = vb::Mid(t, p + 1);
            const Unit* unit = nullptr;
            long firstLength = 0;
            for (const Unit& u : kUnits) {
                if (rest.starts_with(std::string(u.one) + ",")) {
                    unit = &u;
                    firstLength = vb::Len(u.one) + 1;
                } else if (rest.starts_with(std::string(u.many) + ",")) {
                    unit = &u;
                    firstLength = vb::Len(u.many) + 1;
                }
            }
            // A sequence of another unit, or one with no comma after it, ends the joining for the
            // rest of the text.
            if (unit == nullptr) return t;
            // After the comma: a blank, the count of the second sequence, a blank.
            const long comma = p + firstLength;
            std::string after = vb::Mid(t, comma + 1);
            long secondStart = comma + 1;
            if (after.starts_with(" ")) {
                after.erase(0, 1);
                ++secondStart;
            }
            const long blank = vb::InStr(after, " ");
            if (blank == 0) continue;
            const std::string a = vb::Mid(after, blank + 1);
            secondStart += blank;
            if (a.empty()) continue;
            const bool leaves = unit == &kUnits[1];
            if (a == unit->one) {
                // The cut starts before the first "unnumbered" and ends before the comma: "2
                // unnumbered pages, 1 unnumbered page" becomes "2, 1 unnumbered page", and the
                // plural is then put on the end.
                t = vb::Left(t, p - 1) + vb::Mid(t, comma);
                if (leaves) t = vb::Left(t, vb::Len(t) - 1) + "ves";
                else t += "s";
            } else if (a == unit->many || a.starts_with(std::string(unit->many) + ",")) {
                t = vb::Left(t, p - 1) + vb::Mid(t, comma);
            } else if (a.starts_with(std::string(unit->one) + ",")) {
                // The second sequence takes the plural, then the first goes.
                const long at = secondStart + vb::Len(unit->one);
                // The later place is changed first, since cutting out the first unit would make
                // its position wrong.
                t = leaves ? record.SafeStuff(t, at - 1, 1, "ves") : record.SafeStuff(t, at, 0, "s");
                t = vb::Left(t, p - 1) + vb::Mid(t, comma);
            } else {
                continue;
            }
            removed = true;
        }
    }
    return t;
}

}  // namespace quillmark::rda
