// The byte tables between the MARC-8 conventions.
#include "marc/translation/ByteConventions.h"

#include "marc/translation/WindowsText.h"

namespace quillmark::translation {
namespace {

constexpr char kEsc = '\x1B';
constexpr char kDelimiter = '\x1F';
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
        std::string out;
        out.reserve(text.size() + text.size() / 4);
        bool any = false;
        for (char c : text) {
            const auto& e = entries_[static_cast<unsigned char>(c)];
            if (e.Translate) {
                out += e.Replacement;
                any = true;
            } else {
                out.push_back(c);
            }
        }
        if (any) {
            text = std::move(out);
            changed = true;
        }
    } else if (direction_ == "M2V" || direction_ == "O2V") {
        TranslateSegments(text, changed, true);
    } else if (direction_ == "M2O" || direction_ == "O2M") {
        TranslateSegments(text, changed, false);
    }
}

void ByteTranslationTable::TranslateSegments(std::string& text, bool& changed,
                                             bool convertSpecialSets) const {
    enum class Mode { Default, Greek, Subscript, Superscript, Other };
    Mode mode = Mode::Default;
    std::string out;
    out.reserve(text.size());
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == kEsc) {
            std::size_t length = 2;
            if (i + 1 < text.size() && text[i + 1] == '(') length = 3;
            length = std::min(length, text.size() - i);
            const std::string_view seq(text.data() + i, length);
            i += length;
            if (seq == "\x1Bs" || seq == "\x1B(B") {
                mode = Mode::Default;
                if (!convertSpecialSets) out += seq;  // dropped when all becomes single bytes
                continue;
            }
            if (convertSpecialSets && (seq == "\x1Bg" || seq == "\x1B" "b" || seq == "\x1Bp")) {
                mode = seq[1] == 'g' ? Mode::Greek : seq[1] == 'b' ? Mode::Subscript : Mode::Superscript;
                any = true;
                continue;
            }
            mode = Mode::Other;
            out += seq;
            continue;
        }
        if (c == kDelimiter && mode != Mode::Default) mode = Mode::Default;
        ++i;
        switch (mode) {
            case Mode::Default: {
                const auto& e = entries_[static_cast<unsigned char>(c)];
                if (e.Translate) {
                    out += e.Replacement;
                    any = true;
                } else {
                    out.push_back(c);
                }
                break;
            }
            case Mode::Greek: {
                const auto at = std::string_view("abc").find(c);
                if (at != std::string_view::npos) out.push_back(kVGreekBytes[at]);
                break;
            }
            case Mode::Subscript:
            case Mode::Superscript: {
                const auto at = kSpecialSetCharacters.find(c);
                if (at != std::string_view::npos)
                    out.push_back((mode == Mode::Subscript ? kVSubscriptBytes : kVSuperscriptBytes)[at]);
                break;
            }
            case Mode::Other:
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
    for (std::size_t at = first; at < text.size();) {
        std::size_t next = text.find(kEsc, at + 1);
        if (next == std::string::npos) next = text.size();
        const std::size_t pieceStart = std::min(at + 2, next);
        out.append(text, at, pieceStart - at);  // the escape and the character after it
        piece = text.substr(pieceStart, next - pieceStart);
        const char after = pieceStart > at + 1 ? text[at + 1] : '\0';
        if (after == 'p' || after == 's' || after == 'g' || after == 'b') {
            TranslateTextByTable(piece, pieceChanged);
        } else if (after == '(' && !piece.empty() && piece[0] == 'B') {
            // Latin text after ESC "(B" holds the same specials as after ESC "s".
            std::string rest = piece.substr(1);
            TranslateTextByTable(rest, pieceChanged);
            piece = "B" + rest;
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
