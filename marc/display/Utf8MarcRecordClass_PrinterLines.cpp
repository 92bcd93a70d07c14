// A display line broken into printer lines that fit the printable width.
#include <algorithm>
#include <cmath>
#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/PrinterMeasures.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

constexpr long kAlwaysBreak = 150;   // a line this long is always broken; rightmost break tried
constexpr long kLeftmostBreak = 40;  // leftmost break position tried
constexpr long kBreakIndent = 8;     // blanks before a line after a break character
constexpr long kCutIndent = 5;       // blanks before a line after a forced cut
constexpr long kCutPosition = 60;    // where a line without break characters is cut

bool IsBreakCharacter(char c) { return c == '\x1F' || c == '|' || c == ' ' || c == '-'; }

void AppendLine(std::string& done, std::string_view line) {
    if (!done.empty()) done += "\r\n";
    done += line;
}

}  // namespace

std::string Utf8MarcRecordClass::BreakLongLinesForPrinter(std::string_view sIn) const {
    const PrinterMeasures& printer = CurrentPrinterMeasures();
    // Rounded once, halves to even.
    const double width = std::nearbyint(printer.ScaleWidth());
    const auto fits = [&](std::string_view text) { return printer.TextWidth(text) < width; };

    std::string done;
    std::string rest(sIn);
    for (;;) {
        const long length = static_cast<long>(rest.size());
        if (length < kAlwaysBreak && fits(rest)) {
            AppendLine(done, rest);
            return done;
        }
        bool broken = false;
        for (long p = std::min(kAlwaysBreak, length); p >= kLeftmostBreak; --p) {
            const std::string_view head = std::string_view(rest).substr(0, static_cast<std::size_t>(p - 1));
            if (IsBreakCharacter(rest[static_cast<std::size_t>(p - 1)]) && fits(head)) {
                AppendLine(done, head);
                rest = vb::Space(kBreakIndent) + vb::Trim(vb::Mid(rest, p + 1));
                broken = true;
                break;
            }
        }
        if (broken) continue;
        // No break point: cut, in a UTF-8 record never inside a character.
        long cut = kCutPosition + 1;  // the first octet of the next line
        if (Utf8Mode() && length >= kCutPosition) cut = Utf8CharClass::Utf8CharFindFirstOctet(rest, kCutPosition);
        std::string next = vb::Space(kCutIndent) + vb::Trim(vb::Mid(rest, cut));
        // A printable width that cannot hold the indentation and one character
        // would never let the rest shrink: the rest then ends the lines as it is.
        if (cut <= 1 || next.size() >= rest.size()) {
            AppendLine(done, rest);
            return done;
        }
        AppendLine(done, vb::Left(rest, cut - 1));
        rest = std::move(next);
    }
}

}  // namespace quillmark
