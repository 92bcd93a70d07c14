// The octet-level string helpers of the text services.
#include "marc/text/StringHelpers.h"

#include <algorithm>

#include "marc/text/Utf8Octets.h"
#include "platform/Error.h"
#include "platform/VbString.h"

namespace quillmark::text {

std::string SafeStuff(std::string_view t, long p, long n, std::string_view r) {
    const long len = vb::Len(t);
    // The text kept before and after the place of r.
    std::string_view head;
    std::string_view tail;
    if (n <= 0 ? p <= 1 : (len > 0 && p <= 0)) {
        tail = t;
    } else if (p > len) {
        head = t;
    } else if (len > 0) {
        head = t.substr(0, static_cast<std::size_t>(p - 1));
        // p + n cannot overflow for any text that fits in memory once n is clamped.
        if (n <= 0) tail = t.substr(static_cast<std::size_t>(p - 1));
        else if (n <= len - p) tail = t.substr(static_cast<std::size_t>(p - 1 + n));
    }
    std::string out;
    out.reserve(head.size() + r.size() + tail.size());
    out.append(head).append(r).append(tail);
    return out;
}

std::string ReplaceCharacters(std::string_view in, std::string_view remove, std::string_view replacement,
                              bool replaceMultipleSpacesWithSingle) {
    const long n = vb::Len(remove);
    if (n == 0 || replacement == remove) return std::string(in);
    std::string t(in);
    // Every replacement needs the text removed in the text as it stands, so text
    // without it anywhere is passed over without a walk.
    if (in.find(remove) != std::string_view::npos) {
        for (long p = vb::Len(in); p >= 1; --p) {
            if (vb::MidView(t, p, n) == remove) t = SafeStuff(t, p, n, replacement);
        }
    }
    if (replaceMultipleSpacesWithSingle && replacement == " ") t = RemoveRepeatedCharacters(t, " ");
    return t;
}

std::string RemoveRepeatedCharacters(std::string_view original, std::string_view single) {
    if (single.empty()) return std::string(original);
    if (single.size() == 1) {
        // Removing one of each pair until none is left makes every run of the
        // octet one octet long.
        const char c = single.front();
        const char pair[] = {c, c};
        const std::size_t first = original.find(std::string_view(pair, 2));
        if (first == std::string_view::npos) return std::string(original);
        std::string out(original.substr(0, first + 1));
        for (const char o : original.substr(first + 1)) {
            if (o != c || out.back() != c) out.push_back(o);
        }
        return out;
    }
    const std::string twice = std::string(single) + std::string(single);
    const long n = vb::Len(single);
    std::string t(original);
    long from = 1;
    while (long q = vb::InStr(from, t, twice)) {
        t = SafeStuff(t, q, n, "");
        // Only a pair that overlaps the removal can be new; earlier text is unchanged.
        from = std::max(1L, q - 2 * n);
    }
    return t;
}

std::string RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') out.push_back(c);
    }
    return out;
}

std::string RemoveLeadingCharacter(std::string_view original, std::string_view remove) {
    const long n = vb::Len(remove);
    if (n == 0) return std::string(original);
    const long len = vb::Len(original);
    long p = 1;
    while (p <= len && vb::MidView(original, p, n) == remove) p += n;
    return p == 1 ? std::string(original) : vb::Mid(original, p);
}

std::string RemoveTrailingCharacter(std::string_view original, std::string_view remove) {
    const long n = vb::Len(remove);
    if (n == 0) return std::string(original);
    long p = vb::Len(original) - n + 1;
    long matched = 0;
    while (p >= 1 && vb::MidView(original, p, n) == remove) {
        matched = p;
        p -= n;
    }
    return matched == 0 ? std::string(original) : vb::Mid(original, 1, matched - 1);
}

long Rat(std::string_view source, std::string_view find) {
    if (source.empty() || find.empty() || find.size() > source.size()) return 0;
    return vb::InStrRev(source, find);
}

long RatExtended(std::string_view source, std::string_view find, long /*comparisonType*/) {
    // Both comparison types test the same octets, so they find the same place.
    return Rat(source, find);
}

std::string LeftPad(std::string_view in, long finishedLengthInOctets, std::string_view pad) {
    if (pad.empty() || finishedLengthInOctets < 0) {
        throw Error(ErrorCode::InvalidProcedureCall, "MarcClass");
    }
    const std::string padded = vb::String(finishedLengthInOctets, pad.front()) + std::string(in);
    return vb::Right(padded, finishedLengthInOctets);
}

std::string LeftPadNumber(long in, long finishedLengthInOctets, std::string_view pad) {
    if (pad.empty() || finishedLengthInOctets < 0) {
        throw Error(ErrorCode::InvalidProcedureCall, "MarcClass");
    }
    // A number never loses digits or its sign to the width, and zero padding goes
    // after the sign, so the text always reads back as the same number.
    const bool negative = in < 0;
    std::string digits = std::to_string(in);
    if (negative) digits.erase(0, 1);
    const long signWidth = negative ? 1 : 0;
    const long fill = std::max(0L, finishedLengthInOctets - signWidth - vb::Len(digits));
    const std::string padding = vb::String(fill, pad.front());
    if (!negative) return padding + digits;
    if (pad.front() == '0') return "-" + padding + digits;
    return padding + "-" + digits;
}

std::string AddSpacesAroundDelimiters(std::string_view text) {
    // Each delimiter, from the last but one octet back to the first, gets a blank
    // after the octet that follows it in the text as it stands by then (which for
    // a delimiter just before another is the blank put before that one) and, unless
    // it is first, a blank before it.  Only text after it has changed, so the text is
    // built from its end, reversed, in one pass.
    if (text.size() < 2) return std::string(text);
    std::string reversed;
    reversed.reserve(text.size() * 2);
    reversed.push_back(text.back());
    for (std::size_t i = text.size() - 1; i-- > 0;) {
        const char c = text[i];
        if (c == kSubfieldDelimiter) {
            const char code = reversed.back();
            reversed.back() = ' ';
            reversed.push_back(code);
            reversed.push_back(c);
            if (i > 0) reversed.push_back(' ');
        } else {
            reversed.push_back(c);
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string RemoveSpacesAroundDelimiters(std::string_view text) {
    std::string t(text);
    for (long p = vb::Len(text); p >= 1; --p) {
        if (OctetAt(t, p) != static_cast<unsigned char>(kSubfieldDelimiter)) continue;
        t = vb::Mid(t, 1, p + 1) + vb::Trim(vb::Mid(t, p + 2));
        if (p > 1 && OctetAt(t, p - 1) == ' ') t = vb::Trim(vb::Mid(t, 1, p - 1)) + vb::Mid(t, p);
    }
    return t;
}

std::string RemoveDelimiters(std::string_view text, std::string_view replacement, std::string_view alternate) {
    std::string r(replacement);
    bool replacing = false;
    if (!r.empty()) {
        if (r == std::string(1, kSubfieldDelimiter)) r = "$";
        replacing = r != " ";
    }
    const std::string sought = alternate.empty() ? std::string(1, kSubfieldDelimiter) : std::string(alternate);
    // Each search goes on after the text just put in, so a replacement that holds
    // the text sought is never found again: the text is read once, front to back.
    // A replacement takes the place of one octet, a blank that of two.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t pos; (pos = text.find(sought, from)) != std::string_view::npos;) {
        out.append(text.substr(from, pos - from));
        out.append(replacing ? std::string_view(r) : std::string_view(" "));
        from = std::min(text.size(), pos + (replacing ? 1 : 2));
    }
    out.append(text.substr(from));
    return out;
}

long ExtractSubfield(std::string_view field, std::string_view code, std::string& text, long start) {
    text.clear();
    if (code.empty()) return 0;
    if (start < 1) start = 1;
    const std::string sought = code.size() == 1 ? std::string(1, kSubfieldDelimiter) + std::string(code) : std::string(code);
    const long f = vb::InStr(vb::Mid(field, start), sought);
    if (f == 0) return 0;
    const long begin = start + f + 1;
    text = vb::Trim(vb::Mid(field, begin));
    if (const long d = vb::InStr(text, std::string(1, kSubfieldDelimiter))) text = vb::Trim(vb::Left(text, d - 1));
    return begin;
}

long LengthInCharacters(std::string_view s, bool utf8Mode) {
    if (!utf8Mode) return vb::Len(s);
    long count = 0;
    for (long p = 1; p <= vb::Len(s); p += CharOctetsAt(s, p)) ++count;
    return count;
}

std::string SafeMid(std::string_view s, long start, long lengthInCharacters, bool startInCharacters,
                    bool utf8Mode) {
    const long len = vb::Len(s);
    long length = lengthInCharacters == -1 ? len : lengthInCharacters;
    if (length < 1) return {};
    if (start < 1) start = 1;
    if (!utf8Mode) return vb::Mid(s, start, length);
    if (startInCharacters && start > 1) {
        long p = 1;
        for (long i = 1; i < start && p <= len; ++i) p += CharOctetsAt(s, p);
        start = p;
    }
    if (start > len) return {};
    long sum = 0;
    for (long p = start, i = 0; i < length && p <= len; ++i) {
        const long step = CharOctetsAt(s, p);
        sum += step;
        p += step;
    }
    return vb::Mid(s, start, sum);
}

std::string SafeRight(std::string_view s, long lengthInCharacters, bool utf8Mode) {
    if (lengthInCharacters < 1) return {};
    if (!utf8Mode) return vb::Right(s, lengthInCharacters);
    long count = 0;
    for (long p = vb::Len(s); p >= 1; --p) {
        if (!IsContinuationOctet(OctetAt(s, p)) && ++count == lengthInCharacters) return vb::Mid(s, p);
    }
    return std::string(s);
}

long CLCL(std::string_view s1, std::string_view s2, bool utf8Mode) {
    const long m = std::min(vb::Len(s1), vb::Len(s2));
    if (m == 0) return s1.empty() ? 0 : 1;
    if (!utf8Mode) {
        for (long p = 1; p <= m; ++p) {
            if (OctetAt(s1, p) != OctetAt(s2, p)) return p;
        }
        return 0;
    }
    for (long p = 1; p <= m;) {
        const long n1 = CharOctetsAt(s1, p);
        if (n1 != CharOctetsAt(s2, p) || CharAt(s1, p) != CharAt(s2, p)) return p;
        p += n1;
    }
    return 0;
}

}  // namespace quillmark::text
