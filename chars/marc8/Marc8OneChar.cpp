// Conversion of one character between MARC-8 and UTF-8.
#include "chars/marc8/Marc8OneChar.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chars/marc8/Marc8Sets.h"
#include "chars/marc8/Marc8Tables.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {

namespace {

constexpr char32_t kLeftToRightMark = 0x200E;
constexpr char32_t kRightToLeftMark = 0x200F;
constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kEuroSign = 0x20AC;

// A page on which each byte reads as no character. The reader starts on it, so Read needs no test
// for a designation that names nothing.
constexpr Marc8BytePage kNoCharacters = [] {
    Marc8BytePage page{};
    page.fill(kNoMarc8Character);
    return page;
}();

// NUL is the same octet in MARC-8 and in UTF-8: a record read with one keeps it.
bool PassesThrough(unsigned char c) {
    // 7F is left out, as are the control characters below 20 that are not named here.
    return c == 0x00 || c == 0x1B || c == 0x1D || c == 0x1E || c == 0x1F || (c >= 0x20 && c <= 0x7E);
}

}  // namespace

// Turns the shift into a mask and an addend, so that Looked is the same two operations for every
// set. With ")2" the byte E0 is masked by 7F and read as 60; with "(!E" the byte 61 gains 80 and
// is read as E1. An unknown designation leaves both neutral and keeps the blank page.
Marc8SetReader::Marc8SetReader(std::string_view characterSetLetter, std::string_view designation)
    : page_(&kNoCharacters) {
    const auto named = LookupMarc8Designation(designation);
    if (!named) return;
    // The pages are constants that last as long as the program, so the reader can keep a bare
    // pointer and be copied freely.
    page_ = &Marc8SetPage(named->set, characterSetLetter == kLetterV);
    eacc_ = named->set == Marc8Set::Eacc;
    if (named->shift == Marc8Shift::Down) keep_ = 0x7F;
    if (named->shift == Marc8Shift::Up) add_ = 0x80;
}

// The first byte is the most significant: 21 30 21 is looked up as 0x213021.
char32_t Marc8SetReader::ReadEacc(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const {
    if (!eacc_) return kNoMarc8Character;
    // EACC designations shift nothing.
    const auto ucs = EaccCodeToUcs((std::uint32_t{b0} << 16) | (std::uint32_t{b1} << 8) | b2);
    return ucs ? *ucs : kNoMarc8Character;
}

// The bytes are read by one of two routes, single byte or three-byte EACC. Any other length leaves
// the character unset and ends as an error, as does empty input.
Marc8ToUtf8Result TranslateMarc8CharToUtf8(std::string_view characterSetLetter,
                                           std::string_view designation,
                                           std::string_view marc8) {
    Marc8ToUtf8Result result;
    const Marc8SetReader reader(characterSetLetter, designation);
    char32_t ucs = kNoMarc8Character;
    std::string looked;
    // The zero for empty input is only a placeholder; both branches below refuse an empty string
    // before using it.
    const auto first = marc8.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(marc8[0]);
    // A byte the designation shifts is read alone, whatever follows it.
    if (marc8.size() == 1 || (!marc8.empty() && reader.Looked(first) != first)) {
        looked.assign(1, static_cast<char>(reader.Looked(first)));
        ucs = reader.Read(first);
    } else if (marc8.size() == 3) {
        looked.assign(marc8);
        ucs = reader.ReadEacc(static_cast<std::uint8_t>(marc8[0]), static_cast<std::uint8_t>(marc8[1]),
                              static_cast<std::uint8_t>(marc8[2]));
    }
    if (ucs == kNoMarc8Character) {
        result.error = true;
        return result;
    }
    result.utf8 = EncodeUtf8(ucs);
    // The comparison is with the byte after the shift, not the byte passed in. A byte shifted down
    // to an ASCII code that stands for that same ASCII character therefore counts as unchanged.
    result.changed = result.utf8 != looked;
    return result;
}

// Tries the sources in a fixed order: the rows of the character-set letter, the general
// single-byte rows, then EACC. The first that holds the character decides both the bytes and the
// table code.
Utf8ToMarc8Result TranslateUtf8CharToMarc8(std::string_view characterSetLetter,
                                           std::string_view utf8) {
    Utf8ToMarc8Result result;
    const auto cp = DecodeSingleUtf8(utf8);
    // Dropping a mark is a success with no bytes, so the caller must look at the error flag and
    // not at an empty marc8.
    if (cp && (*cp == kLeftToRightMark || *cp == kRightToLeftMark)) {
        result.changed = true;  // the mark is dropped
        return result;
    }
    if (!utf8.empty() && static_cast<unsigned char>(utf8[0]) >= 0x7F) {
        // Set before any lookup so that every error return in this branch carries it. On success
        // it stays set and means nothing.
        result.clearOnError = true;
        const Utf8ToMarc8Row* row = nullptr;
        if (cp) {
            if (characterSetLetter == kLetterV) {
                // Under "V" the bytes C7 and C8 read as superscripts seven and
                // eight, so writing sharp s and the euro sign there would change
                // them; they have no form in that convention.
                if (*cp == kSharpS || *cp == kEuroSign) {
                    result.error = true;
                    return result;
                }
                row = FindUtf8ToMarc8Row(Utf8ToMarc8RowsV(), *cp);
            } else if (characterSetLetter == kLetterO) {
                row = FindUtf8ToMarc8Row(Utf8ToMarc8RowsO(), *cp);
            }
            // The letter's rows hold only what differs under that letter, so a miss there falls
            // back to the general rows. With neither letter this is the first search.
            if (row == nullptr) {
                row = FindUtf8ToMarc8Row(Utf8ToMarc8Rows(), *cp);
            }
        }
        if (row != nullptr) {
            result.marc8 = std::string(1, static_cast<char>(row->byte));
            result.tableCode = std::string(1, row->table);
        } else if (auto eacc = Utf8ToEacc(utf8)) {
            result.marc8 = std::move(*eacc);
            result.tableCode = "9";
        } else {
            result.error = true;
            return result;
        }
    } else if (utf8.size() == 1 && PassesThrough(static_cast<unsigned char>(utf8[0]))) {
        result.marc8 = std::string(utf8);
    } else {
        result.error = true;
        return result;
    }
    result.changed = result.marc8 != utf8;
    return result;
}

namespace {

// Both ends belong to the range; a single character has the same value twice.
struct CodeRange {
    char32_t first;
    char32_t last;
    char code;
};

// Sorted, non-overlapping ranges of the characters each set can hold.
constexpr std::array kCategoryRanges{
    CodeRange{0x00A1, 0x00A1, '1'}, CodeRange{0x00A3, 0x00A3, '1'}, CodeRange{0x00A9, 0x00A9, '1'},
    CodeRange{0x00AE, 0x00AE, '1'}, CodeRange{0x00B0, 0x00B3, '1'}, CodeRange{0x00B7, 0x00B7, '1'},
    CodeRange{0x00B9, 0x00B9, '1'}, CodeRange{0x00BF, 0x00BF, '1'}, CodeRange{0x00C6, 0x00C6, '1'},
    CodeRange{0x00D8, 0x00D8, '1'}, CodeRange{0x00DE, 0x00DE, '1'}, CodeRange{0x00E6, 0x00E6, '1'},
    CodeRange{0x00F0, 0x00F0, '1'}, CodeRange{0x00F8, 0x00F8, '1'}, CodeRange{0x00FE, 0x00FE, '1'},
    CodeRange{0x0110, 0x0111, '1'}, CodeRange{0x0131, 0x0131, '1'}, CodeRange{0x0141, 0x0142, '1'},
    CodeRange{0x0152, 0x0153, '1'}, CodeRange{0x01A0, 0x01A1, '1'}, CodeRange{0x01AF, 0x01B0, '1'},
    CodeRange{0x02B9, 0x02BC, '1'}, CodeRange{0x02BE, 0x02BE, '1'}, CodeRange{0x0300, 0x0304, '1'},
    CodeRange{0x0306, 0x030C, '1'}, CodeRange{0x0310, 0x0310, '1'}, CodeRange{0x0313, 0x0313, '1'},
    CodeRange{0x0315, 0x0315, '1'}, CodeRange{0x031C, 0x031C, '1'}, CodeRange{0x0323, 0x0328, '1'},
    CodeRange{0x032E, 0x032E, '1'}, CodeRange{0x0332, 0x0333, '1'}, CodeRange{0x0342, 0x0342, '8'},
    CodeRange{0x0345, 0x0345, '8'}, CodeRange{0x0374, 0x0375, '8'}, CodeRange{0x037E, 0x037E, '8'},
    CodeRange{0x0387, 0x0387, '8'}, CodeRange{0x0391, 0x03A1, '8'}, CodeRange{0x03A3, 0x03A9, '8'},
    CodeRange{0x03B1, 0x03C9, '8'}, CodeRange{0x03D0, 0x03D0, '8'}, CodeRange{0x03DA, 0x03E1, '8'},
    CodeRange{0x0401, 0x040C, '6'}, CodeRange{0x040E, 0x044F, '6'}, CodeRange{0x0451, 0x045C, '6'},
    CodeRange{0x045E, 0x045F, '6'}, CodeRange{0x0462, 0x0463, '6'}, CodeRange{0x046A, 0x046B, '6'},
    CodeRange{0x0472, 0x0475, '6'}, CodeRange{0x0490, 0x0491, '6'}, CodeRange{0x05B0, 0x05B9, '5'},
    CodeRange{0x05BB, 0x05BC, '5'}, CodeRange{0x05BE, 0x05BF, '5'}, CodeRange{0x05C1, 0x05C1, '5'},
    CodeRange{0x05D0, 0x05EA, '5'}, CodeRange{0x05F0, 0x05F4, '5'}, CodeRange{0x061B, 0x061B, '7'},
    CodeRange{0x061F, 0x061F, '7'}, CodeRange{0x0621, 0x063A, '7'}, CodeRange{0x0640, 0x0652, '7'},
    CodeRange{0x0660, 0x0669, '7'}, CodeRange{0x0670, 0x0673, '7'}, CodeRange{0x0679, 0x06C0, '7'},
    CodeRange{0x06C4, 0x06C6, '7'}, CodeRange{0x06CA, 0x06CB, '7'}, CodeRange{0x06CD, 0x06CE, '7'},
    CodeRange{0x06D0, 0x06D0, '7'}, CodeRange{0x06D2, 0x06D3, '7'}, CodeRange{0x06FA, 0x06FD, '7'},
    CodeRange{0x2070, 0x2070, '3'}, CodeRange{0x2074, 0x207B, '3'}, CodeRange{0x207D, 0x207E, '3'},
    CodeRange{0x2080, 0x208B, '3'}, CodeRange{0x208D, 0x208E, '3'}, CodeRange{0x2113, 0x2113, '1'},
    CodeRange{0x2117, 0x2117, '1'}, CodeRange{0x266D, 0x266D, '1'}, CodeRange{0x266F, 0x266F, '1'},
    CodeRange{0xFB1E, 0xFB1E, '5'}, CodeRange{0xFE20, 0xFE23, '1'},
};

}  // namespace

// Finds the first range that starts after the character and steps back one, which is the only
// range that could contain it. For 03A2 the search stops at 03A3-03A9, the range before is
// 0391-03A1, and 03A2 lies past its end, so the answer is '?'.
char Marc8CategoryOfCodePoint(char32_t cp) {
    if (cp < 0x80) {
        return '1';
    }
    const auto it = std::upper_bound(kCategoryRanges.begin(), kCategoryRanges.end(), cp,
                                     [](char32_t c, const CodeRange& r) { return c < r.first; });
    // Characters 80 to A0 come before the first range, and stepping back from there would leave
    // the array.
    if (it == kCategoryRanges.begin()) {
        return '?';
    }
    const auto& range = *(it - 1);
    return cp <= range.last ? range.code : '?';
}

}  // namespace quillmark::marc8
