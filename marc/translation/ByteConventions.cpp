// The byte tables between the MARC-8 conventions.
#include "marc/translation/ByteConventions.h"

#include "chars/marc8/Marc8Tables.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "marc/translation/WindowsText.h"

namespace quillmark::translation {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::string_view kSpecialSetCharacters = "0123456789+-()";

std::string Escaped(char set, char c) {
    return std::string{kEsc, set, c, kEsc, 's'};
}

}  // namespace

std::string_view TranslationDirectionName(int translation) {
    switch (translation) {
        case 0: return "M2O";
        case 1: return "M2V";
        case 2: return "O2M";
        case 3: return "O2V";
        case 4: return "V2M";
        case 5: return "V2O";
        default: return {};
    }
}

void ByteTranslationTable::SetUp(std::string_view direction) {
    if (direction == direction_) return;
    direction_ = std::string(direction);
    ++builds_;
    for (auto& e : entries_) e = {};
    auto set = [&](unsigned char byte, std::string replacement) {
        entries_[byte] = {true, std::move(replacement)};
    };
    auto one = [](unsigned char b) { return std::string(1, static_cast<char>(b)); };
    if (direction == "M2V" || direction == "O2V") {
        // "M" and "O" read both 0xC1 and 0xBE as the script small l.
        set(0xC1, one(0xA0));
        set(0xBE, one(0xA0));
        set(0xC0, one(0x90));
        for (unsigned char b = 0xC2; b <= 0xC6; ++b) set(b, one(static_cast<unsigned char>(b - 0x30)));
        // Eszett and the euro sign have no octet in "V" (0xC7 and 0xC8 are
        // superscripts there): they are written as character references.
        set(0xC7, NumericCharacterReference(0x00DF));
        set(0xC8, NumericCharacterReference(0x20AC));
        // Octets that read as no character in "M" and "O" but as one in "V" keep
        // the marker the reader makes of them.
        for (const unsigned char b : {0x90, 0x92, 0x93, 0x94, 0x95, 0x96, 0xA0}) {
            set(b, std::string(kUntranslatableMarker));
        }
    } else if (direction == "V2M" || direction == "V2O") {
        set(0x90, one(0xC0));
        set(0xA0, one(direction == "V2M" ? 0xC1 : 0xBE));
        for (unsigned char b = 0x92; b <= 0x96; ++b) set(b, one(static_cast<unsigned char>(b + 0x30)));
        for (std::size_t i = 0; i < kVGreekBytes.size(); ++i)
            set(static_cast<unsigned char>(kVGreekBytes[i]), Escaped('g', static_cast<char>('a' + i)));
        for (std::size_t i = 0; i < kSpecialSetCharacters.size(); ++i) {
            set(static_cast<unsigned char>(kVSuperscriptBytes[i]), Escaped('p', kSpecialSetCharacters[i]));
            set(static_cast<unsigned char>(kVSubscriptBytes[i]), Escaped('b', kSpecialSetCharacters[i]));
        }
    } else if (direction == "M2O") {
        // The script small l is 0xC1 in "M" and 0xBE in "O"; both bytes are free
        // in the other convention, so the exchange is exact both ways.
        set(0xC1, one(0xBE));
    } else if (direction == "O2M") {
        set(0xBE, one(0xC1));
    }
}

void ByteTranslationTable::TranslateTextByTable(std::string& text, bool& changed, std::string_view outConvention,
                                                std::size_t* nonfilingEnd) const {
    if (direction_ == "L2M") {
        std::string out = MsoftAscii2Marc(text, false, outConvention);
        if (out != text) {
            text = std::move(out);
            changed = true;
        }
    } else if (!direction_.empty()) {
        TranslateAsRead(text, changed, false, nonfilingEnd);
    }
}

void ByteTranslationTable::Translate880FieldBySegments(std::string& text, bool& changed) const {
    if (!direction_.empty() && direction_ != "L2M") TranslateAsRead(text, changed, true, nullptr);
}

namespace {

bool IsSpecialSet(std::string_view code) { return code == "g" || code == "b" || code == "p"; }
// The G1 codes under which an octet of the high half is an ANSEL character.
bool IsAnsel(std::string_view code) { return code == "s" || code == ")!E"; }
bool IsEastAsian(std::string_view g0) { return g0 == "$1" || g0 == "$,1"; }

// The codes a reader has in force after the escape sequence `escape`.
void ApplyEscape(std::string_view escape, std::string& g0, std::string& g1) {
    std::string segment, nextG0 = g0, nextG1 = g1;
    NextCharacterSetSegment(escape, segment, g0, g1, nextG0, nextG1);
    g0 = std::move(nextG0);
    g1 = std::move(nextG1);
}

std::string UntranslatableMarker(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string(kUntranslatableMarker) + kDigits[byte >> 4] + kDigits[byte & 0x0F] + "]";
}

}  // namespace

// The text is cut as the MARC-8 reader cuts it, so that every octet is judged in
// the sets the reader has in force for it, and written so that a reader of the
// other convention reads the same characters: an octet of the high half by the
// table wherever G1 is ANSEL (in a Hebrew or Greek run too); a character the
// other convention has no octet for as a character reference, and an octet that
// reads as no character as the marker the reader makes of it.  A delimiter ends
// the sets in force, for the text read and for the text written.  The end of a
// nonfiling part moves to the end of what is written for its octets.
void ByteTranslationTable::TranslateAsRead(std::string& text, bool& changed, bool is880,
                                           std::size_t* nonfilingEnd) const {
    // Into "V" the Greek-symbol, subscript and superscript runs become single
    // octets, except in 880 fields, whose escape sequences stay.
    const bool convertSpecialSets = !is880 && (direction_ == "M2V" || direction_ == "O2V");
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    bool any = false;
    std::string g0 = "s", g1 = "s", nextG0 = g0, nextG1 = g1, segment;
    // The codes in force for a reader of what is written.
    std::string writtenG0 = "s", writtenG1 = "s";
    std::size_t segmentStart = 0;  // in `out`
    // Where the nonfiling part ends in `text`, and in `out` once it is reached.
    const std::size_t boundary = nonfilingEnd != nullptr ? *nonfilingEnd : std::string::npos;
    std::size_t boundaryOut = std::string::npos;
    // Before the octets from `from` (in `text`) to `to` are written: the end of the
    // nonfiling part among them is placed in `out`, at the same offset when they
    // are copied as they are, else before what is written for them.
    auto reach = [&](std::size_t from, std::size_t to, bool copied) {
        if (boundaryOut == std::string::npos && boundary >= from && boundary < to) {
            boundaryOut = out.size() + (copied ? boundary - from : 0);
        }
    };

    // Writes ASCII text where the reader of the output may be in another G0 set:
    // as character references there, which read alike in every set.
    auto putAscii = [&](std::string_view ascii) {
        if (writtenG0 == "s") {
            out += ascii;
        } else {
            for (const char c : ascii) out += NumericCharacterReference(static_cast<unsigned char>(c));
        }
    };
    // An octet that reads as no character: the reader keeps the combining marks
    // before it for the next character, so they move behind the marker.
    auto putMarker = [&](unsigned char byte) {
        std::size_t from = out.size();
        if (g1 == "s" || is880) {
            while (from > segmentStart && IsMarc8MarkByte(static_cast<unsigned char>(out[from - 1]))) --from;
        }
        const std::string marks = out.substr(from);
        out.resize(from);
        putAscii(UntranslatableMarker(byte));
        out += marks;
        any = true;
    };
    // An octet of the high half read as ANSEL; `shifted` for an octet below 0x80
    // read as ANSEL in G0 (ESC "(!E"), which is written shifted down again.
    auto putAnsel = [&](unsigned char high, unsigned char original, bool shifted) {
        const ByteTranslationEntry& e = entries_[high];
        if (!e.Translate) {
            out.push_back(static_cast<char>(original));
            return;
        }
        const std::string& r = e.Replacement;
        if (r.size() == 1) {
            const auto octet = static_cast<unsigned char>(r[0]);
            out.push_back(static_cast<char>(shifted ? octet - 0x80 : octet));
            any = true;
        } else if (r.starts_with(kUntranslatableMarker)) {
            putMarker(original);
        } else if (r.front() != kEsc) {
            out += r;  // a character reference
            any = true;
        } else if (!shifted && (writtenG0 == "s" || IsSpecialSet(writtenG0))) {
            // An escaped replacement ends in the default set: a Greek-symbol,
            // subscript or superscript run it interrupted is designated again.
            out += r;
            if (writtenG0 != "s") out += std::string{kEsc, writtenG0[0]};
            any = true;
        } else {
            // Inside another script's run an escape would change the sets the run
            // is read in: the character is written as a reference.
            const auto cp = marc8::Marc8ByteToUcs(marc8::Marc8Set::Latin, high, true);
            out += NumericCharacterReference(cp ? *cp : 0xFFFD);
            any = true;
        }
    };

    std::string_view remaining = text;
    std::size_t at = 0;  // in `text`
    do {
        const std::size_t before = remaining.size();
        NextCharacterSetSegment(remaining, segment, g0, g1, nextG0, nextG1);
        const std::size_t consumed = before - remaining.size();
        segmentStart = out.size();
        const bool converted = convertSpecialSets && IsSpecialSet(g0) && writtenG0 == "s" &&
                               IsAnsel(writtenG1) && IsAnsel(g1);
        if (IsEastAsian(g0)) {
            reach(at, at + segment.size(), true);
            out += segment;
        } else {
            for (std::size_t i = 0; i < segment.size();) {
                if (const std::size_t n = Marc8ReferenceLength(segment, i)) {
                    reach(at + i, at + i + n, true);
                    out.append(segment, i, n);
                    i += n;
                    continue;
                }
                reach(at + i, at + i + 1, false);
                const auto b = static_cast<unsigned char>(segment[i++]);
                if (b >= 0x80) {
                    if (IsAnsel(g1)) putAnsel(b, b, false);
                    else out.push_back(static_cast<char>(b));
                } else if (converted) {
                    const std::string_view from = g0 == "g" ? std::string_view("abc") : kSpecialSetCharacters;
                    const std::string_view to = g0 == "g"   ? kVGreekBytes
                                                : g0 == "b" ? kVSubscriptBytes
                                                            : kVSuperscriptBytes;
                    const std::size_t k = from.find(static_cast<char>(b));
                    if (k != std::string_view::npos) out.push_back(to[k]);
                    else putMarker(b);
                } else if (g0 == "(!E") {
                    putAnsel(static_cast<unsigned char>(b | 0x80), b, true);
                } else {
                    out.push_back(static_cast<char>(b));
                }
            }
        }
        const std::size_t escapeAt = at + segment.size();
        const std::string_view escape = std::string_view(text).substr(escapeAt, consumed - segment.size());
        at += consumed;
        if (escape.empty()) {
            // A delimiter ends the sets in force for the reader of the output too.
            if (nextG0 == "s" && nextG1 == "s") writtenG0 = writtenG1 = "s";
        } else if (convertSpecialSets && writtenG0 == "s" && IsAnsel(writtenG1) && IsAnsel(nextG1) &&
                   (IsSpecialSet(nextG0) || (converted && nextG0 == "s"))) {
            // The escape that opens a run made single octets, or that ends one, goes.
            reach(escapeAt, at, false);
            any = any || IsSpecialSet(nextG0);
        } else {
            reach(escapeAt, at, true);
            out += escape;
            ApplyEscape(escape, writtenG0, writtenG1);
        }
        g0 = nextG0;
        g1 = nextG1;
    } while (!remaining.empty());
    // Dropping an escape back to the default set alone is no change.
    if (any) {
        // A count that runs past the text keeps what it counts beyond it.
        if (nonfilingEnd != nullptr) {
            *nonfilingEnd = boundaryOut != std::string::npos ? boundaryOut : out.size() + (boundary - text.size());
        }
        text = std::move(out);
        changed = true;
    }
}

void ReplaceAllOccurrences(std::string& text, std::string_view find, std::string_view with,
                           bool& changed) {
    if (find.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(find, at)) != std::string::npos) {
        text.replace(at, find.size(), with);
        at += with.size();
        changed = true;
    }
}

}  // namespace quillmark::translation
