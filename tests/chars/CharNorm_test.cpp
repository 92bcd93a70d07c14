// The comparison form of one character.
#include "chars/CharNorm.h"
#include "chars/Utf8CharClass.h"
#include "chars/Utf8Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

// Checks the form under which a character is compared: its own octets, a replacement of up to
// three octets, a blank, or nothing at all. ExpectForms sets the character on a new Utf8CharClass
// and asks Utf8CharNorm for the form. Two schemes play a part: the one passed by the caller
// decides about "@", while the one set on the object decides about the control character 0x1F. The
// closing tests run over the whole range to 0xFFFF and over the replacement tables, to hold
// general limits that samples cannot show.
std::string U(char32_t cp) { return utf8::Encode(cp); }
// A dropped character adds nothing to the compared text, whereas a blank one still separates its
// neighbours.
const std::string kDropped;
const std::string kBlank = " ";
// The marker works because no case here expects the octet 0x01 itself as a form.
const std::string kSame = "\x01";  // stands for the character's own octets

struct Case {
    char32_t cp;
    std::string form;
};

// The scheme is only passed to the call. The object keeps its initial scheme, so the dependence on
// that one needs a test of its own.
void ExpectForms(const char* rule, std::initializer_list<Case> cases, const char* scheme = "V") {
    for (const auto& k : cases) {
        Utf8CharClass c;
        c.Utf8Char(U(k.cp));
        const std::string expected = k.form == kSame ? U(k.cp) : k.form;
        EXPECT_EQ(c.Utf8CharNorm(scheme), expected) << rule << ": U+" << std::hex << static_cast<unsigned>(k.cp);
    }
}

// The form is already a capital without its mark, so no separate case mapping is needed: 0x0439
// gives 0x0418. One letter may become two, as 0x00DF gives "SS".
TEST(CharNormTest, SmallLettersTakeTheirBaseCapital) {
    ExpectForms("base letter", {{'e', "E"},           {0x00E9, "E"},          {0x00FC, "U"},          {0x00DF, "SS"},
                                {0x00FF, "Y"},        {0x0103, "A"},          {0x017A, "Z"},          {0x0131, "I"},
                                {0x01D6, "U"},        {0x01F0, "J"},          {0x03AC, U(0x0391)},    {0x0390, U(0x0399)},
                                {0x03C2, U(0x03A3)},  {0x03CA, U(0x0399)},    {0x0439, U(0x0418)},    {0x0450, U(0x0415)},
                                {0x0453, U(0x0413)},  {0x0457, U(0x0406)},    {0x0561, U(0x0531)},    {0x0586, U(0x0556)}});
}

// The form is final and is not looked up again: 0x04C2 gives 0x04C1, although 0x04C1 as a
// character of its own gives 0x0416. Dropping goes by character and not by kind of mark, so 0x017A
// gives "Z" but 0x017E gives nothing.
TEST(CharNormTest, SmallLettersReplacedOrDropped) {
    ExpectForms("replaced", {{0x00E6, "AE"}, {0x00F0, "D"},  {0x00F8, "O"},  {0x00FE, "TH"}, {0x0111, "D"},
                             {0x0153, "OE"}, {0x0195, "HV"}, {0x01A3, "OI"}, {0x01FF, "O"},  {0x03DB, U(0x03A3)},
                             {0x04C2, U(0x04C1)}, {0x03D7, kSame}, {0x03F3, kSame}});
    ExpectForms("dropped", {{0x014B, kDropped}, {0x017E, kDropped}, {0x021B, kDropped}, {0x0219, kDropped},
                            {0x0461, kDropped}, {0x048D, kDropped}, {0x0250, kDropped}, {0x1E01, kDropped},
                            {0x1F00, kDropped}, {0x0234, kDropped}});
}

// Capitals have a table of their own, and the two cases of a letter need not agree: 0x00C9 is
// dropped while 0x00E9 gives "E", and 0x014A gives "NG" while 0x014B is dropped.
TEST(CharNormTest, CapitalsByTheirTable) {
    ExpectForms("unchanged", {{'A', kSame}, {0x0391, kSame}, {0x03AA, kSame}, {0x03DA, kSame}, {0x0403, kSame},
                              {0x0419, kSame}, {0x0531, kSame}, {0x1F5A, kSame}});
    ExpectForms("replaced", {{0x00C6, "AE"}, {0x00DE, "TH"}, {0x0112, "E"}, {0x0102, "A"}, {0x0130, "I"},
                             {0x014A, "NG"}, {0x01A6, "YR"}, {0x0224, "Z"}, {0x0218, "S"}, {0x0386, U(0x0391)},
                             {0x038F, U(0x03A9)}, {0x03D3, U(0x03A5)}, {0x0400, U(0x0415)}, {0x04DA, U(0x04D8)},
                             {0x04EA, U(0x04E8)}, {0x04C1, U(0x0416)}, {0x047C, U(0x0460)}});
    ExpectForms("dropped", {{0x00C9, kDropped}, {0x00C0, kDropped}, {0x00DD, kDropped}, {0x018F, kDropped},
                            {0x0232, kDropped}, {0x10A0, kDropped}, {0x1E00, kDropped}, {0x1F08, kDropped},
                            {0x2126, kDropped}, {0x212B, kDropped}});
}

// Both cases reach 0x0415 in one step. The neighbouring capital 0x0403 shows that this is no
// general rule for marked letters, since it stays as it is.
TEST(CharNormTest, YoComparesAsYe) {
    ExpectForms("Yo", {{0x0401, U(0x0415)}, {0x0451, U(0x0415)}});
}

// Characters that look alike in use can be treated differently: round and curly brackets become
// blanks, square ones vanish, and 0x00AB and 0x00BB stay.
TEST(CharNormTest, PunctuationAndSymbols) {
    ExpectForms("blank", {{' ', kBlank},    {'!', kBlank},    {',', kBlank},    {'.', kBlank},    {'@', kBlank},
                          {'(', kBlank},    {')', kBlank},    {'{', kBlank},    {'}', kBlank},    {'-', kBlank},
                          {'_', kBlank},    {'^', kBlank},    {'`', kBlank},    {'=', kBlank},    {'$', kBlank},
                          {0x00A3, kBlank}, {0x00A9, kBlank}, {0x00AE, kBlank}, {0x2117, kBlank}, {0x3008, kBlank},
                          {0x3009, kBlank}, {0x00A1, kBlank}, {0x00BF, kBlank}, {0x2000, kBlank}, {0x00D7, kBlank}});
    ExpectForms("dropped", {{'[', kDropped},    {']', kDropped},    {'\'', kDropped},   {0x00B7, kDropped},
                            {'|', kDropped},    {0x2228, kDropped}, {0x02B9, kDropped}, {0x02BA, kDropped},
                            {0x0301, kDropped}, {0x02B0, kDropped}, {0x200D, kDropped}, {0xE000, kDropped}});
    ExpectForms("unchanged", {{'#', kSame},    {'&', kSame},    {'+', kSame},    {0x266F, kSame}, {0x00AD, kSame},
                              {0x00AB, kSame}, {0x00BB, kSame}, {0x2028, kSame}, {0x0627, kSame}, {0x4E00, kSame},
                              {0x0660, kSame}, {'7', kSame},    {0x0903, kSame}, {0x2153, kDropped}});
    // The degree sign is the one symbol here that turns into a digit, so it compares equal to "0".
    ExpectForms("degree", {{0x00B0, "0"}});
    // Only an exact "P" keeps "@". A small "p" or an empty scheme acts like "V", and other
    // punctuation is blank under "P" too.
    ExpectForms("at under P", {{'@', kSame}, {'.', kBlank}}, "P");
    ExpectForms("at under p", {{'@', kBlank}}, "p");
    ExpectForms("at under empty", {{'@', kBlank}}, "");
}

// Raised and lowered digits become plain digits, and raised and lowered plus signs become blanks.
// Wide letters such as 0xFF21 are dropped and do not turn into their ASCII letter.
TEST(CharNormTest, CompatibilityCharacters) {
    ExpectForms("digits", {{0x00B2, "2"}, {0x00B3, "3"}, {0x00B9, "1"}, {0x2070, "0"}, {0x2079, "9"},
                           {0x2080, "0"}, {0x2089, "9"}, {0x2113, "L"}});
    ExpectForms("signs", {{0x207A, kBlank}, {0x207E, kBlank}, {0x208A, kBlank}, {0x208E, kBlank}});
    ExpectForms("others", {{0x00A0, kDropped}, {0x3000, kDropped}, {0x207C, kDropped}, {0x207F, kDropped},
                           {0x00BC, kDropped}, {0xFB01, kDropped}, {0xFF21, kDropped}});
}

TEST(CharNormTest, ControlCharactersDependOnTheObjectsScheme) {
    Utf8CharClass c;
    EXPECT_EQ(c.Utf8CharNorm("V"), "");  // empty character: category Cc
    for (const char* scheme : {"V", "P"}) {
        c.NormalizationScheme(scheme);
        for (char32_t cp : {0x1EU, 0x1DU, 0x1BU, 0x88U, 0x89U, 0x98U, 0x9CU, 0x00U}) {
            c.Utf8Char(U(cp));
            // The caller passes "P" throughout, yet these controls vanish under both object
            // schemes.
            EXPECT_EQ(c.Utf8CharNorm("P"), "") << scheme << std::hex << static_cast<unsigned>(cp);
        }
        c.Utf8Char("\x1F");
        // Here the caller passes "V" and 0x1F still survives when the object is set to "P", so the
        // object's scheme alone decides.
        EXPECT_EQ(c.Utf8CharNorm("V"), std::string(scheme) == "P" ? "\x1F" : "") << scheme;
    }
}

// With an empty category no rule applies and the form is empty. That holds for a lone lead octet
// such as E9 as well as for a whole character outside the table.
TEST(CharNormTest, NoCategoryNoForm) {
    Utf8CharClass c;
    for (std::string octets : {U(0x1F600), std::string("\x80"), std::string("\xE9"), U(0x0220), U(0xFFFD)}) {
        c.Utf8Char(octets);
        EXPECT_EQ(c.Utf8CharNorm("V"), "") << utf8::HexOfOctets(octets);
    }
}

// "e" gives "E" and 0x0301 gives nothing, so the joined form is "E", the same as for 0x00E9. This
// holds for small letters; the capital 0x00C9 has an empty form.
TEST(CharNormTest, DecomposedAndPrecomposedSmallLettersAgree) {
    Utf8CharClass c;
    std::string joined;
    for (std::string ch : {std::string("e"), U(0x0301)}) {
        c.Utf8Char(ch);
        joined += c.Utf8CharNorm("V");
    }
    c.Utf8Char(U(0x00E9));
    EXPECT_EQ(joined, c.Utf8CharNorm("V"));
}

// Whatever the character, the form is at most three octets of whole characters, the
// only blank is 0x20, and the only control character is the delimiter under "P".
TEST(CharNormTest, EveryFormIsShortWellFormedAndFreeOfControls) {
    Utf8CharClass c;
    for (const char* scheme : {"V", "P"}) {
        c.NormalizationScheme(scheme);
        for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
            // Setting by packed integer lets the loop run through the surrogates too, without a
            // gap in the range.
            c.Utf8CharAsc(utf8::IntegerOf(cp));
            const std::string form = c.Utf8CharNorm(scheme);
            ASSERT_LE(form.size(), 3u) << std::hex << static_cast<unsigned>(cp);
            // A character that keeps its own octets is not examined further, which is how the
            // delimiter 0x1F gets past the control check under "P".
            if (form.empty() || form == c.Utf8Char()) continue;
            for (std::size_t at = 0; at < form.size();) {
                Utf8CharClass part;
                // The walk needs the class to keep just the first character of a longer string:
                // "SS" is then taken in two steps of one octet.
                part.Utf8Char(form.substr(at));
                const std::string ch = part.Utf8Char();
                ASSERT_EQ(static_cast<int>(ch.size()), part.Utf8CharOctets()) << std::hex << static_cast<unsigned>(cp);
                // Decoding and encoding again must give the same octets, which a cut-off or
                // overlong sequence inside a form would not do.
                ASSERT_EQ(part.Ucs2Utf8(part.UcsChar()), ch) << std::hex << static_cast<unsigned>(cp);
                ASSERT_NE(part.Utf8CharCategory(), "Cc") << std::hex << static_cast<unsigned>(cp);
                if (part.Utf8CharCategory() == "Zs") {
                    // A blank has to be the whole form, never one part of a longer replacement.
                    ASSERT_EQ(form, " ") << std::hex << static_cast<unsigned>(cp);
                }
                at += ch.size();
            }
        }
    }
}

TEST(CharNormTest, ReplacementsAreCapitalsDigitsOrBlanks) {
    for (auto table : {chars::SmallLetterForms(), chars::CapitalForms()}) {
        for (const auto& e : table) {
            const std::string form = e.form;
            // Dropped and unchanged characters are no replacements, so only entries that give
            // something else are checked.
            if (form.empty() || form == U(e.cp)) continue;
            Utf8CharClass c;
            // For a form of two letters such as "AE" the category checked is that of the first
            // one.
            c.Utf8Char(form);
            EXPECT_EQ(c.Utf8CharCategory(), "Lu") << std::hex << static_cast<unsigned>(e.cp);
        }
    }
}

}  // namespace
}  // namespace quillmark
