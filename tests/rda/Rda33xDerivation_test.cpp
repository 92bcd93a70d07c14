// The 336/337/338 fields derived for records of each carrier family, the carrier
// codes taken from the vocabulary, and the tests that tie 007 fields to a record.
#include "rda/Rda33xDerivation.h"

#include <gtest/gtest.h>

#include "rda/Rda33xCarrier.h"
#include "rda/Rda33xContentMedia.h"
#include "rda/Rda33xVocabularies.h"
#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

// One record and the three field lists expected from it. The fields are listed in tag order
// without the 001, which the test puts in front itself. An expected list may hold several entries,
// since a record can have more than one 336.
struct Family {
    const char* name;
    const char* leader;
    Fieldset fields;
    // Handed to Add33xFields as its own argument; the call is told that the record is online and
    // does not have to find it out from the fields alone.
    bool online;
    std::vector<std::string> expected336, expected337, expected338;
};

class CarrierFamilies : public ::testing::TestWithParam<Family> {};

TEST_P(CarrierFamilies, GetTheirContentMediaAndCarrierFields) {
    const Family& f = GetParam();
    Utf8MarcRecordClass r;
    Fieldset all = {{"001", "1"}};
    all.insert(all.end(), f.fields.begin(), f.fields.end());
    r.MarcRecordIn(BibRecord(f.leader, all));
    // With both set, each field carries the code in $b beside the term in $a. The other flag is an
    // output: it starts false, so the check below proves that the call itself set it.
    bool both = true, added = false;
    Add33xFields(r, both, f.online, false, added, "");
    EXPECT_TRUE(added);
    EXPECT_EQ(TextsOf(r, "336"), f.expected336);
    EXPECT_EQ(TextsOf(r, "337"), f.expected337);
    EXPECT_EQ(TextsOf(r, "338"), f.expected338);
}

// Forty characters with the values of visual materials: running time 120 at positions 18 to 20 and
// type of material "v" at position 33. A blank added or lost would shift them.
const std::string kVisual008 = "200101s2001    xxu120            vleng d";

// In Online and Microform the 007, position 23 of the 008, the designation in 245 $h and the 300
// all point the same way, so they show the agreed case and not which evidence wins. Video and
// ThreeDimensionalVideo share leader, 007 and 008; the "3-D" note changes the 336 from tdi to tdm
// while the 337 and 338 stay the same. The function at the end turns the name of each family into
// the test name, so names must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rda33x, CarrierFamilies,
    ::testing::Values(
        Family{"Print", "00000nam a2200000 i 4500",
               {{"008", Data008()}, {"245", "10$aA book."}, {"300", "  $axii, 300 pages ;$c24 cm"}},
               false,
               {"$atext$btxt$2rdacontent"},
               {"$aunmediated$bn$2rdamedia"},
               {"$avolume$bnc$2rdacarrier"}},
        Family{"Online", "00000nam a2200000 a 4500",
               {{"007", "cr |||||||||||"},
                {"008", Data008({{23, "o"}})},
                {"245", "10$aA book$h[electronic resource]."},
                {"300", "  $a1 online resource (200 pages)"}},
               true,
               {"$atext$btxt$2rdacontent"},
               {"$acomputer$bc$2rdamedia"},
               {"$aonline resource$bcr$2rdacarrier"}},
        Family{"Microform", "00000nam a2200000 a 4500",
               {{"007", "he bmb024baca"},
                {"008", Data008({{23, "b"}})},
                {"245", "10$aA book$h[microform]."},
                {"300", "  $a3 microfiches"}},
               false,
               {"$atext$btxt$2rdacontent"},
               {"$amicroform$bh$2rdamedia"},
               {"$amicrofiche$bhe$2rdacarrier"}},
        Family{"Sound", "00000njm a2200000 i 4500",
               {{"007", "sd fsngnnmmned"},
                {"008", Data008()},
                {"245", "10$aSongs."},
                {"300", "  $a1 audio disc (45 min.) :$bdigital ;$c4 3/4 in."}},
               false,
               {"$aperformed music$bprm$2rdacontent"},
               {"$aaudio$bs$2rdamedia"},
               {"$aaudio disc$bsd$2rdacarrier"}},
        Family{"Video", "00000ngm a2200000 i 4500",
               {{"007", "vd cvaizq"},
                {"008", kVisual008},
                {"245", "10$aA film."},
                {"300", "  $a1 videodisc (120 min.) :$bsound, color ;$c4 3/4 in."}},
               false,
               {"$atwo-dimensional moving image$btdi$2rdacontent"},
               {"$avideo$bv$2rdamedia"},
               {"$avideodisc$bvd$2rdacarrier"}},
        Family{"ThreeDimensionalVideo", "00000ngm a2200000 i 4500",
               {{"007", "vd cvaizq"},
                {"008", kVisual008},
                {"245", "10$aA film."},
                {"300", "  $a1 videodisc"},
                {"500", "  $aPresented in 3-D."}},
               false,
               {"$athree-dimensional moving image$btdm$2rdacontent"},
               {"$avideo$bv$2rdamedia"},
               {"$avideodisc$bvd$2rdacarrier"}},
        Family{"Cartographic", "00000nem a2200000 i 4500",
               {{"007", "aj canzn"},
                {"008", Data008()},
                {"245", "10$aA map."},
                {"300", "  $a1 map :$bcolor ;$c50 x 70 cm"}},
               false,
               {"$acartographic image$bcri$2rdacontent"},
               {"$aunmediated$bn$2rdamedia"},
               {"$asheet$bnb$2rdacarrier"}},
        Family{"Music", "00000ncm a2200000 i 4500",
               {{"008", Data008()}, {"245", "10$aSonata."}, {"300", "  $a1 score (24 pages) ;$c31 cm"}},
               false,
               {"$anotated music$bntm$2rdacontent"},
               {"$aunmediated$bn$2rdamedia"},
               {"$avolume$bnc$2rdacarrier"}},
        Family{"ThreeDimensional", "00000nrm a2200000 i 4500",
               {{"008", Data008()}, {"245", "10$aA sculpture."}, {"300", "  $a1 sculpture"}},
               false,
               {"$athree-dimensional form$btdf$2rdacontent"},
               {"$aunmediated$bn$2rdamedia"},
               {"$aobject$bnr$2rdacarrier"}}),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// The first argument alone makes the difference: $b disappears while $a and $2 stay as in the
// Print family.
TEST(Rda33xDerivation, WithoutBothOptionTheFieldsCarryTermAndSourceOnly) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500",
                             {{"001", "1"}, {"008", Data008()}, {"245", "10$aA."}, {"300", "  $a300 p."}}));
    bool both = false, added = false;
    Add33xFields(r, both, false, false, added, "");
    EXPECT_EQ(TextsOf(r, "336"), std::vector<std::string>{"$atext$2rdacontent"});
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$avolume$2rdacarrier"});
}

// The designation has two separate effects. It helps to choose the medium, and it is removed from
// 245 $h unless it is in its standard form. "[videorecording]" and "[DVD]" both lead to video, but
// the second is taken out, leaving " /$cby me." directly behind the title.
TEST(Rda33xDerivation, DesignationNotInItsStandardFormLeaves245) {
    struct Case {
        const char* field245;
        const char* d008;
        const char* field007;  // "" for none
        const char* expected245;
        const char* expected337;  // "" when none is added
    };
    // The two "[musique]" rows have the same 245 and differ in their 008: with this one the
    // designation is removed, with kVisual008 it stays. The table below keeps a pointer into this
    // string, so it must outlive the table and stay unchanged.
    const std::string music008 = Data008({{6, "c"}});
    const Case cases[] = {
        {"10$aA film$h[videorecording] /$cby me.", kVisual008.c_str(), "", "$aA film$h[videorecording] /$cby me.",
         "$avideo$bv$2rdamedia"},
        {"10$aA film$h[DVD] /$cby me.", kVisual008.c_str(), "", "$aA film /$cby me.", "$avideo$bv$2rdamedia"},
        // Without a designation of video the visual record's medium is projected.
        {"10$aA book$h[texte imprimé] /$cby me.", kVisual008.c_str(), "", "$aA book /$cby me.",
         "$aprojected$bg$2rdamedia"},
        {"10$aSongs$h[musique] /$cby me.", music008.c_str(), "", "$aSongs /$cby me.", "$aprojected$bg$2rdamedia"},
        {"10$aSongs$h[musique] /$cby me.", kVisual008.c_str(), "", "$aSongs$h[musique] /$cby me.",
         "$aprojected$bg$2rdamedia"},
        // Removed although an unmatched 007 then stops the derivation.
        {"10$aA film$h[DVD] /$cby me.", kVisual008.c_str(), "ta", "$aA film /$cby me.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field245);
        Fieldset fields = {{"001", "1"}};
        // Added before the 008 so that the fields stay in tag order; an empty text leaves the 007
        // out altogether.
        if (*c.field007 != 0) fields.push_back({"007", c.field007});
        fields.insert(fields.end(), {{"008", c.d008}, {"245", c.field245}, {"300", "  $a1 videodisc"}});
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000ngm a2200000 i 4500", fields));
        bool both = true, added = false;
        Add33xFields(r, both, false, false, added, "");
        EXPECT_EQ(TextsOf(r, "245")[0], c.expected245);
        // An empty expectation stands for no 337 at all, so it is turned into an empty list and
        // not into a list with one empty text.
        EXPECT_EQ(TextsOf(r, "337"), *c.expected337 == 0 ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.expected337});
    }
}

// A video 007 on a book described as "300 p." finds nothing in the record to support it. The
// derivation then adds no field at all; it does not fall back on the leader, although the same
// kind of record without a 007 gets its fields.
TEST(Rda33xDerivation, UnmatchedSeventhFieldStopsTheDerivation) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"007", "vd cvaizq"},
                                                          {"008", Data008()},
                                                          {"245", "10$aA."},
                                                          {"300", "  $a300 p."}}));
    bool both = true, added = false;
    Add33xFields(r, both, false, false, added, "");
    EXPECT_FALSE(added);
    EXPECT_TRUE(TextsOf(r, "336").empty());
}

// The evidence for one carrier decision. The designation is given in capitals, and the 007 fields
// come as one text, each behind "007:" and parted by "//", as in "007:sd f//007:cr".
struct CarrierCase {
    const char* gmd;
    const char* media007;
    const char* leader;
    const char* field300;  // "" for none
    const char* expected;  // "" when no 338 is added
};

TEST(Rda33xCarrier, CodesComeFromTheVocabulary) {
    // The 007 codes do not pass straight through: "co" and "cj" both give cd, and "gz" gives mz.
    // "c|" names no carrier, so the text record with pages falls back to volume. A designation
    // outranks the 007, as "ACTIVITY CARD" with "sd" gives card, and with two 007 fields it
    // decides which of them counts: the same pair gives audio disc or online resource. The extent
    // is compared with regard to case, so "SOUND CASSETTE" ends as other. For cartographic records
    // an atlas is a volume, while a globe or an online resource gets no 338.
    const CarrierCase cases[] = {
        {"", "007:co |||||||||||", "00000nmm a2200000 i 4500", "", "$acomputer disc$bcd$2rdacarrier"},
        {"", "007:cj |||", "00000nmm a2200000 i 4500", "", "$acomputer disc$bcd$2rdacarrier"},
        {"", "007:cz |||", "00000nmm a2200000 i 4500", "", "$aother$bcz$2rdacarrier"},
        {"", "007:gd ||||", "00000ngm a2200000 i 4500", "", "$afilmslip$bgd$2rdacarrier"},
        {"", "007:gz ||||", "00000ngm a2200000 i 4500", "", "$aother$bmz$2rdacarrier"},
        {"", "007:mr ||||", "00000ngm a2200000 i 4500", "", "$afilm reel$bmr$2rdacarrier"},
        {"", "007:vz ||||", "00000ngm a2200000 i 4500", "", "$aother$bvz$2rdacarrier"},
        {"", "007:si ||||", "00000njm a2200000 i 4500", "", "$asound-track reel$bsi$2rdacarrier"},
        {"", "007:c| ||||", "00000nam a2200000 i 4500", "  $axii, 300 p.", "$avolume$bnc$2rdacarrier"},
        {"ACTIVITY CARD", "007:sd", "00000nam a2200000 i 4500", "", "$acard$bno$2rdacarrier"},
        {"SOUND RECORDING", "007:sd f//007:cr", "00000njm a2200000 i 4500", "", "$aaudio disc$bsd$2rdacarrier"},
        {"ELECTRONIC RESOURCE", "007:sd f//007:cr", "00000njm a2200000 i 4500", "",
         "$aonline resource$bcr$2rdacarrier"},
        {"SOUND RECORDING", "", "00000njm a2200000 i 4500", "  $a1 SOUND CASSETTE", "$aother$bsz$2rdacarrier"},
        {"SOUND RECORDING", "", "00000njm a2200000 i 4500", "  $a1 sound cassette", "$aaudiocassette$bss$2rdacarrier"},
        {"GRAPHIC", "", "00000nrm a2200000 i 4500", "", "$aobject$bnr$2rdacarrier"},
        {"", "", "00000nam a2200000 i 4500", "  $a1 online resource (200 pages)", "$avolume$bnc$2rdacarrier"},
        {"", "", "00000nem a2200000 i 4500", "  $a1 atlas (200 p.)", "$avolume$bnc$2rdacarrier"},
        {"", "", "00000nem a2200000 i 4500", "  $a1 globe", ""},
        {"", "", "00000nem a2200000 i 4500", "  $a1 online resource", ""},
    };
    for (const CarrierCase& c : cases) {
        SCOPED_TRACE(std::string(c.gmd) + " / " + c.media007 + " / " + c.field300);
        Fieldset fields = {{"001", "1"}, {"008", Data008()}, {"245", "10$aA."}};
        // An empty text means a record without any 300, which is not the same as one with an empty
        // extent.
        if (*c.field300) fields.emplace_back("300", c.field300);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord(c.leader, fields));
        bool both = true, added = false;
        // The same text serves for both designation arguments, so these cases do not show what
        // happens when the two differ.
        ChooseCarrierTerm(r, c.gmd, c.gmd, both, c.media007, added);
        const auto got = TextsOf(r, "338");
        // When no carrier is found, the flag must stay false as well; a caller reading it would
        // otherwise believe that a field was added.
        if (*c.expected) {
            EXPECT_TRUE(added);
            EXPECT_EQ(got, std::vector<std::string>{c.expected});
        } else {
            EXPECT_FALSE(added);
            EXPECT_TRUE(got.empty());
        }
    }
}

// With neither a 007 nor a 300, the two-digit year at the start of the 008 is the evidence left:
// "05" gives a videodisc, "98" a videocassette. The expected texts have no $b because both is
// false here.
TEST(Rda33xCarrier, VideoWithoutExtentDecidesByYearOfEntry) {
    for (const auto& [year, expected] : {std::pair{"05", "$avideodisc$2rdacarrier"},
                                         std::pair{"98", "$avideocassette$2rdacarrier"}}) {
        Utf8MarcRecordClass r;
        // The year replaces the first two characters of the standard 008, so the length and the
        // later positions stay as they were.
        r.MarcRecordIn(BibRecord("00000ngm a2200000 i 4500",
                                 {{"001", "1"}, {"008", std::string(year) + Data008().substr(2)}, {"245", "10$aA."}}));
        bool both = false, added = false;
        ChooseCarrierTerm(r, "VIDEORECORDING", "VIDEORECORDING", both, "", added);
        EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{expected});
    }
}

// No 007 and no extent are given, so the 008 has to decide. Position 23 alone is enough in the
// first case; the second reaches the same microfiche through positions 17 and 28. Without either,
// the result is the "other" of the microform group, code hz, and not a missing field.
TEST(Rda33xCarrier, MicroformEvidenceInOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {Data008({{23, "b"}}), "$amicrofiche$bhe$2rdacarrier"},
        {Data008({{17, "u"}, {28, "f"}}), "$amicrofiche$bhe$2rdacarrier"},
        {Data008(), "$aother$bhz$2rdacarrier"},
    };
    for (const auto& [d008, expected] : cases) {
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"}, {"008", d008}, {"245", "10$aA."}}));
        bool both = true, added = false;
        ChooseCarrierTerm(r, "MICROFORM", "MICROFORM", both, "", added);
        EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{expected});
    }
}

TEST(Rda33xCarrier, SeventhFieldTests) {
    // Stays empty on purpose: the outcomes below follow from the arguments and not from fields of
    // the record.
    Utf8MarcRecordClass r;
    // Flag eight of the call is enough to tie "cr" to the record when there is no designation.
    EXPECT_TRUE(Test007AgainstRecord("007", "cr", "am", "", "", "", false, true, false));
    // Here the flag is off and the designation does the same work; the next call has neither and
    // fails.
    EXPECT_TRUE(Test007AgainstRecord("007", "cr", "am", "ELECTRONIC RESOURCE", "", "", false, false, false));
    EXPECT_FALSE(Test007AgainstRecord("007", "cr", "am", "", "", "", false, false, false));
    // The same arguments as in the first call except for the tag: a 006 is refused.
    EXPECT_FALSE(Test007AgainstRecord("006", "cr", "am", "", "", "", false, true, false));
    // The last flag is enough for "c" even with empty texts, but the next line shows that it does
    // not carry "d", not even beside the word "disc".
    EXPECT_TRUE(Test007AgainstText(r, "007", "c", "", "", "", true));
    EXPECT_FALSE(Test007AgainstText(r, "007", "d", "disc", "", "", true));
    EXPECT_TRUE(Test007AgainstText(r, "007", "s", "1 CD", "", "", false));
    // The text is compared with regard to case: "PDF" ties the field to the record, "pdf" on the
    // next line does not.
    EXPECT_TRUE(Test007AgainstText(r, "007", "c", "", "PDF", "", false));
    EXPECT_FALSE(Test007AgainstText(r, "007", "c", "", "pdf", "", false));
}

TEST(Rda33xCarrier, RepairOfOtherTerms) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"008", Data008()},
                                                          {"245", "10$aA."},
                                                          {"336", "  $aother$bxxx$2rdacontent"},
                                                          {"337", "  $amicroform$bh$2rdamedia"},
                                                          {"338", "  $aother$bhz$2rdacarrier"}}));
    // The 336 gets the term that fits the text record. The 338 keeps hz, since that is already the
    // "other" of the microform medium named in the 337.
    Repair33xOther(r);
    EXPECT_EQ(TextsOf(r, "336"), std::vector<std::string>{"$atext$btxt$2rdacontent"});
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$aother$bhz$2rdacarrier"});

    // Reading a record again replaces the fields of the one before, so nothing repaired above
    // reaches the second half.
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"008", Data008()},
                                                          {"245", "10$aA."},
                                                          {"336", "  $aother$2rdacontent"},
                                                          {"337", "  $aunmediated$2rdamedia"},
                                                          {"338", "  $aother$bhz$2rdacarrier"}}));
    // The 338 now contradicts its medium: hz belongs to microform, but the 337 says unmediated, so
    // the code becomes nz while the term stays "other". The 337 has no $b, so its term must be
    // enough to find the group. The 336, which has no code, is left as it is.
    Repair33xOther(r);
    EXPECT_EQ(TextsOf(r, "336"), std::vector<std::string>{"$aother$2rdacontent"});
    EXPECT_EQ(TextsOf(r, "338"), std::vector<std::string>{"$aother$bnz$2rdacarrier"});
}

TEST(Rda33xContentMedia, ContentByLeaderAndExtent) {
    struct Case {
        const char* leader;
        // Holds the text itself and not a pointer, because the strings Data008 returns while the
        // table is filled are gone once that statement ends.
        std::string d008;
        const char* f300;
        std::vector<std::string> expected;
    };
    // "chiefly ill." yields two fields, still image before text, whereas "ALL ILL." yields still
    // image alone and is recognized in capitals too. An "f" at position 23 comes before the
    // illustrations and gives tactile text. For sound recordings positions 30 and 31 decide: two
    // blanks give other, "ds" gives sounds, "d " gives spoken word. In the last case the blank at
    // leader position 6 names no type of record, which gives unspecified and still counts as
    // added.
    const Case cases[] = {
        {"00000nam a2200000 i 4500", Data008(), "  $a200 p. :$bchiefly ill., maps",
         {"$astill image$bsti$2rdacontent", "$atext$btxt$2rdacontent"}},
        {"00000nam a2200000 i 4500", Data008(), "  $a20 p. :$bALL ILL.", {"$astill image$bsti$2rdacontent"}},
        {"00000nam a2200000 i 4500", Data008({{23, "f"}}), "  $a20 p. :$ball ill.", {"$atactile text$btct$2rdacontent"}},
        {"00000nim a2200000 i 4500", Data008({{30, "  "}}), "  $a1 audio disc", {"$aother$bxxx$2rdacontent"}},
        {"00000nim a2200000 i 4500", Data008({{30, "ds"}}), "  $a1 audio disc", {"$asounds$bsnd$2rdacontent"}},
        {"00000nim a2200000 i 4500", Data008({{30, "d "}}), "  $a1 audio disc", {"$aspoken word$bspw$2rdacontent"}},
        {"00000nmm a2200000 i 4500", Data008({{26, "b"}}), "  $a1 sound file", {"$acomputer program$bcop$2rdacontent"}},
        {"00000n m a2200000 i 4500", Data008(), "  $a1 thing", {"$aunspecified$bzzz$2rdacontent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leader) + " " + c.f300);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord(c.leader, {{"001", "1"}, {"008", c.d008}, {"245", "10$aA."}, {"300", c.f300}}));
        bool both = true, added = false;
        ChooseContentTerms(r, "", both, "", added);
        EXPECT_TRUE(added);
        EXPECT_EQ(TextsOf(r, "336"), c.expected);
    }
}

// The calls run on one record, and each adds its own 337 without regard to those already there, so
// the list shows the three decisions in order. Each call has less evidence than the one before:
// the designation wins over "007:vd" and gives computer, the 007 alone gives video, and with
// neither the text leader gives unmediated.
TEST(Rda33xContentMedia, MediaByDesignationThen007ThenLeader) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"}, {"008", Data008()}, {"245", "10$aA."}}));
    bool both = true, added = false;
    ChooseMediaTerm(r, "ELECTRONIC RESOURCE", both, "007:vd", added);
    ChooseMediaTerm(r, "", both, "007:vd", added);
    ChooseMediaTerm(r, "", both, "", added);
    EXPECT_EQ(TextsOf(r, "337"), (std::vector<std::string>{"$acomputer$bc$2rdamedia", "$avideo$bv$2rdamedia",
                                                           "$aunmediated$bn$2rdamedia"}));
}

// Terms are looked up in capitals and without accents. The spelling "EKELTRONISCHE" is the input
// being tested, so it must not be corrected here. An empty result does not mean an unknown term:
// "TEXTE IMPRIME" gives one, while "ELECTRONIC REFERENCE" comes back unchanged.
TEST(Rda33xDerivation, NormalizeGmdTermTable) {
    EXPECT_EQ(NormalizeGmdTerm("DVD"), "VIDEORECORDING");
    EXPECT_EQ(NormalizeGmdTerm("EKELTRONISCHE RESSOURCE"), "ELECTRONIC RESOURCE");
    EXPECT_EQ(NormalizeGmdTerm("TEXTE IMPRIME"), "");
    EXPECT_EQ(NormalizeGmdTerm("MICROFICHE"), "MICROFORM");
    EXPECT_EQ(NormalizeGmdTerm("ELECTRONIC REFERENCE"), "ELECTRONIC REFERENCE");
}

TEST(Rda33xDerivation, ReproductionQualifiers) {
    std::string extent = "1 v.";
    // 22 blanks put "o" at position 22 and "b" at position 23, and 16 more fill the 008 to 40
    // characters. For the serial type "as" both positions count, so the extent, which is changed
    // in place, gets two qualifiers, each after a blank.
    AddReproductionQualifier(extent, "as", std::string(22, ' ') + "ob" + std::string(16, ' '));
    EXPECT_EQ(extent, "1 v. microform electronic resource");
}

}  // namespace
}  // namespace quillmark::rda
