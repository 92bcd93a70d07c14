// Loading a record from ISO 2709 and writing it out again through the record
// object: the checks and their messages, the leader repair, the fields made from
// the directory, the writer's layout and limits, and the dissertation-note recast.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/ThesisNoteHook.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::MakeRecord;
using testing_support::kFt;
using testing_support::kRt;
using testing_support::SameBytes;

using Fields = std::vector<std::pair<std::string, std::string>>;

const Fields kBook = {
    {"001", "ocm12345678"},
    {"005", "20200101120000.0"},
    {"008", "200101s2020    xxu           000 0 eng d"},
    {"100", "1 " + kD + "aSmith, John."},
    {"245", "10" + kD + "aA title :" + kD + "bsubtitle /" + kD + "cJohn Smith."},
    {"500", "  " + kD + "aA note."},
    {"650", " 0" + kD + "aCats."},
};

// The (tag, text) pairs of the live fields, in list order.
Fields FieldsOf(Utf8MarcRecordClass& r) {
    Fields out;
    r.FldMoveTop();
    while (r.FldMoveNext(true)) out.emplace_back(r.FldTag(), r.FldInd() + r.FldText());
    return out;
}

TEST(RecordLoad, RefusedRecordLeavesNoFieldsAndSaysWhy) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kBook));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    const std::string shortText = "00049nam a2200025 a 4500" + std::string(23, 'x') + kFt + kRt;
    r.MarcRecordIn(shortText.substr(0, 49));
    EXPECT_EQ(r.MarcRecordIn(), "");
    EXPECT_EQ(r.IsMarcErrorText(), "Too short to be a MARC record");
    EXPECT_EQ(r.Leader(), shortText.substr(0, 24));
    EXPECT_EQ(r.MarcRecordOut(), "");
    EXPECT_TRUE(FieldsOf(r).empty());

    std::string longer = MakeRecord(kBook);
    longer.replace(0, 5, "01200");
    r.MarcRecordIn(longer);
    EXPECT_EQ(r.IsMarcErrorText(), "Record length in leader does not match actual record length");
    EXPECT_FALSE(r.IsMarc(longer));
    EXPECT_TRUE(r.IsMarc(MakeRecord(kBook)));
    EXPECT_EQ(r.IsMarcErrorText(), "");
}

TEST(RecordLoad, BaseAddressInsideTheLeaderIsRefused) {
    std::string rec = "00050nam " + kFt + "  00010   4500" + std::string(24, 'x') + kFt + kRt;
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    EXPECT_EQ(r.MarcRecordIn(), "");
    EXPECT_EQ(r.IsMarcErrorText(), "Base address of data unacceptable");
}

TEST(RecordLoad, LoadsFieldsInOrderWithNoCurrentField) {
    Utf8MarcRecordClass r;
    const std::string rec = MakeRecord(kBook);
    r.MarcRecordIn(rec);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordIn(), rec);
    EXPECT_EQ(r.FldPointer(), -1);
    EXPECT_EQ(r.MarcRecordFormat(), "B");
    EXPECT_FALSE(r.IsAuthority());
    EXPECT_EQ(r.Fld008Length(), 40);
    EXPECT_EQ(r.Directory(), std::string(iso2709::DirectoryOf(rec)));
    EXPECT_EQ(FieldsOf(r), kBook);
    r.FldMoveTop();
    r.FldMoveNext(true);
    EXPECT_EQ(r.FldDirectory(), "001001200000");
    r.FldMoveNext(true);
    EXPECT_FALSE(r.FldChanged());
    EXPECT_FALSE(r.MarcRecordModified());
}

TEST(RecordLoad, ShortLeaderIsRepairedOnlyWhenTheRecordNeedsIt) {
    std::string rec = MakeRecord(kBook);
    std::string damaged = rec;
    damaged.erase(17, 2);  // two characters lost before leader/20
    Utf8MarcRecordClass r;
    r.MarcRecordIn(damaged);
    ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
    EXPECT_EQ(r.Leader().substr(20, 2), "45");
    EXPECT_EQ(FieldsOf(r), kBook);

    // A sound record whose leader has "45" only in its length is taken as it is.
    const std::string sound = MakeRecord({{"001", std::string(106, 'x')}}, "00000nam a2200000 a     ");
    ASSERT_EQ(sound.substr(0, 5), "00145");
    r.MarcRecordIn(sound);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordIn(), sound);
    EXPECT_EQ(FieldsOf(r), (Fields{{"001", std::string(106, 'x')}}));
}

TEST(RecordLoad, EntriesPastTheDataAreSkipped) {
    std::string rec = MakeRecord(kBook);
    // The 500's entry (the sixth) claims a length that runs past the data.
    const std::size_t at = 24 + 5 * 12 + 3;
    rec.replace(at, 4, "0999");
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    ASSERT_FALSE(r.MarcRecordIn().empty());
    Fields expected = kBook;
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(FieldsOf(r), expected);
}

TEST(RecordLoad, Utf8RecordsTakeTheModifierApostrophe) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aKa\xCA\xBE" "bah"}}));
    r.FldFindFirst("245");
    EXPECT_EQ(r.FldText(), kD + "aKa\xCA\xBC" "bah");
}

TEST(RecordLoad, SubfieldCoded007BecomesPositional) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"007", kD + "am" + kD + "br" + kD + "dc"}}));
    ASSERT_TRUE(r.FldFindFirst("007"));
    EXPECT_EQ(r.FldText(), "mr|c" + std::string(19, '|'));
}

TEST(RecordLoad, Duplicative035AndSecond008) {
    Utf8MarcRecordClass r;
    const std::string eight(40, 'a');
    r.MarcRecordIn(MakeRecord({{"001", "ocm1"},
                               {"008", eight},
                               {"008", "bb"},
                               {"035", "  " + kD + "aocm1"},
                               {"035", "  " + kD + "a(OCoLC)2"}}));
    EXPECT_EQ(FieldsOf(r), (Fields{{"001", "ocm1"}, {"008", "bb" + eight.substr(2)}, {"035", "  " + kD + "a(OCoLC)2"}}));
    EXPECT_EQ(r.Fld008Length(), 2);
    r.RemoveDuplicative035Fields(false);
    r.MarcRecordIn(MakeRecord({{"001", "ocm1"}, {"035", "  " + kD + "aocm1"}}));
    EXPECT_EQ(FieldsOf(r).size(), 2u);
}

TEST(RecordLoad, NationalAuthority) {
    Utf8MarcRecordClass r;
    std::string found;
    r.MarcRecordIn(MakeRecord(kBook));
    EXPECT_FALSE(r.NationalAuthorityRecord(found));
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"010", "  " + kD + "an  79021234 "}, {"100", "1 " + kD + "aX"}},
                              "00000nz  a2200000n  4500"));
    EXPECT_TRUE(r.IsAuthority());
    EXPECT_EQ(r.MarcRecordFormat(), "A");
    r.FldFindFirst("100");
    const int cursor = r.FldPointer();
    EXPECT_TRUE(r.NationalAuthorityRecord(found));
    EXPECT_EQ(found, "010: " + kD + "an  79021234 ");
    EXPECT_EQ(r.FldPointer(), cursor);
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"035", "  " + kD + "a(DLC)sh 85000001"}}, "00000nz  a2200000n  4500"));
    EXPECT_TRUE(r.NationalAuthorityRecord(found));
    EXPECT_EQ(found, "035: (DLC)sh 85000001");
    // An empty $a names no authority file.
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"035", "  " + kD + "a"}, {"100", "1 " + kD + "aX"}},
                              "00000nz  a2200000n  4500"));
    EXPECT_FALSE(r.NationalAuthorityRecord(found));
}

TEST(RecordWrite, WritesWhatItLoaded) {
    Utf8MarcRecordClass r;
    const std::string rec = MakeRecord(kBook);
    r.MarcRecordIn(rec);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), rec);
}

TEST(RecordWrite, RecordWithEveryFieldDeleted) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kBook));
    r.FldMoveTop();
    while (r.FldMoveNext(true)) r.FldDelete();
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), "00026nam a2200025 a 4500" + kFt + kRt);
}

TEST(RecordWrite, AFieldThatHoldsNothingIsTheOneNotWritten) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kBook));
    EXPECT_TRUE(r.WritesEveryField());
    // A deleted field is no field of the record.
    ASSERT_TRUE(r.FldFindFirst("001"));
    r.FldDelete();
    EXPECT_TRUE(r.WritesEveryField());
    ASSERT_TRUE(r.FldFindFirst("245"));
    for (r.SfdMoveTop(); r.SfdMoveNext(true);) r.SfdDelete(false);
    EXPECT_FALSE(r.WritesEveryField());
    Utf8MarcRecordClass written;
    written.MarcRecordIn(r.MarcRecordOut());
    EXPECT_FALSE(written.FldFindFirst("245"));
    EXPECT_TRUE(written.WritesEveryField());
}

TEST(RecordWrite, CursorIsBackWhereItWas) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kBook));
    r.FldFindFirst("245");
    r.SfdMoveLast(true);
    const int field = r.FldPointer();
    (void)r.MarcRecordOut();
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdCode(), "a");
}

TEST(RecordWrite, RefusesFieldsAndRecordsTooLongForIso2709) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord(kBook));
    r.FldAdd("520", "  ", kD + "a" + std::string(9996, 'x'));  // 2 + 2 + 9,996 + 1 > 9,999
    EXPECT_THROW(r.MarcRecordOut(), Error);
    r.FldFindFirst("520");
    r.FldDelete();
    for (int i = 0; i < 12; ++i) r.FldAdd("500", "  ", kD + "a" + std::string(9000, 'y'));
    try {
        (void)r.MarcRecordOut();
        FAIL() << "a record of more than 99,999 octets was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::RecordTooLong));
    }
}

// The record the writer assembles from the fields the record holds: each live
// field with text, in list order, its indicators before its text.
std::string AssembledFromItsFields(Utf8MarcRecordClass& r) {
    const int remembered = r.FldPointer();
    iso2709::Writer w;
    r.FldMoveTop();
    while (r.FldMoveNext(true)) {
        const std::string text = r.FldText();
        if (!text.empty()) w.AddField(r.FldTag(), r.FldInd(), text);
    }
    r.FldPointer(remembered);
    return w.Finish(r.Leader());
}

// Records of every shape, loaded and then edited (fields and subfields deleted,
// texts replaced, fields added), are written as the writer assembles them from
// the fields they hold: texts of every short length and some long ones, of one
// and several octets a character, one writer for one record after another.
TEST(RecordWrite, WritesTheFieldsItHoldsAsTheWriterAssemblesThem) {
    std::mt19937 random(2709);
    const std::vector<std::string> characters = {"a", "Z", "1", " ", ".", "\xC3\xA9", "\xE2\x80\x9C", "\xCC\x81"};
    auto pick = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = random() % (most + 1); n > 0; --n) s += characters[random() % characters.size()];
        return s;
    };
    auto subfields = [&] {
        std::string text;
        for (std::size_t k = 1 + random() % 6; k > 0; --k) {
            text += kD + std::string(1, "abcdxz6"[random() % 7]) + pick(random() % 10 == 0 ? 200 : 20);
        }
        return text;
    };
    const std::vector<std::string> tags = {"100", "245", "246", "500", "505", "650", "700", "880"};
    Utf8MarcRecordClass r;
    for (int n = 0; n < 150; ++n) {
        Fields fields = {{"001", "ocm" + std::to_string(n)}, {"008", "200101s2020    xxu           000 0 eng d"}};
        for (std::size_t k = random() % 25; k > 0; --k) {
            fields.emplace_back(tags[random() % tags.size()], std::string(1, "01 "[random() % 3]) + "0" + subfields());
        }
        r.MarcRecordIn(MakeRecord(fields));
        ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
        r.FldMoveTop();
        while (r.FldMoveNext(true)) {
            const unsigned edit = random() % 8;
            if (edit == 0) {
                r.FldDelete();
            } else if (edit == 1) {
                for (r.SfdMoveTop(); r.SfdMoveNext(true);) {
                    if (random() % 2 == 0) r.SfdDelete(false);
                }
            } else if (edit == 2 && r.FldTag() != "001" && r.FldTag() != "008") {
                r.FldText(subfields());
            }
        }
        if (random() % 3 == 0) r.FldAdd("500", "  ", subfields());
        const std::string expected = AssembledFromItsFields(r);
        ASSERT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), expected) << "record " << n;
    }
}

// Written in UTF-8, U+02BE (right half ring) becomes U+02BC (modifier letter
// apostrophe) wherever its two octets stand in the data, as a search of the whole
// data finds them: beside each other, after a lone first octet, across a code and
// its text.
TEST(RecordWrite, RightHalfRingsAreWrittenAsModifierApostrophes) {
    const std::string ring = "\xCA\xBE";
    const std::vector<std::string> texts = {
        kD + "a" + ring,
        kD + "aKa" + ring + "bah" + ring + ring + "." + kD + "b" + ring,
        kD + "a\xCA" + ring + "\xCA",
        kD + "a\xCA" + kD + "b\xBE",
        kD + "\xCA\xBE" "x",
        kD + "a\xCA\xBC\xBE",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(MakeRecord(kBook));
        ASSERT_TRUE(r.FldFindFirst("500"));
        r.FldText(text);
        std::string expected = AssembledFromItsFields(r);
        for (std::size_t at = expected.find(ring); at != std::string::npos; at = expected.find(ring, at + 2)) {
            expected.replace(at, 2, "\xCA\xBC");
        }
        EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), expected);
    }
}

TEST(RecordWrite, RefusesARecordTooShortToLoadAgain) {
    // The load leaves out the field with a tag of letters; what is left would be
    // written as 40 octets, which the reader refuses as too short to be a record.
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"CAT", "  " + kD + "aLocal cataloguer note"}}));
    ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
    try {
        const std::string written = r.MarcRecordOut();
        FAIL() << "a record that does not load again was written: " << written;
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::RecordTooShort));
    }
    // One more field and it is written, and loads again.
    r.FldAdd("245", "00", kD + "aA title of some length.");
    const std::string written = r.MarcRecordOut();
    Utf8MarcRecordClass again;
    again.MarcRecordIn(written);
    EXPECT_FALSE(again.MarcRecordIn().empty()) << again.IsMarcErrorText();
}

// A stand-in analysis: any note "Thesis (X)--Y, Z" becomes $b X $c Y $d Z.
int FakeThesisParser(Utf8MarcRecordClass&, std::string_view note, std::string_view, ThesisNoteParts& parts, bool) {
    const std::string s(note);
    const auto open = s.find('('), close = s.find(')'), dash = s.find("--"), comma = s.rfind(", ");
    if (s.find(std::string(1, '\x1F') + "b") != std::string::npos) return 99;
    if (open == std::string::npos || close == std::string::npos || dash == std::string::npos ||
        comma == std::string::npos) {
        return -1;
    }
    parts.Degree = s.substr(open + 1, close - open - 1);
    parts.Institution = s.substr(dash + 2, comma - dash - 2);
    parts.Date = s.substr(comma + 2);
    return 1;
}

TEST(RecordWrite, ThesisNotesAreRecastOnlyUnderTheOption) {
    SetThesisNoteParser(FakeThesisParser);
    Fields fields = kBook;
    fields.insert(fields.begin() + 6, {"502", "  " + kD + "aThesis (M.A.)--Chicago, 1950"});
    Utf8MarcRecordClass r;
    const std::string rec = MakeRecord(fields);
    r.MarcRecordIn(rec);
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), rec);
    r.RdaReCast502Fields(true);
    r.FldFindFirst("245");
    const int cursor = r.FldPointer();
    const std::string out = r.MarcRecordOut();
    EXPECT_EQ(r.FldPointer(), cursor);
    ASSERT_TRUE(r.FldFindFirst("502"));
    EXPECT_EQ(r.FldText(), kD + "bM.A." + kD + "cChicago" + kD + "d1950");
    EXPECT_PRED_FORMAT2(SameBytes, r.MarcRecordOut(), out);  // a recast note is recast once
    SetThesisNoteParser(nullptr);
}

}  // namespace
}  // namespace quillmark
