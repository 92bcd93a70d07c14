// The generated MARC-8 tables and their lookups (sorted arrays, binary search).
#include "chars/marc8/Marc8Tables.h"

#include <algorithm>
#include <cstdint>

#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {

#include "chars/marc8/generated/EaccTable.inc"
#include "chars/marc8/generated/Marc8ScriptMarks.inc"
#include "chars/marc8/generated/Marc8SetTables.inc"

// A regenerated table of another size stops the build here. The second check holds the index by
// value to one entry for each EACC row.
static_assert(std::size(kEaccRows) == 15739);
static_assert(std::size(kEaccRowsByValue) == std::size(kEaccRows));
static_assert(std::size(kUtf8ToMarc8Rows) == 469);

namespace {

// Finds the first row that is not below the byte, so the rows must be sorted by byte, and of two
// rows for one byte the earlier is returned.
std::optional<char32_t> FindByte(std::span<const Marc8ByteRow> rows, std::uint8_t byte) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), byte,
                                     [](const Marc8ByteRow& row, std::uint8_t b) { return row.byte < b; });
    if (it == rows.end() || it->byte != byte) {
        return std::nullopt;
    }
    return it->ucs;
}

}  // namespace

std::span<const Marc8ByteRow> Marc8SetRows(Marc8Set set) {
    switch (set) {
    case Marc8Set::Latin: return kLatinBytes;
    case Marc8Set::GreekSymbols: return kGreekSymbolsBytes;
    case Marc8Set::Subscripts: return kSubscriptsBytes;
    case Marc8Set::Superscripts: return kSuperscriptsBytes;
    case Marc8Set::Hebrew: return kHebrewBytes;
    case Marc8Set::Cyrillic: return kCyrillicBytes;
    case Marc8Set::ExtendedCyrillic: return kExtendedCyrillicBytes;
    case Marc8Set::Arabic: return kArabicBytes;
    case Marc8Set::ExtendedArabic: return kExtendedArabicBytes;
    case Marc8Set::Greek: return kGreekBytes;
    // EACC has no single-byte rows; its codes are looked up whole by EaccCodeToUcs.
    case Marc8Set::Eacc: return {};
    }
    return {};
}

std::span<const Marc8ByteRow> Marc8LatinVRows() { return kLatinVBytes; }

std::span<const ScriptMarkRow> ScriptMarkRows() { return kScriptMarkRows; }

// The pointer leads into the constant table and stays valid; it is null when the character has no
// row.
const ScriptMarkRow* FindScriptMark(char32_t ucs) {
    const auto* end = std::end(kScriptMarkRows);
    const auto* it = std::lower_bound(std::begin(kScriptMarkRows), end, ucs,
                                      [](const ScriptMarkRow& row, char32_t u) { return row.ucs < u; });
    return it != end && it->ucs == ucs ? it : nullptr;
}

// An empty view means there is no row for the character. Otherwise the view is the row's own, not
// a copy.
std::string_view GreekDecomposition(char32_t ucs) {
    const auto* end = std::end(kGreekDecompositionRows);
    const auto* it = std::lower_bound(std::begin(kGreekDecompositionRows), end, ucs,
                                      [](const GreekDecompositionRow& row, char32_t u) { return row.ucs < u; });
    return it != end && it->ucs == ucs ? it->letterAndMarks : std::string_view();
}

namespace {

// The page of rows sorted by byte; the rows of `first` win over those of `rows`,
// and of two rows for one byte the first wins, as a search of the sorted rows finds.
constexpr Marc8BytePage MakePage(std::span<const Marc8ByteRow> rows, std::span<const Marc8ByteRow> first = {}) {
    Marc8BytePage page{};
    page.fill(kNoMarc8Character);
    // The overriding rows are laid down first and a filled slot is never replaced. Under "V" the
    // byte C7 is thus taken by the superscript seven, and the ordinary Latin row for C7 is passed
    // over.
    for (const auto* set : {&first, &rows}) {
        for (const Marc8ByteRow& row : *set) {
            if (page[row.byte] == kNoMarc8Character) page[row.byte] = row.ucs;
        }
    }
    return page;
}

// A single byte under EACC reads only as a space, and only through the page: Marc8ByteToUcs
// searches Marc8SetRows, which is empty for EACC, and finds nothing for 20.
constexpr Marc8ByteRow kEaccBlank[] = {{0x20, 0x0020}};

// In Marc8Set order, then the Latin set under "V".
constexpr std::array<Marc8BytePage, 12> kPages{
    MakePage(kLatinBytes),      MakePage(kGreekSymbolsBytes),    MakePage(kSubscriptsBytes),
    MakePage(kSuperscriptsBytes), MakePage(kHebrewBytes),        MakePage(kCyrillicBytes),
    MakePage(kExtendedCyrillicBytes), MakePage(kArabicBytes),    MakePage(kExtendedArabicBytes),
    MakePage(kGreekBytes),      MakePage(kEaccBlank),            MakePage(kLatinBytes, kLatinVBytes),
};

// Run while compiling, so that a character read from a page can be encoded with no further test.
// The marker for an empty slot is the one value excused.
constexpr bool EveryPageHoldsScalarValues() {
    for (const Marc8BytePage& page : kPages) {
        for (const char32_t ucs : page) {
            if (ucs != kNoMarc8Character && !IsScalarValue(ucs)) return false;
        }
    }
    return true;
}
static_assert(EveryPageHoldsScalarValues());
// The pages are indexed by the enumerator's number, with the "V" page after EACC at 11. This
// catches a set added or removed before EACC, but two earlier sets changing places would pass, so
// keep the enumeration and the pages in the same order.
static_assert(static_cast<std::size_t>(Marc8Set::Eacc) == 10);

}  // namespace

// The letter matters for the Latin set alone; for any other set it is ignored.
const Marc8BytePage& Marc8SetPage(Marc8Set set, bool letterV) {
    if (set == Marc8Set::Latin && letterV) return kPages[11];
    return kPages[static_cast<std::size_t>(set)];
}

// The search form of a page lookup: the "V" rows are tried first, and a byte they do not hold
// falls through to the ordinary Latin rows.
std::optional<char32_t> Marc8ByteToUcs(Marc8Set set, std::uint8_t byte, bool letterV) {
    if (set == Marc8Set::Latin && letterV) {
        if (const auto v = FindByte(kLatinVBytes, byte)) {
            return v;
        }
    }
    return FindByte(Marc8SetRows(set), byte);
}

std::span<const Utf8ToMarc8Row> Utf8ToMarc8Rows() { return kUtf8ToMarc8Rows; }
std::span<const Utf8ToMarc8Row> Utf8ToMarc8RowsV() { return kUtf8ToMarc8RowsV; }
std::span<const Utf8ToMarc8Row> Utf8ToMarc8RowsO() { return kUtf8ToMarc8RowsO; }

// Serves all three row lists, each of which must be sorted by character. The pointer leads into
// the list passed in, so it lives as long as that list.
const Utf8ToMarc8Row* FindUtf8ToMarc8Row(std::span<const Utf8ToMarc8Row> rows, char32_t ucs) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), ucs,
                                     [](const Utf8ToMarc8Row& row, char32_t u) { return row.ucs < u; });
    if (it == rows.end() || it->ucs != ucs) {
        return nullptr;
    }
    return &*it;
}

std::span<const EaccRow> EaccRows() { return kEaccRows; }

// The code is the three bytes as one number, first byte highest, and the rows must be sorted by
// it.
std::optional<char32_t> EaccCodeToUcs(std::uint32_t code) {
    const std::span<const EaccRow> rows = kEaccRows;
    const auto it = std::lower_bound(rows.begin(), rows.end(), code,
                                     [](const EaccRow& row, std::uint32_t c) { return row.code < c; });
    if (it == rows.end() || it->code != code) {
        return std::nullopt;
    }
    return it->ucs;
}

// The EACC rows are sorted by code, so the reverse search runs over a second array of row numbers
// arranged by character. Where several codes share one character, the search stops at the first of
// them in that array, and its order therefore decides which code is written.
std::optional<std::uint32_t> UcsToEaccCode(char32_t ucs) {
    const std::span<const std::uint16_t> order = kEaccRowsByValue;
    const auto it = std::lower_bound(order.begin(), order.end(), ucs,
                                     [](std::uint16_t index, char32_t u) { return kEaccRows[index].ucs < u; });
    if (it == order.end() || kEaccRows[*it].ucs != ucs) {
        return std::nullopt;
    }
    return kEaccRows[*it].code;
}

std::optional<std::string> EaccToUtf8(std::string_view bytes) {
    if (bytes.size() != 3) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (const char c : bytes) {
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    const auto ucs = EaccCodeToUcs(code);
    if (!ucs) {
        return std::nullopt;
    }
    return EncodeUtf8(*ucs);
}

// The inverse of EaccToUtf8, except where several codes share a character. Text of one or two
// octets is refused at once, so no character below U+0800 is ever written as EACC.
std::optional<std::string> Utf8ToEacc(std::string_view utf8) {
    if (utf8.size() != 3 && utf8.size() != 4) {
        return std::nullopt;
    }
    const auto ucs = DecodeSingleUtf8(utf8);
    if (!ucs) {
        return std::nullopt;
    }
    const auto code = UcsToEaccCode(*ucs);
    if (!code) {
        return std::nullopt;
    }
    // Splits the code from the top octet down: 0x213021 gives 21 30 21. The braces make a string
    // of exactly three characters, so a zero octet would not cut it short.
    return std::string{static_cast<char>(*code >> 16), static_cast<char>((*code >> 8) & 0xFF),
                       static_cast<char>(*code & 0xFF)};
}

}  // namespace quillmark::marc8
