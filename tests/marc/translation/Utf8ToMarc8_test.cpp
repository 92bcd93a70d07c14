// UTF-8 field text to MARC-8: escapes per set, marks before their base, numeric
// references, 880 script bookkeeping, and round trips through MARC-8.
#include "marc/translation/Utf8ToMarc8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/translation/FakeMarc8Lookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "support/MarcBytes.h"

namespace quillmark::translation {
namespace {

using testing::FakeMarc8Lookup;

using testing_support::kD;
using testing_support::kEsc;
using testing_support::SameBytes;
// Combining marks as UTF-8 octets, each to be put after the letter it modifies. MARC-8 wants the
// mark first, so these are what the move tests push across a base.
const std::string kAcute = "\xCC\x81", kGrave = "\xCC\x80", kCedilla = "\xCC\xA7",
                  kDotBelow = "\xCC\xA3", kUnderscore = "\xCC\xB2";
const std::string kAlef = "\xD7\x90", kBet = "\xD7\x91", kCyrA = "\xD0\xB0", kCyrB = "\xD0\xB1",
                  kArAlef = "\xD8\xA7", kArBeh = "\xD8\xA8";

// Translates a copy of the text in place and hands it back. The out pointers may be null, for
// tests that look at the text alone.
std::string ToMarc8(std::string text, std::string_view tag = "245", bool* changed = nullptr,
                    bool* error = nullptr, std::string* codes = nullptr,
                    std::string_view convention = "M") {
    FakeMarc8Lookup lookup;
    // Starts empty for each call, so the codes a test reads come from its one field and not from
    // fields translated earlier.
    std::string recordCodes;
    // Both flags start false here and are then copied out, so a caller may preset its own variable
    // to true and still learn what this one call reported.
    bool c = false, e = false;
    TranslateUtf82MarcOneField(lookup, convention, recordCodes, tag, text, c, e);
    if (changed) *changed = c;
    if (error) *error = e;
    if (codes) *codes = recordCodes;
    return text;
}

// The way back, used for round trips. The two blank indicators, the flags and any error are
// dropped, so a test through here sees a difference in the text only.
std::string ToUtf8(std::string text, std::string_view tag = "245") {
    FakeMarc8Lookup lookup;
    Marc8ToUtf8Settings settings;
    std::string ind = "  ";
    bool c = false, e = false;
    TranslateMarc2Utf8OneField(lookup, settings, "a", tag, ind, text, c, e);
    return text;
}

struct Case {
    const char* name;
    std::string utf8;
    std::string marc8;
};

TEST(TranslateUtf82MarcOneFieldTest, TranslatesByRule) {
    // Marks move as a group ahead of their base and keep their order: c, cedilla, acute becomes F0
    // E2 c. Some literals are split, as in "\xE2" "e", because a hex escape swallows hex digits
    // that follow it. A reference inside a Cyrillic run needs ESC (B before it and ESC (N after
    // it, or its ASCII octets would be read as Cyrillic. A subscript run goes back by ESC (B
    // before more text but by ESC s at the end of the field.
    const Case cases[] = {
        {"ascii unchanged", kD + "aabc", kD + "aabc"},
        {"mark before base", kD + "ae" + kAcute, kD + "a\xE2" "e"},
        {"cedilla before acute", kD + "ac" + kCedilla + kAcute, kD + "a\xF0\xE2" "c"},
        {"two marks of one class keep their order", kD + "ae" + kGrave + kAcute, kD + "a\xE1\xE2" "e"},
        {"two below marks keep their order", kD + "ad" + kDotBelow + kUnderscore, kD + "a\xF2\xF6" "d"},
        {"subscript", kD + "aH\xE2\x82\x82O", kD + "aH" + kEsc + "b2" + kEsc + "(BO"},
        {"subscript at end", kD + "aH\xE2\x82\x82", kD + "aH" + kEsc + "b2" + kEsc + "s"},
        {"greek", kD + "a\xCE\x91", kD + "a" + kEsc + "(SA" + kEsc + "(B"},
        {"cyrillic", kD + "a" + kCyrA + kCyrB, kD + "a" + kEsc + "(NAB" + kEsc + "(B"},
        {"extended cyrillic goes in G0", kD + "a" + kCyrA + "\xD1\x97", kD + "a" + kEsc + "(NA" + kEsc + "(QA" + kEsc + "(B"},
        {"eacc", kD + "a\xE4\xB8\x80", kD + "a" + kEsc + "$1!0!" + kEsc + "(B"},
        {"unmappable becomes reference", kD + "a\xE2\x86\x92", kD + "a&#x2192;"},
        {"reference above the basic plane", kD + "a\xF0\x9F\x98\x80", kD + "a&#x1f600;"},
        {"reference inside a script run is bracketed", kD + "a" + kCyrA + "\xE2\x86\x92" + kCyrB,
         kD + "a" + kEsc + "(NA" + kEsc + "(B&#x2192;" + kEsc + "(NB" + kEsc + "(B"},
        {"marks before reference", kD + "a\xE2\x86\x92" + kAcute, kD + "a\xE2&#x2192;"},
        {"empty subfield dropped", kD + "a" + kD + "bxy", kD + "bxy"},
        {"empty subfield between plain ones dropped", kD + "axy" + kD + "b" + kD + "cz", kD + "axy" + kD + "cz"},
        {"empty last subfield kept", kD + "axy" + kD + "b", kD + "axy" + kD + "b"},
        {"delimiter without a code kept", kD + kD + "axy", kD + kD + "axy"},
        {"text before the first delimiter kept", "xy" + kD + "az", "xy" + kD + "az"},
        {"plain subfield beside a translated one", kD + "aabc" + kD + "be" + kAcute, kD + "aabc" + kD + "b\xE2" "e"},
        {"invalid octet becomes replacement reference", kD + "a\xC3" "z", kD + "a&#xfffd;z"},
        {"right-to-left mark dropped", kD + "ab\xE2\x80\x8F", kD + "ab"},
    };
    // A failed row is reported by its name and the loop goes on, so one run shows all the rules
    // that broke.
    for (const auto& c : cases) EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(c.utf8), c.marc8) << c.name;
}

TEST(TranslateUtf82MarcOneFieldTest, FlagsAndPlainAscii) {
    // Preset to true so that the two checks for false prove the flags were written, not merely
    // left alone.
    bool changed = true, error = true;
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "aplain", "245", &changed, &error), kD + "aplain");
    EXPECT_FALSE(changed);
    EXPECT_FALSE(error);
    // The arrow has no MARC-8 octet here and becomes a numeric reference: the text is changed and
    // the error flag is raised as well. The acute below has one, so it changes the text without an
    // error.
    ToMarc8(kD + "a\xE2\x86\x92", "245", &changed, &error);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(error);
    ToMarc8(kD + "ae" + kAcute, "245", &changed, &error);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(error);
}

// The field's own MARC-8 form, judged octet by octet: printable ASCII and
// delimiters only, no empty subfield between two others, not an 880.
bool OwnFormOctetByOctet(std::string_view tag, std::string_view text) {
    // Even a plain 880 is refused, because its translation does more than give text back: it also
    // notes the sets used, as the codes " 1 " of a plain ASCII 880 show further down.
    if (tag == "880") return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x1F) {
            // An empty subfield is delimiter, code, delimiter. The bound lets one at the end of
            // the field pass, since nothing follows it. The middle test lets a delimiter without a
            // code pass: in 1F 1F a the second octet is no code. In 1F a 1F 1F b the first three
            // octets match, so the text is refused.
            if (i + 2 < text.size() && text[i + 1] != '\x1F' && text[i + 2] == '\x1F') return false;
        } else if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// Feeds the text in consecutive pieces, the last one shorter if need be. Empty text makes no call
// to Add, so the answer then rests on the tag alone. The piece length must not be zero, or the
// loop would not advance.
bool OwnFormInPieces(std::string_view tag, std::string_view text, std::size_t pieceLength) {
    OwnMarc8Form form(tag);
    for (std::size_t at = 0; at < text.size(); at += pieceLength) form.Add(text.substr(at, pieceLength));
    return form.Holds();
}

TEST(OwnMarc8FormTest, HoldsForPrintableAsciiWithNoEmptySubfieldBetweenTwo) {
    const struct {
        const char* name;
        std::string tag, text;
        bool holds;
    } cases[] = {
        {"plain subfields", "245", kD + "aA title /" + kD + "cby me.", true},
        {"empty text", "245", "", true},
        {"control field", "001", "ocm12345678", true},
        {"every printable octet", "500", kD + "a !~09AZaz{|}", true},
        {"an 880 never", "880", kD + "6245-01" + kD + "aplain", false},
        {"empty subfield between two", "245", kD + "aTitle" + kD + "b" + kD + "cme", false},
        {"empty subfield at the end", "245", kD + "aTitle" + kD + "b", true},
        {"delimiter without a code", "245", kD + kD + "aTitle", true},
        {"two delimiters after a code", "245", kD + "a" + kD + kD + "b", false},
        {"delete octet", "245", kD + "aA\x7F" "b", false},
        {"octet below the blank", "245", kD + "aA\tb", false},
        {"escape", "245", kD + "aA" + kEsc + "(Bb", false},
        {"high octet", "245", kD + "ae" + kAcute, false},
        {"high octet past eight plain ones", "245", kD + "aabcdefghijklmnop\xC3\xA9", false},
        {"delete octet past eight plain ones", "245", kD + "aabcdefghijklmno\x7F", false},
        {"empty subfield past eight plain ones", "245", kD + "aabcdefghijklmnop" + kD + "b" + kD + "c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnFormOctetByOctet(c.tag, c.text), c.holds);  // the table itself is right
        // Pieces of one octet spread delimiter, code and delimiter over three calls, so the form
        // has to remember what came before. Pieces of 64 are longer than any row and give the text
        // whole.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}, std::size_t{64}}) {
            EXPECT_EQ(OwnFormInPieces(c.tag, c.text, piece), c.holds) << "pieces of " << piece;
        }
        // Where it holds, the translation gives the text back unchanged.
        if (c.holds) {
            // The check runs one way. A text that does not hold may still come back unchanged, as
            // a plain 880 does, so nothing is asked of the translation there.
            bool changed = true;
            EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(c.text, c.tag, &changed), c.text);
            EXPECT_FALSE(changed);
        }
    }
}

TEST(OwnMarc8FormTest, SubfieldsGivenOneByOneAreJudgedAsTheirJoinedText) {
    using Subfields = std::vector<std::pair<std::string, std::string>>;  // code, text
    // No answers are written beside the rows; the octet by octet judgement of the joined text
    // supplies them. Codes may be empty, a delimiter or DEL. The row with an empty "a" before "b"
    // joins to 1F a 1F b x and is refused, although neither subfield shows that by itself.
    const Subfields cases[] = {
        {{"a", "A title of some length"}, {"c", "by me."}},
        {{"a", "Title"}, {"b", ""}, {"c", "me"}},
        {{"a", "Title"}, {"b", ""}},
        {{"a", ""}, {"b", "x"}},
        {{"", "Title"}, {"", ""}},
        {{kD, "Title"}},
        {{"a", "abcdefghijklmnop" + kD}, {"b", ""}},
        {{"a", "abcdefgh\xC3\xA9"}},
        {{"\x7F", "x"}},
    };
    for (const Subfields& subfields : cases) {
        std::string joined;
        OwnMarc8Form form("245");
        for (const auto& [code, text] : subfields) {
            // The delimiter is added here by hand but not passed to AddSubfield, which has to
            // count it in itself for the two judgements to agree.
            joined += kD + code + text;
            form.AddSubfield(code, text);
        }
        SCOPED_TRACE(::testing::PrintToString(joined));
        EXPECT_EQ(form.Holds(), OwnFormOctetByOctet("245", joined));
    }
}

TEST(OwnMarc8FormTest, AgreesWithTheOctetByOctetJudgementWhereverTheBadOctetStands) {
    // Every octet that matters, at every place of texts longer than eight octets,
    // given whole and in pieces that cut the eight-octet steps anywhere.
    const std::string octets = std::string("a ~\x1F\x1E\x7F\x80\xFF\x1B", 9);
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so the empty text is met as well as texts of several
        // eight-octet steps.
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            // Mostly printable, so that whole eight-octet steps occur.
            text += random() % 4 != 0 ? static_cast<char>('a' + random() % 26) : octets[random() % octets.size()];
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        const bool want = OwnFormOctetByOctet("245", text);
        // Seventeen is one more than two eight-octet steps, so the cuts fall at each offset within
        // a step. The first disagreement ends the test, with its text in the trace.
        for (std::size_t piece = 1; piece <= 17; ++piece) ASSERT_EQ(OwnFormInPieces("245", text, piece), want);
        // Longer than any text made here, so the whole text arrives in a single call.
        ASSERT_EQ(OwnFormInPieces("245", text, 1000), want);
    }
}

TEST(TranslateUtf82MarcOneFieldTest, HebrewSubfieldOf880) {
    std::string codes;
    const std::string out =
        ToMarc8(kD + "6245-01" + kD + "a" + kAlef + " , " + kBet, "880", nullptr, nullptr, &codes);
    // Subfield 6 gains the set of the text and "/r", while the blanks and comma between the
    // letters stay inside the Hebrew run, with one escape in and one out.
    EXPECT_PRED_FORMAT2(SameBytes, out, kD + "6245-01/(2/r" + kD + "a" + kEsc + "(2` , a" + kEsc + "(B");
    // Code 5 is the one for set (2. The blanks around it are part of the search, so that it is
    // matched as a whole code.
    EXPECT_NE(codes.find(" 5 "), std::string::npos);
}

TEST(TranslateUtf82MarcOneFieldTest, PlainAscii880CountsTheLatinSetOnly) {
    std::string codes;
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "6245-01" + kD + "aabc", "880", nullptr, nullptr, &codes), kD + "6245-01" + kD + "aabc");
    EXPECT_EQ(codes, " 1 ");
}

TEST(TranslateUtf82MarcOneFieldTest, ScriptCodeOf880IsRewritten) {
    // The set named in subfield 6 is worked out from the text, not taken on trust: (N stays
    // because the text is Cyrillic, while (3 gives way to (2 because the letter is Hebrew. The old
    // code is replaced, not added to.
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "6245-02/(N" + kD + "a" + kCyrA, "880"), kD + "6245-02/(N" + kD + "a" + kEsc + "(NA" + kEsc + "(B");
    EXPECT_PRED_FORMAT2(SameBytes, ToMarc8(kD + "6245-03/(3/r" + kD + "a" + kAlef, "880"),
              kD + "6245-03/(2/r" + kD + "a" + kEsc + "(2`" + kEsc + "(B");
}

TEST(AdjustMarc8ScriptEscapesTest, DigitsStayLatinInArabic) {
    std::string s = kD + "a" + kEsc + "(3G" + kEsc + "(B 19 " + kEsc + "(3H" + kEsc + "(B";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    // The blanks on either side of 19 move into the Arabic runs next to them, and the digits alone
    // are left between the escapes.
    EXPECT_PRED_FORMAT2(SameBytes, s, kD + "a" + kEsc + "(3G " + kEsc + "(B19" + kEsc + "(3 H" + kEsc + "(B");
}

TEST(AdjustMarc8ScriptEscapesTest, SingleCommaAfterArabicStaysLatin) {
    std::string s = kD + "a" + kEsc + "(3G" + kEsc + "(B,";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    // A comma that ends the text after an Arabic run is not drawn into it, so the string comes
    // back as it went in.
    EXPECT_PRED_FORMAT2(SameBytes, s, kD + "a" + kEsc + "(3G" + kEsc + "(B,");
}

TEST(AdjustMarc8ScriptEscapesTest, PunctuationStaysInHebrew) {
    std::string s = kD + "a" + kEsc + "(2`" + kEsc + "(B , " + kEsc + "(2a" + kEsc + "(B.";
    AdjustMarc8ScriptEscapes(FakeMarc8Lookup(), s);
    // Here the blanks, the comma and even the final full stop join the Hebrew run. The two escapes
    // in the middle go and the closing one moves to the end, leaving two of four.
    EXPECT_PRED_FORMAT2(SameBytes, s, kD + "a" + kEsc + "(2` , a." + kEsc + "(B");
}

TEST(CharacterSetCodesToEscapesTest, OnlyNonLatinSets) {
    // The prefix is put before each set named, and Latin code 1 gives nothing. Code ":" gives
    // nothing here either, though the short code table below turns it into (Q.
    EXPECT_EQ(CharacterSetCodesToEscapes("1 5 7 :", "/"), "/(2/(3");
    EXPECT_EQ(CharacterSetCodesToEscapes("", "/"), "");
    // Blanks at the ends and doubled between codes are skipped, which matters because codes are
    // gathered with a blank on both sides.
    EXPECT_EQ(CharacterSetCodesToEscapes(" 6  9 ", kD + "c"), kD + "c(N" + kD + "c$1");
}

TEST(TranslateUtf82MarcShortCodeToLongTest, Table) {
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("1"), "(B");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong(":"), "(Q");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong(";"), "(4");
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("9"), "$1");
    // An unknown code is returned as it is, not as an empty string.
    EXPECT_EQ(TranslateUtf82MarcShortCodeToLong("x"), "x");
}

// U -> M -> U changes nothing, for text in each set and with marks in every order.
TEST(RoundTripTest, Utf8ThroughMarc8IsUnchanged) {
    // Texts added here must be ones ToMarc8 loses nothing from: an empty subfield before another
    // one or a right-to-left mark is dropped on the way out and could not return. Characters
    // without a MARC-8 octet may stand here, since they travel as references: the arrow goes out
    // as &#x2192; and is read back as itself.
    const std::string texts[] = {
        kD + "aplain text" + kD + "bmore",
        kD + "ae" + kGrave + kAcute + "x",
        kD + "ac" + kCedilla + kAcute,
        kD + "ad" + kDotBelow + kUnderscore + kAcute,
        kD + "a\xC3\x86" "sthetics \xC2\xA9 \xC3\x9F",
        kD + "aH\xE2\x82\x82O x\xC2\xB2\xC2\xB3",
        kD + "a\xCE\xB1 " + std::string("\xCE\x91"),
        kD + "a" + kCyrA + kCyrB + " x " + kCyrB + "\xD1\x97",
        kD + "a" + kAlef + kBet + " 1",
        kD + "a" + kArAlef + kArBeh + "\xDA\xBE",
        kD + "a\xE4\xB8\x80\xE4\xB8\x81 z",
        kD + "a" + kCyrA + "\xE2\x86\x92" + kCyrB,
        kD + "a\xE2\x86\x92" + kAcute + " \xF0\x9F\x98\x80",
        kD + "a\xE2\x84\x93",
        kD + "ab" + kAcute,
    };
    for (const auto& t : texts) {
        // The MARC-8 form is printed on failure, which helps tell which of the two directions went
        // wrong.
        EXPECT_EQ(ToUtf8(ToMarc8(t)), t) << ToMarc8(t);
    }
}

}  // namespace
}  // namespace quillmark::translation
