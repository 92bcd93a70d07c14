// The catalogue of structural and special characters.
#include "chars/Utf8CharClass.h"

#include "chars/Utf8Codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quillmark {
namespace {

using C = Utf8CharClass;

// The ASCII control octets and the fill character have the same single octet in MARC-8 and UTF-8.
TEST(MarcCharactersTest, StructuralCharactersInBothEncodings) {
    EXPECT_EQ(C::MarcDelimiter(), "\x1F");
    EXPECT_EQ(C::Utf8Delimiter(), "\x1F");
    EXPECT_EQ(C::MarcEndOfField(), "\x1E");
    EXPECT_EQ(C::MarcEndOfRecord(), "\x1D");
    EXPECT_EQ(C::Utf8EndOfRecord(), "\x1D");
    EXPECT_EQ(C::MarcFill(), "|");
    EXPECT_EQ(C::Utf8Fill(), "|");
    EXPECT_EQ(C::MarcEscape(), "\x1B");
    // The non-sort marks are where the two encodings part: MARC-8 uses one octet, 0x88 or 0x89,
    // while UTF-8 needs two octets each, for U+0098 and U+009C.
    EXPECT_EQ(C::MarcNonSortBegin(), "\x88");
    EXPECT_EQ(C::Utf8NonSortBegin(), "\xC2\x98");
    EXPECT_EQ(C::MarcNonSortEnd(), "\x89");
    EXPECT_EQ(C::Utf8NonSortEnd(), "\xC2\x9C");
}

// The set letter is compared exactly. "v" and the empty string get the same degree sign as "M",
// 0xC0, and "O" changes only some characters: the script l becomes 0xBE, but the degree sign stays
// 0xC0.
TEST(MarcCharactersTest, SetDependentFormsFollowTheExactSetLetter) {
    struct Case {
        // The tested functions are static members, so a plain function pointer holds them. Default
        // arguments do not travel through a pointer, so each row has to name its set.
        std::string (*member)(std::string_view);
        const char* set;
        std::string form;
    };
    // Some literals are split because a hex escape swallows every hex digit that follows it:
    // "\x1Bb9" would be read as one escape, while p and s are no hex digits and can follow
    // directly.
    const Case cases[] = {
        {&C::Marc8Degree, "V", "\x90"},
        {&C::Marc8Degree, "M", "\xC0"},
        {&C::Marc8Degree, "v", "\xC0"},
        {&C::Marc8Degree, "", "\xC0"},
        {&C::Marc8Degree, "O", "\xC0"},
        {&C::Marc8LScript, "V", "\xA0"},
        {&C::Marc8LScript, "O", "\xBE"},
        {&C::Marc8LScript, "o", "\xC1"},
        {&C::Marc8LScript, "M", "\xC1"},
        {&C::Marc8ExclamationInverted, "V", "\x96"},
        {&C::Marc8Alpha, "V", "\xAF"},
        {&C::Marc8Alpha, "M", "\x1B" "ga\x1B" "s"},
        {&C::Marc8Beta, "V", "\xBE"},
        {&C::Marc8Gamma, "O", "\x1B" "gc\x1B" "s"},
        {&C::Marc8Superscript1, "M", "\x1Bp1\x1Bs"},
        {&C::Marc8Superscript1, "V", "\xC1"},
        {&C::Marc8SuperscriptParensRight, "V", "\xCD"},
        {&C::Marc8Subscript9, "V", "\xD9"},
        {&C::Marc8Subscript9, "U", "\x1B" "b9\x1B" "s"},
        {&C::Marc8SubscriptMinus, "", "\x1B" "b-\x1B" "s"},
        {&C::Marc8SubscriptPlus, "V", "\xDA"},
    };
    for (const auto& k : cases) EXPECT_EQ(k.member(k.set), k.form) << utf8::HexOfOctets(k.form) << " " << k.set;
    // The call without an argument goes past the table, since only a direct call uses the default
    // set. It must give the standard form.
    EXPECT_EQ(C::Marc8Degree(), "\xC0");
}

TEST(MarcCharactersTest, Utf8FormsOfSelectedCharacters) {
    EXPECT_EQ(C::Utf8Superscript1(), "\xC2\xB9");
    EXPECT_EQ(C::Utf8Superscript4(), "\xE2\x81\xB4");
    EXPECT_EQ(C::Utf8SubscriptParensLeft(), "\xE2\x82\x8D");
    EXPECT_EQ(C::Utf8DoubleWidthLigature(), "\xCD\xA1");
    EXPECT_EQ(C::Utf8DoubleWidthTilde(), "\xCD\xA0");
    // This character is reachable under two names, and both must give U+200D.
    EXPECT_EQ(C::Utf8JoinerZeroWidth(), "\xE2\x80\x8D");
    EXPECT_EQ(C::Utf8ZeroWidthJoiner(), "\xE2\x80\x8D");
    EXPECT_EQ(C::Utf8ZeroWidthNonJoiner(), C::Utf8NonJoinerZeroWidth());
    EXPECT_EQ(C::Utf8RightToLeftOverride(), "\xE2\x80\xAE");
    EXPECT_EQ(C::Utf8SLong(), "\xC5\xBF");
    EXPECT_EQ(C::Marc8SpacingUnderscore(), "_");
    EXPECT_EQ(C::Utf8SpacingUnderscore(), "_");
    EXPECT_EQ(C::Marc8TvyerdiZnak(), "\xB7");
}

// Every catalogue entry, as (MARC-8 standard form, "V" form or "", code point).
struct Entry {
    // An empty v means that the entry has no form of its own for set "V", and the checks on v skip
    // it.
    std::string name, marc8, v;
    std::string utf8;
};

// The catalogue is built by defining the row macros and then including the .def file, so each row
// there turns into push_back calls. The values come from the public functions, not from the row's
// own columns, so a row whose function is missing does not compile.
std::vector<Entry> Catalogue() {
    std::vector<Entry> all;
#define QM_SPECIAL(name, marc8, ucs) all.push_back({#name, C::Marc8##name(), "", C::Utf8##name()});
// "M" selects the standard form. The o column is not used here, so forms for set "O" are outside
// the checks built on this list.
#define QM_SPECIAL_SET(name, marc8, v, o, ucs) \
    all.push_back({#name, C::Marc8##name("M"), C::Marc8##name("V"), C::Utf8##name()});
// One row gives two entries, a superscript and a subscript; the row named 1 yields Superscript1
// and Subscript1.
#define QM_SCRIPT(name, c, supV, subV, supUcs, subUcs)                                                          \
    all.push_back({"Superscript" #name, C::Marc8Superscript##name(), C::Marc8Superscript##name("V"),          \
                   C::Utf8Superscript##name()});                                                                 \
    all.push_back({"Subscript" #name, C::Marc8Subscript##name(), C::Marc8Subscript##name("V"), C::Utf8Subscript##name()});
#include "chars/MarcCharacters.def"
    return all;
}

TEST(MarcCharactersTest, EveryFormIsDistinctAndEveryUtf8FormOneCharacter) {
    // Standard and "V" forms are collected apart because one octet may serve in both: 0xC1 is the
    // standard script l and also the "V" form of superscript 1.
    std::set<std::string> marc8, v;
    for (const auto& e : Catalogue()) {
        EXPECT_TRUE(marc8.insert(e.marc8).second) << e.name;
        if (!e.v.empty()) {
            EXPECT_EQ(e.v.size(), 1u) << e.name;
            EXPECT_TRUE(v.insert(e.v).second) << e.name;
        }
        C c;
        // Writing keeps only the first character of a text, so reading back the whole form shows
        // that it holds exactly one.
        c.Utf8Char(e.utf8);
        EXPECT_EQ(c.Utf8Char(), e.utf8) << e.name;
        EXPECT_EQ(C::Ucs2Utf8(C::Utf82Ucs(e.utf8)), e.utf8) << e.name;
    }
}

// The MARC 21 code tables bind each MARC-8 form to its Unicode character; this
// compares the catalogue with them.  Reads tools/data/codetables.xml.
std::map<std::string, std::set<std::string>> CodeTable(const std::string& xml, const std::string& isoCode) {
    // Keys are the hex text of the MARC-8 octets, values the hex code points allowed for them. An
    // ISO code that is not found leaves the table empty, which later fails the lookup of the key.
    std::map<std::string, std::set<std::string>> table;
    const auto start = xml.find("ISOcode=\"" + isoCode + "\"");
    if (start == std::string::npos) return table;
    const auto end = xml.find("</characterSet>", start);
    // Returns the text of the first such element that opens between from and to. Without the check
    // against to, a row lacking the element would borrow it from a later row. The 2 counts the
    // angle brackets: "<ucs>" is 3 + 2 octets long.
    const auto field = [&](std::size_t from, std::size_t to, const std::string& tag) {
        const auto a = xml.find("<" + tag + ">", from);
        if (a == std::string::npos || a > to) return std::string();
        const auto b = xml.find("</" + tag + ">", a);
        return xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
    };
    // When no further row exists, find returns npos, which is not below end, so the loop stops
    // even if the closing tag was not found either.
    for (auto at = xml.find("<code>", start); at < end; at = xml.find("<code>", at + 1)) {
        const auto close = xml.find("</code>", at);
        // Rows that share a MARC-8 value add to the same set, and either the main or the
        // alternative code point is accepted. An absent element adds an empty string, which
        // matches no hex text of a character.
        auto& ucs = table[field(at, close, "marc")];
        ucs.insert(field(at, close, "ucs"));
        ucs.insert(field(at, close, "alt"));
    }
    return table;
}

TEST(MarcCharactersTest, FormsAgreeWithTheMarcCodeTables) {
    std::ifstream in(QUILLMARK_SOURCE_DIR "/tools/data/codetables.xml");
    ASSERT_TRUE(in) << "the code tables tools/data/codetables.xml are missing";
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string xml = buffer.str();
    // The key is the letter that follows the escape in a five-octet form, and the ISO code is that
    // letter in hex: 'g' is 0x67. The zero key stands for forms written without an escape.
    const std::map<char, std::map<std::string, std::set<std::string>>> sets = {
        {'\0', CodeTable(xml, "45")}, {'g', CodeTable(xml, "67")}, {'b', CodeTable(xml, "62")}, {'p', CodeTable(xml, "70")}};
    int compared = 0;
    for (const auto& e : Catalogue()) {
        if (e.marc8.size() == 1 && static_cast<unsigned char>(e.marc8[0]) < 0x80) continue;  // ASCII
        // A five-octet form is escape, set letter, character, escape, s. For ESC g a ESC s the set
        // is 'g' and the key is "61", the hex of the third octet alone.
        const char set = e.marc8.size() == 5 ? e.marc8[1] : '\0';
        const std::string key = utf8::HexOfOctets(e.marc8.size() == 5 ? e.marc8.substr(2, 1) : e.marc8);
        C c;
        c.Utf8Char(e.utf8);
        const auto& known = sets.at(set);
        // This has to be an ASSERT, because the at() on the next line would throw for a key that
        // is not there.
        ASSERT_TRUE(known.count(key)) << e.name;
        EXPECT_TRUE(known.at(key).count(c.UcsHex())) << e.name << " " << c.UcsHex();
        ++compared;
    }
    // The exact count catches entries silently left out of the comparison. Adding or removing an
    // entry that is not a single ASCII octet means changing this sum.
    EXPECT_EQ(compared, 2 + 66 + 28);
}

}  // namespace
}  // namespace quillmark
