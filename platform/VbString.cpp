// The 1-based string helpers; their rules are written at the top of VbString.h.
#include "platform/VbString.h"

#include <cmath>

namespace quillmark::vb {

// Implements 1-based text helpers that answer out-of-range positions by clamping them or by giving
// empty text or 0. Mid and the trimming functions copy what a view function selects, so Trim makes
// one string after both cuts, and Space goes through String. Positions become 0-based only where
// the standard string functions are called, and no state is kept between calls.
std::string_view MidView(std::string_view s, long start, long length) {
    if (start < 1) start = 1;
    const auto size = static_cast<long>(s.size());
    if (start > size || length == 0) return {};
    // Counts both ends: for "abcd" and start 3 it is 4 - 3 + 1 = 2. Comparing length with this
    // count avoids adding start and length, which could overflow.
    const long available = size - start + 1;
    const long n = (length < 0 || length > available) ? available : length;
    return s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n));
}

std::string Mid(std::string_view s, long start, long length) { return std::string(MidView(s, start, length)); }

std::string Left(std::string_view s, long n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view s, long n) {
    if (n <= 0) return {};
    // Must come before the subtraction below, which is unsigned and would wrap for n above the
    // size.
    if (static_cast<std::size_t>(n) >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - static_cast<std::size_t>(n)));
}

long InStr(long start, std::string_view s, std::string_view find) {
    if (start < 1) start = 1;
    const auto size = static_cast<long>(s.size());
    // Tested before the empty find, so an empty find in an empty text gives 0 and not 1.
    if (size == 0) return 0;
    // The place just after the end still counts: in "abc" an empty find from 4 gives 4, from 5
    // gives 0.
    if (find.empty()) return start <= size + 1 ? start : 0;
    if (start > size) return 0;
    const auto pos = s.find(find, static_cast<std::size_t>(start - 1));
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

long InStrRev(std::string_view s, std::string_view find, long start) {
    const auto size = static_cast<long>(s.size());
    if (size == 0) return 0;
    if (start == -1) start = size;
    if (start < 1 || start > size) return 0;
    if (find.empty()) return start;
    // The whole match must end at or before start. For "abc" in "abcabc" with start 5, last is 2,
    // which rules out the second match at 3, and the result is 1.
    const long last = start - static_cast<long>(find.size());  // 0-based latest begin
    if (last < 0) return 0;
    const auto pos = s.rfind(find, static_cast<std::size_t>(last));
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

namespace {

std::string_view LTrimView(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string_view RTrimView(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

}  // namespace

std::string LTrim(std::string_view s) { return std::string(LTrimView(s)); }

std::string RTrim(std::string_view s) { return std::string(RTrimView(s)); }

std::string Trim(std::string_view s) { return std::string(LTrimView(RTrimView(s))); }

std::string UCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = UCaseChar(c);
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = LCaseChar(c);
    return out;
}

double Val(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    // Blanks are taken out before parsing, so "1 2 3" reads as 123 and a blank may also stand
    // inside a prefix or an exponent.
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n') t.push_back(c);
    }
    std::size_t i = 0;
    // The prefix must come first, without a sign. "&H1F" gives 1 * 16 + 15 = 31 and "&O17" gives 1
    // * 8 + 7 = 15.
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        const bool hex = (t[1] == 'H' || t[1] == 'h');
        double v = 0;
        for (i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int d;
            // Digits up to 7 serve both bases; an 8 goes on in hexadecimal but ends an octal
            // number.
            if (c >= '0' && c <= '7') d = c - '0';
            else if (hex && c >= '8' && c <= '9') d = c - '0';
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else break;
            v = v * (hex ? 16 : 8) + d;
        }
        return v;
    }
    double sign = 1;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') sign = -1;
        ++i;
    }
    double v = 0;
    bool any = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        v = v * 10 + (t[i] - '0');
        ++i;
        any = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        // The weight of the next decimal place: "1.25" adds 2 * 0.1 and then 5 * 0.01.
        double scale = 0.1;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            v += (t[i] - '0') * scale;
            scale /= 10;
            ++i;
            any = true;
        }
    }
    // An exponent needs a digit before it, and one after it as checked below: "E5" gives 0, and
    // "1E" or "1E+" gives 1.
    if (any && i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        double esign = 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            if (t[j] == '-') esign = -1;
            ++j;
        }
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            double e = 0;
            // Reading stops once e reaches 10000, already far outside the range of a double, so a
            // long run of digits cannot make e grow without limit.
            while (j < t.size() && t[j] >= '0' && t[j] <= '9' && e < 10000) {
                e = e * 10 + (t[j] - '0');
                ++j;
            }
            v *= std::pow(10.0, esign * e);
        }
    }
    return sign * v;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    // An empty find would match at from again and again without moving it, and the loop would not
    // end.
    if (find.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (;;) {
        const auto pos = s.find(find, from);
        if (pos == std::string_view::npos) break;
        out.append(s.substr(from, pos - from));
        out.append(with);
        // Continues after the match in s, not in out, so matches do not overlap: replacing "aa" by
        // "b" in "aaa" gives "ba".
        from = pos + find.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string Space(long n) { return String(n, ' '); }

std::string String(long n, char c) {
    if (n <= 0) return {};
    return std::string(static_cast<std::size_t>(n), c);
}

}  // namespace quillmark::vb
