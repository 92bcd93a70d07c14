// Writing a loaded record and loading it again changes nothing: the second write
// gives the bytes of the first, on the fixtures, the kept fuzz inputs and real
// records, under the character sets and options that steer a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/LoadWriteStability.h"
#include "marc/Iso2709.h"
#include "support/MarcBytes.h"
#include "RecordTestSupport.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using stability::Settings;
using testing_support::kD;
using testing_support::kFt;
using testing_support::kMarc8Leader;
using testing_support::kUtf8Leader;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr unsigned kDefaultOrders = 1u << 10;

// Sets in and out (indexes into kSetsIn, kSetsOut) and options.
const std::vector<Settings> kSettings = {
    {0, 0, 0},                    // UTF-8 as found, written UTF-8
    {0, 0, kDefaultOrders},       // with the default field-order tables
    {0, 0, kDefaultOrders | 1u},  // ... ignoring subfield order
    {0, 0, kDefaultOrders | (1u << 4) | (1u << 9)},
    {0, 0, (1u << 1) | (1u << 2)},  // order only reported
    {0, 0, 1u << 3},                // make no change
    {0, 0, 1u << 5},                // UTF-8 kept composed
    {1, 0, kDefaultOrders},         // MARC-8 in, UTF-8 out
    {0, 1, kDefaultOrders},         // UTF-8 in, MARC-8 out
    {3, 3, 0},                      // "V" both ways
    {2, 2, 1u << 8},                // "O" both ways, double-width marks
    {0, 5, 0},                      // "ULC" out
};

// Every pair of sets in and out, with no option and with each option alone.
std::vector<Settings> EverySetPairAndOption() {
    std::vector<Settings> out;
    for (int in = 0; in < static_cast<int>(stability::kSetsIn.size()); ++in) {
        for (int to = 0; to < static_cast<int>(stability::kSetsOut.size()); ++to) {
            out.push_back({in, to, 0});
            for (int bit = 0; bit < stability::kOptionCount; ++bit) out.push_back({in, to, 1u << bit});
        }
    }
    return out;
}

void ExpectStable(const std::vector<std::string>& records, const std::string& where,
                  const std::vector<Settings>& settings = kSettings) {
    for (const Settings& s : settings) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string fault = stability::Check(records[i], s);
            EXPECT_EQ(fault, "") << where << " record " << i + 1 << " (" << s.Describe() << ")";
        }
    }
}

TEST(LoadWriteStability, FixturesAndKeptFuzzInputs) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    for (const char* name : {"bib_utf8.mrc", "auth_utf8.mrc", "bib_marc8.mrc"}) {
        ExpectStable(testing_support::RecordsOf(data / name, 100), name);
    }
    for (const auto& entry : fs::directory_iterator(data / "fuzz")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        const std::string record = ReadFile(entry.path());
        ExpectStable({record}, entry.path().filename().string());
        ExpectStable({record}, entry.path().filename().string(), EverySetPairAndOption());
    }
}

TEST(LoadWriteStability, HandMadeRecordsThatMovedOnEachLoad) {
    iso2709::Writer w;
    w.AddField("001", "n 123");
    w.AddField("008", "850101n| azannaabn          |a aaa      ");
    w.AddField("100", "1 " + kD + "aSmith, John," + kD + "d1900-1990");
    // Two 500s whose subfields the order rules put in another order than they came.
    w.AddField("500", "1 " + kD + "wa" + kD + "aZeta" + kD + "iSee also:");
    w.AddField("500", "1 " + kD + "iSee:" + kD + "aAlpha" + kD + "wb");
    // A 500 whose key, taken from the text as it came, sorts it after the one before;
    // once its $i stands after its $a it sorts before it.
    w.AddField("500", "1 " + kD + "aMid");
    w.AddField("500", "1 " + kD + "iSee:" + kD + "aAlpha");
    // An empty first subfield that the rules move behind the next one, and a field
    // with a code and no data.
    w.AddField("670", "  " + kD + "b" + kD + "aSource");
    w.AddField("675", "  " + kD + "a");
    const std::string auth = w.Finish("00000nz  a2200000n  4500");
    ExpectStable({auth}, "authority");

    iso2709::Writer b;
    b.AddField("001", "1");
    b.AddField("008", "200101s2020    xxu           000 0 eng d");
    b.AddField("100", "1 " + kD + "d" + kD + "aSmith, John.");
    b.AddField("245", "10" + kD + "cBy me." + kD + "aTitle /");
    for (const std::string& text :
         {"  " + kD + "bB2" + kD + "aA1", "  " + kD + "aA2" + kD + "bB1", "  " + kD + "b" + kD + "aA3"}) {
        b.AddField("952", text);
    }
    // A field whose stated length takes in two terminators besides the one that
    // ends it: read as the directory gives it, its text ended in a terminator and
    // lost one on every write.
    b.AddField("500", "  " + kD + "aA note." + kFt + kFt + kFt);
    // The same terminators followed by what the split into subfields leaves out:
    // blanks and a delimiter with neither code nor data.
    b.AddField("510", "  " + kD + "aA source." + kFt + kFt + "  " + kD);
    // A subfield whose text ends in blanks and a terminator of the data, which the
    // order rules make the last one of its field.
    b.AddField("651", " 0" + kD + "yTwentieth century   " + kFt + "  " + kD + "aPlace");
    ExpectStable({b.Finish(kUtf8Leader)}, "bibliographic");
}

// Under the built-in field order, fields with equal sort keys and sub-keys stay in
// the order they came in: linked fields sharing one $6 value, and 880 fields with
// no occurrence number, which each load used to turn round.
TEST(LoadWriteStability, EqualKeysKeepTheOrderTheyCameIn) {
    iso2709::Writer w;
    w.AddField("001", "1");
    w.AddField("008", "200101s2020    xxu           000 0 eng d");
    w.AddField("245", "10" + kD + "6880-01" + kD + "aTitle");
    w.AddField("880", "10" + kD + "6245-01" + kD + "aFirst");
    w.AddField("880", "10" + kD + "6245-01" + kD + "aSecond");
    w.AddField("500", "  " + kD + "aNote one.");
    w.AddField("880", "  " + kD + "6500" + kD + "aLinked one.");
    w.AddField("880", "  " + kD + "6500" + kD + "aLinked two.");
    w.AddField("942", "  " + kD + "6x" + kD + "aA");
    w.AddField("952", "  " + kD + "6x" + kD + "aB");
    w.AddField("952", "  " + kD + "6x" + kD + "aC");
    const std::string record = w.Finish(kUtf8Leader);
    Utf8MarcRecordClass r;
    Settings{0, 0, kDefaultOrders}.Apply(r);
    r.MarcRecordIn(record);
    std::vector<std::string> texts;
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        if (r.FldTag() < "010") continue;
        const std::string a = r.SfdFindFirst("a") ? r.SfdText() : "";
        texts.push_back(r.FldTag() + " " + a);
    }
    const std::vector<std::string> expected = {"245 Title",      "880 First",      "880 Second", "500 Note one.",
                                               "880 Linked one.", "880 Linked two.", "942 A",      "952 B",
                                               "952 C"};
    EXPECT_EQ(texts, expected);
    ExpectStable({record}, "equal keys");
}

// A field is placed by the key of its text in the set it is loaded in; brought
// into the output set, a linkage or a heading can key otherwise.  The fields then
// stand where a load of the written record puts them: a 245 whose $6 changes under
// the translation from UTF-8 to MARC-8 used to swap with its 880 on the next load,
// and so did 4XX fields whose reference keys read a terminator differently in
// another MARC-8 convention.
TEST(LoadWriteStability, FieldsStandWhereALoadInTheOutputSetPutsThem) {
    iso2709::Writer b;
    b.AddField("001", "1");
    b.AddField("008", "161107s2010    ja            000 u jpn  ");
    b.AddField("100", "1 " + kD + "6880-01" + kD + "aNiimi, Nankichi.");
    // An octet that is no UTF-8 before the linked tag: "$600" in UTF-8, "$6080" once
    // the translation has made it two octets.
    b.AddField("245", "10" + kD + "6\xE1" "880-02" + kD + "aIdo /" + kD + "cNiimi Nankichi.");
    b.AddField("300", "  " + kD + "a1 online resource.");
    b.AddField("880", "1 " + kD + "6100-01" + kD + "aNiimi.");
    b.AddField("880", "10" + kD + "6245-02" + kD + "aIdo.");
    const std::string bib = b.Finish(kUtf8Leader);
    for (int out : {1, 2, 3}) ExpectStable({bib}, "bibliographic", {{0, out, kDefaultOrders}});
    // Brought into MARC-8 after its load, the record is written as a record object
    // set for MARC-8 loads it.
    for (const char* set : {"M", "O", "V"}) {
        SCOPED_TRACE(set);
        Utf8MarcRecordClass r;
        Settings{0, 0, kDefaultOrders}.Apply(r);
        r.MarcRecordIn(bib);
        r.CharacterSetOut(set);
        const std::string first = r.MarcRecordOut();
        r.CharacterSetIn(set);
        r.MarcRecordIn(first);
        EXPECT_EQ(r.MarcRecordOut(), first);
    }

    iso2709::Writer a;
    a.AddField("001", "1");
    a.AddField("008", "820520n| azannaabn          |b ana      ");
    a.AddField("151", "  " + kD + "aEquatorial Guinea");
    // Keyed in "M" or "O" the terminator is left out and the first heading sorts
    // after the second; keyed in "V" it is a blank and the first sorts before it.
    a.AddField("451", "  " + kD + "aGuinea" + kFt + "a");
    a.AddField("451", "  " + kD + "aGuinea b");
    const std::string auth = a.Finish("00000cz  a2200000n  4500");
    for (int in : {1, 2, 3}) {
        for (int out : {1, 2, 3}) ExpectStable({auth}, "authority", {{in, out, kDefaultOrders}});
    }

    // Keys taken from a text the translation changes: the $2 of a 650 second
    // indicator 7, MARC-8 "\xE2a" (a with an acute) keying after "b" and its UTF-8
    // form "a" + U+0301 before it; an ASCII field between them keeps the key it
    // was loaded with.
    iso2709::Writer m;
    m.AddField("001", "1");
    m.AddField("008", "200101s2020    xxu           000 0 eng d");
    m.AddField("245", "10" + kD + "aTitle.");
    m.AddField("650", " 7" + kD + "aFirst." + kD + "2\xE2" "a");
    m.AddField("650", " 7" + kD + "aThird." + kD + "2b");
    m.AddField("650", " 7" + kD + "aSecond." + kD + "2a");
    const std::string marc8 = m.Finish(kMarc8Leader);
    for (int out : {0, 1, 2, 3, 5}) ExpectStable({marc8}, "translated key", {{1, out, kDefaultOrders}});
}

// A control field whose data begins with delimiters loses every leading delimiter
// and code on load, not only the first, so that what is written keeps its length
// on the next load (an 008 made of delimiters lost two of them on each).
TEST(LoadWriteStability, ControlFieldsBeginningWithDelimitersLoseThemAllOnce) {
    iso2709::Writer b;
    b.AddField("001", kD + kD + kD + "a123");
    b.AddField("008", std::string(40, '\x1F'));
    b.AddField("245", "10" + kD + "aTitle");
    const std::string record = b.Finish(kUtf8Leader);
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    ASSERT_TRUE(r.FldFindFirst("001"));
    EXPECT_EQ(r.FldText(), "123");
    ASSERT_TRUE(r.FldFindFirst("008"));
    EXPECT_EQ(r.FldText(), std::string(40, ' '));
    EXPECT_EQ(r.LoadWarnings().size(), 2u);
    ExpectStable({record}, "delimiters");
}

// Under the built-in field order an 880 without a linkage number has no field to
// follow until a field of its key arrives: it is placed by its key among the
// others, not left behind fields of higher keys (an 856 that came after it then
// drew it forward on the next load).
TEST(LoadWriteStability, An880WithNothingToFollowIsPlacedByItsKey) {
    iso2709::Writer b;
    b.AddField("001", "1");
    b.AddField("008", "200101s2020    xxu           000 0 eng d");
    b.AddField("245", "10" + kD + "aTitle");
    b.AddField("949", "  " + kD + "aLocal");
    b.AddField("880", "  " + kD + "aScript");
    b.AddField("856", "40" + kD + "uhttp://example.org/");
    const std::string record = b.Finish(kUtf8Leader);
    Utf8MarcRecordClass r;
    Settings{0, 0, kDefaultOrders}.Apply(r);
    r.MarcRecordIn(record);
    std::vector<std::string> tags;
    for (r.FldMoveTop(); r.FldMoveNext(true);) tags.push_back(r.FldTag());
    EXPECT_EQ(tags, (std::vector<std::string>{"001", "008", "245", "880", "856", "949"}));
    ExpectStable({record}, "880 without a linkage number");
}

// A field linked by occurrence 00 is keyed "000", so that it does not draw fields
// linked by 001 to 009 after it: the 700 linked by 04 came after the unlinked 700 on
// the first load and before it on the next, behind the one linked by 00.
TEST(LoadWriteStability, OccurrenceZeroDrawsNoOtherLinkedFieldAfterIt) {
    iso2709::Writer b;
    b.AddField("001", "1");
    b.AddField("008", "200101s2020    xxu           000 0 eng d");
    b.AddField("245", "10" + kD + "aTitle");
    b.AddField("700", "1 " + kD + "6880-01" + kD + "aOne.");
    b.AddField("700", "1 " + kD + "aUnlinked.");
    b.AddField("700", "1 " + kD + "6880-04" + kD + "aFour.");
    b.AddField("700", "1 " + kD + "6880-00" + kD + "aZero.");
    const std::string record = b.Finish(kUtf8Leader);
    Utf8MarcRecordClass r;
    Settings{0, 0, kDefaultOrders}.Apply(r);
    r.MarcRecordIn(record);
    std::vector<std::string> names;
    for (r.FldMoveTop(); r.FldFindNext("700");) names.push_back(r.SfdFindFirst("a") ? r.SfdText() : "");
    EXPECT_EQ(names, (std::vector<std::string>{"Zero.", "One.", "Unlinked.", "Four."}));
    ExpectStable({record}, "occurrence 00");
}

// A field read as its directory gives it keeps a terminator inside a subfield; a
// combining mark after it takes it for its base.  Brought into MARC-8, where a mark
// comes before its base, the terminator ended the subfield, was written as the
// field's own and was gone on the next load.
TEST(LoadWriteStability, ATerminatorThatEndsASubfieldOnlyInTheOutputSetIsLeftOut) {
    struct Case {
        int in;
        int out;
        std::string tag;
        std::string text;  // indicators first for a data field
    };
    const std::vector<Case> cases = {
        {0, 1, "670", "  " + kD + "aGuinea" + kFt + "\xCC\x88  " + kD + "aNext"},  // UTF-8 to MARC-8
        {0, 2, "670", "  " + kD + "aGuinea" + kFt + "\xCC\x88" + kD + "aNext"},    // ... "O"
        // ... "V", two marks, last subfield
        {0, 3, "670", "  " + kD + "aNext" + kD + "bGuinea" + kFt + "\xCC\x81\xCC\x88"},
        {0, 1, "001", "n 123" + kFt + "\xCC\x88"},  // a control field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + stability::kSetsOut[c.out]);
        iso2709::Writer b;
        if (c.tag != "001") b.AddField("001", "1");
        b.AddField("008", "820520n| azannaabn          |b ana      ");
        b.AddField("151", "  " + kD + "aEquatorial Guinea");
        b.AddField(c.tag, c.text);
        const std::string record = b.Finish("00000nz  a2200000n  4500");
        // The terminator is taken into the text only when the directory says so.
        ASSERT_NE(record.find(c.text), std::string::npos);
        for (const unsigned options : {0u, kDefaultOrders}) {
            ExpectStable({record}, "terminator before a mark", {{c.in, c.out, options}});
        }
        Utf8MarcRecordClass r;
        Settings{c.in, c.out, 0}.Apply(r);
        r.MarcRecordIn(record);
        ASSERT_TRUE(r.FldFindFirst(c.tag));
        const std::string text = r.FldText();
        EXPECT_EQ(text.find(kFt + kD), std::string::npos) << text;
        EXPECT_FALSE(text.ends_with('\x1E')) << text;
    }
}

// A mark made whole on load, split again by the next load, leaves the blanks of
// its field as they are, on both loads.
TEST(LoadWriteStability, MarksMadeWholeOnLoadKeepTheBlanksOfTheirField) {
    constexpr unsigned kWholeMarks = 1u << 8;
    struct Case {
        int in;
        int out;
        std::string title;  // the 245's $a as stored
    };
    const std::vector<Case> cases = {
        {0, 0, "Tan  ka n\xEF\xB8\xA0g\xEF\xB8\xA1" "a"},  // UTF-8 halves of a ligature
        {0, 5, "Tan  ka n\xEF\xB8\xA0g\xEF\xB8\xA1" "a"},  // ... written with the 880 pattern
        {1, 0, "Tan  ka \xEB" "n\xEC" "ga"},  // MARC-8 halves of a ligature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        iso2709::Writer b;
        b.AddField("001", "1");
        b.AddField("008", "200101s2020    xxu           000 0 eng d");
        b.AddField("245", "10" + kD + "a" + c.title + kD + "cBy  me.");
        const std::string_view leader = c.in == 0 ? kUtf8Leader : kMarc8Leader;
        const std::string record = b.Finish(leader);
        for (const unsigned options : {kWholeMarks, kWholeMarks | kDefaultOrders}) {
            ExpectStable({record}, "whole marks", {{c.in, c.out, options}});
        }
        Utf8MarcRecordClass r;
        Settings{c.in, c.out, kWholeMarks}.Apply(r);
        r.MarcRecordIn(record);
        ASSERT_TRUE(r.FldFindFirst("245"));
        const std::string text = r.FldText();
        EXPECT_NE(text.find("Tan  ka"), std::string::npos) << text;
    }
}

// A 035 that repeats the 001 (or holds nothing after its first code, with no 001
// before it) is not taken over by a load.  The load judged the text as the
// directory gave it, before the translation and the clean-ups changed it and
// before the field order put the 001 first; the written record then held a 035
// that the next load dropped.  Such a 035 is dropped at the first load, with a
// warning; one that differs from the 001 stays.
TEST(LoadWriteStability, A035ThatRepeatsThe001AsLoadedIsDroppedAtTheFirstLoad) {
    constexpr int kU = 0;
    constexpr int kL = 4;
    struct Case {
        const char* what;
        int in;
        unsigned options;
        bool first001;       // the 001 before the 035 in the directory, else after it
        std::string f001;    // the 001 as stored ("" for none)
        std::string f035;    // the 035 as stored, indicators first
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"Windows division signs removed, no 001", kL, 0, true, "", "  " + kD + "a\xF7\xF7", true},
        {"a stray Windows octet removed, no 001", kU, 0, true, "", "  " + kD + "a\xF7", true},
        {"a no-break space removed", kL, 0, true, "123", "  " + kD + "a123\xA0", true},
        {"the 001 after the 035, put first by the field order", kU, kDefaultOrders, false, "123",
         "  " + kD + "a123", true},
        {"the 001 changed by the translation", kL, 0, true, "12\xA0" "3", "  " + kD + "a123", true},
        {"a number other than the 001", kL, 0, true, "123", "  " + kD + "a124\xA0", false},
        {"a second subfield", kU, kDefaultOrders, false, "123", "  " + kD + "a123" + kD + "5XY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iso2709::Writer b;
        if (c.first001 && !c.f001.empty()) b.AddField("001", c.f001);
        b.AddField("008", "200101s2020    xxu           000 0 eng d");
        b.AddField("035", c.f035);
        if (!c.first001 && !c.f001.empty()) b.AddField("001", c.f001);
        b.AddField("245", "10" + kD + "aTitle.");
        const std::string record = b.Finish(c.in == kU ? kUtf8Leader : kMarc8Leader);
        ExpectStable({record}, c.what, {{c.in, 0, c.options}});
        Utf8MarcRecordClass r;
        Settings{c.in, 0, c.options}.Apply(r);
        r.MarcRecordIn(record);
        EXPECT_EQ(r.FldFindFirst("035"), !c.dropped);
        bool warned = false;
        for (const LoadWarning& w : r.LoadWarnings()) {
            if (w.Kind != LoadWarningKind::Duplicate035Dropped) continue;
            warned = true;
            EXPECT_EQ(w.Tag, "035");
            EXPECT_EQ(std::string_view(record).substr(w.Offset, c.f035.size() + 1), c.f035 + "\x1E");
        }
        EXPECT_EQ(warned, c.dropped);
        const std::string written = r.MarcRecordOut();
        std::vector<std::string> tags;
        const std::size_t base = std::stoul(written.substr(12, 5));
        for (std::size_t at = iso2709::kLeaderLength; at + 12 < base; at += 12) tags.push_back(written.substr(at, 3));
        EXPECT_EQ(std::count(tags.begin(), tags.end(), "035"), c.dropped ? 0 : 1);
        // With the option off every 035 is kept.
        Utf8MarcRecordClass kept;
        Settings{c.in, 0, c.options | (1u << 7)}.Apply(kept);
        kept.MarcRecordIn(record);
        EXPECT_TRUE(kept.FldFindFirst("035"));
        ExpectStable({record}, c.what, {{c.in, 0, c.options | (1u << 7)}});
    }
}

// The stability target's finds: the first three octets choose the sets and the
// options the target found the fault with; the rest is the record.
TEST(LoadWriteStability, StabilityTargetFinds) {
    const fs::path finds = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "fuzz" / "load-write-stable";
    std::size_t read = 0;
    for (const auto& entry : fs::directory_iterator(finds)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        const std::string bytes = ReadFile(entry.path());
        const std::string name = entry.path().filename().string();
        ASSERT_GE(bytes.size(), 3u) << name;
        const auto found = Settings::From(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                          static_cast<std::uint8_t>(bytes[2]));
        const std::string record = bytes.substr(3);
        ExpectStable({record}, name, {found});
        ExpectStable({record}, name);
        ++read;
    }
    EXPECT_GT(read, 0u) << "no finds in " << finds;
}

TEST(LoadWriteStability, RealRecords) {
    const fs::path dir = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    for (const char* name : {"jazz_1k.mrc", "rda_sample_536.mrc", "lc_authorities_546.mrc", "rda_examples_10.mrc"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << "the real records " << dir / name << " are missing";
        ExpectStable(testing_support::RecordsOf(dir / name, 60), name);
    }
}

}  // namespace
}  // namespace quillmark
