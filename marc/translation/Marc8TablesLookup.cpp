// The field translations' one-character lookups over the MARC-8 code tables.
#include "marc/translation/Marc8TablesLookup.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8Tables.h"

namespace quillmark::translation {

namespace {

constexpr char32_t kLeftToRightMark = 0x200E;
constexpr char32_t kRightToLeftMark = 0x200F;
constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kEuroSign = 0x20AC;

// A table over the Basic Multilingual Plane kept in pages of 256 code points;
// only the pages that hold a value are stored, every other page reads as the
// empty value.
template <typename Value>
class PagedTable {
public:
    PagedTable() : pages_(1) {}
    [[nodiscard]] const Value& At(char32_t cp) const { return pages_[index_[cp >> 8]][cp & 0xFF]; }
    Value& Set(char32_t cp) {
        std::uint16_t& page = index_[cp >> 8];
        if (page == 0) {
            page = static_cast<std::uint16_t>(pages_.size());
            pages_.emplace_back();
        }
        return pages_[page][cp & 0xFF];
    }

private:
    std::array<std::uint16_t, 256> index_{};
    std::vector<std::array<Value, 256>> pages_;
};

// The set and byte a character is written as under one convention.  A table
// code of 0 means no row: the East Asian set is tried next.
struct SingleByteForm {
    char table = 0;
    std::uint8_t byte = 0;
};
constexpr char kRefused = '!';  // no form at all under this convention

using SingleByteTable = PagedTable<SingleByteForm>;

// Rows of one convention added where the table has none yet, so that rows
// added first win.
void AddRows(SingleByteTable& table, std::span<const marc8::Utf8ToMarc8Row> rows) {
    for (const marc8::Utf8ToMarc8Row& row : rows) {
        if (row.ucs > 0xFFFF || table.At(row.ucs).table != 0) continue;  // four octets: looked up row by row
        table.Set(row.ucs) = {row.table, row.byte};
    }
}

// A convention's own rows first, then those of every letter; the characters
// refused have no form at all.
SingleByteTable MakeTable(std::span<const marc8::Utf8ToMarc8Row> own,
                          std::initializer_list<char32_t> refused = {}) {
    SingleByteTable t;
    for (const char32_t cp : refused) t.Set(cp).table = kRefused;
    AddRows(t, own);
    AddRows(t, marc8::Utf8ToMarc8Rows());
    return t;
}

// Under "V" sharp s and the euro sign have no form, since the bytes C7 and C8
// read as superscripts seven and eight there.
const SingleByteTable& TableFor(std::string_view convention) {
    static const SingleByteTable v = MakeTable(marc8::Utf8ToMarc8RowsV(), {kSharpS, kEuroSign});
    static const SingleByteTable o = MakeTable(marc8::Utf8ToMarc8RowsO());
    static const SingleByteTable others = MakeTable({});
    // Asked for every character written: the letter compared as one octet.
    const char letter = convention.size() == 1 ? convention[0] : '\0';
    return letter == marc8::kLetterV[0] ? v : letter == marc8::kLetterO[0] ? o : others;
}

// The lowest EACC code of each character of the plane that EACC holds (0: none).
const PagedTable<std::uint32_t>& EaccTable() {
    static const PagedTable<std::uint32_t> table = [] {
        PagedTable<std::uint32_t> t;
        for (const marc8::EaccRow& row : marc8::EaccRows()) {
            if (row.ucs < 0x800 || row.ucs > 0xFFFF) continue;  // Utf8ToEacc takes three or four octets
            std::uint32_t& code = t.Set(row.ucs);
            if (code == 0 || row.code < code) code = row.code;
        }
        return t;
    }();
    return table;
}

// The code point of a well-formed character of two or three octets (shortest
// form, no surrogate); nothing for anything else.
std::optional<char32_t> DecodeTwoOrThreeOctets(std::string_view utf8) {
    auto octet = [utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.size() == 2) {
        if (octet(0) < 0xC2 || octet(0) > 0xDF || (octet(1) & 0xC0) != 0x80) return std::nullopt;
        return static_cast<char32_t>(((octet(0) & 0x1Fu) << 6) | (octet(1) & 0x3Fu));
    }
    if (utf8.size() != 3 || (octet(0) & 0xF0) != 0xE0 || (octet(1) & 0xC0) != 0x80 ||
        (octet(2) & 0xC0) != 0x80) {
        return std::nullopt;
    }
    const char32_t cp = ((octet(0) & 0x0Fu) << 12) | ((octet(1) & 0x3Fu) << 6) | (octet(2) & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

// NUL is the same octet in MARC-8 and in UTF-8: a record read with one keeps it.
bool PassesThrough(unsigned char c) {
    return c == 0x00 || c == 0x1B || c == 0x1D || c == 0x1E || c == 0x1F || (c >= 0x20 && c <= 0x7E);
}

}  // namespace

void Marc8TablesLookup::TranslateMarc2Utf8OneCharacter(std::string_view convention,
                                                       std::string_view tableCode,
                                                       std::string_view marc8, std::string& utf8,
                                                       bool& changed, bool& error) const {
    auto result = marc8::TranslateMarc8CharToUtf8(convention, tableCode, marc8);
    changed = result.changed;
    error = result.error;
    if (!error) utf8 = std::move(result.utf8);
}

std::optional<marc8::Marc8SetReader> Marc8TablesLookup::Marc2Utf8SetReader(std::string_view convention,
                                                                           std::string_view tableCode) const {
    return marc8::Marc8SetReader(convention, tableCode);
}

void Marc8TablesLookup::TranslateUtf82MarcOneCharacter(std::string_view convention,
                                                       std::string& tableCode,
                                                       std::string_view utf8, std::string& marc8,
                                                       bool& changed, bool& error) const {
    auto result = marc8::TranslateUtf8CharToMarc8(convention, utf8);
    tableCode = std::move(result.tableCode);
    changed = result.changed;
    error = result.error;
    if (!error) marc8 = std::move(result.marc8);
}

Marc8Form Marc8TablesLookup::Utf8CharacterToMarc8(std::string_view convention,
                                                  std::string_view utf8) const {
    Marc8Form form;
    if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x7F) {
        // ASCII is itself, but for the control characters MARC-8 has no room for.
        form.error = !PassesThrough(static_cast<unsigned char>(utf8[0]));
        form.length = 1;
        form.bytes[0] = utf8[0];
        return form;
    }
    const auto cp = DecodeTwoOrThreeOctets(utf8);
    // Four octets (beyond the basic plane) and malformed text take the general road.
    if (!cp) return Marc8CharacterLookup::Utf8CharacterToMarc8(convention, utf8);
    if (*cp == kLeftToRightMark || *cp == kRightToLeftMark) {
        form.changed = true;  // the mark is dropped
        return form;
    }
    const SingleByteForm single = TableFor(convention).At(*cp);
    if (single.table == kRefused) {
        form.error = true;
    } else if (single.table != 0) {
        form.table = single.table;
        form.length = 1;
        form.bytes[0] = static_cast<char>(single.byte);
        form.changed = true;  // one byte for two or three octets
    } else if (const std::uint32_t code = utf8.size() == 3 ? EaccTable().At(*cp) : 0; code != 0) {
        form.table = '9';
        form.length = 3;
        form.bytes = {static_cast<char>(code >> 16), static_cast<char>((code >> 8) & 0xFF),
                      static_cast<char>(code & 0xFF)};
        form.changed = form.Bytes() != utf8;
    } else {
        form.error = true;
    }
    return form;
}

const Marc8CharacterLookup& Marc8Tables() {
    static const Marc8TablesLookup lookup;
    return lookup;
}

}  // namespace quillmark::translation
