// The settings a record reads from its configuration, shared by the records of a
// run: records given one object load and write alike, and a setting changed
// afterwards is the changing record's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "marc/RecordSettings.h"
#include "marc/Utf8MarcRecordClass.h"
#include "RecordTestSupport.h"

namespace quillmark {
namespace {

const std::filesystem::path kSource = QUILLMARK_SOURCE_DIR;
const std::string kMixedFolder = (kSource / "tests" / "data" / "cfg" / "mixed").string();

std::vector<std::string> RealRecords() {
    std::vector<std::string> records;
    for (const char* name : {"rda_sample_536.mrc", "lc_authorities_546.mrc", "jazz_1k.mrc"}) {
        const auto some = testing_support::RecordsOf(kSource / "tests" / "data" / "real" / name, 120);
        EXPECT_FALSE(some.empty()) << "the real records " << name << " are missing";
        records.insert(records.end(), some.begin(), some.end());
    }
    return records;
}

// A record that takes the settings of another loads and writes every record as a
// record that read the same folder itself, and the loads leave the one object shared.
TEST(RecordSettings, ARecordGivenSettingsLoadsAsOneThatReadThem) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "with the order folder" : "without an order folder");
        Utf8MarcRecordClass owner, given, reading;
        if (folder) {
            owner.FldOrderFolder(kMixedFolder);
            reading.FldOrderFolder(kMixedFolder);
        }
        const std::shared_ptr<const RecordSettings> settings = owner.Settings();
        given.UseSettings(settings);
        EXPECT_EQ(given.FldOrderFolder(), reading.FldOrderFolder());
        for (const std::string& record : RealRecords()) {
            reading.MarcRecordIn(record);
            given.MarcRecordIn(record);
            owner.MarcRecordIn(record);
            EXPECT_EQ(given.MarcRecordOut(), reading.MarcRecordOut()) << record;
            EXPECT_EQ(owner.MarcRecordOut(), reading.MarcRecordOut()) << record;
        }
        // Every format group was prepared when the settings were shared: no load
        // needed a copy of its own.
        EXPECT_EQ(owner.Settings(), settings);
        EXPECT_EQ(given.Settings(), settings);
    }
}

// Whatever a record is given to set after its settings were shared goes into a copy
// of its own: the other records, and the shared object, keep what they had.
TEST(RecordSettings, ASettingChangedAfterSharingIsTheRecordsOwn) {
    const auto changes = std::vector<std::pair<const char*, void (*)(Utf8MarcRecordClass&)>>{
        {"RemoveDuplicateOclcNumbers", [](Utf8MarcRecordClass& r) { r.RemoveDuplicateOclcNumbers(true); }},
        {"RemoveDuplicative035Fields", [](Utf8MarcRecordClass& r) { r.RemoveDuplicative035Fields(false); }},
        {"DisableUtf8Decomposition", [](Utf8MarcRecordClass& r) { r.DisableUtf8Decomposition(true); }},
        {"RdaReCast502Fields", [](Utf8MarcRecordClass& r) { r.RdaReCast502Fields(true); }},
        {"ClearSfdOrder", [](Utf8MarcRecordClass& r) { r.ClearSfdOrder("B"); }},
        {"SetFldOrder", [](Utf8MarcRecordClass& r) { r.SetFldOrder("B", "500", "599", sortmethod::kTag); }},
        {"FldOrderFolder", [](Utf8MarcRecordClass& r) { r.FldOrderFolder(kMixedFolder); }},
    };
    const std::string record = RealRecords().front();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Utf8MarcRecordClass owner, changed, unchanged;
        const std::shared_ptr<const RecordSettings> settings = owner.Settings();
        changed.UseSettings(settings);
        unchanged.UseSettings(settings);
        unchanged.MarcRecordIn(record);
        const std::string before = unchanged.MarcRecordOut();
        change(changed);
        EXPECT_NE(changed.Settings(), settings);
        EXPECT_EQ(owner.Settings(), settings);
        EXPECT_EQ(unchanged.Settings(), settings);
        // Neither the shared object nor a record holding it sees the change.
        const RecordSettings fresh;
        EXPECT_EQ(settings->RemoveDuplicateOclcNumbers, fresh.RemoveDuplicateOclcNumbers);
        EXPECT_EQ(settings->RemoveDuplicative035Fields, fresh.RemoveDuplicative035Fields);
        EXPECT_EQ(settings->DisableUtf8Decomposition, fresh.DisableUtf8Decomposition);
        EXPECT_EQ(settings->RdaReCast502Fields, fresh.RdaReCast502Fields);
        EXPECT_EQ(settings->FldOrderFolder, "");
        EXPECT_FALSE(owner.RdaReCast502Fields());
        unchanged.MarcRecordIn(record);
        EXPECT_EQ(unchanged.MarcRecordOut(), before);
    }
}

// A record that read its settings itself and shares them with none changes them in
// place; the pointer it gives stays the one object while nothing else holds it.
TEST(RecordSettings, TheSameSettingsAreTheSameObject) {
    Utf8MarcRecordClass a, b;
    a.FldOrderFolder(kMixedFolder);
    b.FldOrderFolder(kMixedFolder);
    // Read alike from one folder, they are still two objects: sharing is given, never guessed.
    EXPECT_NE(a.Settings(), b.Settings());
    b.UseSettings(a.Settings());
    EXPECT_EQ(a.Settings(), b.Settings());
    // A setting given its present value changes nothing, and keeps the object shared.
    b.RemoveDuplicative035Fields(b.RemoveDuplicative035Fields());
    b.FldOrderFolder(kMixedFolder);
    EXPECT_EQ(a.Settings(), b.Settings());
}

}  // namespace
}  // namespace quillmark
