// The ISO 2709 checks, leader repair, directory reading, 007 layout, record
// splitting and the writer's assembly with its limits.
#include "marc/Iso2709.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark::iso2709 {
namespace {

using testing_support::kD;
using testing_support::MakeRecord;
using testing_support::kFt;
using testing_support::kRt;
using testing_support::SameBytes;

TEST(Iso2709ReadNumber, SkipsBlanksStopsAtOtherCharacters) {
    EXPECT_EQ(ReadNumber("00123"), 123);
    EXPECT_EQ(ReadNumber(" 1 2 3"), 123);
    EXPECT_EQ(ReadNumber("12x45"), 12);
    EXPECT_EQ(ReadNumber("abc"), 0);
    EXPECT_EQ(ReadNumber(""), 0);
    EXPECT_GT(ReadNumber(std::string(40, '9')), kMaxRecordLength);  // saturates, never overflows
}

TEST(Iso2709CheckStructure, EachCheckHasItsMessage) {
    const std::string good = MakeRecord({{"001", "abc"}, {"245", "10" + kD + "aTitle"}});
    ASSERT_EQ(CheckStructure(good), "");

    struct Case {
        std::string text;
        std::string_view message;
    };
    std::string notNumeric = good;
    notNumeric[2] = 'x';
    std::string longer = good;
    longer.replace(0, 5, "09999");
    std::string baseBeyond = good;
    baseBeyond.replace(12, 5, "09999");
    std::string baseZero = good;
    baseZero.replace(12, 5, "00000");
    std::string dirOpen = good;
    dirOpen[static_cast<std::size_t>(BaseAddress(good) - 1)] = 'x';
    std::string noRt = good;
    noRt.back() = 'x';
    std::string noFt = good;
    noFt[noFt.size() - 2] = 'x';
    const Case cases[] = {
        {std::string(49, '0'), kTooShort},
        {notNumeric, kLengthNotNumeric},
        {longer, kLengthMismatch},
        {baseBeyond, kBaseBeyondRecord},
        {baseZero, kBaseUnacceptable},
        {dirOpen, kDirectoryNotTerminated},
        {noRt, kRecordNotTerminated},
        {noFt, kLastFieldNotTerminated},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckStructure(c.text), c.message) << c.text;
}

TEST(Iso2709CheckStructure, TextLongerThanItsLeaderSaysPasses) {
    std::string rec = MakeRecord({{"001", "abc"}, {"245", "10" + kD + "aTitle"}});
    rec.replace(0, 5, "00050");  // says less than it is
    EXPECT_EQ(CheckStructure(rec), "");
}

TEST(Iso2709CheckStructure, RefusesBaseAddressInsideTheLeader) {
    // A field terminator at leader/09 would let a base address of 10 pass the
    // directory check; the directory would then end before it begins.
    std::string rec = "00050nam " + kFt + "  00010   4500" + std::string(24, 'x') + kFt + kRt;
    ASSERT_EQ(rec.size(), 50u);
    EXPECT_EQ(CheckStructure(rec), kBaseUnacceptable);
    EXPECT_FALSE(Accept(rec).accepted);
}

TEST(Iso2709Repair, InsertsBlanksSoThat45StandsAtLeader20) {
    const std::string good = MakeRecord({{"001", "abc"}, {"245", "10" + kD + "aTitle"}});
    std::string shortLeader = good;
    shortLeader.erase(17, 2);  // two characters lost before leader/20
    ASSERT_NE(CheckStructure(shortLeader), "");
    const std::string repaired = RepairShortLeader(shortLeader);
    EXPECT_EQ(repaired.substr(20, 2), "45");
    EXPECT_EQ(repaired.size(), good.size());
    const Acceptance a = Accept(shortLeader);
    ASSERT_TRUE(a.accepted);
    EXPECT_PRED_FORMAT2(SameBytes, a.text, repaired);
    EXPECT_EQ(FieldText(ParseDirectory(DirectoryOf(a.text))[1], RecordDataOf(a.text)), "10" + kD + "aTitle");
}

TEST(Iso2709Repair, LeaderWithout45IsNotRepaired) {
    const std::string rec = MakeRecord({{"001", "abc"}}, "00000nam a2200000 a 7700");
    EXPECT_PRED_FORMAT2(SameBytes, RepairShortLeader(rec), rec);
}

TEST(Iso2709Accept, WellFormedRecordIsNeverRepaired) {
    // leader/20-23 blank and "45" inside the record length: repairing it would break it.
    std::string rec = MakeRecord({{"001", std::string(106, 'x')}}, "00000nam a2200000 a     ");
    ASSERT_EQ(rec.substr(0, 5), "00145");
    const Acceptance a = Accept(rec);
    ASSERT_TRUE(a.accepted);
    EXPECT_PRED_FORMAT2(SameBytes, a.text, rec);
}

TEST(Iso2709Accept, RefusalKeepsTheMessageOfTheRecordAsReceived) {
    const Acceptance a = Accept("short");
    EXPECT_FALSE(a.accepted);
    EXPECT_EQ(a.message, kTooShort);
}

TEST(Iso2709Directory, ReadsEntriesAndAShortLastEntry) {
    const std::string directory = std::string("245001200000") + "100 1 3x0012" + "65";
    const auto entries = ParseDirectory(directory);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, "245");
    EXPECT_EQ(entries[0].length, 12);
    EXPECT_EQ(entries[0].start, 0);
    EXPECT_EQ(entries[1].tag, "100");
    EXPECT_EQ(entries[1].length, 13);  // blanks skipped
    EXPECT_EQ(entries[1].start, 0);    // stops at the "x"
    EXPECT_EQ(entries[2].tag, "65");
    EXPECT_EQ(entries[2].length, 0);
}

// Every entry's numbers read as ReadNumber reads the same characters, whatever the
// entry holds: digits only (the usual case), blanks, letters, other octets, and
// entries cut short at the end of the directory; in the list and read one by one.
TEST(Iso2709Directory, EntryNumbersReadAsReadNumberReadsThem) {
    const std::string alphabet = std::string("0123456789") + "0123456789" + " x-\x1E\xFF/9";
    std::mt19937 random(2709);
    std::string directory;
    for (int n = 0; n < 4000; ++n) {
        std::string entry = "245";
        // Most entries all digits, the rest with any of the alphabet's characters.
        const bool digitsOnly = n % 3 != 0;
        for (int i = 0; i < 9; ++i) {
            const std::size_t pick = random() % (digitsOnly ? 10 : alphabet.size());
            entry += alphabet[pick];
        }
        directory += entry;
    }
    for (const std::size_t cut : {0, 1, 3, 4, 6, 7, 8, 10, 11}) {
        const std::string whole = directory + directory.substr(0, cut);
        const auto entries = ParseDirectory(whole);
        ASSERT_EQ(entries.size(), 4000u + (cut > 0 ? 1 : 0));
        for (std::size_t n = 0; n < entries.size(); ++n) {
            const std::string_view entry = std::string_view(whole).substr(n * kEntryLength, kEntryLength);
            SCOPED_TRACE("entry " + std::string(entry));
            const long length = entry.size() > 3 ? ReadNumber(entry.substr(3, 4)) : 0;
            const long start = entry.size() > 7 ? ReadNumber(entry.substr(7, 5)) : 0;
            EXPECT_EQ(entries[n].entry, entry);
            EXPECT_EQ(entries[n].length, length);
            EXPECT_EQ(entries[n].start, start);
            // An entry read by itself reads as in the list.
            const DirectoryEntry one = ReadDirectoryEntry(whole, n * kEntryLength);
            EXPECT_EQ(one.entry, entry);
            EXPECT_EQ(one.tag, entries[n].tag);
            EXPECT_EQ(one.length, length);
            EXPECT_EQ(one.start, start);
        }
    }
}

TEST(Iso2709Directory, FieldsPastTheDataAreNotRead) {
    const std::string data = "abc\x1E" "defg\x1E";
    struct Case {
        long length, start;
        std::string_view text;
    };
    const Case cases[] = {
        {4, 0, "abc"}, {5, 4, "defg"},  // each field without its terminator
        {7, 4, ""},                     // runs past the end of the data
        {2, 99999, ""},                 // starts past the end of the data
        {1, 0, ""}, {0, 0, ""},         // the length counts the terminator: one leaves no text, zero neither
        {9999, 0, ""},                  // the widest length the directory holds, far past the data
    };
    for (const auto& c : cases) {
        DirectoryEntry e;
        e.length = c.length;
        e.start = c.start;
        EXPECT_EQ(FieldText(e, data), c.text) << c.length << "/" << c.start;
    }
}

TEST(Iso2709Positional007, SubfieldsGoToTheirPositions) {
    const std::string m = kD + "am" + kD + "br" + kD + "dc";
    EXPECT_EQ(Positional007(m), "mr|c" + std::string(19, '|'));
    EXPECT_EQ(Positional007("c" + kD + "bj" + kD + "lzz"), "cj|||||||||||zz");  // lengthens
    EXPECT_EQ(Positional007(kD + "au" + kD + "bx"), "u|bx");
    EXPECT_EQ(Positional007(kD + "ao" + kD + "qzz"), "o|");  // no place for $q in an "o"
    EXPECT_EQ(Positional007(""), "");
    EXPECT_EQ(Positional007(kD), "");
}

TEST(Iso2709NextRecord, SplitsAtTheRecordTerminatorAndPassesOverLineEnds) {
    std::string_view file = "one\x1D\r\ntwo\x1D\nrest";
    EXPECT_EQ(NextRecord(file), "one\x1D");
    EXPECT_EQ(NextRecord(file), "two\x1D");
    EXPECT_EQ(NextRecord(file), "rest");
    EXPECT_EQ(NextRecord(file), "");
    std::string_view blank = "\n\n";
    EXPECT_EQ(NextRecord(blank), "");
}

TEST(Iso2709Writer, RecordWithoutFieldsIsLeaderAndTerminators) {
    Writer w;
    const std::string rec = w.Finish("00000nam a2200000 a 4511");
    EXPECT_PRED_FORMAT2(SameBytes, rec, std::string("00026nam a2200025 a 4500") + kFt + kRt);
}

TEST(Iso2709Writer, DirectoryCountsEveryFieldWithItsTerminator) {
    Writer w;
    w.AddField("001", "abc");
    w.AddField("245", "10", kD + "aT");
    w.AddField("500", "  " + kD + "aN" + kFt);  // already terminated: no second terminator
    w.AddField("99", "ignored");
    const std::string rec = w.Finish("00000nam a2200000 a 4500");
    const long base = 25 + 3 * 12;
    EXPECT_EQ(BaseAddress(rec), base);
    EXPECT_EQ(RecordLength(rec), static_cast<long>(rec.size()));
    EXPECT_EQ(DirectoryOf(rec), "001000400000" "245000600004" "500000600010");
    EXPECT_PRED_FORMAT2(SameBytes, RecordDataOf(rec), std::string("abc") + kFt + "10" + kD + "aT" + kFt + "  " + kD + "aN" + kFt);
    EXPECT_EQ(CheckStructure(rec), "");
}

// The directory's numbers, written for every field length the format allows and
// for starts up to the largest record, are the zero-padded decimal numbers.
TEST(Iso2709Writer, DirectoryNumbersAreZeroPaddedDecimals) {
    auto padded = [](long value, int width) {
        std::string digits = std::to_string(value);
        return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
    };
    // Lengths 2 to kMaxFieldLength: one field of each length; the start of each
    // field is the sum of the lengths before it, so starts run up through 9999
    // and on in wide steps; a new record begins before a start would pass the limit.
    Writer w;
    std::string expected;
    long start = 0;
    auto check = [&] {
        const std::string rec = w.Finish("00000nam a2200000 a 4500");
        ASSERT_EQ(DirectoryOf(rec), expected);
        const std::size_t length = rec.size();
        const std::size_t base = kLeaderLength + expected.size() + 1;
        EXPECT_EQ(rec.substr(0, 5), padded(static_cast<long>(length), 5));
        EXPECT_EQ(rec.substr(12, 5), padded(static_cast<long>(base), 5));
        w.Clear();
        expected.clear();
        start = 0;
    };
    for (long length = 2; length <= kMaxFieldLength; length += length < 200 ? 1 : 37) {
        const std::size_t after = kLeaderLength + expected.size() + kEntryLength + 1 + static_cast<std::size_t>(start + length) + 1;
        if (after > static_cast<std::size_t>(kMaxRecordLength)) check();
        w.AddField("245", std::string(static_cast<std::size_t>(length - 1), 'x'));
        expected += "245" + padded(length, 4) + padded(start, 5);
        start += length;
    }
    check();
    for (long length = 1; length <= 12; ++length) {  // short records: small numbers
        w.AddField("001", std::string(static_cast<std::size_t>(length), '1'));
        expected += "001" + padded(length + 1, 4) + padded(start, 5);
        start += length + 1;
    }
    check();
}

TEST(Iso2709Writer, FieldWrittenInPlaceIsLeftOutWhenNothingIsWrittenForIt) {
    Writer w;
    w.AddFieldWith("245", "10", [](OctetBuffer& data) { data.Append(kD + "aT"); });
    w.AddFieldWith("500", "  ", [](OctetBuffer&) {});  // indicators and no text: left out whole
    w.AddFieldWith("001", "", [](OctetBuffer& data) { data.Append("abc"); });
    w.AddFieldWith("002", "", [](OctetBuffer&) {});
    const std::string rec = w.Finish("00000nam a2200000 a 4500");
    EXPECT_EQ(DirectoryOf(rec), "245000600000" "001000400006");
    EXPECT_PRED_FORMAT2(SameBytes, RecordDataOf(rec), "10" + kD + "aT" + kFt + "abc" + kFt);
    EXPECT_EQ(CheckStructure(rec), "");
}

// A field whose data is appended in place is written as the same field added
// whole, for tags of every length, indicators of none, one or two characters,
// data with and without its own terminator and of every size up to the largest
// field; one writer serves many records in turn.
TEST(Iso2709Writer, FieldsWrittenInPlaceAreTheFieldsAddedWhole) {
    std::mt19937 random(2709);
    const std::string octets = std::string("a1 ") + kD + kFt + kRt + "\xCA\xBE";
    auto pick = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = random() % (most + 1); n > 0; --n) s += octets[random() % octets.size()];
        return s;
    };
    const std::vector<std::string> tags = {"001", "245", "880", "24", "2450", ""};
    const std::vector<std::string> indicators = {"", "10", " 4", "1", kFt};
    Writer inPlace;
    for (int n = 0; n < 300; ++n) {
        inPlace.Clear();
        Writer whole;
        for (std::size_t k = random() % 30; k > 0; --k) {
            const std::string& tag = tags[random() % tags.size()];
            const std::string& ind = indicators[random() % indicators.size()];
            std::string text = pick(random() % 10 == 0 ? 2500 : 60);
            if (text.empty()) text = "x";  // a field with nothing appended is left out: see above
            if (random() % 4 == 0) text += kFt;
            inPlace.AddFieldWith(tag, ind, [&](OctetBuffer& data) { data.Append(text); });
            whole.AddField(tag, ind, text);
        }
        const std::string leader = random() % 2 == 0 ? "00000nam a2200000 a 4500" : "12345cz";
        ASSERT_PRED_FORMAT2(SameBytes, inPlace.Finish(leader), whole.Finish(leader)) << "record " << n;
    }
}

// The leader a caller keeps, made final in place, is the final leader.
TEST(Iso2709Writer, FinalLeaderMadeInPlaceIsTheFinalLeader) {
    for (const std::string leader : {"", "00000nam", "00000nam a2200000 a 4500", "00000nam a2200000 a 4511",
                                     "00000nam a2200000 a 4500 and more", "x"}) {
        std::string kept = leader;
        Writer::SetFinalLeader(kept);
        EXPECT_EQ(kept, Writer::FinalLeader(leader)) << "[" << leader << "]";
        EXPECT_EQ(kept.size(), kLeaderLength);
        EXPECT_EQ(kept.substr(22), "00");
    }
}

TEST(Iso2709Writer, RefusesAFieldTooLongForItsDirectoryEntry) {
    Writer w;
    EXPECT_NO_THROW(w.AddField("500", std::string(9998, 'x')));  // 9,999 with its terminator
    try {
        w.AddField("520", std::string(9999, 'x'));
        FAIL() << "a field of 10,000 octets was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::RecordTooLong));
        EXPECT_NE(e.Message().find("520"), std::string::npos);
    }
}

TEST(Iso2709Writer, RefusesARecordTooLongForItsLeader) {
    Writer w;
    // 25 + 12 per entry + data + 1 = 99,999 exactly with these eleven fields.
    for (int i = 0; i < 10; ++i) w.AddField("500", std::string(9000 - 1, 'x'));
    const std::size_t used = 25 + 11 * 12 + 90000 + 1;
    w.AddField("500", std::string(99999 - used - 1, 'y'));
    const std::string rec = w.Finish("00000nam a2200000 a 4500");
    EXPECT_EQ(rec.size(), 99999u);
    EXPECT_EQ(CheckStructure(rec), "");
    w.AddField("001", "");  // one more terminator and entry
    EXPECT_THROW(w.Finish("00000nam a2200000 a 4500"), Error);
}

TEST(Iso2709Writer, ShortLeaderIsPaddedSoTheNumbersLandInTheLeader) {
    Writer w;
    w.AddField("001", "abc");
    const std::string rec = w.Finish("00000nam");
    EXPECT_EQ(rec.size(), 24u + 12 + 1 + 4 + 1);
    EXPECT_EQ(CheckStructure(rec), kTooShort);  // small, but the numbers are right
    EXPECT_EQ(BaseAddress(rec), 37);
    EXPECT_EQ(RecordLength(rec), 42);
}

}  // namespace
}  // namespace quillmark::iso2709
