// Character entity references.
#include "chars/marc8/EntityReference.h"

#include <algorithm>

#include "chars/marc8/Utf8Octets.h"
#include "platform/Utilities.h"

namespace quillmark::marc8 {

#include "chars/marc8/generated/EntityTable.inc"

// The counts tie the generated tables to the size this code was written for: a regenerated table
// that gains or loses a row stops the build until the number here is changed with it.
static_assert(std::size(kEntityRows) == 368);
static_assert(std::size(kHtml401Entities) == 252);

std::span<const EntityRow> EntityRows() { return kEntityRows; }
std::span<const Html401Entity> Html401Entities() { return kHtml401Entities; }

namespace {

// A number that names a character the record may hold: NUL and the record,
// field and subfield marks would break its structure.
std::optional<std::string> CharacterOf(char32_t cp) {
    if (cp == 0 || cp == 0x1D || cp == 0x1E || cp == 0x1F || !IsScalarValue(cp)) {
        return std::nullopt;
    }
    return EncodeUtf8(cp);
}

// Reads the digits from left to right, multiplying by the base each time, so "2013" in base 16
// gives 0x2013. One bad digit refuses the whole number; nothing is read up to the fault.
std::optional<std::string> FromDigits(std::string_view digits, unsigned base) {
    if (digits.empty()) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        // The digit reader accepts hexadecimal digits in both bases, so the comparison with the
        // base is what refuses "A" (10) in a decimal reference.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            return std::nullopt;
        }
        value = value * base + static_cast<unsigned>(digit);
        // Testing after each digit also prevents overflow: the value carried on is at most
        // 0x10FFFF, and sixteen times that plus 15 still fits 32 bits, however many digits follow.
        if (value > kMaxCodePoint) {
            return std::nullopt;
        }
    }
    return CharacterOf(value);
}

std::optional<EntityResult> Hexadecimal(std::string_view digits) {
    auto text = FromDigits(digits, 16);
    if (!text) {
        return std::nullopt;
    }
    return EntityResult{std::move(*text), true};
}

}  // namespace

std::optional<EntityResult> TranslateEntity(std::string_view candidate) {
    // Three characters is the least that leaves a name between the marks, so name[0] below is
    // always there.
    if (candidate.size() < 3 || candidate.front() != '&' || candidate.back() != ';') {
        return std::nullopt;
    }
    const std::string_view name = candidate.substr(1, candidate.size() - 2);
    // The capital only chooses the branch. The table search uses the name as written, so names
    // differing in case stay distinct.
    const char key = (name[0] >= 'a' && name[0] <= 'z') ? static_cast<char>(name[0] - 32) : name[0];
    // Both spellings of the Greek letter must be tested before the hexadecimal form, which takes
    // every other name beginning with x. No such name reaches the table.
    if (key == 'X') {
        if (name == "Xi") {
            return EntityResult{EncodeUtf8(0x039E), false};
        }
        if (name == "xi") {
            return EntityResult{EncodeUtf8(0x03BE), false};
        }
        return Hexadecimal(name.substr(1));
    }
    if (key == '#') {
        if (name.size() > 1 && (name[1] == 'x' || name[1] == 'X')) {
            return Hexadecimal(name.substr(2));
        }
        auto text = FromDigits(name.substr(1), 10);
        if (!text) {
            return std::nullopt;
        }
        return EntityResult{std::move(*text), false};
    }
    if (key < 'A' || key > 'Z') {
        return std::nullopt;
    }
    const auto rows = EntityRows();
    // The search needs the rows in the octet order that string_view compares by, capitals before
    // small letters.
    const auto it = std::lower_bound(rows.begin(), rows.end(), name,
                                     [](const EntityRow& r, std::string_view n) { return r.name < n; });
    if (it == rows.end() || it->name != name) {
        return std::nullopt;
    }
    // A row with an empty replacement still gives a result, with empty text, which a caller can
    // tell from an unknown name.
    return EntityResult{std::string(it->replacement), false};
}

}  // namespace quillmark::marc8
