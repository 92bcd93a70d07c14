// The comparison form of one character, chosen by its category.
#include "chars/CharNorm.h"

#include <algorithm>
#include <array>
#include <optional>

#include "chars/CharCategory.h"
#include "chars/Utf8Codec.h"

namespace quillmark::chars {
namespace {

// Reduces one character to the text it counts as in a comparison: nothing, a blank, itself or a
// substitute. ComparisonForm branches on the category its caller supplies: letters go to the two
// generated tables, punctuation and symbols to short exception lists with a default, compatibility
// characters to a digit table. AsciiComparisonForm answers from a table filled by running
// ComparisonForm over the 7-bit characters, so a changed rule reaches both.
constexpr NormEntry kSmallLetters[] = {
#include "chars/generated/unicode_norm_ll.inc"
};

constexpr NormEntry kCapitals[] = {
#include "chars/generated/unicode_norm_lu.inc"
};

const std::string kBlank = " ";

// An unlisted character gives nullopt rather than an empty string, so each caller picks its own
// fallback. The table must ascend by UTF-8 integer.
std::optional<std::string> Lookup(std::span<const NormEntry> table, std::int64_t n) {
    const auto it = std::lower_bound(table.begin(), table.end(), n,
                                     [](const NormEntry& e, std::int64_t key) { return utf8::IntegerOf(e.cp) < key; });
    if (it == table.end() || utf8::IntegerOf(it->cp) != n) return std::nullopt;
    return std::string(it->form);
}

// The form given for the characters listed, in order; otherwise the fallback.
enum class Form { Dropped, Blank, Unchanged };
struct Rule {
    char32_t cp;
    Form form;
};

std::string Apply(Form form, std::string_view octets) {
    switch (form) {
    case Form::Dropped:
        return {};
    case Form::Blank:
        return kBlank;
    case Form::Unchanged:
        break;
    }
    return std::string(octets);
}

std::string ByRules(const NormInput& in, std::initializer_list<Rule> rules, Form otherwise) {
    for (const auto& rule : rules) {
        // Rules name code points while the input is a UTF-8 integer. Without the conversion only
        // ASCII rules would match: the integer 0xA1 is a lone octet, not U+00A1.
        if (utf8::IntegerOf(rule.cp) == in.utf8Integer) return Apply(rule.form, in.octets);
    }
    return Apply(otherwise, in.octets);
}

std::string OtherPunctuation(const NormInput& in) {
    if (in.utf8Integer == '@') return in.keepCommercialAt ? std::string(in.octets) : kBlank;
    // Dropping a mark joins its neighbours, a blank parts them: the apostrophe in "O'N" vanishes,
    // while the comma in "O,N" leaves a gap. Unlisted marks such as & stay.
    return ByRules(in,
                   {{0x21, Form::Blank}, {0x22, Form::Blank}, {0x25, Form::Blank}, {0x27, Form::Dropped},
                    {0x2A, Form::Blank}, {0x2C, Form::Blank}, {0x2E, Form::Blank}, {0x2F, Form::Blank},
                    {0x3A, Form::Blank}, {0x3B, Form::Blank}, {0x3F, Form::Blank}, {0x5C, Form::Blank},
                    {0xA1, Form::Blank}, {0xB7, Form::Dropped}, {0xBF, Form::Blank}},
                   Form::Unchanged);
}

// Superscript and subscript digits become digits, their signs blanks, script l "L";
// every other compatibility character is dropped.
std::string Compatibility(const NormInput& in) {
    struct Digit {
        char32_t cp;
        char digit;
    };
    static constexpr Digit kDigits[] = {{0x00B2, '2'}, {0x00B3, '3'}, {0x00B9, '1'}, {0x2070, '0'}, {0x2074, '4'},
                                        {0x2075, '5'}, {0x2076, '6'}, {0x2077, '7'}, {0x2078, '8'}, {0x2079, '9'},
                                        {0x2080, '0'}, {0x2081, '1'}, {0x2082, '2'}, {0x2083, '3'}, {0x2084, '4'},
                                        {0x2085, '5'}, {0x2086, '6'}, {0x2087, '7'}, {0x2088, '8'}, {0x2089, '9'},
                                        {0x2113, 'L'}};
    for (const auto& d : kDigits) {
        if (utf8::IntegerOf(d.cp) == in.utf8Integer) return std::string(1, d.digit);
    }
    // The raised and lowered equals signs, U+207C and U+208C, are not listed, so they are dropped
    // rather than blanked.
    return ByRules(in,
                   {{0x207A, Form::Blank}, {0x207B, Form::Blank}, {0x207D, Form::Blank}, {0x207E, Form::Blank},
                    {0x208A, Form::Blank}, {0x208B, Form::Blank}, {0x208D, Form::Blank}, {0x208E, Form::Blank}},
                   Form::Dropped);
}

}  // namespace

std::span<const NormEntry> SmallLetterForms() { return kSmallLetters; }
std::span<const NormEntry> CapitalForms() { return kCapitals; }

// The category is taken as given and not checked against the integer, so the two must describe the
// same character.
std::string ComparisonForm(const NormInput& in) {
    const std::string_view c = in.category;
    if (c == "Cc") return (in.keepDelimiter && in.utf8Integer == 0x1F) ? std::string(in.octets) : std::string();
    if (c == "Cf" || c == "Co" || c == "Cs" || c == "Lm" || c == "Mn") return {};
    // The fallbacks differ: a small letter without an entry disappears, a capital without one
    // keeps its octets.
    if (c == "Ll") return Lookup(kSmallLetters, in.utf8Integer).value_or(std::string());
    if (c == "Lu") return Lookup(kCapitals, in.utf8Integer).value_or(std::string(in.octets));
    if (c == "Lo" || c == "Lt" || c == "Mc" || c == "Me" || c == "Nd" || c == "Nl" || c == "No" || c == "Pf" ||
        c == "Pi" || c == "Zl" || c == "Zp") {
        return std::string(in.octets);
    }
    if (c == "Pc") return ByRules(in, {{0x5F, Form::Blank}}, Form::Unchanged);
    if (c == "Pd") return ByRules(in, {{0x2D, Form::Blank}}, Form::Unchanged);
    if (c == "Pe") {
        // Square brackets close up and round ones part, so "[19]98" becomes "1998" but "(19)98"
        // becomes " 19 98". Opening brackets under Ps need matching rules.
        return ByRules(in, {{0x29, Form::Blank}, {0x7D, Form::Blank}, {0x3009, Form::Blank}, {0x5D, Form::Dropped}},
                       Form::Unchanged);
    }
    if (c == "Ps") {
        return ByRules(in, {{0x28, Form::Blank}, {0x7B, Form::Blank}, {0x3008, Form::Blank}, {0x5B, Form::Dropped}},
                       Form::Unchanged);
    }
    if (c == "Po") return OtherPunctuation(in);
    if (c == "Sc" || c == "Zs") return kBlank;
    if (c == "Sk") {
        return ByRules(in,
                       {{0x5E, Form::Blank}, {0x60, Form::Blank}, {0x02B9, Form::Dropped}, {0x02BA, Form::Dropped}},
                       Form::Unchanged);
    }
    if (c == "Sm") {
        // Here the default is a blank, so the plus and sharp signs must be listed to survive: "="
        // becomes a blank, "+" stays.
        return ByRules(in,
                       {{0x2B, Form::Unchanged}, {0x266F, Form::Unchanged}, {0x7C, Form::Dropped}, {0x2228, Form::Dropped}},
                       Form::Blank);
    }
    if (c == "So") {
        // "20°" therefore compares as "200".
        if (in.utf8Integer == utf8::IntegerOf(0x00B0)) return "0";  // degree sign: the digit zero
        return ByRules(in, {{0xA9, Form::Blank}, {0xAE, Form::Blank}, {0x2117, Form::Blank}}, Form::Unchanged);
    }
    if (c == "ZZ") return Compatibility(in);
    return {};  // no code: unassigned, stray octets, beyond U+FFFF
}

namespace {

struct AsciiForms {
    std::array<std::string, 128 * 4> forms;
    AsciiForms() {
        for (int b = 0; b < 128; ++b) {
            const std::string octets(1, static_cast<char>(b));
            for (int combo = 0; combo < 4; ++combo) {
                // Four slots for each character: bit 2 of combo keeps the delimiter, bit 1 the
                // commercial at. For "@" (64), slot 256 holds a blank and slot 257 "@".
                forms[static_cast<std::size_t>(b * 4 + combo)] =
                    ComparisonForm({CategoryOf(b), b, octets, (combo & 2) != 0, (combo & 1) != 0});
            }
        }
    }
};

}  // namespace

// Meant for octets below 0x80: the mask keeps the index in bounds, but 0xC1 would get the form of
// 0x41.
const std::string& AsciiComparisonForm(unsigned char b, bool keepDelimiter, bool keepCommercialAt) {
    // Built once, on the first call; the returned reference points into this table, so callers
    // need not copy it.
    static const AsciiForms table;
    return table.forms[static_cast<std::size_t>((b & 0x7F) * 4 + (keepDelimiter ? 2 : 0) + (keepCommercialAt ? 1 : 0))];
}

}  // namespace quillmark::chars
