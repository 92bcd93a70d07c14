// A field rewritten with text that keeps its subfield codes has its subfield texts
// set where they stand; that leaves exactly what splitting the text afresh leaves:
// the slots, links, keys, rule places, comparison forms, flags, cursors and written
// bytes, for the translations of a load between sets and for edits of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "marc/FieldSortKey.h"
#include "marc/FieldText.h"
#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"
#include "RecordTestSupport.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Hooks = RecordCursorHooks;

using testing_support::kD;

// Everything the record holds, read from the slots without moving a cursor first,
// then the forms and the written record.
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
            << " del=" << f.Deleted << " key=" << f.SortKey << " sub=" << f.SortSubKey << " src=" << f.KeyFromSource
            << " links " << f.PrevField << " " << f.NextField << " sf " << f.FirstSubfield << " " << f.LastSubfield
            << " " << f.SubfieldCount << " cap " << f.SubfieldCapacity << "\n";
        for (int j = 0; j <= f.SubfieldCount; ++j) {
            SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            const Hooks::OrderPlace place = Hooks::SubfieldOrderPlaceOf(r, f, j);
            out << "  S" << j << " " << sf.Code << " del=" << sf.Deleted << sf.Boolean1 << sf.Boolean2 << " links "
                << sf.PrevSubfield << " " << sf.NextSubfield << " rule " << place.Position << " " << place.Kind << " "
                << place.PartCodes << " road " << int(sf.FormsRoad) << " settings " << sf.FormsUtf8 << sf.FormsSetOut
                << sf.FormsSetIn << sf.FormsLeader06 << (sf.FormsFormat == '\0' ? '0' : sf.FormsFormat) << " ["
                << sf.Text << "] source [" << sf.FormsSource << "] norm [" << Hooks::NormTextOf(r, f, sf)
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

// The settings that change how a rewritten field is stored.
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
             r.ForceInvalidIndicatorValues(true);
             r.PreserveLeadingNumericSubfields(true);
             r.IgnoreSfdOrder(true);
         }},
        {"marc8 to utf8",
         [](Utf8MarcRecordClass& r) {
             r.CharacterSetIn("M");
             r.CharacterSetOut("U");
         }},
        {"utf8 to marc8",
         [](Utf8MarcRecordClass& r) {
             r.CharacterSetIn("U");
             r.CharacterSetOut("M");
         }},
    };
    return settings;
}

// Two records under one setting: one setting subfield texts in place, one splitting
// every rewritten field afresh.
struct Pair {
    Utf8MarcRecordClass inPlace, split;
    explicit Pair(const Setting& setting) {
        setting.setUp(inPlace);
        setting.setUp(split);
        Hooks::UseTestPolicy(split, {.TextsInPlace = false});
    }
    void Both(const std::function<void(Utf8MarcRecordClass&)>& step) {
        step(inPlace);
        step(split);
    }
};

std::string Record(const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::string& leader = "00000nam a2200000 a 4500") {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, text);
    return w.Finish(leader);
}

// The loads of real records and of records in other scripts, translated between
// sets and written in the other set, leave the same record either way.
TEST(TextsInPlace, TranslatedLoadsLeaveWhatASplitLeaves) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    struct File {
        fs::path path;
        std::size_t limit;  // a slice of the large files keeps the test quick under the sanitizers
    };
    const std::vector<File> files = {
        {data / "scripts" / "scripts-40.mrc", 40},       {data / "scripts" / "scripts-40-utf8.mrc", 40},
        {data / "real" / "jazz_1k.mrc", 120},            {data / "real" / "lc_authorities_546.mrc", 120},
        {data / "real" / "rda_sample_536.mrc", 60},      {data / "bib_marc8.mrc", 10},
        {data / "bib_utf8.mrc", 10},                     {data / "auth_utf8.mrc", 10},
    };
    for (const File& file : files) {
        const std::vector<std::string> records = testing_support::RecordsOf(file.path, file.limit);
        ASSERT_FALSE(records.empty()) << file.path;
        for (const Setting& setting : Settings()) {
            Pair pair(setting);
            for (std::size_t n = 0; n < records.size(); ++n) {
                pair.Both([&](Utf8MarcRecordClass& r) { r.MarcRecordIn(records[n]); });
                const std::string expected = State(pair.split);
                ASSERT_EQ(State(pair.inPlace), expected)
                    << file.path.filename() << " record " << n + 1 << ", " << setting.name;
                // And the record in the other set, as a run writes it.
                const std::string other = pair.split.CharacterSetOut() == "U" ? "M" : "U";
                pair.Both([&](Utf8MarcRecordClass& r) { r.CharacterSetOut(other); });
                ASSERT_EQ(State(pair.inPlace), State(pair.split))
                    << file.path.filename() << " record " << n + 1 << ", " << setting.name << ", written in " << other;
            }
        }
    }
}

// Edits through each member that rewrites a field, with texts that keep the codes
// and texts that do not, leave the same record either way.
TEST(TextsInPlace, EditsLeaveWhatASplitLeaves) {
    const std::string f008 = "200101s2020    xxu           000 0 eng d";
    // A contents note of many titles and their responsibilities.
    std::string contents, contentsChanged;
    for (int i = 1; i <= 12; ++i) {
        contents += kD + "tPart " + std::to_string(i) + " /" + kD + "rby someone" + (i < 12 ? " --" : ".");
        contentsChanged += kD + "tPárt " + std::to_string(i) + " /" + kD + "rby sómeone" + (i < 12 ? " --" : ".");
    }
    const std::string bib = Record({
        {"001", "ocm00000042"},
        {"008", f008},
        {"010", "  " + kD + "a  2001012345 "},
        {"035", "  " + kD + "a(OCoLC)42"},
        {"100", "1 " + kD + "aSmith, John," + kD + "d1900-1990."},
        {"245", "10" + kD + "aTitle :" + kD + "bsubtitle /" + kD + "cby me."},
        {"500", "  " + kD + "aA note."},
        {"505", "00" + contents},
        {"700", "1 " + kD + "aAlpha," + kD + "tTitle." + kD + "lEnglish." + kD + "f1990."},
        {"880", "10" + kD + "6245-01/(N" + kD + "aKniga"},
    });
    struct Edit {
        const char* what;
        std::string tag;  // the field edited (its first)
        std::function<void(Utf8MarcRecordClass&)> edit;
    };
    const std::vector<Edit> edits = {
        {"same codes, new texts", "245",
         [](Utf8MarcRecordClass& r) {
             r.FldChange("245", "10", kD + "aTítulo :" + kD + "bsubtítulo /" + kD + "cby me.");
         }},
        // The split keeps the first subfield's blanks inside and drops those at the edges.
        {"edge blanks in every subfield", "245",
         [](Utf8MarcRecordClass& r) { r.FldChange("245", "10", kD + "a  Title  " + kD + "b sub " + kD + "c  me. "); }},
        {"an LCCN keeps its blanks", "010",
         [](Utf8MarcRecordClass& r) { r.FldChange("010", "  ", kD + "a  2001099999 "); }},
        {"text before the first delimiter", "500",
         [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", "lead" + kD + "aA note changed."); }},
        {"an empty subfield", "245",
         [](Utf8MarcRecordClass& r) { r.FldChange("245", "10", kD + "aTitle :" + kD + "b" + kD + "cby me."); }},
        {"a delimiter with neither code nor data", "500",
         [](Utf8MarcRecordClass& r) { r.FldChange("500", "  ", kD + "aA note." + kD); }},
        {"other codes", "245",
         [](Utf8MarcRecordClass& r) { r.FldChange("245", "10", kD + "aTitle :" + kD + "nPart" + kD + "cby me."); }},
        {"a blank code", "245",
         [](Utf8MarcRecordClass& r) { r.FldChange("245", "10", kD + "aTitle :" + kD + " sub" + kD + "cby me."); }},
        // $c before $a: the split moves it, or reports it where no change is made.
        {"codes out of their order", "100",
         [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", kD + "d1900-1991." + kD + "aSmith, John,"); }},
        // A field left out of order while the order was not tested: the next
        // rewrite with the same codes moves its subfields, once the order is tested.
        {"the same codes out of their order", "100",
         [](Utf8MarcRecordClass& r) {
             r.TestSubfieldOrder(false);
             r.FldChange("100", "1 ", kD + "d1900-1990." + kD + "aSmith, John,");
             r.TestSubfieldOrder(true);
             r.FldChange("100", "1 ", kD + "d1900-1991." + kD + "aSmith, Jon,");
         }},
        {"a repeated code after a title", "700",
         [](Utf8MarcRecordClass& r) {
             r.FldChange("700", "1 ", kD + "aAlpha," + kD + "tTitle." + kD + "lFrench." + kD + "f1991.");
         }},
        {"a linkage", "880",
         [](Utf8MarcRecordClass& r) { r.FldChange("880", "10", kD + "6245-01/(N" + kD + "aKnigi"); }},
        {"a heading whose key changes", "100",
         [](Utf8MarcRecordClass& r) { r.FldChange("100", "1 ", kD + "aAardvark, John," + kD + "d1900-1990."); }},
        {"an OCLC number", "035", [](Utf8MarcRecordClass& r) { r.FldChange("035", "  ", kD + "a(OCoLC)ocm43"); }},
        {"other indicators", "245",
         [](Utf8MarcRecordClass& r) { r.FldChange("245", "14", kD + "aThe title :" + kD + "bsub /" + kD + "cby me."); }},
        {"many subfields", "505", [&](Utf8MarcRecordClass& r) { r.FldChange("505", "00", contentsChanged); }},
        {"a field text without a delimiter", "500", [](Utf8MarcRecordClass& r) { r.FldText("Plain note."); }},
        {"a subfield's text", "245",
         [](Utf8MarcRecordClass& r) {
             r.SfdFindFirst("b");
             r.SfdText("new subtitle /");
         }},
        // A deleted subfield leaves a slot the split gives up.
        {"after a subfield was deleted", "245",
         [](Utf8MarcRecordClass& r) {
             r.SfdFindFirst("b");
             r.SfdDelete(false);
             r.FldChange("245", "10", kD + "aTitle /" + kD + "cby you.");
         }},
        {"twice", "700",
         [](Utf8MarcRecordClass& r) {
             r.FldChange("700", "1 ", kD + "aBeta," + kD + "tTitle." + kD + "lEnglish." + kD + "f1990.");
             r.FldChange("700", "1 ", kD + "aGamma," + kD + "tTitle." + kD + "lEnglish." + kD + "f1990.");
         }},
    };
    for (const Setting& setting : Settings()) {
        for (const Edit& e : edits) {
            Pair pair(setting);
            pair.Both([&](Utf8MarcRecordClass& r) {
                r.MarcRecordIn(bib);
                ASSERT_TRUE(r.FldFindFirst(e.tag));
                e.edit(r);
            });
            ASSERT_EQ(State(pair.inPlace), State(pair.split)) << e.what << ", " << setting.name;
        }
    }
}

// The texts are set in place where the codes stay: the subfields keep their slots
// and the field its place, and the record reads and writes the new text.
TEST(TextsInPlace, ATranslationOfAFieldKeepsItsSubfieldSlots) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(Record({{"008", "200101s2020    xxu           000 0 eng d"},
                           {"245", "10" + kD + "aTitle :" + kD + "bsubtitle /" + kD + "cby me."},
                           {"500", "  " + kD + "aA note."}}));
    ASSERT_TRUE(r.FldFindFirst("245"));
    const int field = r.FldPointer();
    r.SfdFindFirst("b");
    const int subfield = r.SfdPointer();
    r.FldChange("245", "10", kD + "aTítulo :" + kD + "bsubtítulo /" + kD + "cby me.");
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdPointer(), subfield);
    EXPECT_EQ(r.SfdText(), "subtítulo /");
    EXPECT_EQ(r.FldText(), kD + "aTítulo :" + kD + "bsubtítulo /" + kD + "cby me.");
    EXPECT_NE(r.MarcRecordOut().find("Título :" + kD + "bsubtítulo /"), std::string::npos);
}

// A load into another set keeps the keys it made of the fields it translated
// without the set: each live field's keys are those its text gives now.
TEST(TextsInPlace, KeysKeptByALoadAreTheKeysOfWhatTheFieldsHold) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    int kept = 0;  // fields whose keys the load kept
    for (const fs::path& file : {data / "scripts" / "scripts-40.mrc", data / "real" / "jazz_1k.mrc",
                                 data / "real" / "lc_authorities_546.mrc"}) {
        Utf8MarcRecordClass r;
        // Orders that key some fields by their text's comparison form.
        r.SetDefaultFldOrderAuth();
        r.SetDefaultFldOrderBib();
        r.CharacterSetIn("M");
        r.CharacterSetOut("U");
        for (const std::string& record : testing_support::RecordsOf(file, 40)) {
            r.MarcRecordIn(record);
            testing_support::ExpectKeysOfWhatFieldsHold(r, file.filename().string(), kept);
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
    }
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace quillmark
