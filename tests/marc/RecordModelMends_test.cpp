// Record-model faults mended: national institution codes compared whole, edits of
// control fields that lost an 008, the options file named by a prefix, blanks kept
// in the keywords of field-order sections, and the reason a refused load gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/ConfigDir.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

using testing_support::kD;
const std::string kAuthLeader = "00000nz  a2200000n  4500";
const std::string k008 = "200101s2020    xxu           000 0 eng d";

std::string Record(const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::string& leader = "00000nam a2200000 a 4500") {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, text);
    return w.Finish(leader);
}

// The live fields in list order as "tag text".
std::vector<std::string> Fields(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    r.FldMoveTop();
    while (r.FldMoveNext(true)) out.push_back(r.FldTag() + " " + r.FldText());
    return out;
}

// Written and loaded again in a fresh object.
std::vector<std::string> AfterWriteAndLoad(Utf8MarcRecordClass& r) {
    const std::string written = r.MarcRecordOut();
    Utf8MarcRecordClass again;
    again.MarcRecordIn(written);
    return Fields(again);
}

TEST(NationalAuthority, InstitutionCodesCompareWhole) {
    Utf8MarcRecordClass r;  // "DLC DNLM CMalG-V"
    std::string found;
    r.MarcRecordIn(Record({{"001", "1"}, {"035", "  " + kD + "a(viaf)123"}}, kAuthLeader));
    EXPECT_FALSE(r.NationalAuthorityRecord(found)) << found;
    r.MarcRecordIn(Record({{"001", "1"}, {"035", "  " + kD + "a(CMalG-V)123"}}, kAuthLeader));
    EXPECT_TRUE(r.NationalAuthorityRecord(found));
    EXPECT_EQ(found, "035: (CMalG-V)123");
    r.MarcRecordIn(Record({{"001", "1"}, {"035", "  " + kD + "a(DNLM)D000001"}}, kAuthLeader));
    EXPECT_TRUE(r.NationalAuthorityRecord(found));
    r.NationalAuthorityInstitutions("XYZ");
    r.MarcRecordIn(Record({{"001", "1"}, {"035", "  " + kD + "a(XYZW)1"}}, kAuthLeader));
    EXPECT_FALSE(r.NationalAuthorityRecord(found));
    r.MarcRecordIn(Record({{"001", "1"}, {"035", "  " + kD + "a(XYZ)1"}}, kAuthLeader));
    EXPECT_TRUE(r.NationalAuthorityRecord(found));
}

TEST(ControlFieldEdits, NoSequenceLosesAnAddedField) {
    const std::string rec = Record({{"001", "1"}, {"008", k008}, {"245", "10" + kD + "aTitle"}});
    const std::string other008 = "990101s1999    xxu           000 0 fre d";
    {
        // The 008 emptied, then a new one added: the new one is written.
        Utf8MarcRecordClass r;
        r.MarcRecordIn(rec);
        ASSERT_TRUE(r.FldFindFirst("008"));
        r.FldText("");
        r.FldAdd("008", "", other008);
        EXPECT_EQ(AfterWriteAndLoad(r), (std::vector<std::string>{"001 1", "245 " + kD + "aTitle", "008 " + other008}));
    }
    {
        // The 008 retagged, then a new 008 added: both are written.
        Utf8MarcRecordClass r;
        r.MarcRecordIn(rec);
        ASSERT_TRUE(r.FldFindFirst("008"));
        r.FldTag("006");
        r.FldAdd("008", "", other008);
        const auto fields = AfterWriteAndLoad(r);
        EXPECT_NE(std::find(fields.begin(), fields.end(), "006 " + k008), fields.end());
        EXPECT_NE(std::find(fields.begin(), fields.end(), "008 " + other008), fields.end());
    }
    {
        // The 008 deleted, a new one inserted at the cursor.
        Utf8MarcRecordClass r;
        r.MarcRecordIn(rec);
        ASSERT_TRUE(r.FldFindFirst("008"));
        r.FldDelete();
        r.FldInsertAfter("008", "", other008);
        const auto fields = AfterWriteAndLoad(r);
        EXPECT_NE(std::find(fields.begin(), fields.end(), "008 " + other008), fields.end());
    }
    {
        // A control field's text changed, its tag changed: written as edited.
        Utf8MarcRecordClass r;
        r.MarcRecordIn(rec);
        ASSERT_TRUE(r.FldFindFirst("001"));
        r.FldText("2");
        r.FldTag("003");
        EXPECT_EQ(AfterWriteAndLoad(r), (std::vector<std::string>{"003 2", "008 " + k008, "245 " + kD + "aTitle"}));
    }
}

class OptionsFileTest : public testing_support::ConfigDirTest {};

TEST_F(OptionsFileTest, AValueThatIsNoFolderIsAPrefixOfTheFileName) {
    const fs::path dir = dir_;
    testing_support::WriteFile(dir / "PrefixMarcRecordClass.INI", "[Booleans]\nRemoveOclcAlphabeticPrefix=Y\n");
    Utf8MarcRecordClass r;
    r.IniFilePath((dir / "Prefix").string());
    EXPECT_TRUE(r.RemoveOclcAlphabeticPrefix());
    r.RdaReCast502Fields(true);
    EXPECT_NE(testing_support::ReadFile(dir / "PrefixMarcRecordClass.INI").find("RdaReCast502fields=True"),
              std::string::npos);
}

TEST_F(OptionsFileTest, AFailedWriteOfAnOptionIsReported) {
    // A folder below a plain file cannot be made, even by root.
    const fs::path dir = dir_;
    testing_support::WriteFile(dir / "plainfile", "x");
    Utf8MarcRecordClass r;
    r.IniFilePath((dir / "plainfile" / "sub").string() + "/");
    try {
        r.RdaReCast502Fields(true);
        FAIL() << "the write cannot succeed";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::OptionNotWritten));
    }
    EXPECT_TRUE(r.RdaReCast502Fields());  // the value is held all the same
}

TEST_F(OptionsFileTest, FieldOrderKeywordsKeepTheirBlanks) {
    const fs::path dir = dir_ / "cfg";
    testing_support::WriteFile(dir / "bibsup.cfg",
                               "[ExtendedFieldOrder]\n1=001-099 Tag\n2=100-199 Tag \n3=600-655 IND2\n");
    Utf8MarcRecordClass r;
    r.FldOrderFolder(dir.string());
    EXPECT_EQ(r.SummarizeFieldOrderInstructions("B"),
              "001-099 by tag\r\n100-199 in generic order\r\n600-655 by second indicator\r\n001-999 in generic order");
}

TEST(RefusedLoad, TheReasonIsThatOfTheRepairedText) {
    std::string rec = Record({{"001", "1"}, {"245", "10" + kD + "aTitle"}});
    rec.erase(17, 2);  // a leader that lost two characters: repaired on load
    rec.back() = 'x';  // and no record terminator
    Utf8MarcRecordClass r;
    r.MarcRecordIn(rec);
    EXPECT_EQ(r.MarcRecordIn(), "");
    EXPECT_EQ(r.IsMarcErrorText(), iso2709::kRecordNotTerminated);
    EXPECT_EQ(iso2709::Accept(rec).message, iso2709::kRecordNotTerminated);
}

}  // namespace
}  // namespace quillmark
