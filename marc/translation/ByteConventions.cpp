// The byte tables between the MARC-8 conventions.
#include "marc/translation/ByteConventions.h"

#include "marc/SubfieldDelimiter.h"
#include "marc/text/Marc8Escape.h"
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
        set(direction == "M2V" ? 0xC1 : 0xBE, one(0xA0));
        set(0xC0, one(0x90));
        for (unsigned char b = 0xC2; b <= 0xC6; ++b) set(b, one(static_cast<unsigned char>(b - 0x30)));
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

void ByteTranslationTable::TranslateTextByTable(std::string& text, bool& changed,
                                                std::string_view outConvention) const {
    if (direction_ == "L2M") {
        std::string out = MsoftAscii2Marc(text, false, outConvention);
        if (out != text) {
            text = std::move(out);
            changed = true;
        }
    } else if (direction_ == "V2M" || direction_ == "V2O") {
        TranslateDefaultSetBytes(text, changed);
    } else if (direction_ == "M2V" || direction_ == "O2V") {
        TranslateSegments(text, changed, true);
    } else if (direction_ == "M2O" || direction_ == "O2M") {
        TranslateSegments(text, changed, false);
    }
}

namespace {

// Whether the graphic sets in force hold the bytes of a byte convention: ASCII
// (with the Greek-symbol, subscript and superscript sets) in G0 and ANSEL in G1.
// The tables hold only bytes of the high half, so they apply where G1 is ANSEL
// and G0 is no other script's set.
bool HighHalfIsAnsel(const text::Marc8Sets& sets) {
    return sets.G1IsLatin() && sets.g0 != text::Marc8G0::Other && sets.g0 != text::Marc8G0::Ansel;
}

// The escape sequence at `i` (the escape byte, its intermediates, its final).
std::string_view EscapeAt(std::string_view text, std::size_t i) {
    const long n = text::Marc8EscapeLength(text, static_cast<long>(i) + 1);
    return text.substr(i, static_cast<std::size_t>(n));
}

bool DesignatesG1(std::string_view seq) {
    return seq.find_first_of(")-") != std::string_view::npos;
}

}  // namespace

void ByteTranslationTable::TranslateDefaultSetBytes(std::string& text, bool& changed) const {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    bool any = false;
    text::Marc8Sets sets;
    std::string_view g0Escape;  // the sequence that put the G0 set in force
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == kEsc) {
            const std::string_view seq = EscapeAt(text, i);
            text::ApplyMarc8Escape(seq, sets);
            if (!DesignatesG1(seq)) g0Escape = seq;
            out += seq;
            i += seq.size();
            continue;
        }
        ++i;
        if (c == kSubfieldDelimiter) sets = {};
        const auto& e = entries_[static_cast<unsigned char>(c)];
        if (!e.Translate || !HighHalfIsAnsel(sets)) {
            out.push_back(c);
            continue;
        }
        out += e.Replacement;
        // An escaped replacement ends in the default set: the set it interrupted
        // is designated again.
        if (e.Replacement.front() == kEsc && sets.g0 != text::Marc8G0::Ascii) out += g0Escape;
        any = true;
    }
    if (any) {
        text = std::move(out);
        changed = true;
    }
}

void ByteTranslationTable::TranslateSegments(std::string& text, bool& changed,
                                             bool convertSpecialSets) const {
    text::Marc8Sets sets;
    std::string out;
    out.reserve(text.size());
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == kEsc) {
            const std::string_view seq = EscapeAt(text, i);
            i += seq.size();
            const text::Marc8G0 before = sets.g0;
            if (seq == "\x1Bs" || seq == "\x1B(B") {
                sets.g0 = text::Marc8G0::Ascii;
                // Only the escape that ends a Greek-symbol, subscript or
                // superscript run goes, with the run that the single bytes
                // replace; the one that ends another script's run stays.
                const bool endsReplacedRun = before != text::Marc8G0::Other &&
                                             before != text::Marc8G0::Ansel;
                if (!convertSpecialSets || !endsReplacedRun) out += seq;
                continue;
            }
            const bool special = seq == "\x1Bg" || seq == "\x1B" "b" || seq == "\x1Bp";
            if (convertSpecialSets && special) {
                text::ApplyMarc8Escape(seq, sets);
                any = true;
                continue;
            }
            if (special) {
                sets.g0 = text::Marc8G0::Other;  // kept as it is, like any script's set
            } else {
                text::ApplyMarc8Escape(seq, sets);
            }
            out += seq;
            continue;
        }
        ++i;
        if (c == kSubfieldDelimiter) sets = {};
        switch (sets.g0) {
            case text::Marc8G0::Ascii: {
                const auto& e = entries_[static_cast<unsigned char>(c)];
                if (e.Translate && HighHalfIsAnsel(sets)) {
                    out += e.Replacement;
                    any = true;
                } else {
                    out.push_back(c);
                }
                break;
            }
            case text::Marc8G0::GreekSymbols: {
                const auto at = std::string_view("abc").find(c);
                if (at != std::string_view::npos) out.push_back(kVGreekBytes[at]);
                break;
            }
            case text::Marc8G0::Subscripts:
            case text::Marc8G0::Superscripts: {
                const auto at = kSpecialSetCharacters.find(c);
                if (at != std::string_view::npos)
                    out.push_back((sets.g0 == text::Marc8G0::Subscripts ? kVSubscriptBytes
                                                                        : kVSuperscriptBytes)[at]);
                break;
            }
            default:
                out.push_back(c);
                break;
        }
    }
    // Dropping an escape back to the default set alone is no change.
    if (any) {
        text = std::move(out);
        changed = true;
    }
}

void ByteTranslationTable::Translate880FieldBySegments(std::string& text, bool& changed) const {
    const std::size_t first = text.find(kEsc);
    if (first == std::string::npos) {
        TranslateTextByTable(text, changed);
        return;
    }
    bool pieceChanged = false;
    std::string piece = text.substr(0, first);
    TranslateTextByTable(piece, pieceChanged);
    std::string out = piece;
    text::Marc8Sets sets;
    // Translates a piece of Latin text; while G1 holds another script's set its
    // high bytes are that script's, up to the next subfield.
    auto translateLatin = [&](std::string& latin) {
        if (sets.G1IsLatin()) {
            TranslateTextByTable(latin, pieceChanged);
            return;
        }
        const std::size_t delimiter = latin.find(kSubfieldDelimiter);
        if (delimiter == std::string::npos) return;
        std::string rest = latin.substr(delimiter);
        TranslateTextByTable(rest, pieceChanged);
        latin = latin.substr(0, delimiter) + rest;
        sets = {};
    };
    for (std::size_t at = first; at < text.size();) {
        std::size_t next = text.find(kEsc, at + 1);
        if (next == std::string::npos) next = text.size();
        const std::size_t pieceStart = std::min(at + 2, next);
        out.append(text, at, pieceStart - at);  // the escape and the character after it
        text::ApplyMarc8Escape(EscapeAt(std::string_view(text).substr(0, next), at), sets);
        piece = text.substr(pieceStart, next - pieceStart);
        const char after = pieceStart > at + 1 ? text[at + 1] : '\0';
        if (after == 'p' || after == 's' || after == 'g' || after == 'b') {
            translateLatin(piece);
        } else if (after == '(' && !piece.empty() && piece[0] == 'B') {
            // Latin text after ESC "(B" holds the same specials as after ESC "s".
            std::string rest = piece.substr(1);
            translateLatin(rest);
            piece = "B" + rest;
        } else if (piece.find(kSubfieldDelimiter) != std::string::npos) {
            sets = {};  // a new subfield starts in the default sets
        }
        out += piece;
        at = next;
    }
    if (out != text) {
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
