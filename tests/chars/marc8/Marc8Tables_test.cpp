// The generated EACC and single-byte tables: the extent the code tables promise,
// and every row converting both ways.
#include "chars/marc8/Marc8Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Utf8Octets.h"

namespace quillmark::marc8 {
namespace {

// Puts the most significant byte first, so 0x213021 becomes 0x21 0x30 0x21. The top byte is not
// masked, which relies on codes having at most 24 bits.
std::string Bytes(std::uint32_t code) {
    return {static_cast<char>(code >> 16), static_cast<char>((code >> 8) & 0xFF),
            static_cast<char>(code & 0xFF)};
}

// The characters the code tables mark combining outside ANSEL: the Hebrew points,
// the Arabic vowels and the Greek rough breathing, each with Unicode's class; and
// every one of them is a character the tables read and write.
TEST(ScriptMarks, AreTheCombiningCharactersOfTheHebrewArabicAndGreekSets) {
    EXPECT_EQ(ScriptMarkRows().size(), 24u);
    // The comparator is a strict less-than, so this demands ascending order but would let two
    // equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(ScriptMarkRows().begin(), ScriptMarkRows().end(),
                               [](const ScriptMarkRow& a, const ScriptMarkRow& b) { return a.ucs < b.ucs; }));
    for (const ScriptMarkRow& row : ScriptMarkRows()) {
        // A mark without a row here could be recognised but not written back to MARC-8 under the
        // general table.
        EXPECT_NE(FindUtf8ToMarc8Row(Utf8ToMarc8Rows(), row.ucs), nullptr) << std::hex << static_cast<unsigned>(row.ucs);
    }
    ASSERT_NE(FindScriptMark(0x05B0), nullptr);
    EXPECT_EQ(FindScriptMark(0x05B0)->combiningClass, 10);  // sheva
    EXPECT_EQ(FindScriptMark(0x0651)->combiningClass, 33);  // shadda
    EXPECT_EQ(FindScriptMark(0x0314)->combiningClass, 230);  // dasia
    EXPECT_EQ(FindScriptMark(0x05D0), nullptr);              // alef is a letter
    EXPECT_EQ(FindScriptMark(0x0301), nullptr);              // ANSEL's acute is known apart
}

// The results are UTF-8 octets with the base letter first and its marks after it: 0xCE 0xB7 is eta
// and 0xCC 0x81 is U+0301. An empty result stands for no decomposition, both for a plain Greek
// letter and for a character outside Greek.
TEST(GreekDecompositions, SpellOutThePrecomposedLettersTheGreekSetHolds) {
    EXPECT_EQ(GreekDecomposition(0x03AE), "\xCE\xB7\xCC\x81");          // eta with tonos
    EXPECT_EQ(GreekDecomposition(0x1F07), "\xCE\xB1\xCC\x94\xCD\x82");  // alpha, dasia, perispomeni
    EXPECT_EQ(GreekDecomposition(0x03B1), "");                          // a letter of the set itself
    EXPECT_EQ(GreekDecomposition(0x00E9), "");                          // not Greek
}

// The first and last rows, the strict ascent between them and the total together pin the extent of
// the table, so a lost or an extra row fails here before the finer tests below.
TEST(EaccTable, HoldsEveryCodeInOrderFromFirstToLast) {
    const auto rows = EaccRows();
    ASSERT_EQ(rows.size(), 15739u);
    EXPECT_EQ(rows.front().code, 0x212320u);
    EXPECT_EQ(rows.front().ucs, U'\u3000');
    EXPECT_EQ(rows.back().code, 0x707771u);
    EXPECT_EQ(rows.back().ucs, U'\u9EE2');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Strictly less also rules out a code listed twice, so each code has one character even
        // though a character may have several codes.
        ASSERT_LT(rows[i - 1].code, rows[i].code) << i;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const auto byte = (rows[i].code >> shift) & 0xFF;
            // The blank in the third byte of the first code, 0x212320, is the one exception to the
            // range 0x21 to 0x7E that the other bytes keep.
            if (i == 0 && shift == 0) {
                EXPECT_EQ(byte, 0x20u);
            } else {
                ASSERT_TRUE(byte >= 0x21 && byte <= 0x7E) << std::hex << rows[i].code;
            }
        }
    }
}

// The counts add up to the 15739 rows. Comparing whole maps also fails when a row has a first byte
// that is not listed, which checking the listed keys one by one would not notice.
TEST(EaccTable, CountsPerFirstByte) {
    const std::map<int, int> expected{
        {0x21, 5470}, {0x22, 2579}, {0x23, 1708}, {0x27, 1559}, {0x28, 199}, {0x29, 388},
        {0x2D, 466},  {0x2E, 76},   {0x2F, 37},   {0x33, 185},  {0x34, 19},  {0x35, 7},
        {0x39, 80},   {0x3A, 7},    {0x3B, 2},    {0x3F, 31},   {0x45, 38},  {0x46, 2},
        {0x47, 12},   {0x4B, 372},  {0x4C, 69},   {0x4D, 43},   {0x51, 17},  {0x52, 1},
        {0x69, 299},  {0x6F, 2028}, {0x70, 45}};
    std::map<int, int> counts;
    for (const auto& row : EaccRows()) {
        // The first byte is the top one of the 24-bit code, so 0x213021 is counted under 0x21.
        ++counts[static_cast<int>(row.code >> 16)];
    }
    EXPECT_EQ(counts, expected);
}

TEST(EaccTable, CountsPerUnicodeBlock) {
    struct Block {
        // Both ends are inclusive, as the comparison in the counting lambda shows.
        char32_t first, last;
        int count;
    };
    const std::vector<Block> blocks{
        {0x4E00, 0x9FFF, 13472}, {0xAC00, 0xD7AF, 1965}, {0x30A0, 0x30FF, 88},
        {0x3040, 0x309F, 85},    {0xE000, 0xF8FF, 61},   {0x3130, 0x318F, 37},
        {0x3000, 0x303F, 13},    {0xFF00, 0xFFEF, 12},   {0x3400, 0x4DBF, 3},
        {0x20000, 0x2A6DF, 3}};
    int total = 0;
    for (const auto& block : blocks) {
        const auto n = std::count_if(EaccRows().begin(), EaccRows().end(), [&](const EaccRow& r) {
            return r.ucs >= block.first && r.ucs <= block.last;
        });
        EXPECT_EQ(n, block.count) << std::hex << static_cast<unsigned>(block.first);
        total += static_cast<int>(n);
    }
    // The blocks don't overlap, so a sum equal to the number of rows proves that no row has a
    // value outside them. A regenerated table with a character in a new block needs a new entry
    // here.
    EXPECT_EQ(total, 15739);
}

// Three ideographs of CJK Extension B: their values have five hexadecimal digits,
// and a table cut to four would read them as math symbols.
TEST(EaccTable, ExtensionBIdeographsKeepTheirFullValue) {
    const std::vector<std::pair<std::uint32_t, char32_t>> cases{
        {0x217559, 0x212C4}, {0x222A34, 0x2251B}, {0x223339, 0x22C4D}};
    for (const auto& [code, ucs] : cases) {
        EXPECT_EQ(EaccCodeToUcs(code), ucs);
        EXPECT_EQ(UcsToEaccCode(ucs), code);
        EXPECT_EQ(EaccToUtf8(Bytes(code)), EncodeUtf8(ucs));
        EXPECT_EQ(Utf8ToEacc(EncodeUtf8(ucs)), Bytes(code));
    }
    // These are the same three values with their last digit cut off: 0x212C4 becomes 0x212C,
    // 0x2251B becomes 0x2251 and 0x22C4D becomes 0x22C4. None of them may have a code of its own.
    for (char32_t symbol : {U'\u212C', U'\u2251', U'\u22C4'}) {
        EXPECT_FALSE(UcsToEaccCode(symbol)) << std::hex << static_cast<unsigned>(symbol);
    }
}

TEST(EaccTable, DuplicateValuesAndTheirLowestCode) {
    std::map<char32_t, std::vector<std::uint32_t>> codes;
    for (const auto& row : EaccRows()) {
        // The rows ascend by code, so each list does too and its front is the lowest code for that
        // character. The comparison with UcsToEaccCode below depends on this.
        codes[row.ucs].push_back(row.code);
    }
    // The 226 rows beyond these distinct values are the repeats in the groups below: 209 pairs add
    // one each, five triples add two each, and the groups of four and five add three and four.
    EXPECT_EQ(codes.size(), 15513u);
    std::map<std::size_t, int> groups;
    for (const auto& [ucs, list] : codes) {
        if (list.size() > 1) {
            ++groups[list.size()];
        }
        EXPECT_EQ(UcsToEaccCode(ucs), list.front());
    }
    EXPECT_EQ(groups, (std::map<std::size_t, int>{{2, 209}, {3, 5}, {4, 1}, {5, 1}}));
    EXPECT_EQ(codes[0x53F0], (std::vector<std::uint32_t>{0x213538, 0x27542B, 0x27605D, 0x283B7D}));
    EXPECT_EQ(codes[0x80E1],
              (std::vector<std::uint32_t>{0x21533B, 0x275062, 0x275551, 0x275679, 0x276164}));
    EXPECT_EQ(codes[0x3000], (std::vector<std::uint32_t>{0x212320, 0x212321}));
}

// The expected list is built from runs in which code and value rise together. It has 35 rows from
// 0x212A21 on, one at 0x6F7624, 24 from 0x6F7640 on and one at 0x6F7723, which makes 61 and agrees
// with the count for U+E000 to U+F8FF in the block test.
TEST(EaccTable, PrivateUseValues) {
    std::vector<std::pair<std::uint32_t, char32_t>> expected;
    char32_t next = 0xE8D0;
    for (std::uint32_t code = 0x212A21; code <= 0x212A45; ++code) {
        // The two skipped codes use up no value: 0x212A26 has U+E8D5 and 0x212A28 has U+E8D6.
        // Advancing next for them would put the rest of the run out of step.
        if (code != 0x212A27 && code != 0x212A31) {
            expected.emplace_back(code, next++);
        }
    }
    EXPECT_EQ(next, 0xE8F3u);
    expected.emplace_back(0x6F7624, 0xE8B0);
    next = 0xE8B2;
    for (std::uint32_t code = 0x6F7640; code <= 0x6F7657; ++code) {
        expected.emplace_back(code, next++);
    }
    expected.emplace_back(0x6F7723, 0xE8CA);
    ASSERT_EQ(expected.size(), 61u);

    std::vector<std::pair<std::uint32_t, char32_t>> found;
    for (const auto& row : EaccRows()) {
        if (row.ucs >= 0xE000 && row.ucs <= 0xF8FF) {
            found.emplace_back(row.code, row.ucs);
        }
    }
    // Comparing in sequence works because the expected runs were added in ascending code order,
    // the order in which the rows are visited.
    EXPECT_EQ(found, expected);
}

TEST(EaccTable, ChunkBoundaryCodesFallEvery360Rows) {
    const std::vector<std::uint32_t> boundaries{
        0x213351, 0x213754, 0x213B51, 0x213F57, 0x21434F, 0x214750, 0x214B4A, 0x214F42, 0x215337,
        0x215730, 0x215B27, 0x215F24, 0x216275, 0x217032, 0x217C25, 0x222D77, 0x223B77, 0x224752,
        0x225347, 0x225F7B, 0x226D47, 0x227B2E, 0x232A74, 0x23392B, 0x23436F, 0x235031, 0x235E7A,
        0x27423B, 0x27514A, 0x275A40, 0x276145, 0x29247D, 0x295C28, 0x2D5476, 0x33512E, 0x4B3E2A,
        0x4D4176, 0x6F2465, 0x6F4C4C, 0x6F5045, 0x6F543F, 0x6F5835, 0x6F5C3B};
    ASSERT_EQ(boundaries.size(), 43u);
    const auto rows = EaccRows();
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        // With k starting at 0, the first boundary is the row at index 360, so row 0 is not in the
        // list.
        EXPECT_EQ(rows[360 * (k + 1)].code, boundaries[k]) << k;
        // The last row before a boundary and the boundary itself are both found.
        EXPECT_TRUE(EaccToUtf8(Bytes(rows[360 * (k + 1) - 1].code)));
        EXPECT_TRUE(EaccToUtf8(Bytes(boundaries[k])));
    }
    // The 43 full chunks cover 15480 rows, and the last, shorter one holds the remaining 259.
    EXPECT_EQ(rows.size() - 360 * 43, 259u);
}

// The codes 0x213350 and 0x213351 lie on either side of the first chunk boundary. A key must be
// exactly three bytes, so shorter and longer ones are refused even when they begin with a valid
// code. U+3000 has two codes that both read, but writing it gives the lower, 0x212320.
TEST(EaccTable, LookupsByText) {
    struct Case {
        std::string bytes;
        std::optional<char32_t> ucs;
    };
    const std::vector<Case> cases{
        {"\x21\x23\x20", 0x3000}, {"\x21\x23\x21", 0x3000}, {"\x21\x30\x21", 0x4E00},
        {"\x70\x77\x71", 0x9EE2}, {"\x21\x33\x50", 0x5201}, {"\x21\x33\x51", 0x5203}, {"\x21\x2A\x21", 0xE8D0},
        {"\x6F\x76\x24", 0xE8B0}, {"\x21\x23\x1F", std::nullopt}, {"\x21\x70\x31", std::nullopt},
        {"\x7E\x7E\x7E", std::nullopt}, {"\x21\x30", std::nullopt}, {"", std::nullopt},
        {"\x21\x30\x21\x21", std::nullopt}};
    for (const auto& c : cases) {
        const auto utf8 = EaccToUtf8(c.bytes);
        if (c.ucs) {
            EXPECT_EQ(utf8, EncodeUtf8(*c.ucs));
        } else {
            EXPECT_FALSE(utf8);
        }
    }
    EXPECT_EQ(Utf8ToEacc(EncodeUtf8(0x3000)), std::string("\x21\x23\x20"));
    EXPECT_EQ(Utf8ToEacc(EncodeUtf8(0x53F0)), std::string("\x21\x35\x38"));
    EXPECT_EQ(Utf8ToEacc(EncodeUtf8(0x80E1)), std::string("\x21\x53\x3B"));
    EXPECT_EQ(Utf8ToEacc(EncodeUtf8(0x9EE2)), std::string("\x70\x77\x71"));
    EXPECT_FALSE(Utf8ToEacc(EncodeUtf8(0x2603)));
    EXPECT_FALSE(Utf8ToEacc(EncodeUtf8(0x00E9)));
    EXPECT_FALSE(Utf8ToEacc(EncodeUtf8(0x1F600)));
    EXPECT_FALSE(Utf8ToEacc("\xE3\x80"));           // cut short
    EXPECT_FALSE(Utf8ToEacc("\xE3\x80\x80\x41"));   // two characters
}

// Going back need not give the same code, only one with the same character. U+53F0 read from
// 0x283B7D is written as 0x213538, which is why the result is compared by value and by order
// instead of for equality.
TEST(EaccTable, EveryRowConvertsBothWays) {
    for (const auto& row : EaccRows()) {
        const std::string code = Bytes(row.code);
        const auto forward = TranslateMarc8CharToUtf8("M", "$1", code);
        ASSERT_FALSE(forward.error) << std::hex << row.code;
        ASSERT_EQ(forward.utf8, EncodeUtf8(row.ucs));
        EXPECT_TRUE(forward.changed);
        const auto back = TranslateUtf8CharToMarc8("M", forward.utf8);
        // Stops before the three bytes of the result are indexed below, since a failed write gives
        // no such promise about its length.
        ASSERT_FALSE(back.error) << std::hex << row.code;
        EXPECT_EQ(back.tableCode, "9");
        // A value under several codes goes back to the lowest of them.
        EXPECT_EQ(EaccCodeToUcs(static_cast<std::uint32_t>(
                      (static_cast<unsigned char>(back.marc8[0]) << 16) |
                      (static_cast<unsigned char>(back.marc8[1]) << 8) |
                      static_cast<unsigned char>(back.marc8[2]))),
                  row.ucs);
        // Comparing the strings orders them as the codes themselves, because both have three bytes
        // with the most significant first.
        EXPECT_LE(back.marc8, code);
    }
}

// Pairs each single-byte set with the table code that designates it unshifted. EACC is left out
// because it takes three bytes for a character and has its own tests above.
const std::vector<std::pair<Marc8Set, std::string>> kSets{
    {Marc8Set::Latin, "1"},        {Marc8Set::GreekSymbols, "2"},   {Marc8Set::Subscripts, "3"},
    {Marc8Set::Superscripts, "4"}, {Marc8Set::Hebrew, "5"},         {Marc8Set::Cyrillic, "6"},
    {Marc8Set::ExtendedCyrillic, ":"}, {Marc8Set::Arabic, "7"},     {Marc8Set::ExtendedArabic, ";"},
    {Marc8Set::Greek, "8"}};

// Every byte a set reads gives a character that, written back under the same
// letter, reads as the same character again (perhaps from another set).
TEST(Marc8SetTables, EveryByteRoundTripsItsCharacter) {
    for (const std::string letter : {"M", "V"}) {
        for (const auto& [set, code] : kSets) {
            for (int byte = 0; byte < 256; ++byte) {
                const std::string in(1, static_cast<char>(byte));
                const auto forward = TranslateMarc8CharToUtf8(letter, code, in);
                // The expected value comes straight from the set's rows, so the translation must
                // agree with them on which bytes have no character as well as on the characters.
                const auto expected = Marc8ByteToUcs(set, static_cast<std::uint8_t>(byte), letter == "V");
                ASSERT_EQ(forward.error, !expected) << code << " " << byte;
                // A byte without a character has nothing to write back; the agreement on the error
                // was already checked.
                if (forward.error) {
                    continue;
                }
                ASSERT_EQ(forward.utf8, EncodeUtf8(*expected));
                const auto back = TranslateUtf8CharToMarc8(letter, forward.utf8);
                ASSERT_FALSE(back.error) << letter << " " << code << " " << std::hex << byte;
                // Reads with the table code the writer chose, not the one the loop started from.
                // Alpha read from the Greek symbols is written under "M" in set "8", so reading it
                // back with the original code would test the wrong set.
                const auto again = TranslateMarc8CharToUtf8(letter, back.tableCode, back.marc8);
                EXPECT_EQ(again.utf8, forward.utf8) << letter << " " << code << " " << std::hex << byte;
            }
        }
    }
}

TEST(Marc8SetTables, EveryWrittenRowReadsBack) {
    // These two characters can be written, but are exempt from reading back. U+2020, for example,
    // is written as 0xBB under "M", a byte that has no character when read under that letter.
    const std::set<char32_t> writeOnly{0x02BE, 0x2020};
    // Each table is tested under the letter whose writing it governs. The braced list needs pairs
    // of one type, so the three functions have to return the same kind of row range.
    for (const auto& [rows, letter] :
         {std::pair{Utf8ToMarc8Rows(), "M"}, std::pair{Utf8ToMarc8RowsV(), "V"},
          std::pair{Utf8ToMarc8RowsO(), "O"}}) {
        for (const auto& row : rows) {
            // Besides succeeding, the write must use the byte and set of this very row, which
            // fails if a row is shadowed by another one for the same character.
            const auto back = TranslateUtf8CharToMarc8(letter, EncodeUtf8(row.ucs));
            ASSERT_FALSE(back.error) << std::hex << static_cast<unsigned>(row.ucs);
            EXPECT_EQ(back.marc8, std::string(1, static_cast<char>(row.byte)));
            EXPECT_EQ(back.tableCode, std::string(1, row.table));
            if (writeOnly.count(row.ucs) == 0) {
                const auto forward = TranslateMarc8CharToUtf8(letter, back.tableCode, back.marc8);
                EXPECT_EQ(forward.utf8, EncodeUtf8(row.ucs)) << std::hex << static_cast<unsigned>(row.ucs);
            }
        }
    }
}

// The map has no entry for '2': the general rows write nothing to the Greek symbols set, so
// characters read from it go back through another set. Only this table is split by set; for the
// "V" and "O" tables the size alone is checked.
TEST(Marc8SetTables, RowCountsPerSet) {
    std::map<char, int> counts;
    for (const auto& row : Utf8ToMarc8Rows()) {
        ++counts[row.table];
    }
    EXPECT_EQ(counts, (std::map<char, int>{{'1', 71}, {'3', 14}, {'4', 14}, {'5', 48}, {'6', 63},
                                           {':', 39}, {'7', 65}, {';', 88}, {'8', 67}}));
    EXPECT_EQ(Utf8ToMarc8RowsV().size(), 38u);
    EXPECT_EQ(Utf8ToMarc8RowsO().size(), 1u);
}

}  // namespace
}  // namespace quillmark::marc8
