// Tests of the main settings file: its values, the profile list, the stored
// passwords and what start-up offers from them.
#include "app/profile/MainSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AppTestSupport.h"
#include "app/profile/MainForm.h"
#include "app/profile/PasswordScrambler.h"
#include "platform/IniFile.h"

namespace quillmark {
namespace {

using testing_support::AppSettingsTest;
using testing_support::WriteFile;

// Moves main settings between MainSettings values and Quillmark.INI, and checks what start-up
// offers from them. Read tests lay down file text first, write tests start from a MainSettings
// value, and both finish by reading the file back through the app's own readers. Files are laid
// out before any read or StartUp call. The two tests that run a whole MainForm also depend on the
// stored passwords: one that cannot be read leads to a prompt, and an empty one keeps sources
// switched off.
class MainSettingsTest : public AppSettingsTest {};

TEST_F(MainSettingsTest, ValuesAreReadAsTheFileHoldsThem) {
    CopyFixture("Quillmark.INI");
    Utf8MarcRecordClass shared;
    const MainSettings s = ReadMainSettingsValues("Quillmark.INI", shared);
    EXPECT_EQ(s.DSN, "VoyagerRead");
    EXPECT_EQ(s.TNP, "ALPHADB.");
    EXPECT_EQ(s.UID, "reader");
    EXPECT_EQ(s.PWD, "readonly");  // kept in clear by an older file
    EXPECT_EQ(s.Signon, "cat01");
    EXPECT_EQ(s.Password, "");
    EXPECT_EQ(s.Happening, 12);
    EXPECT_EQ(s.INI, "/opt/voyager/");
    // An absent file gives true for this setting, so false can only have come from the file's own
    // text.
    EXPECT_FALSE(s.OutputFileForEachOwningLibrary);
    EXPECT_TRUE(ReadDebugOn("Quillmark.INI", shared));
    EXPECT_EQ(ReadProfileList("Quillmark.INI"), (std::vector<std::string>{"AAA0001", "AAA0002"}));
    EXPECT_EQ(ReadLastProfileUsed("Quillmark.INI"), "AAA0002");
}

TEST_F(MainSettingsTest, AMissingFileReadsAsNoSettings) {
    Utf8MarcRecordClass shared;
    const MainSettings s = ReadMainSettingsValues("Quillmark.INI", shared);
    EXPECT_TRUE(s.DSN.empty());
    EXPECT_EQ(s.Happening, 0);
    // Absence is not the same as False here: with no file this switch reads as on, while the debug
    // switch below reads as off.
    EXPECT_TRUE(s.OutputFileForEachOwningLibrary);
    EXPECT_FALSE(ReadDebugOn("Quillmark.INI", shared));
    EXPECT_TRUE(ReadProfileList("Quillmark.INI").empty());
}

TEST_F(MainSettingsTest, HappeningIsTheNumberTheTextBeginsWith) {
    // Reading stops at the first character that cannot continue a whole number, so "2.5" gives 2
    // and "12abc" gives 12. The last case exceeds a 32-bit int (2147483647) and must give 0, not a
    // clamped or wrapped number.
    const std::pair<const char*, int> cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0}, {" 7", 7}, {"2.5", 2},
                                                 {"99999999999", 0}};
    Utf8MarcRecordClass shared;
    for (const auto& [stored, expected] : cases) {
        ASSERT_TRUE(WriteIniString("Quillmark.INI", "Voyager", "Happening", stored));
        EXPECT_EQ(ReadMainSettingsValues("Quillmark.INI", shared).Happening, expected) << stored;
    }
}

TEST_F(MainSettingsTest, TheProfileListEndsAtTheFirstEmptyOrNonesuchEntry) {
    WriteFile(config_ / "Quillmark.INI", "[Profiles]\nProfile0=NONESUCH\nProfile1=AAA0001\n");
    EXPECT_TRUE(ReadProfileList("Quillmark.INI").empty());
    // Profile1 is absent and reads as empty, which ends the list, so AAA0003 under Profile2 is not
    // reached.
    WriteFile(config_ / "Quillmark.INI", "[Profiles]\nProfile0=AAA0001\nProfile2=AAA0003\n");
    EXPECT_EQ(ReadProfileList("Quillmark.INI"), std::vector<std::string>{"AAA0001"});
}

TEST_F(MainSettingsTest, WritingTheListEndsItAndLeavesOlderKeysBeyond) {
    WriteFile(config_ / "Quillmark.INI", "[Profiles]\nProfile4=AAA0009\n");
    // Three IDs fill Profile0 to Profile2, and the end marker goes into Profile3. The old Profile4
    // stays in the file, so when a shorter list replaces a longer one, it is the marker that keeps
    // readers from running on into stale IDs.
    ASSERT_TRUE(WriteProfileList("Quillmark.INI", {"AAA0001", "AAA0002", "AAA0003"}));
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.INI", "Profiles", "Profile3", 50), "NONESUCH");
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.INI", "Profiles", "Profile4", 50), "AAA0009");
    EXPECT_EQ(ReadProfileList("Quillmark.INI").size(), 3u);
}

TEST_F(MainSettingsTest, PasswordsAreStoredScrambledInAFileOnlyItsOwnerReads) {
    MainSettings s;
    // The blanks at both ends belong to the password and have to come back from the file as they
    // were.
    s.PWD = " read only ";
    s.Password = "cataloging password 2";
    s.OutputFileForEachOwningLibrary = false;
    // The file exists beforehand with a comment and mode 0644. The checks below therefore cover
    // rewriting: the comment must survive, and the mode must be narrowed, not merely set when a
    // file is created.
    WriteFile(config_ / "Quillmark.INI", "; shared\n[Debug]\nDebugOn=False\n");
    ::chmod((config_ / "Quillmark.INI").c_str(), 0644);
    ASSERT_TRUE(WriteMainSettingsValues("Quillmark.INI", s));

    const std::string file = ConfigFile("Quillmark.INI");
    // The search text leaves out the outer blanks, so a trimmed clear copy would be found as well.
    EXPECT_EQ(file.find("read only"), std::string::npos);
    EXPECT_EQ(file.find("cataloging password"), std::string::npos);
    EXPECT_NE(file.find("OutputFileForEachOwningLibrary=False"), std::string::npos);
    EXPECT_NE(file.find("; shared"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((config_ / "Quillmark.INI").c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Utf8MarcRecordClass shared;
    const MainSettings back = ReadMainSettingsValues("Quillmark.INI", shared);
    EXPECT_EQ(back.PWD, " read only ");
    EXPECT_EQ(back.Password, "cataloging password 2");
}

TEST_F(MainSettingsTest, ALongPasswordReadsBackWhole) {
    // The scrambled form of a long password is far longer than other settings.
    MainSettings s;
    s.PWD = std::string(120, 'p') + " end";
    s.Password = std::string(60, 'c');
    ASSERT_TRUE(WriteMainSettingsValues("Quillmark.INI", s));
    // Proves that the stored text is long enough to be cut by a 200-character read; otherwise the
    // comparisons below would show little.
    ASSERT_GT(ReadIniStringOrEmpty("Quillmark.INI", "ODBC", "PWD", 4096).size(), 200u);

    Utf8MarcRecordClass shared;
    const MainSettings back = ReadMainSettingsValues("Quillmark.INI", shared);
    EXPECT_EQ(back.PWD, s.PWD);
    EXPECT_EQ(back.Password, s.Password);
}

TEST_F(MainSettingsTest, AnUnreadablePasswordIsAskedForAtStartUp) {
    // Both values look like number lists but hold too few numbers, so each password needs its own
    // prompt.
    WriteFile(config_ / "Quillmark.INI", "[ODBC]\nDSN=d\nTNP=t.\nUID=u\nPWD=12 34\n[Voyager]\nPassword=1 2 3 4 5\n");
    // Answers are used in order: the ODBC password is typed again, and the second prompt is
    // cancelled.
    prompts_.inputs = {std::string("typed again"), std::nullopt};
    MainForm form;
    form.StartUp({});
    ASSERT_EQ(prompts_.inputPrompts.size(), 2u);
    EXPECT_NE(prompts_.inputPrompts[0].find("ODBC password cannot be read"), std::string::npos);
    EXPECT_EQ(form.Settings().PWD, "typed again");
    // After a cancelled prompt the password is empty; the unreadable stored text is not used in
    // its place.
    EXPECT_EQ(form.Settings().Password, "");
}

// One row of the start-up table: the settings to store and what the window must then offer. The
// name is printed with each failed check, because all rows share one loop.
struct AvailabilityCase {
    const char* name;
    MainSettings settings;
    bool voyagerSources;  // 1 to 7
    bool dateSources;     // 8 and 9
    bool production;
    // Page 5 needs the cataloging settings on top of the read-only ones; a missing happening
    // location does not remove it.
    int lastPage;
};

TEST_F(MainSettingsTest, StartUpOffersTheSourcesTheSettingsAllow) {
    MainSettings readOnly;
    readOnly.DSN = "d";
    readOnly.TNP = "t.";
    readOnly.UID = "u";
    readOnly.PWD = "p";
    // Each value is copied from the one before and changed in one respect, so a difference between
    // rows points to the settings just added or cleared.
    MainSettings noHappening = readOnly;
    noHappening.Signon = "s";
    noHappening.Password = "pw";
    noHappening.INI = "/v/";
    MainSettings full = noHappening;
    full.Happening = 580;
    MainSettings catalogingOnly = full;
    // Only PWD goes, yet the row expects the same as no settings at all: the cataloging sign-on
    // opens nothing without the read-only one.
    catalogingOnly.PWD.clear();
    const AvailabilityCase cases[] = {
        {"nothing", MainSettings{}, false, false, false, 4},
        {"read-only", readOnly, true, false, false, 4},
        {"no happening location", noHappening, true, false, false, 5},
        {"complete", full, true, true, true, 5},
        {"cataloging without the read-only password", catalogingOnly, false, false, false, 4},
    };
    for (const auto& c : cases) {
        // The file is carried from row to row, so empty values must overwrite stored ones. If the
        // cleared PWD of the last row were skipped, the "p" of the row before would remain and the
        // sources would be enabled.
        ASSERT_TRUE(WriteMainSettingsValues("Quillmark.INI", c.settings));
        MainForm form;
        form.StartUp({});
        const FormState& f = form.Form();
        EXPECT_TRUE(f.Enabled("optRecordSource_0")) << c.name;
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(f.Enabled(ControlName("optRecordSource", n)), c.voyagerSources) << c.name;
        for (auto box : {"txtVoyagerAuthorityIDs", "txtVoyagerBibIDs", "txtAuthorityFrom", "txtAuthorityTo",
                         "txtBibliographicFrom", "txtBibliographicTo", "cmdBrowse_1", "cmdBrowse_2"}) {
            EXPECT_EQ(f.Enabled(box), c.voyagerSources) << c.name << " " << box;
        }
        for (auto name : {"optRecordSource_8", "optRecordSource_9", "DTPicker1A_0", "DTPicker1A_1", "DTPicker1B_0",
                          "DTPicker1B_1"}) {
            EXPECT_EQ(f.Enabled(name), c.dateSources) << c.name << " " << name;
        }
        EXPECT_EQ(f.Visible("chkProduction"), c.production) << c.name;
        EXPECT_EQ(f.LastPage(), c.lastPage) << c.name;
        EXPECT_EQ(f.Choice("optRecordSource"), 0) << c.name;
    }
}

}  // namespace
}  // namespace quillmark
