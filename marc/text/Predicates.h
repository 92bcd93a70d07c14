// Questions about one character in the record's encoding: digit, letter,
// capital, small letter, general category, and the last character of a text that
// is not a non-spacing mark.  UTF-8 answers come from the character object's
// category; MARC-8 answers from the octet value.
#pragma once

#include <string>
#include <string_view>

#include "marc/text/TextContext.h"
#include "marc/text/Utf8Octets.h"
#include "platform/VbString.h"

namespace quillmark::text {

// The value a caller passes to CharIsNumeric when it wants no digit value back.
inline constexpr int kNoValueWanted = -99;

// MARC-8 answers for the first octet of c.
bool Marc8CharIsAlpha(std::string_view c);
bool Marc8CharIsUpper(std::string_view c);
bool Marc8CharIsLower(std::string_view c);
// The superscript and subscript octets count as digits only in the "V" set.
bool Marc8CharIsNumeric(std::string_view c, int& value, char characterSet);
std::string Marc8CharCategory(std::string_view c, char characterSetIn);

template <class Chars>
std::string CharCategory(std::string_view c, const TextContext& ctx, Chars& chars) {
    if (c.empty()) return "Cc";
    if (!ctx.utf8Mode) return Marc8CharCategory(c, ctx.characterSetIn);
    chars.Utf8Char(c);
    return std::string(chars.Utf8CharCategory());
}

template <class Chars>
bool CharIsAlpha(std::string_view c, const TextContext& ctx, Chars& chars) {
    if (!ctx.utf8Mode) return Marc8CharIsAlpha(c);
    if (c.empty()) return false;
    chars.Utf8Char(c);
    const std::string cat(chars.Utf8CharCategory());
    return !cat.empty() && cat[0] == 'L';
}

// A character the category table does not hold (the empty code) is no capital.
template <class Chars>
bool CharIsUpper(std::string_view c, const TextContext& ctx, Chars& chars) {
    if (!ctx.utf8Mode) return Marc8CharIsUpper(c);
    if (c.empty()) return false;
    chars.Utf8Char(c);
    const std::string cat(chars.Utf8CharCategory());
    return cat == "Lu" || cat == "Lt";
}

template <class Chars>
bool CharIsLower(std::string_view c, const TextContext& ctx, Chars& chars) {
    if (!ctx.utf8Mode) return Marc8CharIsLower(c);
    if (c.empty()) return false;
    chars.Utf8Char(c);
    return chars.Utf8CharCategory() == "Ll";
}

// value: kNoValueWanted on entry asks for no value; otherwise it receives the
// digit's value when the character is a digit.
template <class Chars>
bool CharIsNumeric(std::string_view c, int& value, const TextContext& ctx, Chars& chars) {
    if (!ctx.utf8Mode) return Marc8CharIsNumeric(c, value, ctx.characterSetOut);
    chars.Utf8Char(c);
    if (c.empty() || chars.Utf8CharCategory() != "Nd") return false;
    if (value != kNoValueWanted) value = static_cast<int>(chars.Utf8CharVal(std::string(chars.Utf8Char())));
    return true;
}

template <class Chars>
bool StringIsNumeric(std::string_view s, std::string_view allowed, const TextContext& ctx, Chars& chars) {
    const long len = vb::Len(s);
    if (!ctx.utf8Mode) {
        for (long p = 1; p <= len; ++p) {
            int ignored = kNoValueWanted;
            const std::string octet = vb::Mid(s, p, 1);
            if (!Marc8CharIsNumeric(octet, ignored, ctx.characterSetOut) && vb::InStr(allowed, octet) == 0) return false;
        }
        return true;
    }
    // The empty text is numeric in both encodings.
    for (long p = 1; p <= len; p += chars.Utf8CharOctets()) {
        chars.Utf8Char(vb::MidView(s, p));
        if (chars.Utf8CharCategory() != "Nd" && vb::InStr(allowed, chars.Utf8Char()) == 0) return false;
    }
    return true;
}

template <class Chars>
std::string LastNondiacriticCharacter(std::string_view s, const TextContext& ctx, Chars& chars) {
    if (s.empty()) return {};
    if (!ctx.utf8Mode) return vb::Right(s, 1);
    for (long p = vb::Len(s); p >= 1; --p) {
        p = chars.Utf8CharFindFirstOctet(s, p);
        chars.Utf8Char(vb::MidView(s, p));
        if (chars.Utf8CharCategory() != "Mn") return std::string(chars.Utf8Char());
    }
    return {};
}

}  // namespace quillmark::text
