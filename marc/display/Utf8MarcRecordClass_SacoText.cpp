// Field text for a SACO proposal, with special characters and diacritics
// spelled out in "{(}...{)}", and as plain ASCII.  UTF-8 text is first reduced to
// MARC-8 bytes of the "V" convention, so that one byte table serves both.
#include <algorithm>
#include <optional>

#include "chars/Utf8CharClass.h"
#include "chars/Utf8Codec.h"
#include "marc/CharacterTables.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// The SACO column names four Windows-1252 symbols; they are written as UTF-8
// characters, so that the text is ASCII and UTF-8 whatever the record holds.
constexpr std::string_view kCopyright = "\xC2\xA9";
constexpr std::string_view kQuestionInverted = "\xC2\xBF";
constexpr std::string_view kExclamationInverted = "\xC2\xA1";
constexpr std::string_view kPlusMinus = "\xC2\xB1";

// What one MARC-8 byte becomes; nothing when it stays.  `v` is the "V" reading
// of the bytes 0xBE and 0xC0 to 0xCD; `afterDigit` whether a digit precedes.
std::optional<std::string> Rewrite(unsigned char b, bool saco, bool v, bool afterDigit) {
    auto both = [saco](std::string_view s, std::string_view p) { return std::string(saco ? s : p); };
    if (b == '(') return saco ? std::optional<std::string>("{(}") : std::nullopt;
    if (b == ')') return saco ? std::optional<std::string>("{)}") : std::nullopt;
    if (b < 0x80) return std::nullopt;
    if (b >= 0xD0 && b <= 0xD9) return std::string(1, static_cast<char>('0' + (b - 0xD0)));
    if (v && b >= 0xC1 && b <= 0xC9) return std::string(1, static_cast<char>('0' + (b - 0xC0)));
    switch (b) {
    case 0x90: return "deg. ";
    case 0x91: return both("{(}l{)}", "l");
    case 0x92: return both("{(}p{)}", "(p)");
    case 0x93: return both(kCopyright, "(c)");
    case 0x94: return "#";
    case 0x95: return both(kQuestionInverted, "?");
    case 0x96: return both(kExclamationInverted, "!");
    case 0xA0: return "l";
    case 0xA1: return both("{(}slash L{)}", "L");
    case 0xA2: return both("{(}slash O{)}", "O");
    case 0xA3: return both("{(}slash D{)}", "D");
    case 0xA4: return both("{(}Thorn{)}", "Th");
    case 0xA5: return both("{(}AE{)}", "Ae");
    case 0xA6: return both("{(}OE{)}", "Oe");
    case 0xA7: return saco ? (afterDigit ? "min. " : "{(}miagkii znak{)}") : "'";
    case 0xA8: return both("{(}dot center{)}", ".");
    case 0xA9: return "flat";
    case 0xAA: return both("{(}r{)}", "(r)");
    case 0xAB: return both(kPlusMinus, "+/-");
    case 0xAC: return both("{(}O hook{)}", "O");
    case 0xAD: return both("{(}U hook{)}", "U");
    case 0xAE: return both("alif", " alif ");
    case 0xAF: return both("alpha ", " alpha ");
    case 0xB0: return both("{(}ayn{)}", " ayn ");
    case 0xB1: return both("{(}slash l{)}", "l");
    case 0xB2: return both("{(}slash o{)}", "o");
    case 0xB3: return both("{(}slash d{)}", "d");
    case 0xB4: return both("{(}thorn{)}", "th");
    case 0xB5: return both("{(}ae{)}", "ae");
    case 0xB6: return both("{(}oe{)}", "oe");
    case 0xB7: return saco ? (afterDigit ? "sec. " : "{(}tvyerdi znak{)}") : "\"";
    case 0xB8: return both("{(}undotted i{)}", "i");
    case 0xBA: return both("{(}eth{)}", "th");
    case 0xBC: return both("{(}o hook{)}", "o");
    case 0xBD: return both("{(}u hook{)}", "u");
    case 0xBE: return v ? both("beta ", " beta ") : "l";
    case 0xBF: return " gamma ";
    case 0xC0:
        if (v) return saco && afterDigit ? "deg. " : "0";
        return both("deg. ", " deg. ");
    case 0xC1: return both("{(}l{)}", "l");
    case 0xC2: return both("{(}p{)}", "(p)");
    case 0xC3: return both(kCopyright, "(c)");
    case 0xC4: return "#";
    case 0xC5: return both(kQuestionInverted, "?");
    case 0xC6: return both(kExclamationInverted, "!");
    case 0xCA: return v ? std::string("+") : std::string();
    case 0xCB: return v ? std::string("-") : std::string();
    case 0xCC: return v ? both("{(}", "(") : std::string();
    case 0xCD: return v ? both("{)}", ")") : std::string();
    case 0xDA: return "+";
    case 0xDB: return "-";
    case 0xDC: return both("{(}", "(");
    case 0xDD: return both("{)}", ")");
    case 0xE1: return both("{(}grave{)}", "");
    case 0xE2: return both("{(}acute{)}", "");
    case 0xE3: return both("{(}circumflex{)}", "");
    case 0xE4: return both("{(}tilde{)}", "");
    case 0xE5: return both("{(}macron{)}", "");
    case 0xE6: return both("{(}breve{)}", "");
    case 0xE7: return both("{(}dot above{)}", "");
    case 0xE8: return both("{(}umlaut{)}", "");
    case 0xE9: return both("{(}hacek{)}", "");
    case 0xEA: return both("deg", "");
    case 0xEB: return both("{(}left ligature{)}", "");
    case 0xEC: return both("{(}right ligature{)}", "");
    case 0xED: return both("{(}comma off{)}", "");
    case 0xEE: return both("{(}double acute{)}", "");
    case 0xF0: return both("{(}cedilla{)}", "");
    case 0xF1: return both("{(}right hook{)}", "");
    case 0xF2: return both("{(}dot below{)}", "");
    case 0xF3: return both("{(}double dot below{)}", "");
    case 0xF6: return both("_", "");
    case 0xF7: return both("{(}left hook{)}", "");
    case 0xF8: return both("{(}right cedilla{)}", "");
    case 0xFA: return both("{(}double tilde 1{)}", "");
    case 0xFB: return both("{(}double tilde 2{)}", "");
    default: return std::string();  // every other byte is removed
    }
}

}  // namespace

namespace {

// The shared steps of both forms, on the record given.
struct SacoSteps {
    Utf8MarcRecordClass& r;

    // UTF-8 text as MARC-8 bytes of the "V" convention: characters of the Latin
    // sets kept, marks put before their base letter, other scripts dropped with
    // their marks.  Precomposed letters are decomposed first, so that none is lost.
    std::string Reduce(std::string_view input) {
        bool changed = false;
        const std::string text = r.DecomposeUnicodeCharactersInString(input, changed);
        r.FlushCombiningMarks();  // the buffer starts empty
        std::string result;
        bool pending = false;
        for (long p = vb::Len(text); p >= 1;) {
            const long first = utf8::FindFirstOctet(text, p);
            const long n = std::max(1, utf8::OctetCount(utf8::OctetAt(text, first)));
            const std::string ch = vb::Mid(text, first, n);
            std::string table, form;
            bool charChanged = false, error = false;
            Utf8CharClass::TranslateUtf82MarcOneCharacter("V", table, ch, form, charChanged, error);
            const bool mark = form.empty() || chartables::kMarc8DiacriticsAbove.find(form) != std::string_view::npos ||
                              chartables::kMarc8DiacriticsBelow.find(form) != std::string_view::npos;
            if (table.empty() || std::string_view("1234sgbp").find(table) == std::string_view::npos) {
                // A character of another script goes, and the marks that were its own with it.
                if (pending) r.FlushCombiningMarks();
                pending = false;
            } else if (mark) {
                if (!form.empty()) r.PushCombiningMark(form);
                pending = true;
            } else {
                result = form + result;
                if (pending) result = r.FlushCombiningMarks() + result;
                pending = false;
            }
            p = first - 1;
        }
        if (pending) result = r.FlushCombiningMarks() + result;
        return result;
    }

    std::string RewriteBytes(std::string text, bool saco, bool v) {
        for (long p = vb::Len(text); p >= 1; --p) {
            const unsigned char b = static_cast<unsigned char>(text[static_cast<std::size_t>(p - 1)]);
            const bool afterDigit = p > 1 && vb::InStr("0123456789", vb::Mid(text, p - 1, 1)) > 0;
            if (const std::optional<std::string> with = Rewrite(b, saco, v, afterDigit))
                text = r.SafeStuff(text, p, 1, *with);
        }
        return text;
    }

    std::string Finish(const std::string& text) {
        std::string t = r.RemoveRepeatedCharacters(vb::Trim(text), " ");
        if (vb::Left(t, 2) == "$a") t = vb::Trim(vb::Mid(t, 3));
        return t;
    }
};

}  // namespace

std::string Utf8MarcRecordClass::Marc2SacoProposal(std::string_view sText) {
    if (sText.empty()) return {};
    SacoSteps steps{*this};
    std::string text = ReplaceCharacters(vb::Trim(AddSpacesAroundDelimiters(sText)), MarcDelimiter(), "$", false);
    const bool utf8 = Utf8Mode();
    if (utf8) text = steps.Reduce(text);
    return steps.Finish(steps.RewriteBytes(text, true, utf8 || CharacterSetOut() == "V"));
}

std::string Utf8MarcRecordClass::Marc2PlainText(std::string_view sText) {
    if (sText.empty()) return std::string(sText);
    SacoSteps steps{*this};
    const bool utf8 = Utf8Mode();
    std::string text = utf8 ? steps.Reduce(sText) : std::string(sText);
    return steps.Finish(steps.RewriteBytes(text, false, utf8 || CharacterSetOut() == "V"));
}

}  // namespace quillmark
