// The comparison forms of one text in the record's encoding: NormString (the
// general "V" form), NormStringNaco (the NACO form of one subfield) and
// RemoveDiacritics.  UTF-8 text is normalized character by character by the
// character object; MARC-8 text by the octet maps of Marc8Normalize.h.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "chars/CharNorm.h"
#include "chars/Utf8CharClass.h"

#include "marc/text/Marc8Normalize.h"
#include "marc/text/StringHelpers.h"
#include "marc/text/TextContext.h"
#include "chars/Utf8Codec.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

// Appends the comparison form of the character of n octets at p.  The real
// character object answers ASCII characters from its table without taking them
// as its current character; lastAscii keeps where the last such character was,
// so that the caller can leave the object holding the last character examined.
template <class Chars>
void AppendCharacterNorm(std::string& out, std::string_view s, long p, long n, std::string_view scheme,
                         Chars& chars, long& lastAscii) {
    if constexpr (std::is_same_v<Chars, Utf8CharClass>) {
        const unsigned char b = OctetAt(s, p);
        if (b < 0x80) {
            out += chars::AsciiComparisonForm(b, chars.NormalizationScheme() == "P", scheme == "P");
            lastAscii = p;
            return;
        }
    }
    chars.Utf8Char(vb::MidView(s, p, n));
    out += chars.Utf8CharNorm(scheme);
    lastAscii = 0;
}

template <class Chars>
void HoldLastAscii(std::string_view s, long lastAscii, Chars& chars) {
    if (lastAscii > 0) chars.Utf8Char(vb::MidView(s, lastAscii, 1));
}

// The comparison forms of the characters of UTF-8 text under one scheme, joined.
template <class Chars>
std::string NormUtf8Characters(std::string_view s, std::string_view scheme, Chars& chars) {
    std::string out;
    out.reserve(s.size());
    long lastAscii = 0;
    for (long p = 1; p <= vb::Len(s);) {
        const long n = utf8::OctetCount(OctetAt(s, p));
        AppendCharacterNorm(out, s, p, n, scheme, chars, lastAscii);
        p += n;
    }
    HoldLastAscii(s, lastAscii, chars);
    return out;
}

// The octets of Windows-1252 text as UTF-8, so that text held in that set has a
// comparison form of its own; the five octets that the set leaves undefined
// become U+FFFD.
std::string Windows1252ToUtf8(std::string_view s);

// The scheme letter does not change the form: every character takes its "V" form.
template <class Chars>
std::string NormString(std::string_view s, bool trim, std::string_view /*scheme*/, const TextContext& ctx,
                       Chars& chars) {
    if (ctx.utf8Mode) return CollapseBlanks(NormUtf8Characters(s, "V", chars), trim);
    if (ctx.characterSetOut == 'L') return CollapseBlanks(NormUtf8Characters(Windows1252ToUtf8(s), "V", chars), trim);
    return NormStringMarc8(s, trim, ctx.characterSetOut, ctx.marc8Start);
}

// Whether the NACO comma rule (subfield a of a name) and the NACO hyphen rule
// (an open date in $d of a personal name) apply, under scheme "P" only.
struct NacoRules {
    bool keepComma = false;
    bool keepHyphen = false;
};
NacoRules NacoRulesFor(std::string_view scheme, std::string_view recordFormat, std::string_view tag,
                       std::string_view sfdCode);

// Steps that follow the character forms of the NACO form: blanks, the trailing
// comma, lone hyphens, and the final trim.
std::string FinishNacoForm(std::string form, bool trim, const NacoRules& rules);

template <class Chars>
std::string NormStringNaco(std::string_view s, bool trim, std::string_view scheme, std::string_view recordFormat,
                           std::string_view tag, std::string_view sfdCode, const TextContext& ctx, Chars& chars) {
    if (!ctx.utf8Mode) return FinishNacoForm(NormString(s, true, scheme, ctx, chars), trim, {});
    const NacoRules rules = NacoRulesFor(scheme, recordFormat, tag, sfdCode);
    std::string out;
    out.reserve(s.size());
    long lastAscii = 0;
    for (long p = 1; p <= vb::Len(s);) {
        const long n = utf8::OctetCount(OctetAt(s, p));
        const unsigned char b = OctetAt(s, p);
        if (b == ',' && rules.keepComma) {
            out += ',';
        } else if (b == '-' && rules.keepHyphen) {
            out += '-';
        } else {
            AppendCharacterNorm(out, s, p, n, scheme, chars, lastAscii);
        }
        p += n;
    }
    HoldLastAscii(s, lastAscii, chars);
    return FinishNacoForm(std::move(out), trim, rules);
}

// Drops modifier letters ("Lm") and non-spacing marks ("Mn"); the text is read as
// UTF-8 whatever the record's encoding.
template <class Chars>
std::string RemoveDiacritics(std::string_view s, Chars& chars) {
    std::string out;
    for (long p = 1; p <= vb::Len(s); p += chars.Utf8CharOctets()) {
        chars.Utf8Char(vb::MidView(s, p));
        const std::string cat(chars.Utf8CharCategory());
        if (cat != "Lm" && cat != "Mn") out += chars.Utf8Char();
    }
    return out;
}

}  // namespace quillmark::text
