// Tests of the profile list: IDs, New, Delete, Rename and the switch.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/profile/MainForm.h"
#include "platform/IniFile.h"

namespace quillmark {
namespace {

using testing_support::AppSettingsTest;
using testing_support::WriteFile;

// Drives New, Delete, Rename and the switch through a MainForm, and checks that three places
// agree: the form's profile list, the window's controls and the INI files. The main file holds the
// ordered IDs, the highest ID assigned and the last profile used, while each profile's values sit
// in a Details file named after its ID. Tests lay out files, call StartUp, and queue answers in
// prompts_ before the action that asks for them. Leaving a profile saves the window into it, so
// several tests change a control first and then look for where that change ended up.
constexpr const char* kMain = "Quillmark.INI";

TEST(ProfileIds, TheNextIdCountsLikeAnOdometer) {
    // Digits carry into the letters, and letters into the next letter: AZZ9999 gives BAA0000.
    // Damaged values still yield an ID. In ABC12X4 the digits count up to the X, so 12 becomes 13;
    // ABCXXXX has no digits and counts from 0; A1 is too short and restarts at AAB0000.
    const std::pair<const char*, const char*> cases[] = {
        {"AAA0000", "AAA0001"}, {"AAA9999", "AAB0000"}, {"AAZ9999", "ABA0000"}, {"AZZ9999", "BAA0000"},
        {"ABC0042", "ABC0043"}, {"A1", "AAB0000"},      {"ABC12X4", "ABC0013"}, {"ABCXXXX", "ABC0001"},
    };
    for (const auto& [highest, next] : cases) EXPECT_EQ(NextProfileId(highest), std::optional<std::string>(next));
    // The last ID has no successor, and the result is empty instead of wrapping round to IDs
    // already given out.
    EXPECT_EQ(NextProfileId("ZZZ9999"), std::nullopt);
}

// Each test gets a new form_, but StartUp is left to the test so that it can put its files in
// place first.
class ProfileListTest : public AppSettingsTest {
protected:
    // Reads the file and not the form, so a list changed only in memory does not pass.
    std::vector<std::string> ListedIds() { return ReadProfileList(kMain); }
    MainForm form_;
};

TEST_F(ProfileListTest, TheFirstProfileGetsTheFirstId) {
    form_.StartUp({});
    prompts_.inputs = {std::string("First profile")};
    form_.NewProfile();
    ASSERT_EQ(prompts_.inputPrompts, std::vector<std::string>{"What is the name of your new profile?"});
    EXPECT_EQ(prompts_.inputTitles[0], "Define new Quillmark profile");
    EXPECT_EQ(ReadIniStringOrEmpty(kMain, "Profiles", "HighestAssigned", 20), "AAA0001");
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"AAA0001"});
    EXPECT_EQ(ReadIniStringOrEmpty(kMain, "Profiles", "Profile1", 20), "NONESUCH");
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 0);
    EXPECT_EQ(form_.Form().Caption(), "Quillmark - First profile");
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.AAA0001Details.INI", "AAA0001Details", "Name", 100), "First profile");
    EXPECT_EQ(form_.Form().SpinValue("UpDown1_0"), 30);
}

// On a fresh install the first profile holds the starting values of a new
// profile, stored in its Details file, not those of the empty window.
TEST_F(ProfileListTest, TheFirstProfileHoldsTheStartingValues) {
    form_.StartUp({});
    prompts_.inputs = {std::string("First profile")};
    form_.NewProfile();
    ASSERT_TRUE(form_.Profiles().HasCurrent());
    // Expected values come from a default ProfileRecord, so most checks follow a change of the
    // defaults.
    const ProfileRecord fresh;
    const ProfileRecord& made = form_.Profiles().Current();
    EXPECT_EQ(made.SuppressionOf4xx, 1);
    EXPECT_EQ(made.RecordsPerBnaFile, fresh.RecordsPerBnaFile);
    EXPECT_EQ(made.Rda245040b, fresh.Rda245040b);
    EXPECT_EQ(made.Rda502040b, fresh.Rda502040b);
    // Pointers to members let one loop check the switches that start on; made.*on reads the one in
    // turn.
    for (bool ProfileRecord::*on : {&ProfileRecord::AuthOutputOnlyChanges, &ProfileRecord::BibOutputOnlyChanges,
                                    &ProfileRecord::BibBnaOmit5XX, &ProfileRecord::BibReportTreaties,
                                    &ProfileRecord::ChangeDateInX50Y, &ProfileRecord::IncludeLocal,
                                    &ProfileRecord::UseCello})
        EXPECT_TRUE(made.*on);
    // One switch that starts off, so that turning everything on would not pass.
    EXPECT_FALSE(made.PersonalBorn);
    const std::string details = "Quillmark.AAA0001Details.INI";
    EXPECT_EQ(ReadIniStringOrEmpty(details, "AAA0001Details", "UseCello", 20), "True");
    EXPECT_EQ(ReadIniStringOrEmpty(details, "AAA0001Details", "Rda245040b", 20), fresh.Rda245040b);
    EXPECT_EQ(ReadIniStringOrEmpty(details, "AAA0001Details", "RecordsPerBnaFile", 20),
              std::to_string(fresh.RecordsPerBnaFile));
}

TEST_F(ProfileListTest, ACancelledOrEmptyNameCreatesNothing) {
    form_.StartUp({});
    // One answer for each NewProfile call: a cancelled prompt, then an accepted but empty name.
    prompts_.inputs = {std::nullopt, std::string("")};
    form_.NewProfile();
    form_.NewProfile();
    EXPECT_TRUE(form_.Profiles().Empty());
    EXPECT_TRUE(ListedIds().empty());
}

TEST_F(ProfileListTest, ANewProfileTakesTheWindowsSettingsAndLeavesTheOtherOnesLimits) {
    CopyAllFixtures();
    // Start-up must load AAA0001, whose stored update limit of 7 differs from the 30 a new profile
    // gets. Otherwise a copied limit could not be told from a fresh one.
    ASSERT_TRUE(WriteIniString(kMain, "Profiles", "LastProfileUsed", "AAA0001"));
    form_.StartUp({});
    // This change is not yet saved. It has to reach both the profile being left and the new one,
    // which takes its settings from the window.
    form_.Form().SetChecked("chkRda502", true);
    prompts_.inputs = {std::string("Copy")};
    form_.NewProfile();
    ASSERT_EQ(form_.Profiles().LastIndex(), 2);
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 2);
    const ProfileRecord& made = form_.Profiles().Current();
    EXPECT_EQ(made.ProfileId, "AAA0003");
    EXPECT_EQ(made.Name, "Copy");
    EXPECT_EQ(made.UpdateLimit, 30);
    EXPECT_EQ(made.ReviewLimit, 30);
    EXPECT_TRUE(made.Rda502);
    EXPECT_EQ(made.MarcFile, "/data/in/records.mrc");
    // The profile left keeps its own limits, and was saved with the window's switch.
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.AAA0001Details.INI", "AAA0001Details", "UpdateLimit", 20), "7");
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.AAA0001Details.INI", "AAA0001Details", "Rda502", 20), "True");
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"AAA0001", "AAA0002", "AAA0003"}));
    EXPECT_EQ(form_.Form().ProfileNames().back(), "Copy");
    EXPECT_EQ(ReadLastProfileUsed(kMain), "AAA0003");
}

TEST_F(ProfileListTest, ANewProfileThatCannotBeSavedIsNotKept) {
    CopyAllFixtures();
    form_.StartUp({});
    const int before = form_.Profiles().LastIndex();
    const int current = form_.Profiles().CurrentIndex();
    // This text does not pass the checks made on saving, so NewProfile must take back what it
    // began: the list entry, the current index, the Details file and the name in the window.
    form_.Form().SetText("txt046_0", "12");
    prompts_.inputs = {std::string("Doomed")};
    form_.NewProfile();
    EXPECT_EQ(form_.Profiles().LastIndex(), before);
    EXPECT_EQ(form_.Profiles().CurrentIndex(), current);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"AAA0001", "AAA0002"}));
    EXPECT_FALSE(std::filesystem::exists(config_ / "Quillmark.AAA0003Details.INI"));
    EXPECT_EQ(form_.Form().ProfileNames().size(), 2u);
    // The window shows the kept profile's limit of 5, not the 30 of the abandoned one.
    EXPECT_EQ(form_.Form().SpinValue("UpDown1_0"), 5);
}

TEST_F(ProfileListTest, AnIdInUseIsNeverHandedOutAgain) {
    // A damaged HighestAssigned would restart at AAB0000, which a profile already has.
    WriteFile(config_ / kMain, "[Profiles]\nProfile0=AAB0000\nHighestAssigned=A1\n");
    // AAB0001 is not in the list, but its Details file remains, and reusing the ID would mix old
    // values into a new profile. The search therefore passes AAB0000, which is listed, and
    // AAB0001, which has a file, and settles on AAB0002.
    WriteFile(config_ / "Quillmark.AAB0001Details.INI", "[AAB0001Details]\nName=Deleted earlier\n");
    form_.StartUp({});
    prompts_.inputs = {std::string("Next")};
    form_.NewProfile();
    EXPECT_EQ(form_.Profiles().Current().ProfileId, "AAB0002");
    // The damaged value is replaced by the ID really given out, so the next search starts from
    // there.
    EXPECT_EQ(ReadIniStringOrEmpty(kMain, "Profiles", "HighestAssigned", 20), "AAB0002");
}

TEST_F(ProfileListTest, DeletingTheOnlyProfileLeavesAnEmptyList) {
    form_.StartUp({});
    prompts_.inputs = {std::string("Only")};
    form_.NewProfile();
    // The first answer is No, and the profile must still be there (a last index of 0 means one
    // profile) before the second attempt deletes it.
    prompts_.yesNo = {false};
    form_.DeleteProfile();
    EXPECT_EQ(form_.Profiles().LastIndex(), 0);
    EXPECT_EQ(prompts_.questions.back(), "Are you sure you want to delete this profile?\n\nOnly");
    prompts_.yesNo = {true};
    form_.DeleteProfile();
    EXPECT_TRUE(form_.Profiles().Empty());
    EXPECT_FALSE(form_.Profiles().HasCurrent());
    EXPECT_EQ(ReadIniStringOrEmpty(kMain, "Profiles", "Profile0", 20), "NONESUCH");
    // Deleting removes the list entry only. The Details file stays, and its presence keeps the ID
    // from being given out again.
    EXPECT_TRUE(std::filesystem::exists(config_ / "Quillmark.AAA0001Details.INI"));
    // Nothing is current: the page buttons do nothing.
    form_.PageButtonClick(0);
    EXPECT_EQ(form_.Form().Page(), 0);
}

TEST_F(ProfileListTest, DeletingLoadsTheFirstRemainingProfileWithItsOwnSettings) {
    CopyAllFixtures();
    ASSERT_TRUE(WriteIniString(kMain, "Profiles", "LastProfileUsed", "AAA0001"));
    form_.StartUp({});
    form_.Form().SetChecked("chkRda502", true);
    form_.SelectProfile(1);
    // Stops here if the switch was refused, because the deletion below would then hit the wrong
    // profile.
    ASSERT_EQ(form_.Profiles().CurrentIndex(), 1);
    // An unsaved change in the profile about to go. Deleting loads another profile, but unlike a
    // switch it must not save the window first: the file checked at the end still holds 200.
    form_.Form().SetText("txtAuthorityTo", "999");
    prompts_.yesNo = {true};
    form_.DeleteProfile();
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 0);
    EXPECT_EQ(form_.Profiles().Current().ProfileId, "AAA0001");
    EXPECT_EQ(form_.Form().Text("txtMarcRecord"), "/data/in/records.mrc");
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"AAA0001"});
    // The deleted profile's window settings reached no profile.
    EXPECT_EQ(ReadIniStringOrEmpty("Quillmark.AAA0002Details.INI", "AAA0002Details", "AuthorityTo", 20), "200");
}

TEST_F(ProfileListTest, RenamingWritesOnlyTheName) {
    CopyAllFixtures();
    form_.StartUp({});
    const std::string before = ConfigFile("Quillmark.AAA0002Details.INI");
    // The first answer renames; the empty second one must leave the name as it is.
    prompts_.inputs = {std::string("Renamed"), std::string("")};
    form_.RenameProfile();
    EXPECT_EQ(prompts_.inputDefaults[0], "Authorities from Voyager");
    EXPECT_EQ(prompts_.inputTitles[0], "Re-name Quillmark profile");
    EXPECT_EQ(form_.Form().Caption(), "Quillmark - Renamed");
    EXPECT_EQ(form_.Form().ProfileNames()[1], "Renamed");
    std::string expected = before;
    // 24 is the length of the old name. Comparing the whole file with this edited copy shows that
    // no other key was added, dropped or rewritten.
    expected.replace(expected.find("Authorities from Voyager"), 24, "Renamed");
    EXPECT_EQ(ConfigFile("Quillmark.AAA0002Details.INI"), expected);
    form_.RenameProfile();
    EXPECT_EQ(form_.Profiles().Current().Name, "Renamed");
}

TEST_F(ProfileListTest, ASwitchAwayFromAProfileThatFailsItsChecksKeepsIt) {
    CopyAllFixtures();
    form_.StartUp({});
    form_.Form().SetText("txt046_0", "x");
    form_.SelectProfile(0);
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 1);
    // The window's own list must also point at the kept profile, or it would show one profile's
    // name over another's settings.
    EXPECT_EQ(form_.Form().ProfileIndex(), 1);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    // With the box empty the checks pass, so the same switch now succeeds and is recorded as the
    // last profile used.
    form_.Form().SetText("txt046_0", "");
    form_.SelectProfile(0);
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 0);
    EXPECT_EQ(form_.Form().Caption(), "Quillmark - Main conversion");
    EXPECT_EQ(ReadLastProfileUsed(kMain), "AAA0001");
}

TEST_F(ProfileListTest, ProfilesOfAMainSettingsFileInAnotherFolderLiveBesideIt) {
    // Nothing is copied into the usual config folder, so the names found below can only come from
    // this one.
    const auto folder = dir_ / "elsewhere";
    std::filesystem::create_directories(folder);
    for (auto name : {"Quillmark.INI", "Quillmark.AAA0001Details.INI", "Quillmark.AAA0002Details.INI"}) {
        std::filesystem::copy_file(testing_support::AppTestData() / name, folder / name);
    }
    form_.StartUp({"-i", (folder / "Quillmark.INI").string()});
    // The folder ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(form_.SettingsFolder(), folder.string() + "/");
    EXPECT_EQ(form_.Form().ProfileNames(), (std::vector<std::string>{"Main conversion", "Authorities from Voyager"}));
}

}  // namespace
}  // namespace quillmark
