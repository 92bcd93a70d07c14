// Whole-record translation when the record's output set changes, and the
// character-set steps of the load: census, decomposition, 066 and leader/09.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "platform/Error.h"
#include "platform/Preferences.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::Fields;
using testing_support::kD;
using testing_support::kEsc;
using testing_support::kMarc8Leader;
using testing_support::MakeRecord;
using testing_support::SameBytes;

using FieldList = std::vector<std::pair<std::string, std::string>>;  // tag, indicators + text

const FieldList kMarc8Fields = {
    {"001", "ocm\xE2" "1"},      // a control field with a mark before its base
    {"005", "20200101\xE2"},     // 005-008 are kept ASCII: the mark becomes a fill character
    {"008", "200101s2020    xx            000 0 eng d"},
    {"066", "  " + kD + "c(N"},  // the sets of MARC-8 output, which UTF-8 output leaves out
    // A mark that moves behind its base inside the nonfiling count, and a Cyrillic run.
    {"245", "13" + kD + "aL'\xE2" "ecole " + kEsc + "(NAB" + kEsc + "(B /" + kD + "cby me."},
    {"500", "  " + kD + "aa\xE1\xE2" "e \xB9 1990"},  // two marks on one base, and the pound sign
};

TEST(WholeRecordTest, Marc8RecordLoadsAsUtf8) {
    Utf8MarcRecordClass r;  // declares "U" and holds "U": the census decides
    r.MarcRecordIn(MakeRecord(kMarc8Fields, kMarc8Leader));
    EXPECT_EQ(r.CharacterSetIn(), "M");
    EXPECT_EQ(r.CharacterSetOut(), "U");
    EXPECT_TRUE(r.MarcRecordTranslated());
    EXPECT_EQ(r.Leader()[9], 'a');
    const std::vector<std::string> want = {
        "001  ocm1\xCC\x81",
        "005  20200101|",  // 005-008 are kept ASCII: the record is valid UTF-8
        "008  200101s2020    xx            000 0 eng d",
        "245 12 $aL'e\xCC\x81" "cole \xD0\xB0\xD0\xB1 /$cby me.",
        "500    $aae\xCC\x80\xCC\x81 \xC2\xA3 1990",
    };
    EXPECT_EQ(Fields(r), want);
}

TEST(WholeRecordTest, EachFieldOfAMarc8RecordLoadedIntoUtf8IsItsOwnTranslation) {
    // Fields of plain ASCII that still read as more than themselves (a reference, an
    // octet below 0x1D, DEL, a nonfiling count), beside fields that stand for themselves.
    const FieldList fields = {
        {"001", "ocm 1&2"},                                          // "&" that opens no reference
        {"100", "1 " + kD + "aSmith, J."},                           // stands for itself
        {"245", "14" + kD + "aThe title /" + kD + "cby &#x41;nn."},  // a nonfiling count and a reference
        {"246", "3 " + kD + "aA\x01" "b"},                           // an octet below 0x1D
        {"500", "  " + kD + "a&#65;\x7F" "z"},                       // a decimal reference and DEL
        {"505", "0 " + kD + "aOne -- two."},                         // stands for itself
        {"520", "  " + kD + "aa\xE2" "e"},  // one octet above 0x7F: the census finds MARC-8
        {"650", " 0" + kD + "aJazz" + kD + "vScores."},  // two subfields standing for themselves
    };
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(fields, kMarc8Leader));
    ASSERT_EQ(r.CharacterSetIn(), "M");
    std::vector<std::string> want;
    Utf8MarcRecordClass alone;
    for (const auto& [tag, stored] : fields) {
        const bool control = tag < "010";
        std::string indicators = control ? "" : stored.substr(0, 2);
        std::string text = control ? stored : stored.substr(2);
        bool changed = false, error = false;
        alone.TranslateMarc2Utf8OneField("B", tag, indicators, text, changed, error);
        std::replace(text.begin(), text.end(), '\x1F', '$');
        want.push_back(tag + " " + indicators + " " + text);
    }
    EXPECT_EQ(Fields(r), want);
}

TEST(WholeRecordTest, Utf8ToMarc8AndBackChangesNothing) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kMarc8Fields, kMarc8Leader));
    const auto utf8 = Fields(r);
    r.CharacterSetOut("M");
    EXPECT_EQ(r.Leader()[9], ' ');
    EXPECT_TRUE(r.MarcRecordTranslated());
    auto marc8 = Fields(r);
    EXPECT_PRED_FORMAT2(SameBytes, marc8[3], "066    $c(N");
    EXPECT_PRED_FORMAT2(SameBytes, marc8[4], "245 12 $aL'\xE2" "ecole " + kEsc + "(NAB" + kEsc + "(B /$cby me.");
    r.CharacterSetOut("U");
    EXPECT_EQ(Fields(r), utf8);
}

TEST(WholeRecordTest, Marc8OutputGets066ForOtherSetsOnly) {
    Utf8MarcRecordClass r;
    r.CharacterSetOut("M");
    r.MarcRecordIn(MakeRecord({{"066", "  " + kD + "cxx"},
                               {"245", "10" + kD + "6880-01" + kD + "aplain"},
                               {"880", "10" + kD + "6245-01" + kD + "a\xD0\xB0\xD0\xB1"}}));
    EXPECT_EQ(r.CharacterSetIn(), "U");
    EXPECT_EQ(r.CharacterSetOut(), "M");
    const std::vector<std::string> want = {
        "066    $c(N",
        "245 10 $6880-01$aplain",
        "880 10 $6245-01/(N$a" + kEsc + "(NAB" + kEsc + "(B",
    };
    EXPECT_EQ(Fields(r), want);

    // Latin text with ANSEL marks needs no 066; a subscript names its set, "b".
    Utf8MarcRecordClass latin;
    latin.CharacterSetOut("M");
    latin.MarcRecordIn(MakeRecord({{"001", "12345"}, {"245", "10" + kD + "ae\xCC\x81 long enough"}}));
    ASSERT_TRUE(latin.FldFindFirst("245"));
    EXPECT_PRED_FORMAT2(SameBytes, latin.FldText().substr(0, 4), kD + "a\xE2" "e");
    EXPECT_FALSE(latin.FldFindFirst("066"));
    latin.CharacterSetOut("U");
    latin.MarcRecordIn(MakeRecord({{"001", "12345"}, {"245", "10" + kD + "aH\xE2\x82\x82O"}}));
    latin.CharacterSetOut("M");
    ASSERT_TRUE(latin.FldFindFirst("066"));
    EXPECT_PRED_FORMAT2(SameBytes, latin.FldText(), kD + "cb");
}

// Field 066 names every set the fields switch into, in the order first met: the
// Greek of a heading as well as the scripts of 880 fields, and the extended Cyrillic
// set by its own name "(Q".  It stands in tag order, whether fields are placed by a
// field order or kept in the order they came, and the record written loads again
// as itself.
TEST(WholeRecordTest, Marc8OutputNamesEverySetIn066InTagOrder) {
    const std::string record = MakeRecord({{"001", "1"},
                                           {"008", "200101s2020    xx            000 0 eng d"},
                                           {"090", "  " + kD + "aQA1"},  // a tag the 066 goes before
                                           // Greek in a heading, then basic and extended Cyrillic in an 880.
                                           {"100", "1 " + kD + "6880-01" + kD + "aPlain \xCE\xB1"},
                                           {"245", "10" + kD + "aTitle"},
                                           {"880", "1 " + kD + "6100-01" + kD + "a\xD0\xB0\xD2\x91"}});
    const struct {
        const char* name;
        void (*setUp)(Utf8MarcRecordClass&);
    } setUps[] = {
        {"fields in the order they came", [](Utf8MarcRecordClass&) {}},
        {"the built-in field order", [](Utf8MarcRecordClass& r) { r.SetDefaultFldOrderBib(); }},
        {"order only reported", [](Utf8MarcRecordClass& r) {
             r.SetDefaultFldOrderBib();
             r.MakeNoChange(true);
         }},
    };
    for (const auto& s : setUps) {
        SCOPED_TRACE(s.name);
        Utf8MarcRecordClass r;
        s.setUp(r);
        r.CharacterSetOut("M");
        r.MarcRecordIn(record);
        std::vector<std::string> tags;
        for (const std::string& field : Fields(r)) tags.push_back(field.substr(0, 3));
        ASSERT_GE(tags.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + 4),
                  (std::vector<std::string>{"001", "008", "066", "090"}));
        ASSERT_TRUE(r.FldFindFirst("066"));
        EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), kD + "c(S" + kD + "c(N" + kD + "c(Q");
        const std::string written = r.MarcRecordOut();
        Utf8MarcRecordClass again;
        s.setUp(again);
        again.CharacterSetOut("M");
        again.MarcRecordIn(written);
        EXPECT_PRED_FORMAT2(SameBytes, again.MarcRecordOut(), written);
    }
}

TEST(WholeRecordTest, SameSetTranslatesNothing) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kMarc8Fields, kMarc8Leader));
    ASSERT_TRUE(r.MarcRecordTranslated());
    const auto before = Fields(r);
    r.CharacterSetOut("u");
    EXPECT_TRUE(r.MarcRecordTranslated());
    EXPECT_EQ(Fields(r), before);
}

TEST(WholeRecordTest, EachFieldBroughtIntoMarc8IsWhatItsTranslationGives) {
    // Fields of printable ASCII are left as they stand; every other field goes
    // through the field translation, and takes its text where a character changed.
    const struct {
        const char* name;
        std::string tag, field;  // indicators and text, in UTF-8
    } cases[] = {
        {"plain", "245", "10" + kD + "aA title of some length /" + kD + "cby me."},
        {"empty subfield between two", "245", "10" + kD + "aA title of some length" + kD + "b" + kD + "cby me."},
        {"empty subfield at the end", "500", "  " + kD + "aA note of some length" + kD + "b"},
        {"acute", "500", "  " + kD + "aL'e\xCC\x81" "cole of some length"},
        {"delete octet", "500", "  " + kD + "aA note\x7F of some length"},
        {"plain 880", "880", "10" + kD + "6245-01" + kD + "aA title of some length"},
        {"control field", "001", "ocm12345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(MakeRecord({{c.tag, c.field}}));
        ASSERT_TRUE(r.FldFindFirst(c.tag));
        const std::string held = r.FldText();
        std::string translated = held;
        std::string codes;
        bool changed = false, error = false;
        translation::TranslateUtf82MarcOneField(translation::Marc8Tables(), "M", codes, c.tag, translated, changed,
                                                error);
        r.CharacterSetOut("M");
        ASSERT_TRUE(r.FldFindFirst(c.tag));
        // A translation that changed no character leaves the field as it was held.
        EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), changed ? translated : held);
        EXPECT_EQ(r.MarcRecordTranslated(), changed);
    }
}

TEST(WholeRecordTest, ByteConventionsBetweenMarc8Sets) {
    Utf8MarcRecordClass r;
    r.CharacterSetIn("M");
    r.CharacterSetOut("M");
    r.MarcRecordIn(MakeRecord({{"500", "  " + kD + "a\xC3 \xC1 x" + kEsc + "p2" + kEsc + "s"}}, kMarc8Leader));
    r.CharacterSetOut("V");
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $a\x93 \xA0 x\xC2"});
    r.CharacterSetOut("O");
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $a\xC3 \xBE x" + kEsc + "p2" + kEsc + "s"});
    r.CharacterSetOut("M");
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $a\xC3 \xC1 x" + kEsc + "p2" + kEsc + "s"});
    r.CharacterSetOut("L");  // no translation into typed Windows text
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $a\xC3 \xC1 x" + kEsc + "p2" + kEsc + "s"});
}

TEST(WholeRecordTest, WindowsTextToUtf8) {
    Utf8MarcRecordClass r;
    r.CharacterSetIn("L");
    r.MarcRecordIn(MakeRecord({{"001", "x\xE9"}, {"005", "2020\xE9"}, {"066", "  " + kD + "c(N"},
                               {"500", "  " + kD + "acaf\xE9 \x92quoted\x92"}},
                              kMarc8Leader));
    EXPECT_EQ(r.CharacterSetIn(), "L");
    EXPECT_EQ(r.Leader()[9], 'a');
    const std::vector<std::string> want = {"001  xe\xCC\x81", "005  2020|",
                                           "500    $acafe\xCC\x81 'quoted'"};
    EXPECT_EQ(Fields(r), want);
}

TEST(WholeRecordTest, Utf8InputIsDecomposedUnlessBypassed) {
    const std::string rec = MakeRecord({{"500", "  " + kD + "acaf\xC3\xA9  x"}});
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    EXPECT_TRUE(r.CharactersDecomposed());
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $acafe\xCC\x81 x"});

    struct Bypass : Preferences {
        std::string VoyagerCatPreference(std::string_view name) const override {
            return name == "BypassAutoDecompose" ? "true" : "";
        }
    } bypass;
    InstallPreferences(&bypass);
    Utf8MarcRecordClass voyager;
    voyager.ReferringToVoyagerIsOK(true);
    voyager.MarcRecordIn(rec);
    InstallPreferences(nullptr);
    EXPECT_FALSE(voyager.CharactersDecomposed());
    EXPECT_EQ(Fields(voyager), std::vector<std::string>{"500    $acaf\xC3\xA9  x"});
}

// A MARC-8 record loaded into UTF-8 gets the clean-up of UTF-8 input (the
// typographic apostrophe its character reference names becomes "'"; its sharp s
// stays), so that what is written from it loads again unchanged.
TEST(WholeRecordTest, Marc8RecordLoadedIntoUtf8IsCleanedUpAsUtf8Input) {
    const std::string rec = MakeRecord({{"001", "1"},
                                        {"008", "200101s2020    xx            000 0 ger d"},
                                        {"500", "  " + kD + "aStra\xC7" "e&#x2019;s"}},
                                       kMarc8Leader);
    Utf8MarcRecordClass r;
    r.CharacterSetIn("M");
    r.MarcRecordIn(rec);
    EXPECT_TRUE(r.CharactersDecomposed());
    ASSERT_TRUE(r.FldFindFirst("500"));
    EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), kD + "aStra\xC3\x9F" "e's");
    const std::string written = r.MarcRecordOut();
    r.MarcRecordIn(written);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), written);

    Utf8MarcRecordClass kept;
    kept.CharacterSetIn("M");
    kept.DisableUtf8Decomposition(true);
    kept.MarcRecordIn(rec);
    EXPECT_FALSE(kept.CharactersDecomposed());
    ASSERT_TRUE(kept.FldFindFirst("500"));
    EXPECT_PRED_FORMAT2(SameBytes, kept.FldText(), kD + "aStra\xC3\x9F" "e\xE2\x80\x99s");
}

// The double-width marks are adjusted on load only in a record held in UTF-8:
// in MARC-8 their octets are other characters, which stay as they are.
// The halves of a double tilde that an escape sequence puts in two runs of
// MARC-8 text are joined once the record is in UTF-8, as a UTF-8 load joins them.
TEST(WholeRecordTest, Marc8HalvesInTwoRunsAreJoinedIntoADoubleWidthMark) {
    const std::string rec = MakeRecord({{"001", "1"}, {"500", "  " + kD + "a\xFAt" + kEsc + "s\xFBs"}}, kMarc8Leader);
    Utf8MarcRecordClass r;
    r.CharacterSetIn("M");
    r.UseDoubleWidthDiacritics(true);
    r.MarcRecordIn(rec);
    ASSERT_TRUE(r.FldFindFirst("500"));
    EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), kD + "at\xCD\xA0s");
    const std::string written = r.MarcRecordOut();
    r.MarcRecordIn(written);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), written);
}

TEST(WholeRecordTest, LoadAdjustsDoubleWidthMarksOnlyInUtf8) {
    const std::string text = "  " + kD + "at\xCD\xA1s \xEF\xB8\xA0x";
    for (const char* set : {"M", "O", "V"}) {
        for (bool doubleWidth : {false, true}) {
            Utf8MarcRecordClass r;
            r.CharacterSetIn(set);
            r.CharacterSetOut(set);
            r.UseDoubleWidthDiacritics(doubleWidth);
            r.MarcRecordIn(MakeRecord({{"001", "1"}, {"500", text}}, kMarc8Leader));
            ASSERT_TRUE(r.FldFindFirst("500")) << set;
            EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), text.substr(2)) << set << " " << doubleWidth;
        }
    }
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"500", "  " + kD + "at\xCD\xA1s"}}));
    ASSERT_TRUE(r.FldFindFirst("500"));
    EXPECT_PRED_FORMAT2(SameBytes, r.FldText(), kD + "at\xEF\xB8\xA0s\xEF\xB8\xA1");
}

TEST(WholeRecordTest, DoubleWidthSwitchConvertsALoadedUtf8Record) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"500", "  " + kD + "at\xEF\xB8\xA0s\xEF\xB8\xA1"}}));
    r.UseDoubleWidthDiacritics(true);
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $at\xCD\xA1s"});
    r.UseDoubleWidthDiacritics(false);
    EXPECT_EQ(Fields(r), std::vector<std::string>{"500    $at\xEF\xB8\xA0s\xEF\xB8\xA1"});
}

TEST(WholeRecordTest, RefusedOutputSetChangesNothing) {
    Utf8MarcRecordClass r;
    try {
        r.CharacterSetOut("Q");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 380);
        EXPECT_EQ(e.Source(), "MarcClass");
        EXPECT_EQ(e.Message(), "Invalid value for CharacterSetOut property: Q");
    }
    EXPECT_EQ(r.CharacterSetOut(), "U");
}

}  // namespace
}  // namespace quillmark
