// Construction of the record object: options file, option properties,
// institution codes and character-set settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

// Gives the file helpers short names. The base class supplies dir_, and a file in its "config"
// folder is picked up by a record object without any IniFilePath call.
class RecordOptionsTest : public testing_support::ConfigDirTest {
protected:
    void Write(const fs::path& p, const std::string& text) { testing_support::WriteFile(p, text); }
    std::string Read(const fs::path& p) { return testing_support::ReadFile(p); }
};

// These values are the baseline for the tests below: an option that a file does not mention is
// expected to fall back to them.
TEST_F(RecordOptionsTest, DefaultsWithoutOptionsFile) {
    Utf8MarcRecordClass r;
    EXPECT_TRUE(r.RemoveDuplicative035Fields());
    EXPECT_FALSE(r.RemoveDuplicateOclcNumbers());
    EXPECT_FALSE(r.RemoveOclcAlphabeticPrefix());
    EXPECT_FALSE(r.OclcNumbersHaveLeadingZeroes());
    EXPECT_FALSE(r.RdaReCast502Fields());
    EXPECT_TRUE(r.ForceInvalidIndicatorValues());
    EXPECT_FALSE(r.DisableUtf8Decomposition());
    EXPECT_FALSE(r.CharactersDecomposed());
    EXPECT_FALSE(r.ReferringToVoyagerIsOK());
    EXPECT_EQ(r.IniFilePath(), "");
    EXPECT_FALSE(r.DebugOn());
    EXPECT_EQ(r.Nuc(), "");
    EXPECT_EQ(r.CharacterSetIn(), "U");
    EXPECT_EQ(r.CharacterSetOut(), "U");
    EXPECT_TRUE(r.Utf8Mode());
    EXPECT_EQ(r.SortingIndicatorFor653Field(), "9");
    EXPECT_EQ(r.CountWithStack(), 0);
    EXPECT_TRUE(r.TestFieldOrder());
    EXPECT_TRUE(r.TestSubfieldOrder());
    EXPECT_FALSE(r.MakeNoChange());
    EXPECT_FALSE(r.IgnoreSfdOrder());
}

TEST_F(RecordOptionsTest, OptionsFileOfSettingsFolderReadWithTruthWords) {
    // The file must exist before the record object is built, because the options are read during
    // construction. Section and file name are in lower case here and are still matched. Blanks
    // around a value are ignored, and "yes", "1", "TRUE" and "-1" all count as true.
    Write(dir_ / "config" / "marcrecordclass.ini",
          "[booleans]\r\nRemoveDuplicateOclcNumbers=yes\r\nRemoveDuplicate035Fields=Ja\r\n"
          "RemoveOclcAlphabeticPrefix= 1 \r\nOclcNumbersHaveLeadingZeroes=TRUE\r\nRdaReCast502fields=-1\r\n");
    Utf8MarcRecordClass r;
    EXPECT_TRUE(r.RemoveDuplicateOclcNumbers());
    EXPECT_FALSE(r.RemoveDuplicative035Fields());  // present but not a truth word
    EXPECT_TRUE(r.RemoveOclcAlphabeticPrefix());
    EXPECT_TRUE(r.OclcNumbersHaveLeadingZeroes());
    EXPECT_TRUE(r.RdaReCast502Fields());
}

TEST_F(RecordOptionsTest, IniFilePathNamesTheFileInsideTheFolder) {
    // Two candidates are laid out: one inside the folder Cfg, one whose name merely starts with
    // "Cfg". Since Cfg exists as a folder, the file inside it is read and the other is ignored,
    // even without a trailing separator on the path.
    Write(dir_ / "Cfg" / "MarcRecordClass.INI", "[Booleans]\nRemoveDuplicateOclcNumbers=Y\n");
    Write(dir_ / "CfgMarcRecordClass.INI", "[Booleans]\nRemoveOclcAlphabeticPrefix=Y\n");
    Utf8MarcRecordClass r;
    r.IniFilePath((dir_ / "Cfg").string());
    EXPECT_TRUE(r.RemoveDuplicateOclcNumbers());
    EXPECT_FALSE(r.RemoveOclcAlphabeticPrefix());
    // The file has no key for this option, so the re-read triggered by the next line brings back
    // the default, true.
    r.RemoveDuplicative035Fields(false);
    r.IniFilePath((dir_ / "Cfg").string() + "/");
    EXPECT_TRUE(r.RemoveDuplicative035Fields());  // re-read: the assignment is overridden
}

TEST_F(RecordOptionsTest, AssignedOptionsAreWrittenBackUnderTheirKeys) {
    Utf8MarcRecordClass r;
    r.RdaReCast502Fields(true);  // no IniFilePath: nothing written
    EXPECT_FALSE(fs::exists(dir_ / "config" / "MarcRecordClass.INI"));
    // The folder has to exist before the path is assigned, otherwise "Cfg" would be taken as a
    // prefix of the file name.
    fs::create_directories(dir_ / "Cfg");
    r.IniFilePath((dir_ / "Cfg").string());
    r.RdaReCast502Fields(true);
    r.RemoveDuplicateOclcNumbers(false);
    r.OclcNumbersHaveLeadingZeroes(true);
    r.RemoveOclcAlphabeticPrefix(false);
    r.RemoveDuplicative035Fields(false);  // never written back
    // The keys stand in the order of the assignments above, and a false value is written out
    // instead of being left off.
    EXPECT_EQ(Read(dir_ / "Cfg" / "MarcRecordClass.INI"),
              "[Booleans]\r\nRdaReCast502fields=True\r\nRemoveDuplicateOclcNumbers=False\r\n"
              "OclcNumbersHaveLeadingZeroes=True\r\nRemoveOclcAlphabeticPrefix=False\r\n");
    Utf8MarcRecordClass again;
    again.IniFilePath((dir_ / "Cfg").string());
    EXPECT_TRUE(again.RdaReCast502Fields());
    EXPECT_TRUE(again.OclcNumbersHaveLeadingZeroes());
    // The false assigned to the first object never reached the file, so a fresh object has the
    // default again.
    EXPECT_TRUE(again.RemoveDuplicative035Fields());
}

TEST_F(RecordOptionsTest, DebugFilePathEndsWithSeparatorAndSwitchesDebugOn) {
    Utf8MarcRecordClass r;
    r.DebugFilePath("");
    EXPECT_FALSE(r.DebugOn());
    // The added separator matches the style of the path: a backslash here, a slash for
    // "/tmp/dumps" below.
    r.DebugFilePath("D:\\Dumps");
    EXPECT_EQ(r.DebugFilePath(), "D:\\Dumps\\");
    EXPECT_TRUE(r.DebugOn());
    // Debugging is switched off by hand first, so the next lines show that an empty path clears
    // the folder without switching it on again.
    r.DebugOn(false);
    r.DebugFilePath("");
    EXPECT_EQ(r.DebugFilePath(), "");
    EXPECT_FALSE(r.DebugOn());
    r.DebugFilePath("/tmp/dumps");
    EXPECT_EQ(r.DebugFilePath(), "/tmp/dumps/");
}

TEST_F(RecordOptionsTest, NucCollapsedAndSearchTextFollowsIt) {
    Utf8MarcRecordClass r;
    r.Nuc("  DLC   DNLM ");
    EXPECT_EQ(r.Nuc(), "DLC DNLM");
    // Every code is preceded by the subfield delimiter and "5", so the text matches whole $5
    // subfield starts. The literal is split because a hex escape takes in all hex digits that
    // follow, and "5D" would otherwise become part of it.
    EXPECT_EQ(r.NucSearchText(), "\x1F" "5DLC \x1F" "5DNLM");
    r.Nuc("");
    EXPECT_EQ(r.Nuc(), "");
    EXPECT_EQ(r.NucSearchText(), "");  // local codes can be switched off
}

TEST_F(RecordOptionsTest, NationalAuthorityInstitutionsInComparisonForm) {
    Utf8MarcRecordClass r;
    // Read before the assignment, so that the comparison below is between the default and a list
    // that has passed through the setter, which folds "CMalG-V" to upper case.
    const std::string initial = r.NationalAuthorityInstitutions();
    r.NationalAuthorityInstitutions("DLC DNLM CMalG-V");
    EXPECT_EQ(r.NationalAuthorityInstitutions(), initial);  // the default is already in that form
    EXPECT_EQ(initial.substr(0, 9), "DLC DNLM ");
    EXPECT_EQ(initial.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
}

TEST_F(RecordOptionsTest, CharacterSetSettings) {
    Utf8MarcRecordClass r;
    for (const char* good : {"V", "O", "M", "U", "L", "Marc8"}) {
        r.CharacterSetIn(good);
        // A longer name is stored as its first letter, so "Marc8" reads back as "M".
        EXPECT_EQ(r.CharacterSetIn(), std::string(1, good[0]));
    }
    // Input values are neither trimmed nor folded to upper case: "u" and " U" are refused although
    // "U" is valid.
    for (const char* bad : {"", "u", " U", "X"}) {
        try {
            r.CharacterSetIn(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), 380);
            EXPECT_EQ(e.Source(), "MarcClass");
            EXPECT_EQ(e.Message(), "Invalid value for CharacterSetIn property");
        }
    }
    struct Case {
        const char* value;
        const char* stored;
        bool utf8;
    };
    // The output setter is more lenient than the input one: " utf8" is trimmed and folded to "U",
    // "m" becomes "M", and "Y" is stored as "M". Among these cases UTF-8 mode is on for "U" alone.
    for (const Case& c : {Case{"Y", "M", false}, Case{" utf8", "U", true}, Case{"m", "M", false},
                          Case{"V", "V", false}, Case{"L", "L", false}, Case{"O", "O", false}}) {
        r.CharacterSetOut(c.value);
        EXPECT_EQ(r.CharacterSetOut(), c.stored) << c.value;
        EXPECT_EQ(r.Utf8Mode(), c.utf8) << c.value;
    }
    r.CharacterSetOut("ULC");
    EXPECT_TRUE(r.UlcFlag());
    r.CharacterSetOut("M");
    EXPECT_FALSE(r.UlcFlag());  // the 880 pattern belongs to "ULC" alone
    // The flag is raised again so that the change to "U" has something to clear.
    r.CharacterSetOut("ULC");
    r.CharacterSetOut("U");
    EXPECT_FALSE(r.UlcFlag());
    try {
        r.CharacterSetOut("Q");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 380);
        EXPECT_EQ(e.Message(), "Invalid value for CharacterSetOut property: Q");
    }
    // The refused "Q" leaves the earlier setting in force.
    EXPECT_EQ(r.CharacterSetOut(), "U");
}

}  // namespace
}  // namespace quillmark
