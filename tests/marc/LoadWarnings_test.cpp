// What a load drops or changes is reported, one warning each, by its kind, with the
// field's tag and where in the record it stands: fields refused for their tag,
// entries pointing past the data, false directory lengths, empty fields, a repaired
// leader, octets outside ASCII in the coded fields of a MARC-8 record, a leader
// whose indicator count is not MARC 21's, text changed by the change of set.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::MakeRecord;

// The kinds of the last load's warnings, in the order given.
std::vector<LoadWarningKind> Kinds(const Utf8MarcRecordClass& r) {
    std::vector<LoadWarningKind> kinds;
    for (const LoadWarning& w : r.LoadWarnings()) kinds.push_back(w.Kind);
    return kinds;
}

// The one warning of a kind; one with no text when there is none or more than one.
LoadWarning WarningOf(const Utf8MarcRecordClass& r, LoadWarningKind kind) {
    LoadWarning found{kind, "", "", kNoLoadOffset};
    int count = 0;
    for (const LoadWarning& w : r.LoadWarnings()) {
        if (w.Kind == kind) {
            found = w;
            ++count;
        }
    }
    return count == 1 ? found : LoadWarning{kind, "", "", kNoLoadOffset};
}

std::string TextOf(const Utf8MarcRecordClass& r, LoadWarningKind kind) { return WarningOf(r, kind).Text; }

// The octets of the record as loaded that a warning points at, `count` of them.
std::string_view OctetsAt(const Utf8MarcRecordClass& r, const LoadWarning& w, std::size_t count) {
    const std::string_view record = r.MarcRecordIn();
    if (w.Offset >= record.size()) return "(offset outside the record)";
    return record.substr(w.Offset, count);
}

using K = LoadWarningKind;

TEST(LoadWarnings, CleanRecordHasNone) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_TRUE(r.LoadWarnings().empty());
    EXPECT_FALSE(r.LoadLeftDataOut());
}

TEST(LoadWarnings, FieldsRefusedForTheirTag) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"CAT", "  " + kD + "aCATALOGUER"}, {"LKR", "  " + kD + "aSER"},
                               {"245", "10" + kD + "aTitle"}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_EQ(Kinds(r), (std::vector<K>{K::TagRefused, K::TagRefused}));
    EXPECT_EQ(r.LoadWarnings()[0].Tag, "CAT");
    EXPECT_EQ(OctetsAt(r, r.LoadWarnings()[0], 5), "  " + kD + "aC");
    EXPECT_EQ(r.LoadWarnings()[1].Tag, "LKR");
    EXPECT_EQ(OctetsAt(r, r.LoadWarnings()[1], 5), "  " + kD + "aS");
    // The words shown name the field.
    EXPECT_TRUE(r.LoadWarnings()[0].Text.starts_with("field CAT (directory entry 2): ")) << r.LoadWarnings()[0].Text;
    EXPECT_TRUE(r.LoadLeftDataOut());
}

TEST(LoadWarnings, DirectoryThatDoesNotMatchTheData) {
    std::string rec = MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}, {"500", "  " + kD + "aNote"}});
    // The 245's length says two octets less: the field is cut short.
    const std::size_t entry245 = 24 + 12;
    ASSERT_EQ(rec.substr(entry245, 3), "245");
    rec.replace(entry245 + 3, 4, "0008");
    // The 500's start lies past the data.
    const std::size_t entry500 = 24 + 24;
    ASSERT_EQ(rec.substr(entry500, 3), "500");
    rec.replace(entry500 + 7, 5, "00900");
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_EQ(Kinds(r), (std::vector<K>{K::FieldReadAsDirectoryGives, K::FieldPastData}));
    // The field read as its entry gives it is pointed at in the data; the one
    // reaching past the data, at its entry.
    const LoadWarning cut = WarningOf(r, K::FieldReadAsDirectoryGives);
    EXPECT_EQ(cut.Tag, "245");
    EXPECT_EQ(OctetsAt(r, cut, 5), "10" + kD + "aT");
    const LoadWarning past = WarningOf(r, K::FieldPastData);
    EXPECT_EQ(past.Tag, "500");
    EXPECT_EQ(past.Offset, entry500);
    EXPECT_TRUE(r.LoadLeftDataOut());
}

// An empty control field (its entry the terminator alone) held nothing, and the
// writer leaves it out as well; a data field of indicators alone loses them.
TEST(LoadWarnings, EmptyFieldsAndFieldsWithoutData) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"006", ""}, {"245", "10" + kD + "aTitle"}, {"246", "  "}}));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_EQ(Kinds(r), (std::vector<K>{K::FieldEmpty, K::FieldWithoutData}));
    const LoadWarning empty = WarningOf(r, K::FieldEmpty);
    EXPECT_EQ(empty.Tag, "006");
    EXPECT_EQ(OctetsAt(r, empty, 2), "\x1E" "1");  // its terminator, then the 245's data
    const LoadWarning indicatorsAlone = WarningOf(r, K::FieldWithoutData);
    EXPECT_EQ(indicatorsAlone.Tag, "246");
    EXPECT_EQ(OctetsAt(r, indicatorsAlone, 4), "  \x1E\x1D");
    EXPECT_FALSE(LeavesDataOut(K::FieldEmpty));
    EXPECT_TRUE(r.LoadLeftDataOut());

    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"006", ""}, {"245", "10" + kD + "aTitle"}}));
    EXPECT_EQ(Kinds(r), std::vector<K>{K::FieldEmpty});
    EXPECT_FALSE(r.LoadLeftDataOut());
}

// A directory longer than its whole entries: the fragment at its end addresses
// nothing when the whole entries hold every octet of the data, and data is lost
// when they do not.
TEST(LoadWarnings, DirectoryFragmentLosesDataOnlyWhenDataStandsOutsideTheEntries) {
    const std::string rec = MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}});
    const std::size_t base = std::stoul(rec.substr(12, 5));
    const struct {
        const char* why;
        bool dropLastEntry;  // the last whole entry becomes a fragment
        K kind;
    } cases[] = {
        {"two octets more than the entries", false, K::EntryAddressesNothing},
        {"the 245's entry cut to two octets", true, K::DataOutsideEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string damaged = rec;
        if (c.dropLastEntry) {
            damaged.replace(base - 1 - 12, 12, "24");  // the entry's first two octets stay
        } else {
            damaged.insert(base - 1, "24");
        }
        const std::size_t newBase = base + (c.dropLastEntry ? 2 - 12 : 2);
        const std::size_t fragment = base - 1 - (c.dropLastEntry ? 12 : 0);
        damaged.replace(12, 5, std::string(5 - std::to_string(newBase).size(), '0') + std::to_string(newBase));
        damaged.replace(0, 5, std::string(5 - std::to_string(damaged.size()).size(), '0') +
                                  std::to_string(damaged.size()));
        Utf8MarcRecordClass r;
        r.MarcRecordIn(damaged);
        ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
        EXPECT_EQ(Kinds(r), std::vector<K>{c.kind});
        EXPECT_EQ(r.LoadWarnings()[0].Offset, fragment);
        EXPECT_EQ(r.LoadWarnings()[0].Tag, "24");
        EXPECT_EQ(r.LoadLeftDataOut(), LeavesDataOut(c.kind));
    }
    EXPECT_FALSE(LeavesDataOut(K::EntryAddressesNothing));
    EXPECT_TRUE(LeavesDataOut(K::DataOutsideEntries));
}

// Fields of a record whose leader gives other counts of indicators or subfield
// code octets than MARC 21's cannot be read as MARC 21 has them.
TEST(LoadWarnings, IndicatorCountAndSubfieldCodeLengthOtherThanTwo) {
    const struct {
        const char* counts;
        bool refused;
        const char* why;
    } cases[] = {
        {"22", false, "MARC 21"},
        {"32", true, "three indicators, as DanMARC writes"},
        {"23", true, "a subfield code of two octets after the delimiter"},
        {"  ", true, "blank counts"},
        {"02", true, "no indicators"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string leader(testing_support::kUtf8Leader);
        leader.replace(10, 2, c.counts);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}}, leader));
        ASSERT_FALSE(r.MarcRecordIn().empty());
        EXPECT_EQ(r.LoadLeftDataOut(), c.refused);
        const LoadWarning w = WarningOf(r, K::IndicatorCountNotTwo);
        EXPECT_EQ(w.Text.empty(), !c.refused);
        if (c.refused) {
            EXPECT_NE(w.Text.find("leader/10-11"), std::string::npos) << w.Text;
            EXPECT_EQ(w.Tag, "");
            EXPECT_EQ(OctetsAt(r, w, 2), c.counts);
        }
    }
}

TEST(LoadWarnings, RepairedLeader) {
    std::string rec = MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}});
    rec.erase(17, 2);  // two characters lost before leader/20
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    ASSERT_FALSE(r.MarcRecordIn().empty());
    EXPECT_EQ(Kinds(r), std::vector<K>{K::LeaderRepaired});
    // Pointed at the blanks put in, before the "4500" that ends the leader.
    EXPECT_EQ(r.LoadWarnings()[0].Offset, 18u);
    EXPECT_EQ(OctetsAt(r, r.LoadWarnings()[0], 6), "  4500");
    EXPECT_FALSE(r.LoadLeftDataOut());
}

TEST(LoadWarnings, WarningsAreThoseOfTheLastLoad) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"CAT", "  " + kD + "aX"}}));
    EXPECT_FALSE(r.LoadWarnings().empty());
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}}));
    EXPECT_TRUE(r.LoadWarnings().empty());
}

TEST(LoadWarnings, CodedFieldsOfAMarc8RecordStayAscii) {
    Utf8MarcRecordClass r;  // holds UTF-8: the MARC-8 record is translated
    r.CharacterSetIn("M");
    r.MarcRecordIn(MakeRecord({{"001", "1"},
                               {"005", "20200101\xE2"},
                               {"008", "200101s2020    xx \xA3          000 0 eng d"},
                               {"245", "10" + kD + "aCaf\xE2" "e"}},
                              "00000nam  2200000 a 4500"));
    ASSERT_FALSE(r.MarcRecordIn().empty());
    ASSERT_EQ(r.Leader()[9], 'a');
    ASSERT_TRUE(r.FldFindFirst("005"));
    EXPECT_EQ(r.FldText(), "20200101|");
    ASSERT_TRUE(r.FldFindFirst("008"));
    EXPECT_EQ(r.FldText(), "200101s2020    xx |          000 0 eng d");
    ASSERT_TRUE(r.FldFindFirst("245"));
    EXPECT_EQ(r.FldText(), kD + "aCafe\xCC\x81");
    EXPECT_EQ(Kinds(r), (std::vector<K>{K::FixedFieldOctetsFilled, K::FixedFieldOctetsFilled}));
    EXPECT_TRUE(TextOf(r, K::FixedFieldOctetsFilled).empty());  // two of them
    EXPECT_EQ(r.LoadWarnings()[0].Tag, "005");
    EXPECT_EQ(OctetsAt(r, r.LoadWarnings()[0], 9), "20200101\xE2");
    EXPECT_EQ(r.LoadWarnings()[1].Tag, "008");
    EXPECT_EQ(OctetsAt(r, r.LoadWarnings()[1], 7), "200101s");
    EXPECT_FALSE(r.LoadLeftDataOut());
}

// A field whose directory length or start does not meet its terminator, or whose
// text holds another, is reported however the rest of the record stands: random
// records with a terminator put inside a field, an entry's start or length
// changed, or two entries swapped, each checked against the directory as read.
TEST(LoadWarnings, TerminatorsOutOfPlaceAreFoundWhereverTheyStand) {
    std::mt19937 rng(23);
    const std::string tags[] = {"001", "005", "020", "100", "245", "260", "300", "500", "650", "700"};
    int reported = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<std::pair<std::string, std::string>> fields;
        const int count = 2 + static_cast<int>(rng() % 8);
        for (int n = 0; n < count; ++n) {
            const std::string& tag = tags[rng() % std::size(tags)];
            std::string text = tag < "010" ? std::string() : std::string("10");
            for (int sf = 0, subfields = 1 + static_cast<int>(rng() % 3); sf < subfields; ++sf) {
                if (tag >= "010") text += kD + std::string(1, static_cast<char>('a' + rng() % 6));
                text += std::string(1 + rng() % 12, static_cast<char>('A' + rng() % 26));
            }
            fields.emplace_back(tag, text);
        }
        std::string rec = MakeRecord(fields);
        const std::size_t base = std::stoul(rec.substr(12, 5));
        const std::size_t entries = (base - 1 - iso2709::kLeaderLength) / iso2709::kEntryLength;
        auto entryAt = [&](std::size_t n) { return iso2709::kLeaderLength + n * iso2709::kEntryLength; };
        switch (round % 4) {
            case 0: break;
            case 1: rec[base + rng() % (rec.size() - base - 1)] = '\x1E'; break;
            case 2: {
                const std::size_t at = entryAt(rng() % entries) + 3 + rng() % 9;
                rec[at] = static_cast<char>('0' + rng() % 10);
                break;
            }
            default: {
                const std::size_t a = rng() % entries, b = rng() % entries;
                const std::string first = rec.substr(entryAt(a), iso2709::kEntryLength);
                rec.replace(entryAt(a), iso2709::kEntryLength, rec.substr(entryAt(b), iso2709::kEntryLength));
                rec.replace(entryAt(b), iso2709::kEntryLength, first);
            }
        }
        Utf8MarcRecordClass r;
        r.MarcRecordIn(rec);
        if (r.MarcRecordIn().empty()) continue;
        // What the load read: the record as accepted.
        const std::string_view accepted = r.MarcRecordIn();
        const std::string_view data = iso2709::RecordDataOf(accepted);
        const auto parsed = iso2709::ParseDirectory(iso2709::DirectoryOf(accepted));
        for (std::size_t n = 0; n < parsed.size(); ++n) {
            const auto& e = parsed[n];
            bool expected = false;
            if (e.entry.size() >= iso2709::kEntryLength && e.length >= 2 && iso2709::FieldInsideData(e, data)) {
                const auto end = static_cast<std::size_t>(e.start + e.length - 1);
                expected = end >= data.size() || data[end] != '\x1E' ||
                           iso2709::FieldText(e, data).find('\x1E') != std::string_view::npos;
            }
            bool found = false;
            for (const LoadWarning& w : r.LoadWarnings())
                found = found || (w.Kind == K::FieldReadAsDirectoryGives && w.Tag == e.tag &&
                                  w.Offset == base + static_cast<std::size_t>(e.start));
            ASSERT_EQ(found, expected) << "round " << round << " entry " << n + 1;
            reported += found ? 1 : 0;
        }
    }
    EXPECT_GT(reported, 100);
}

// Warnings made once the fields are built, as the record changes set, name the
// field and point at its data as read.
TEST(LoadWarnings, WarningsOfTheChangeOfSetPointAtTheField) {
    const struct {
        const char* why;
        std::string_view leader;
        std::string text500;  // the 500's data as read, indicators first
        K kind;
    } cases[] = {
        {"the ANSEL shorthand escape", testing_support::kMarc8Leader, "  " + kD + "a\x1B)E\xE2" "a", K::AnselShorthandDesignation},
        {"octets of a UTF-8 record that are not UTF-8", testing_support::kUtf8Leader, "  " + kD + "aCaf\xE9", K::Windows1252Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "10" + kD + "aTitle"}, {"500", c.text500}}, c.leader));
        ASSERT_FALSE(r.MarcRecordIn().empty());
        const LoadWarning w = WarningOf(r, c.kind);
        ASSERT_FALSE(w.Text.empty());
        EXPECT_EQ(w.Tag, "500");
        EXPECT_EQ(OctetsAt(r, w, c.text500.size() + 1), c.text500 + "\x1E");
        EXPECT_TRUE(w.Text.starts_with("field 500: ")) << w.Text;
    }
}

}  // namespace
}  // namespace quillmark
