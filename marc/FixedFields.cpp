// Default 008s, initial forms of empty fixed fields and their positions.
#include "marc/FixedFields.h"

#include "platform/Error.h"

namespace quillmark::fixed {

namespace {

// The text must run past its first six characters, since Default008 cuts those off and puts the
// date in their place.
struct Template {
    char format;
    std::string_view text;
};

// Positions 00-05 ("000000") are the date entered.
constexpr Template kTemplates[] = {
    {'A', "000000n| aaannaabn          |n ana     d"},
    {'B', "000000n                      000 0     d"},
    {'D', "000000n                   |   000 0    d"},
    {'F', "000000n           |||            |     d"},
    {'H', "0000000u    8   1001uu   0000000"},
    {'M', "000000n           |||                  d"},
    {'P', "000000n                  |     0       d"},
    {'Q', "000000uuuuuuunk"},
    {'S', "000000n            |         0         d"},
    {'U', "0000000u    0   1001aa   0000000"},
    {'W', "000000aaaaaaaa"},
};

// A 007's starting form is its blanks followed by its fill characters, so the two counts add up to
// its length: "m" gives 17 + 6 = 23. These sums agree with the lengths in kCategories in
// marc/Iso2709.cpp; change both together.
struct Initial007 {
    char category;
    int blanks;
    int fills;
};

// Lengths by category of material.  Remote-sensing images ("r") take the 11
// positions a 007 of that category has, as a 007 loaded with subfields does.
constexpr Initial007 kInitial007[] = {
    {'a', 8, 0}, {'c', 14, 0}, {'d', 6, 0},  {'f', 10, 0}, {'g', 9, 0}, {'h', 13, 0},
    {'k', 6, 0}, {'m', 17, 6}, {'o', 2, 0},  {'q', 2, 0},  {'r', 9, 2}, {'s', 14, 0},
    {'t', 2, 0}, {'v', 9, 0},  {'z', 2, 0},
};

}  // namespace

// The view points into a string literal, so it stays valid after the call. A code that is not
// exactly one character matches no row and gives "".
std::string_view Default008Template(std::string_view formatCode) {
    if (formatCode.size() != 1) return {};
    for (const auto& t : kTemplates) {
        if (t.format == formatCode[0]) return t.text;
    }
    return {};
}

std::string Default008(std::string_view formatCode, std::string_view date) {
    const auto text = Default008Template(formatCode);
    // This must come before substr(6), which would throw on an empty template.
    if (text.empty()) return {};
    // The date goes in as given. One that is not six characters long would shift every later
    // position.
    return std::string(date) + std::string(text.substr(6));
}

std::size_t Stored008Length(std::string_view formatCode) { return formatCode == "H" ? 32 : 40; }

// Differs from Stored008Length for "Q" and "W": an empty one starts at 15 or 14 characters, not
// 40.
int Empty008Length(std::string_view formatCode) {
    if (formatCode == "H") return 32;
    if (formatCode == "Q") return 15;
    if (formatCode == "W") return 14;
    return 40;
}

std::string InitialData(std::string_view tag, std::string_view newValue, std::string_view formatCode,
                        std::string_view today) {
    if (tag == "006") return std::string(18, ' ');
    if (tag == "007") {
        // Only a one-character value picks a category: "v" gives 9 blanks. A longer or unknown
        // value falls through to 14 blanks. The category itself is not written here.
        if (newValue.size() == 1) {
            for (const auto& i : kInitial007) {
                if (i.category == newValue[0]) {
                    return std::string(static_cast<std::size_t>(i.blanks), ' ') +
                           std::string(static_cast<std::size_t>(i.fills), kFill);
                }
            }
        }
        return std::string(14, ' ');
    }
    if (tag == "008") {
        std::string data(today);
        const auto length = static_cast<std::size_t>(Empty008Length(formatCode));
        // Six characters of `today` in format "W" are followed by 14 - 6 = 8 blanks. A longer
        // `today` is not cut.
        if (data.size() < length) data.append(length - data.size(), ' ');
        return data;
    }
    return {};
}

std::string Get008Value(std::string_view data, int position, int length) {
    if (position < 0 || length <= 0 || position + length > k008Bound) return {};
    // substr throws when it starts beyond the end. A span that only ends beyond it is shortened:
    // position 30, length 5 of a 32-character 008 gives 2 characters.
    if (static_cast<std::size_t>(position) >= data.size()) return {};
    return std::string(data.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
}

bool Change008Value(std::string& data, int position, std::string_view value) {
    const auto n = static_cast<int>(value.size());
    if (n == 0 || position < 0 || position > k008Bound - 1 || position + n > k008Bound) return false;
    const auto end = static_cast<std::size_t>(position + n);
    // Padding comes first because replace throws when it starts beyond the end. Writing three
    // characters at 35 into 32 grows the data to 38, with blanks at 32-34.
    if (data.size() < end) data.resize(end, ' ');
    data.replace(static_cast<std::size_t>(position), value.size(), value);
    return true;
}

// Unlike Get008Value, this has no limit of 40 and throws on a negative argument instead of giving
// "".
std::string GetValue(std::string_view data, int position, int length) {
    if (position < 0 || length < 0) {
        throw Error(ErrorCode::InvalidProcedureCall, "MarcClass");
    }
    if (static_cast<std::size_t>(position) >= data.size()) return {};
    return std::string(data.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
}

bool ChangeValue(std::string& data, std::string_view tag, int position, int length, std::string_view value,
                 std::string_view formatCode, std::string_view today) {
    if (position < 0 || length < 1 || !IsFixedFieldTag(tag)) return false;
    bool changed = false;
    if (data.empty()) {
        data = InitialData(tag, value, formatCode, today);
        changed = true;
    }
    // The initial form is kept even when the span does not fit it. Writing "o" at position 5 of an
    // empty 007 leaves two blanks and returns true, without the value.
    if (static_cast<std::size_t>(position) + static_cast<std::size_t>(length) > data.size()) return changed;
    data.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(length), value);
    return true;
}

bool IsFixedFieldTag(std::string_view tag) { return tag == "006" || tag == "007" || tag == "008"; }

}  // namespace quillmark::fixed
