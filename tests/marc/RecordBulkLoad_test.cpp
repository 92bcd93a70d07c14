// The load that builds in-order fields straight into their slots leaves exactly
// what adding every field with FldAdd leaves: the slots, links, keys, rule places,
// comparison forms, flags, warnings, cursors and written bytes, for records in and
// out of order under the settings that change the adding of fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Hooks = RecordCursorHooks;
using testing_support::kD;
using testing_support::kUtf8Leader;
using testing_support::MakeRecord;

// Everything the record holds after a load, read from the slots without moving a cursor
// first, then the forms and the written record.
std::string State(Utf8MarcRecordClass& r) {
    std::ostringstream out;
    const CursorState& c = Hooks::State(r);
    out << "cursor " << c.FldPointer << " " << c.SfdPointer << " " << c.FldWasFound << c.SfdWasFound << c.FieldAtTop
        << c.FieldAtBottom << c.SubfieldAtTop << c.SubfieldAtBottom << "\n";
    out << "flags " << r.FldsOutOfOrder() << r.SubfieldsOutOfOrder() << r.MarcRecordModified() << r.SfdOrderChanged()
        << r.FldOrderChanged() << " [" << r.FldsWithSfdsOutOfOrder() << "] 008=" << r.Fld008Length() << "\n";
    for (const LoadWarning& w : r.LoadWarnings()) out << "warning " << w.Text << "\n";
    FieldList& list = Hooks::Fields(r);
    out << "list " << list.FieldCount << " " << list.FirstFieldIndex << " " << list.LastFieldIndex << " "
        << list.Field008Index << "\n";
    for (int i = 0; i < list.FieldCount; ++i) {
        FieldRecord& f = list[i];
        out << "F" << i << " " << f.Tag << " [" << f.Indicators << "] c=" << f.IsControlField << " ch=" << f.Changed
            << " del=" << f.Deleted << " key=" << f.SortKey << " sub=" << f.SortSubKey << " dir=" << f.DirectoryEntry
            << " links " << f.PrevField << " " << f.NextField << " sf " << f.FirstSubfield << " " << f.LastSubfield
            << " " << f.SubfieldCount << "\n";
        for (int j = 0; j <= f.SubfieldCount; ++j) {
            SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            const Hooks::OrderPlace place = Hooks::SubfieldOrderPlaceOf(r, f, j);
            out << "  S" << j << " " << sf.Code << " del=" << sf.Deleted << " links " << sf.PrevSubfield << " "
                << sf.NextSubfield << " rule " << place.Position << " " << place.Kind << " " << place.PartCodes
                << " road " << int(sf.FormsRoad) << " settings " << sf.FormsUtf8 << sf.FormsSetOut << sf.FormsSetIn
                << sf.FormsLeader06 << (sf.FormsFormat == '\0' ? '0' : sf.FormsFormat) << " [" << sf.Text << "] norm [" << Hooks::NormTextOf(r, f, sf)
                << "] naco [" << Hooks::NacoTextOf(r, f, sf) << "]\n";
        }
    }
    try {
        out << "written " << r.MarcRecordOut() << "\n";
    } catch (const Error& e) {
        out << "not written: " << e.what() << "\n";
    }
    return out.str();
}

// The settings that change how fields are added.
struct Setting {
    const char* name;
    std::function<void(Utf8MarcRecordClass&)> setUp;
};

const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {"plain", [](Utf8MarcRecordClass&) {}},
        {"orders",
         [](Utf8MarcRecordClass& r) {
             r.SetDefaultFldOrderAuth();
             r.SetDefaultFldOrderBib();
         }},
        {"reported",
         [](Utf8MarcRecordClass& r) {
             r.SetDefaultFldOrderBib();
             r.TestFieldOrder(false);
             r.TestSubfieldOrder(false);
         }},
        {"no change", [](Utf8MarcRecordClass& r) { r.MakeNoChange(true); }},
        {"options",
         [](Utf8MarcRecordClass& r) {
             r.RemoveDuplicateOclcNumbers(true);
             r.RemoveDuplicative035Fields(true);
             r.ForceInvalidIndicatorValues(true);
             r.IgnoreSfdOrder(true);
         }},
        {"marc8",
         [](Utf8MarcRecordClass& r) {
             r.CharacterSetIn("M");
             r.CharacterSetOut("U");
         }},
    };
    return settings;
}

// Loads the records one after another in two objects, one building fields straight
// into their slots and one adding each with FldAdd, and compares them after each.
void ExpectSameLoads(const std::vector<std::string>& records, const std::string& what) {
    for (const Setting& setting : Settings()) {
        Utf8MarcRecordClass bulk, general;
        setting.setUp(bulk);
        setting.setUp(general);
        Hooks::UseTestPolicy(general, {.BulkLoad = false});
        for (std::size_t n = 0; n < records.size(); ++n) {
            bulk.MarcRecordIn(records[n]);
            general.MarcRecordIn(records[n]);
            const std::string expected = State(general);
            ASSERT_EQ(State(bulk), expected) << what << " record " << n + 1 << ", " << setting.name;
        }
    }
}

TEST(BulkLoad, HandMadeRecordsInAndOutOfOrderLoadAsFieldByField) {
    const std::string f008 = "200101s2020    xxu           000 0 eng d";
    const std::vector<std::string> records = {
        // in order
        MakeRecord({{"001", "1"}, {"008", f008}, {"100", "1 " + kD + "aSmith," + kD + "d1900-"},
                    {"245", "10" + kD + "aTitle /" + kD + "cme."}, {"650", " 0" + kD + "aCats" + kD + "xHistory."}}),
        // fields out of order, control fields after data fields, a repeated 008
        MakeRecord({{"245", "10" + kD + "aTitle"}, {"100", "1 " + kD + "aZed"}, {"001", "2"}, {"008", f008},
                    {"008", "second 008"}, {"650", " 7" + kD + "aDogs." + kD + "2fast"}, {"600", "10" + kD + "aA"},
                    {"003", "DLC"}}),
        // subfields out of order, a $t before repeated codes, empty subfields and codes
        MakeRecord({{"008", f008}, {"100", "1 " + kD + "d1900-" + kD + "aSmith,"},
                    {"600", "10" + kD + "aSmith, J." + kD + "tWorks." + kD + "d1950" + kD + "xCriticism"},
                    {"245", "10" + kD + "cBy me." + kD + "aTitle" + kD + "bsub"},
                    {"246", "  " + kD + "a" + kD + "bempty first"},
                    {"500", "  " + kD + " blank code" + kD + kD + "double"}, {"520", "  no delimiter at all"},
                    {"700", "1 " + kD + "aAlpha," + kD + "tTitle." + kD + "lEnglish" + kD + "fdate"}}),
        // links, 880s, bad tags, empty fields, an 035 twice and one echoing the 001
        MakeRecord({{"001", "ocm00000042"}, {"008", f008}, {"245", "10" + kD + "6880-01" + kD + "aKniga"},
                    {"880", "10" + kD + "6245-01/(N" + kD + "aKniga"}, {"880", "1 " + kD + "aunlinked"},
                    {"1A0", "1 " + kD + "abad"}, {"500", "  "}, {"035", "  " + kD + "a(OCoLC)42"},
                    {"035", "  " + kD + "aocm00000042"}, {"035", "  " + kD + "a(OCoLC)ocm00000042"},
                    {"050", "x!" + kD + "aQA1"}, {"010", "  " + kD + "a  123 "}, {"011", "  " + kD + "a  eleven "}}),
        // links after other subfields, in fields in order and out of order
        MakeRecord({{"001", "7"}, {"008", f008}, {"035", "  " + kD + "a(OCoLC)7" + kD + "6880-03"},
                    {"245", "10" + kD + "aTitle" + kD + "6880-01"},
                    {"700", "1 " + kD + "aIvanov," + kD + "6880-02" + kD + "tTrudy"},
                    {"880", "1 " + kD + "aIvanov" + kD + "6700-02/(N"},
                    {"880", "10" + kD + "bsub" + kD + "aTitle" + kD + "6245-01"},
                    {"650", " 0" + kD + "aCats" + kD + "6650-04"}}),
        // 880s before their fields and after them, a field whose $6 names its own
        // tag (added as an 880), occurrence 00, an 880 linked to an 880, a 650 _4
        // that the LC pairing keys as _0, and an unlinked 880 that pairing puts after
        // the one before it, past a field left out of order
        MakeRecord({{"001", "8"}, {"008", f008}, {"880", "1 " + kD + "6100-01/(2/r" + kD + "aHebrew"},
                    {"100", "1 " + kD + "6880-01" + kD + "aRoman"}, {"245", "10" + kD + "6245-02" + kD + "aOwn tag"},
                    {"880", "10" + kD + "6245-00/$1" + kD + "aZero"}, {"880", "  " + kD + "6880-03" + kD + "aSelf"},
                    {"650", " 4" + kD + "6880-04" + kD + "aLocal"},
                    {"880", " 4" + kD + "6650-04" + kD + "aLocal linked"}, {"700", "1 " + kD + "aNo link"},
                    {"490", "0 " + kD + "6880-05" + kD + "aSeries"},
                    {"880", "0 " + kD + "6490-05/(N" + kD + "aSeries linked"}, {"880", "  " + kD + "aUnlinked one"},
                    {"500", "  " + kD + "aNote after it"}, {"880", "  " + kD + "aUnlinked two"}}),
        // an authority record with local subfields and references
        MakeRecord({{"001", "n 1"}, {"008", "850101n| azannaabn          |a aaa      "},
                    {"500", "1 " + kD + "iSee:" + kD + "aAlpha" + kD + "wb"},
                    {"100", "1 " + kD + "aSmith, John," + kD + "d1900-1990"},
                    {"400", "1 " + kD + "aSmyth, J." + kD + "5DLC"}, {"670", "  " + kD + "aSource" + kD + "bdata"},
                    {"035", "  " + kD + "a(DLC)n 1"}},
                   "00000nz  a2200000n  4500"),
    };
    ExpectSameLoads(records, "hand-made");
}

// A character the load's clean-up of UTF-8 text changes (a precomposed letter, the
// halves of a double-width mark, MARC-8's sharp s) is found whichever field holds it
// among fields of plain ASCII: the load passes over a record only when none does.
TEST(BulkLoad, CharactersToCleanUpAreFoundInWhicheverFieldHoldsThem) {
    const std::vector<std::pair<std::string, std::string>> plain = {
        {"001", "1"}, {"005", "20200101000000.0"}, {"008", "200101s2020    xxu           000 0 eng d"},
        {"100", "1 " + kD + "aSmith,"}, {"245", "10" + kD + "aTitle"}, {"500", "  " + kD + "aNote"},
        {"650", " 0" + kD + "aCats"}};
    struct Special {
        const char* what;
        char leader09;
        std::string octets;
        std::string cleaned;  // what a data field holds in its place after the load
        bool decomposed;      // whether the load reports characters decomposed
    };
    const std::vector<Special> specials = {
        {"UTF-8 e with acute", 'a', "\xC3\xA9", "e\xCC\x81", true},
        {"UTF-8 double-width ligature", 'a', "t\xCD\xA1s", "t\xEF\xB8\xA0s\xEF\xB8\xA1", true},
        {"MARC-8 reference to the trade mark sign", ' ', "&#x2122;", "[TM]", true},
    };
    for (const Special& special : specials) {
        std::vector<std::string> records;
        for (std::size_t k = 0; k < plain.size(); ++k) {
            auto fields = plain;
            fields[k].second += special.octets;
            std::string leader(kUtf8Leader);
            leader[9] = special.leader09;
            records.push_back(MakeRecord(fields, leader));
            const bool dataField = fields[k].first >= "010";
            for (const bool bulk : {true, false}) {
                SCOPED_TRACE(std::string(special.what) + " in field " + fields[k].first + (bulk ? ", bulk" : ""));
                Utf8MarcRecordClass r;
                Hooks::UseTestPolicy(r, {.BulkLoad = bulk});
                r.CharacterSetIn(special.leader09 == 'a' ? "U" : "M");
                r.MarcRecordIn(records.back());
                if (!dataField) continue;
                ASSERT_TRUE(r.FldFindFirst(fields[k].first));
                const std::string text = r.FldText();
                EXPECT_NE(text.find(special.cleaned), std::string::npos) << text;
                EXPECT_EQ(r.CharactersDecomposed(), special.decomposed);
            }
        }
        ExpectSameLoads(records, special.what);
    }
}

TEST(BulkLoad, RealRecordsLoadAsFieldByField) {
    const fs::path dir = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    ASSERT_TRUE(fs::exists(dir / "rda_sample_536.mrc")) << "the real records under " << dir << " are missing";
    for (const char* file : {"rda_sample_536.mrc", "lc_authorities_546.mrc", "jazz_1k.mrc"}) {
        std::ifstream in(dir / file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::string> records;
        std::string_view rest = bytes;
        // A slice of each file keeps the test quick under the sanitizers.
        for (std::string_view rec = iso2709::NextRecord(rest); !rec.empty() && records.size() < 150;
             rec = iso2709::NextRecord(rest)) {
            records.emplace_back(rec);
        }
        ExpectSameLoads(records, file);
    }
}

}  // namespace
}  // namespace quillmark
