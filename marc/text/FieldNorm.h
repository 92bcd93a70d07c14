// Field-level comparison forms under the schemes "V", "P" (NACO) and "Q", the
// subfields that take part, and the removal of nonfiling characters: the count
// of a nonfiling indicator, or a span between nonsort marks.
#pragma once

#include <string>
#include <string_view>

#include "marc/text/CaseChange.h"
#include "marc/text/Normalize.h"
#include "marc/text/StringHelpers.h"
#include "marc/text/TextContext.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

// The subfield codes of a tag that take part in its comparison form.
std::string ListSubfieldsForNormalization(std::string_view format, std::string_view tag);

// The indicator (1 or 2) that counts the nonfiling characters of a tag's $a in
// records of a format, or 0 when the tag has none.
int NonfilingIndicatorFor(std::string_view format, std::string_view tag);

// Whether a scheme letter may be stored as the record's scheme ("P" or "V", after
// trimming and upper-casing); gives the letter, or "" when it may not.
std::string ValidNormalizationScheme(std::string_view value);

// Sets the character object's scheme for the length of a scope.
template <class Chars>
class SchemeScope {
public:
    SchemeScope(Chars& chars, std::string_view scheme) : chars_(chars), saved_(chars.NormalizationScheme()) {
        chars_.NormalizationScheme(scheme);
    }
    ~SchemeScope() { chars_.NormalizationScheme(saved_); }
    SchemeScope(const SchemeScope&) = delete;
    SchemeScope& operator=(const SchemeScope&) = delete;

private:
    Chars& chars_;
    std::string saved_;
};

// $a cut at its first comma (when that is not its last character), both parts
// normalized and joined by ", "; else the whole $a normalized.
template <class Chars>
std::string NormNameAtComma(std::string_view a, bool split, const TextContext& ctx, Chars& chars) {
    const long comma = vb::InStr(a, ",");
    if (split && comma > 0 && comma < vb::Len(a)) {
        return NormString(vb::Left(a, comma - 1), true, "V", ctx, chars) + ", " +
               NormString(vb::Mid(a, comma + 1), true, "V", ContextAfter(ctx, vb::Left(a, comma)), chars);
    }
    return NormString(a, true, "V", ctx, chars);
}

// Removes every span between nonsort marks (or from a mark to the end of its
// subfield); true when one was removed.
template <class Chars>
bool RemoveNonfilingZone(std::string& text, const TextContext& ctx, Chars& chars) {
    const std::string begin = ctx.utf8Mode ? std::string("\xC2\x98") : std::string("\x88");
    const std::string end = ctx.utf8Mode ? std::string("\xC2\x9C") : std::string("\x89");
    // Most texts hold no mark at all; the backward scan below only acts at one.
    if (text.find(begin) == std::string::npos && text.find(end) == std::string::npos) return false;
    const long nb = vb::Len(begin);
    const long ne = vb::Len(end);
    auto startsAt = [&](long p, const std::string& mark) { return vb::Mid(text, p, vb::Len(mark)) == mark; };
    bool removed = false;
    for (long p = vb::Len(text); p >= 1; --p) {
        if (startsAt(p, begin)) {
            removed = true;
            for (long q = p + nb;; ++q) {
                if (q > vb::Len(text)) {
                    text = vb::Left(text, p - 1);
                    break;
                }
                if (OctetAt(text, q) == static_cast<unsigned char>(kSubfieldDelimiter)) {
                    text = vb::Left(text, p - 1) + vb::Mid(text, q);
                    break;
                }
                if (startsAt(q, end)) {
                    text = vb::Left(text, p - 1) + vb::Mid(text, q + ne);
                    if (p == 1 || p == 3) text = UCaseFirstWord(text, false, ctx, chars);
                    break;
                }
            }
        } else if (startsAt(p, end)) {
            for (long s = p;; --s) {
                if (s < 1) {
                    text = UCaseFirstWord(vb::Mid(text, p + ne), false, ctx, chars);
                    removed = true;
                    break;
                }
                if (OctetAt(text, s) == static_cast<unsigned char>(kSubfieldDelimiter)) {
                    text = UCaseFirstWord(vb::Left(text, s + 1) + vb::Mid(text, p + ne), false, ctx, chars);
                    removed = true;
                    break;
                }
                if (startsAt(s, begin)) break;
            }
        }
    }
    return removed;
}

// indicators is read and written: the counting indicator becomes "0".
template <class Chars>
std::string RemoveNonfilingCharacters(std::string_view recordType, std::string_view tag, std::string& indicators,
                                      std::string_view field, bool uppercaseFirstWord, const TextContext& ctx,
                                      Chars& chars) {
    const int which = NonfilingIndicatorFor(recordType, tag);
    std::string zone(field);
    if (RemoveNonfilingZone(zone, ctx, chars)) {
        const std::string held = vb::Mid(indicators, which, 1);
        if (which > 0 && held >= "1" && held <= "9" && held.size() == 1) indicators = SafeStuff(indicators, which, 1, "0");
        return zone;
    }
    const std::string pair = std::string(1, kSubfieldDelimiter) + "a";
    std::string prefix;
    std::string rest(field);
    if (const long at = vb::InStr(field, pair)) {
        prefix = vb::Left(field, at + 1);
        rest = vb::Mid(field, at + 2);
    }
    if (which == 0) return std::string(field);
    const long count = static_cast<long>(vb::Val(vb::Mid(indicators, which, 1)));
    indicators = SafeStuff(indicators, which, 1, "0");
    if (count <= 0) return std::string(field);
    const TextContext restCtx = ContextAfter(ctx, prefix);
    long p = 1;
    if (ctx.utf8Mode) {
        for (long i = 0; i < count && p <= vb::Len(rest); ++i) p += CharOctetsAt(rest, p);
        rest = vb::Mid(rest, p);
    } else {
        // MARC-8 characters are counted, not octets: an escape sequence is no
        // character and stays, so that the text after the count is read in the
        // sets it was written in; an EACC character is one character of three
        // octets.
        std::string escapes;
        Marc8Sets sets = restCtx.marc8Start;
        for (long i = 0; p <= vb::Len(rest);) {
            if (OctetAt(rest, p) == kEscape) {
                const long n = Marc8EscapeLength(rest, p);
                const std::string seq = vb::Mid(rest, p, n);
                ApplyMarc8Escape(seq, sets);
                escapes += seq;
                p += n;
                continue;
            }
            if (i == count) break;
            p += Marc8CharacterOctets(rest, p, sets);
            ++i;
        }
        rest = escapes + vb::Mid(rest, p);
    }
    return prefix + (uppercaseFirstWord ? UCaseFirstWord(rest, false, restCtx, chars) : rest);
}

// The comparison form of a field text under "V", "P" or "Q"; returned gets the
// delimiter, code and text of every subfield of interest.
template <class Chars>
std::string NormalizeWholeField(std::string_view scheme, std::string_view format, std::string_view tag,
                                std::string_view indicators, std::string_view input, std::string& returned,
                                const TextContext& ctx, Chars& chars) {
    auto listed = [&](std::string_view list) {
        return !tag.empty() && vb::InStr(std::string(list) + " ", std::string(tag) + " ") > 0;
    };
    const bool bibliographic = format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
    bool naco = false;
    bool split = false;
    if (scheme == "P") {
        naco = split = true;
    } else if (scheme == "Q") {
        naco = true;
        if (format == "A") split = listed("100 400 500");
        else if (bibliographic) split = listed("100 400 500 600 700 800");
        else split = true;
    }
    SchemeScope<Chars> scope(chars, naco ? "P" : "V");
    const std::string codes = ListSubfieldsForNormalization(format, tag);
    const std::string delimiter(1, kSubfieldDelimiter);
    returned.clear();
    std::string form;
    std::string remaining(input);
    // Each subfield is read in the MARC-8 sets in force where it begins.
    TextContext subCtx = ctx;
    if (const long at = vb::InStr(remaining, delimiter + "a")) {
        subCtx = ContextAfter(ctx, vb::Left(remaining, at + 1));
        remaining = vb::Trim(vb::Mid(remaining, at + 2));
    }
    std::string code = "a";
    do {
        const long d = vb::InStr(remaining, delimiter);
        std::string next;
        std::string sub;
        bool handle = true;
        const TextContext ctx = subCtx;  // the sets of this subfield's text
        if (d == 0) {
            sub = vb::Trim(remaining);
            remaining.clear();
        } else if (d == 1) {
            next = vb::Mid(remaining, 2, 1);
            remaining = vb::Trim(vb::Mid(remaining, 3));
            handle = false;
        } else {
            sub = vb::Trim(vb::Left(remaining, d - 1));
            next = vb::Mid(remaining, d + 1, 1);
            subCtx = ContextAfter(subCtx, vb::Left(remaining, d + 1));
            remaining = vb::Mid(remaining, d + 2);
        }
        if (handle && !code.empty() && vb::InStr(codes, code) > 0) {
            if (code == "a") {
                std::string indicatorsCopy(indicators);
                const std::string reduced = RemoveNonfilingCharacters(format, tag, indicatorsCopy, sub, true, ctx, chars);
                returned += delimiter + "a" + reduced;
                if (naco) form += delimiter + "a" + NormNameAtComma(reduced, split, ctx, chars);
                else form += " " + NormString(reduced, true, "V", ctx, chars);
            } else {
                returned += delimiter + code + sub;
                const bool excluded = format == "A" && (code == "w" || (code[0] >= '0' && code[0] <= '9'));
                if (naco && !excluded) {
                    form += delimiter + code + NormStringNaco(sub, true, scheme, format, tag, code, ctx, chars);
                } else if (!naco) {
                    form += " " + NormString(sub, true, "V", ctx, chars);
                }
            }
        }
        code = next;
    } while (!remaining.empty());
    return CollapseBlanks(form, true);
}

// The NACO form of a raw authority field text, without the subfield lists.
template <class Chars>
std::string GenerateNacoFormFromRaw(std::string_view tag, std::string_view field, const TextContext& ctx,
                                    Chars& chars) {
    const std::string delimiter(1, kSubfieldDelimiter);
    std::string code = "a";
    std::string text(field);
    if (!field.empty() && field.front() == kSubfieldDelimiter) {
        code = vb::Mid(field, 2, 1);
        text = vb::Mid(field, 3);
    }
    std::string form;
    // Each subfield is read in the MARC-8 sets in force where it begins.
    TextContext subCtx = ContextAfter(ctx, vb::Left(field, vb::Len(field) - vb::Len(text)));
    while (!text.empty()) {
        const long d = vb::InStr(text, delimiter);
        const std::string sub = d ? vb::Left(text, d - 1) : text;
        const std::string next = d ? vb::Mid(text, d + 1, 1) : std::string();
        const TextContext subfieldCtx = subCtx;
        if (d) subCtx = ContextAfter(subCtx, vb::Left(text, d + 1));
        text = d ? vb::Mid(text, d + 2) : std::string();
        if (code == "a") {
            form = delimiter + "a" + NormNameAtComma(vb::Trim(sub), true, subfieldCtx, chars);
        } else if (!code.empty() && code != "w" && !(code[0] >= '0' && code[0] <= '9')) {
            form += delimiter + code + NormStringNaco(sub, true, "P", "A", tag, code, subfieldCtx, chars);
        }
        code = next;
    }
    return form;
}

// Removes a leading phrase from UTF-8 text when the two agree in comparison form.
template <class Chars>
bool RemoveTextFromFront(std::string_view toRemove, std::string& text, bool removeAdditionalNulls,
                         const TextContext& ctx, Chars& chars) {
    const std::string target = NormString(toRemove, true, "V", ctx, chars);
    if (!ctx.utf8Mode) return false;
    std::string running;
    bool lastBlank = false;
    long matchedEnd = 0;
    for (long p = 1; p <= vb::Len(text);) {
        chars.Utf8Char(vb::MidView(text, p));
        const long n = chars.Utf8CharOctets();
        const std::string f(chars.Utf8CharNorm("V"));
        if (f != " ") {
            running += f;
            lastBlank = false;
        } else {
            if (!running.empty() && !lastBlank) running += ' ';
            lastBlank = true;
        }
        p += n;
        if (running == target) {
            matchedEnd = p;
            break;
        }
    }
    if (matchedEnd == 0) return false;
    text = vb::Trim(vb::Mid(text, matchedEnd));
    while (removeAdditionalNulls && !text.empty()) {
        chars.Utf8Char(text);
        const std::string f(chars.Utf8CharNorm("V"));
        if (!f.empty() && f != " ") break;
        text = vb::Trim(vb::Mid(text, 1 + chars.Utf8CharOctets()));
    }
    return true;
}

}  // namespace quillmark::text
