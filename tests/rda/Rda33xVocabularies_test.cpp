// The 33X vocabularies against their registered tables, and the completion of
// 336/337/338 fields a record already has.
#include "rda/Rda33xVocabularies.h"

#include <gtest/gtest.h>

#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;

TEST(Rda33xVocabularies, MapsHoldEachTableBothWays) {
    Build33xDictionaries();
    Build33xDictionaries();  // a second build changes nothing
    // Stops the test at once if the build failed; the lookups with at() below would otherwise
    // throw on the missing keys.
    ASSERT_TRUE(Rda33xDictionariesBuilt());
    // The maps are held by reference and the table as a span, so the loop looks at the shared
    // vocabularies themselves and not at copies.
    struct Vocabulary {
        std::span<const RdaTermPair> table;
        const RdaTermMap& termToCode;
        const RdaTermMap& codeToTerm;
        // Written by hand and compared with the table and both maps. As a map keeps one entry for
        // each key, a repeated term or code would make it smaller than its table. That is why a
        // carrier term such as "other/projected" names its group.
        std::size_t size;
    };
    const Vocabulary vocabularies[] = {
        {RdaContentTerms(), RdaContentTermToCode(), RdaContentCodeToTerm(), 25},
        {RdaMediaTerms(), RdaMediaTermToCode(), RdaMediaCodeToTerm(), 10},
        {RdaCarrierTerms(), RdaCarrierTermToCode(), RdaCarrierCodeToTerm(), 55},
    };
    for (const Vocabulary& v : vocabularies) {
        EXPECT_EQ(v.table.size(), v.size);
        EXPECT_EQ(v.termToCode.size(), v.size);
        EXPECT_EQ(v.codeToTerm.size(), v.size);
        for (const RdaTermPair& p : v.table) {
            // The lookup needs a std::string key, so the term is converted first; a missing term
            // throws and fails the test.
            EXPECT_EQ(v.termToCode.at(std::string(p.Term)), p.Code);
            EXPECT_EQ(v.codeToTerm.at(std::string(p.Code)), p.Term);
        }
    }
    // Spot checks from the registered lists.
    EXPECT_EQ(RdaCarrierTermToCode().at("other/projected"), "mz");
    EXPECT_EQ(RdaCarrierTermToCode().at("filmslip"), "gd");
    EXPECT_EQ(RdaContentTermToCode().at("three-dimensional moving image"), "tdm");
    EXPECT_EQ(RdaMediaCodeToTerm().at("n"), "unmediated");
}

// The two directions are filled independently. In the second call "text" already has its code and
// keeps "txt", but "xyz" is a new key and is entered. Afterwards both codes lead to "text", while
// the term leads back to the first one alone.
TEST(Rda33xVocabularies, AddTermPairKeepsTheFirstEntryOfEachKey) {
    RdaTermMap t2c, c2t;
    AddTermPair(t2c, c2t, "text", "txt");
    AddTermPair(t2c, c2t, "text", "xyz");
    EXPECT_EQ(t2c.at("text"), "txt");
    EXPECT_EQ(c2t.at("xyz"), "text");
    EXPECT_EQ(c2t.at("txt"), "text");
}

TEST(Rda33xVocabularies, TermCodeTreatsHyphenAndBlankAlike) {
    Build33xDictionaries();
    EXPECT_EQ(RdaTermCode(RdaContentTermToCode(), "three dimensional form"), "tdf");
    EXPECT_EQ(RdaTermCode(RdaContentTermToCode(), "three-dimensional form"), "tdf");
    EXPECT_EQ(RdaTermCode(RdaCarrierTermToCode(), "sound-track reel"), "si");
    // An unknown term gives an empty code and no exception, unlike a direct at() on the map.
    EXPECT_EQ(RdaTermCode(RdaCarrierTermToCode(), "electronic"), "");
}

class Validate33x : public ::testing::Test {
protected:
    // Replaces the whole record, so a test may call it a second time for a fresh start.
    void Load(const std::vector<std::pair<std::string, std::string>>& fields) {
        std::vector<std::pair<std::string, std::string>> all = {{"001", "1"}, {"008", Data008()},
                                                                 {"245", "10$aA title."}};
        all.insert(all.end(), fields.begin(), fields.end());
        r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", all));
    }
    Utf8MarcRecordClass r;
};

// The field lacks both code and source and would be completed if the option were on.
TEST_F(Validate33x, OptionOffTouchesNothing) {
    Load({{"336", "  $aText"}});
    Validate33xTerms(false, "336", r, RdaContentTermToCode(), RdaContentCodeToTerm());
    EXPECT_EQ(TextsOf(r, "336"), std::vector<std::string>{"$aText"});
}

TEST_F(Validate33x, MissingCodeAndSourceAreAddedAndPresentOnesKept) {
    // "Text" is matched without regard to case and keeps its capital. "xyz" stays although it is
    // not the code of "text"; the source is still added. "electronic" is no carrier term, so that
    // field gets neither code nor source.
    Load({{"336", "  $aText"}, {"336", "  $atext$bxyz"}, {"337", "  $acomputer$bc$2rdamedia"},
          {"336", "  $athree-dimensional form"}, {"338", "  $aelectronic"},
          // A code found for a field that has its source goes before the source.
          {"336", "  $aperformed music$2rdacontent"}, {"337", "  $3score$aunmediated$2rdamedia$0x"}});
    // Each call handles the fields of one tag and needs the two maps of that tag's vocabulary.
    Validate33xTerms(true, "336", r, RdaContentTermToCode(), RdaContentCodeToTerm());
    Validate33xTerms(true, "337", r, RdaMediaTermToCode(), RdaMediaCodeToTerm());
    Validate33xTerms(true, "338", r, RdaCarrierTermToCode(), RdaCarrierCodeToTerm());
    EXPECT_EQ(TextsOf(r, "336"),
              (std::vector<std::string>{"$aText$btxt$2rdacontent", "$atext$bxyz$2rdacontent",
                                        "$athree-dimensional form$btdf$2rdacontent",
                                        "$aperformed music$bprm$2rdacontent"}));
    // The new $b goes directly before $2, so $3 in front and $0 behind keep their places.
    EXPECT_EQ(TextsOf(r, "337"),
              (std::vector<std::string>{"$acomputer$bc$2rdamedia", "$3score$aunmediated$bn$2rdamedia$0x"}));
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$aelectronic"});
}

TEST_F(Validate33x, OtherCarrierTakesTheGroupOfTheLast337) {
    // "other" alone fits several groups. The later 337, audio, decides, so the code is sz; the
    // first one would have led to vz.
    Load({{"337", "  $avideo"}, {"337", "  $aaudio"}, {"338", "  $aother"}});
    Validate33xTerms(true, "338", r, RdaCarrierTermToCode(), RdaCarrierCodeToTerm());
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$aother$bsz$2rdacarrier"});

    // This 337 has a code but no term in $a, so no group is found, and the 338 stays without code
    // and source.
    Load({{"337", "  $bv"}, {"338", "  $aother"}});
    Validate33xTerms(true, "338", r, RdaCarrierTermToCode(), RdaCarrierCodeToTerm());
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$aother"});
}

}  // namespace
}  // namespace quillmark::rda
