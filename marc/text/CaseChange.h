// Case changing of field text in the record's encoding: whole texts, the first
// word, title case and sentence case.  Delimiters and subfield codes keep their
// case; UTF-8 case forms come from the character object, MARC-8 ones from the
// ASCII letters and the extended Latin letter pairs.  MARC-8 escape sequences
// and text in non-Latin sets are never changed.
#pragma once

#include <string>
#include <string_view>

#include "marc/text/Normalize.h"
#include "marc/text/StringHelpers.h"
#include "marc/text/TextContext.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

enum class CaseChange { Lower, Upper };

// MARC-8 whole-text case change (special small letters become capitals too),
// the text beginning in the sets `start`.
std::string Marc8ChangeCase(std::string_view s, CaseChange to, const Marc8Sets& start = {});
// MARC-8 first-letter scan of the part after the set-aside prefix.
std::string Marc8ChangeFirstLetter(std::string_view rest, CaseChange to, const Marc8Sets& start = {});

// The part of a text that the first-word members set aside: a leading delimiter
// and code, and for upper-casing behind a $6 also its text, the next delimiter
// and code.
struct FirstWordSplit {
    std::string prefix;
    std::string rest;
};
FirstWordSplit SplitFirstWordPrefix(std::string_view s, bool skipLinkage);

template <class Chars>
std::string ChangeCaseUtf8(std::string_view s, CaseChange to, Chars& chars) {
    std::string out;
    out.reserve(s.size());
    long lastAscii = 0;
    for (long p = 1; p <= vb::Len(s);) {
        const unsigned char b = OctetAt(s, p);
        if (b == static_cast<unsigned char>(kSubfieldDelimiter)) {
            out += vb::MidView(s, p, 2);
            p += 2;
            continue;
        }
        if constexpr (std::is_same_v<Chars, Utf8CharClass>) {
            // The case forms of an ASCII character are its ASCII ones.
            if (b < 0x80) {
                const char c = static_cast<char>(b);
                out += to == CaseChange::Upper ? vb::UCaseChar(c) : vb::LCaseChar(c);
                lastAscii = p++;
                continue;
            }
        }
        chars.Utf8Char(vb::MidView(s, p));
        lastAscii = 0;
        out += to == CaseChange::Upper ? chars.Utf8CharUCase() : chars.Utf8CharLCase();
        p += chars.Utf8CharOctets();
    }
    HoldLastAscii(s, lastAscii, chars);
    return out;
}

template <class Chars>
std::string SafeUCase(std::string_view s, const TextContext& ctx, Chars& chars) {
    return ctx.utf8Mode ? ChangeCaseUtf8(s, CaseChange::Upper, chars)
                        : Marc8ChangeCase(s, CaseChange::Upper, ctx.marc8Start);
}

template <class Chars>
std::string SafeLCase(std::string_view s, const TextContext& ctx, Chars& chars) {
    return ctx.utf8Mode ? ChangeCaseUtf8(s, CaseChange::Lower, chars)
                        : Marc8ChangeCase(s, CaseChange::Lower, ctx.marc8Start);
}

// The first letter of UTF-8 text in the case asked for; the scan passes over
// everything but letters, digits and currency and math signs, and never takes a
// subfield code for a letter.
template <class Chars>
std::string ChangeFirstLetterUtf8(std::string_view rest, CaseChange to, Chars& chars) {
    for (long p = 1; p <= vb::Len(rest);) {
        // A later delimiter's code is a code, not the first letter.
        if (OctetAt(rest, p) == static_cast<unsigned char>(kSubfieldDelimiter)) {
            p += 2;
            continue;
        }
        chars.Utf8Char(vb::MidView(rest, p));
        const long n = chars.Utf8CharOctets();
        const std::string cat(chars.Utf8CharCategory());
        if (cat == "Lu" || cat == "Ll") {
            const bool change = (cat == "Lu") == (to == CaseChange::Lower);
            if (!change) return std::string(rest);
            const std::string form(to == CaseChange::Upper ? chars.Utf8CharUCase() : chars.Utf8CharLCase());
            return SafeStuff(rest, p, n, form);
        }
        if (cat == "Lt" || cat == "Nd" || cat == "Nl" || cat == "No" || cat == "Sc" || cat == "Sm") {
            return std::string(rest);
        }
        p += n;
    }
    return std::string(rest);
}

template <class Chars>
std::string UCaseFirstWord(std::string_view s, bool uppercaseAtHyphens, const TextContext& ctx, Chars& chars) {
    if (s.empty()) return {};
    FirstWordSplit split = SplitFirstWordPrefix(s, true);
    if (!ctx.utf8Mode) {
        return split.prefix +
               Marc8ChangeFirstLetter(split.rest, CaseChange::Upper, ContextAfter(ctx, split.prefix).marc8Start);
    }
    std::string rest = ChangeFirstLetterUtf8(split.rest, CaseChange::Upper, chars);
    if (uppercaseAtHyphens) {
        const long d = vb::InStr(rest, std::string(1, kSubfieldDelimiter));
        std::string head = d ? vb::Left(rest, d - 1) : rest;
        const std::string tail = d ? vb::Mid(rest, d) : std::string();
        for (long i = vb::Len(head); i >= 1; --i) {
            if (OctetAt(head, i) != '-' || i + 1 > vb::Len(head)) continue;
            chars.Utf8Char(vb::MidView(head, i + 1));
            if (chars.Utf8CharCategory() != "Ll") continue;
            head = SafeStuff(head, i + 1, chars.Utf8CharOctets(), std::string(chars.Utf8CharUCase()));
        }
        rest = head + tail;
    }
    return split.prefix + rest;
}

template <class Chars>
std::string LCaseFirstWord(std::string_view s, const TextContext& ctx, Chars& chars) {
    if (s.empty()) return {};
    FirstWordSplit split = SplitFirstWordPrefix(s, false);
    if (!ctx.utf8Mode) {
        return split.prefix +
               Marc8ChangeFirstLetter(split.rest, CaseChange::Lower, ContextAfter(ctx, split.prefix).marc8Start);
    }
    return split.prefix + ChangeFirstLetterUtf8(split.rest, CaseChange::Lower, chars);
}

// exceptions: comparison forms between asterisks, "*A*AN*OF*THE*".
template <class Chars>
std::string SafeTitleCase(std::string_view s, std::string_view exceptions, const TextContext& ctx, Chars& chars) {
    if (exceptions.size() < 2) return std::string(s);
    std::string t = AddSpacesAroundDelimiters(s);
    const bool spaced = t != s;
    t = SafeLCase(t, ctx, chars);
    const bool addedFront = t.empty() || t.front() != ' ';
    if (addedFront) t.insert(t.begin(), ' ');
    const bool addedBack = t.back() != ' ';
    if (addedBack) t.push_back(' ');

    // Each word is read in the MARC-8 sets in force where it begins, so that a
    // word inside a run of another script keeps its octets.
    TextContext wordCtx = ctx;
    long setsRead = 1;  // the sets of wordCtx are those before this position of t
    auto decidePart = [&](const std::string& part, const TextContext& partCtx) {
        if (part.empty()) return part;
        const std::string key = "*" + NormString(part, true, "V", partCtx, chars) + "*";
        if (vb::InStr(exceptions, key) > 0) return part;
        return UCaseFirstWord(part, false, partCtx, chars);
    };
    for (long pos = 1; pos <= vb::Len(t);) {
        const long next = vb::InStr(pos + 1, t, " ");
        if (next == 0) break;
        const std::string word = vb::Mid(t, pos + 1, next - pos - 1);
        if (!ctx.utf8Mode) {
            wordCtx = ContextAfter(wordCtx, vb::Mid(t, setsRead, pos + 1 - setsRead));
            setsRead = pos + 1;
        }
        if (word.empty() || word.front() == kSubfieldDelimiter) {
            pos = next;
            continue;
        }
        std::string decided;
        if (vb::InStr(word, "'") == 2) {
            const std::string first = vb::Left(word, 2);
            decided = decidePart(first, wordCtx) + decidePart(vb::Mid(word, 3), ContextAfter(wordCtx, first));
        } else {
            decided = decidePart(word, wordCtx);
        }
        t = SafeStuff(t, pos + 1, vb::Len(word), decided);
        pos = pos + 1 + vb::Len(decided);
    }
    if (addedFront) t.erase(t.begin());
    if (addedBack && !t.empty()) t.pop_back();
    return spaced ? RemoveSpacesAroundDelimiters(t) : t;
}

template <class Chars>
std::string SafeSentenceCase(std::string_view s, const TextContext& ctx, Chars& chars) {
    const bool leading = !s.empty() && s.front() == ' ';
    const bool trailing = !s.empty() && s.back() == ' ';
    std::string t = UCaseFirstWord(SafeLCase(vb::Trim(s), ctx, chars), false, ctx, chars);
    for (long p = vb::InStr(t, ". "); p > 0; p = vb::InStr(p + 2, t, ". ")) {
        // A sentence begins in the MARC-8 sets in force after the one before it.
        const std::string head = vb::Left(t, p + 1);
        t = head + UCaseFirstWord(vb::Trim(vb::Mid(t, p + 2)), false, ContextAfter(ctx, head), chars);
    }
    if (leading && (t.empty() || t.front() != ' ')) t.insert(t.begin(), ' ');
    if (trailing && (t.empty() || t.back() != ' ')) t.push_back(' ');
    return t;
}

}  // namespace quillmark::text
