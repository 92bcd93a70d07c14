// Tests of loading a profile into the window and saving the window into it.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/profile/DetailsKeys.h"
#include "app/profile/MainForm.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace quillmark {
namespace {

using testing_support::AppSettingsTest;
using testing_support::WriteFile;

// Follows a profile from its Details file into the record and the window, and back. StartUp picks
// the profile and shows it, LoadProfile reads it again, and SaveProfile checks the window's
// entries before it writes them to the file and notes the profile as the one used last. Most tests
// start on the fixture copies, change a control, save, and then compare the file, the record and
// the messages the user was shown. Exit saves too, and its result tells whether the window may
// close.
constexpr const char* kMain = "Quillmark.INI";
constexpr const char* kFirst = "Quillmark.AAA0001Details.INI";
constexpr const char* kSecond = "Quillmark.AAA0002Details.INI";

class ProfileLoadSaveTest : public AppSettingsTest {
protected:
    // Starts the form on the fixtures with the first profile current.
    void StartOnFirstProfile() {
        CopyAllFixtures();
        // The fixture names AAA0002 as the profile used last, so this must be changed before
        // StartUp reads it.
        ASSERT_TRUE(WriteIniString(kMain, "Profiles", "LastProfileUsed", "AAA0001"));
        form_.StartUp({});
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_EQ(form_.Profiles().CurrentIndex(), 0);
    }
    // Reads the file and not the record in memory, so a test sees what SaveProfile really wrote.
    std::string Stored(const char* file, const char* section, const char* key) {
        return ReadIniStringOrEmpty(file, section, key, 2000);
    }
    MainForm form_;
};

TEST_F(ProfileLoadSaveTest, StartUpSelectsTheProfileUsedLastAndShowsIt) {
    CopyAllFixtures();
    form_.StartUp({});
    EXPECT_EQ(form_.Profiles().CurrentIndex(), 1);
    EXPECT_EQ(form_.Form().ProfileNames(), (std::vector<std::string>{"Main conversion", "Authorities from Voyager"}));
    EXPECT_EQ(form_.Form().ProfileIndex(), 1);
    EXPECT_EQ(form_.Form().Caption(), "Quillmark - Authorities from Voyager");
    EXPECT_EQ(form_.State().DetailsSection, "AAA0002Details");
    const ProfileRecord& p = form_.Profiles().Current();
    EXPECT_EQ(p.SelectionMethod, 3);
    EXPECT_EQ(p.AuthorityFrom, "100");
    EXPECT_EQ(form_.Form().Text("txtAuthorityTo"), "200");
    EXPECT_EQ(form_.Form().SpinValue("UpDown1_0"), 5);
    // The spinner's count of 5 is shown in records, as 5000.
    EXPECT_EQ(form_.Form().Text("txtUpDown1_0"), "5000");
    // A profile read from the settings: the Voyager sources are offered.
    EXPECT_EQ(form_.Form().Choice("optRecordSource"), 3);
}

TEST_F(ProfileLoadSaveTest, EveryKeyRoundTripsAndTheRestOfTheFileStays) {
    StartOnFirstProfile();
    // This has to be a copy: SaveProfile changes the current record, and a reference would compare
    // it with itself.
    const ProfileRecord loaded = form_.Profiles().Current();
    EXPECT_EQ(loaded.Name, "Main conversion");
    EXPECT_EQ(loaded.RdaForce338, "other (audio carrier) [sz]");
    EXPECT_EQ(form_.Form().ChoiceText("cmbForce338"), "other (audio carrier) [sz]");

    form_.SaveProfile();
    ASSERT_TRUE(form_.ProfileSaved());
    const ProfileRecord& saved = form_.Profiles().Current();
    const std::string fixture = testing_support::ReadFile(testing_support::AppTestData() / kFirst);
    for (const DetailsKey& row : DetailsKeys()) {
        const std::string written = Stored(kFirst, "AAA0001Details", std::string(row.key).c_str());
        EXPECT_EQ(written, DetailsValueText(row, loaded)) << row.key;
        EXPECT_EQ(DetailsValueText(row, saved), DetailsValueText(row, loaded)) << row.key;
        // The written value must also stand in the fixture in the same form, so loading and saving
        // may not respell it.
        EXPECT_NE(fixture.find(std::string(row.key) + "=" + written + "\r\n"), std::string::npos) << row.key;
    }
    EXPECT_EQ(saved.RdaForce336Term, "computer dataset");
    EXPECT_EQ(saved.RdaForce336Code, "cod");
    // The forced choice "other (audio carrier) [sz]" is split on saving: the term loses its
    // qualifier in parentheses, and the code is what stood in the square brackets.
    EXPECT_EQ(saved.RdaForce338Term, "other");
    EXPECT_EQ(saved.RdaForce338Code, "sz");
    EXPECT_TRUE(form_.State().Force336Active && form_.State().Force337Active && form_.State().Force338Active);
    // Comments, retired keys and other sections stay, and nothing moved.
    EXPECT_EQ(ConfigFile(kFirst), fixture);
}

// Loading can show something other than the record holds, and the record is left alone until a
// save. The save then takes what the window shows, so opening and saving this profile alters its
// file.
TEST_F(ProfileLoadSaveTest, LoadingShowsWhatTheControlsCanShowAndKeepsTheRecordAsRead) {
    CopyAllFixtures();
    form_.StartUp({});
    const FormState& f = form_.Form();
    // Both inclusion switches off: the window keeps one box ticked.
    EXPECT_TRUE(f.Checked("chkLocalAuthorityOnly_0"));
    EXPECT_FALSE(f.Checked("chkLocalAuthorityOnly_1"));
    EXPECT_FALSE(form_.Profiles().Current().IncludeLocal);
    // A forced term that matches only without regard to case shows program logic.
    EXPECT_EQ(f.Choice("cmbForce337"), 0);
    EXPECT_EQ(form_.Profiles().Current().RdaForce337, "Video [v]");
    form_.SaveProfile();
    EXPECT_EQ(Stored(kSecond, "AAA0002Details", "RdaForce337"), "");
    EXPECT_FALSE(form_.State().Force337Active);
    // The box that the window ticked by itself is now stored as the user's choice.
    EXPECT_EQ(Stored(kSecond, "AAA0002Details", "IncludeLocal"), "True");
}

TEST_F(ProfileLoadSaveTest, SetDatesSelectNoSource) {
    StartOnFirstProfile();
    // The profile's source is 0. Loading also fills the date pickers, which would have moved the
    // choice had their dates counted as the user's.
    EXPECT_EQ(form_.Form().Choice("optRecordSource"), 0);
    EXPECT_EQ(form_.Form().Date("DTPicker1A_0"), (CalendarDate{2020, 2, 29}));
}

TEST_F(ProfileLoadSaveTest, OnlyTheChosenSourceKeepsItsEntries) {
    StartOnFirstProfile();
    FormState& f = form_.Form();
    f.SetText("txtAuthorityFrom", "300");
    f.SetText("txtAuthorityTo", "400");
    ASSERT_EQ(f.Choice("optRecordSource"), 3);
    // This entry moves the source to 6, so the next line sets it back to 3. The 77 left in its box
    // is what the save has to drop.
    f.SetText("txtNextBibliographic", "77");
    f.SetChoice("optRecordSource", 3);
    form_.SaveProfile();
    ASSERT_TRUE(form_.ProfileSaved());
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "AuthorityFrom"), "300");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "AuthorityTo"), "400");
    for (auto key : {"MarcFile", "BibliographicNext", "FileRecordFrom", "FileRecordTo", "VoyagerBibIDs"}) {
        EXPECT_EQ(Stored(kFirst, "AAA0001Details", key), "") << key;
    }
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "FileSelectedRecords"), "F");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "SelectionMethod"), "3");
    // The dates keep their values whatever the source.
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "AuthorityDateFrom"), "2020 02 29");
}

TEST_F(ProfileLoadSaveTest, AFileRangeIsStoredOnlyWithItsBoxTicked) {
    StartOnFirstProfile();
    // The source is still the MARC file, so its name is kept while the record range is emptied and
    // its flag set to F.
    form_.Form().SetChecked("chkGeneric_26", false);
    form_.SaveProfile();
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "FileRecordFrom"), "");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "FileSelectedRecords"), "F");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "MarcFile"), "/data/in/records.mrc");
}

TEST_F(ProfileLoadSaveTest, YearLimitsAreFourDigitsOrEmpty) {
    StartOnFirstProfile();
    const std::string before = ConfigFile(kFirst);
    // An empty box is a valid limit, and blanks around the digits are dropped. Where a message is
    // expected, stored is null and is not read.
    struct Case {
        const char* box;
        const char* typed;
        const char* message;  // "" when the save succeeds
        const char* stored;
    } cases[] = {
        {"txt046_0", " 1920 ", "", "1920"},
        {"txt046_0", "", "", ""},
        {"txt046_0", "19a0", "The birth year limit must consist of four digits.\n\nPlease continue.", nullptr},
        {"txt046_0", "192", "The birth year limit must consist of four digits.\n\nPlease continue.", nullptr},
        {"txt046_0", "19201", "The birth year limit must consist of four digits.\n\nPlease continue.", nullptr},
        {"txt046_1", "18x5", "The death year limit must consist of four digits.\n\nPlease continue.", nullptr},
    };
    for (const auto& c : cases) {
        // Putting the file back and loading it again gives each case the same start, whatever the
        // case before it saved.
        WriteFile(config_ / kFirst, before);
        form_.LoadProfile();
        form_.Form().SetText(c.box, c.typed);
        prompts_.messages.clear();
        form_.SaveProfile();
        if (*c.message) {
            EXPECT_FALSE(form_.ProfileSaved()) << c.typed;
            EXPECT_EQ(prompts_.messages, std::vector<std::string>{c.message});
            // The check comes before any writing, so a refused year leaves the file as it was,
            // byte for byte.
            EXPECT_EQ(ConfigFile(kFirst), before) << c.typed;
        } else {
            EXPECT_TRUE(form_.ProfileSaved()) << c.typed;
            // The box and key names cross: txt046_0, whose message speaks of the birth year, is
            // stored under the key with DeathDate, and txt046_1 under the one with BirthDate.
            const char* key = std::string(c.box) == "txt046_0" ? "Field046DeathDateMustBeLaterThan"
                                                               : "Field046BirthDateMustBeLaterThan";
            EXPECT_EQ(Stored(kFirst, "AAA0001Details", key), c.stored);
        }
    }
}

TEST_F(ProfileLoadSaveTest, ASaveWithoutASourceFailsAndWritesNothing) {
    StartOnFirstProfile();
    const std::string before = ConfigFile(kFirst);
    // With no source chosen the save must stop at its checks, show one message and leave the file
    // untouched.
    form_.Form().SetChoice("optRecordSource", kNoChoice);
    form_.SaveProfile();
    EXPECT_FALSE(form_.ProfileSaved());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              "Choose a method for selecting records, and provide suitable accompanying information as "
              "appropriate\n\nPlease continue.");
    EXPECT_EQ(ConfigFile(kFirst), before);
}

TEST_F(ProfileLoadSaveTest, FoldersAndForcedTermsAreStoredInTheirForms) {
    StartOnFirstProfile();
    FormState& f = form_.Form();
    // The blanks around the folder go and a separator is added, of the kind the path already uses.
    f.SetText("txtFolderForReports", " d:\\out ");
    f.SetText("txtFolderForConfiguration", "");
    form_.SaveProfile();
    EXPECT_EQ(form_.Profiles().Current().RdaForce336Code, "cod");
    // The first save set the term and code from a real choice; this second one, with the empty
    // choice, shows which of the values are cleared.
    f.SetChoice("cmbForce336", 0);
    form_.SaveProfile();
    ASSERT_TRUE(form_.ProfileSaved());
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "FolderForReports"), "d:\\out\\");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "FolderForConfiguration"), "");
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "RdaForce336"), "");
    EXPECT_FALSE(form_.State().Force336Active);
    // The term and code of an empty choice are left as they were.
    EXPECT_EQ(form_.Profiles().Current().RdaForce336Term, "computer dataset");
    // An empty folder is stored as empty and becomes the home folder only when the profile is
    // read, so it takes a reload to see it.
    form_.LoadProfile();
    EXPECT_EQ(form_.Profiles().Current().FolderForConfiguration, EnsureTrailingSeparator(HomeFolder()));
}

TEST_F(ProfileLoadSaveTest, TheLongestForcedTermIsFoundAgain) {
    StartOnFirstProfile();
    FormState& f = form_.Form();
    const auto& items = f.Items("cmbForce336");
    const auto it = std::find(items.begin(), items.end(), "cartographic tactile three-dimensional form [crn]");
    ASSERT_NE(it, items.end());
    f.SetChoice("cmbForce336", static_cast<int>(it - items.begin()));
    form_.SaveProfile();
    // Moving the choice away first proves that LoadProfile found the entry again from the stored
    // text. A term cut short in the file would match no item.
    f.SetChoice("cmbForce336", 0);
    form_.LoadProfile();
    EXPECT_EQ(f.ChoiceText("cmbForce336"), "cartographic tactile three-dimensional form [crn]");
}

TEST_F(ProfileLoadSaveTest, ASuccessfulSaveRecordsTheProfileAsUsedLast) {
    StartOnFirstProfile();
    // The entry is changed behind the form's back, so AAA0001 can come back only through the save.
    ASSERT_TRUE(WriteIniString(kMain, "Profiles", "LastProfileUsed", "AAA0002"));
    form_.SaveProfile();
    EXPECT_EQ(ReadLastProfileUsed(kMain), "AAA0001");
}

TEST_F(ProfileLoadSaveTest, AFailedWriteIsReportedAndTheProfileIsNotSaved) {
    // The main settings file names a folder that does not exist: nothing there can be written.
    const std::string missing = (dir_ / "missing" / "Quillmark.INI").string();
    // The files are copied by hand because CopyFixture writes to the usual settings folder, while
    // this test needs one it can remove.
    std::filesystem::create_directories(dir_ / "missing");
    std::filesystem::copy_file(testing_support::AppTestData() / kMain, missing);
    std::filesystem::copy_file(testing_support::AppTestData() / kFirst, dir_ / "missing" / kFirst);
    std::filesystem::copy_file(testing_support::AppTestData() / kSecond, dir_ / "missing" / kSecond);
    form_.StartUp({"-i", missing});
    ASSERT_TRUE(form_.Profiles().HasCurrent());
    // StartUp has already read everything, so the form still holds a current profile, and just the
    // writing fails.
    std::filesystem::remove_all(dir_ / "missing");
    prompts_.messages.clear();
    form_.SaveProfile();
    EXPECT_FALSE(form_.ProfileSaved());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].find("could not be written"), std::string::npos);
    // Leaving asks first, since the settings would be lost.
    prompts_.yesNo = {false};
    EXPECT_FALSE(form_.Exit());
    prompts_.yesNo = {true};
    EXPECT_TRUE(form_.Exit());
}

TEST_F(ProfileLoadSaveTest, ExitSavesTheProfileAndStaysWhenItsChecksFail) {
    StartOnFirstProfile();
    form_.Form().SetText("txt046_1", "abc");
    // Exit runs the same checks as a save, so the bad year keeps the window open; once it is
    // corrected, the same call stores it and ends.
    EXPECT_FALSE(form_.Exit());
    form_.Form().SetText("txt046_1", "1700");
    EXPECT_TRUE(form_.Exit());
    EXPECT_EQ(Stored(kFirst, "AAA0001Details", "Field046BirthDateMustBeLaterThan"), "1700");
}

TEST_F(ProfileLoadSaveTest, ExitWithoutProfilesEnds) {
    // No fixtures are copied here, so there is no profile to save and Exit has nothing to check.
    // The main settings file still ends up with NONESUCH as its first profile entry.
    form_.StartUp({});
    EXPECT_TRUE(form_.Exit());
    EXPECT_EQ(ReadIniStringOrEmpty(kMain, "Profiles", "Profile0", 50), "NONESUCH");
}

}  // namespace
}  // namespace quillmark
