// Tests of the window's reactions: record-source coupling, inclusion boxes,
// spinners, page buttons and Browse.
#include "app/profile/FormState.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/profile/MainForm.h"

namespace quillmark {
namespace {

using testing_support::AppSettingsTest;

// Sets controls by name and checks what the form changes in response. The first tests use a bare
// FormState, where filling a box or setting a date can move the record source and listeners are
// told of changes. The page and Browse tests go through MainForm started on the fixture settings,
// because the number of pages and the box that gets the focus depend on what was loaded.
TEST(FormState, AFilledSourceBoxSelectsItsSource) {
    FormState f;
    f.SetChoice("optRecordSource", 0);
    f.SetText("txtAuthorityTo", "5");
    EXPECT_EQ(f.Choice("optRecordSource"), 3);
    f.SetText("txtMarcRecord", "x.mrc");
    EXPECT_EQ(f.Choice("optRecordSource"), 0);
    f.SetText("txtNextBibliographic", "1");
    EXPECT_EQ(f.Choice("optRecordSource"), 6);
    // Emptying a box selects nothing.
    f.SetText("txtMarcRecord", "");
    EXPECT_EQ(f.Choice("optRecordSource"), 6);
    // Other boxes select nothing.
    f.SetText("txtIsniDatabase", "isni.db");
    f.SetText("txtFileFrom", "3");
    EXPECT_EQ(f.Choice("optRecordSource"), 6);
}

TEST(FormState, OnlyTheUsersDatesSelectTheirSource) {
    FormState f;
    f.SetChoice("optRecordSource", 2);
    // The last argument tells whether the user set the date. With false the source stays at 2;
    // with true DTPicker1A selects 8 and DTPicker1B selects 9.
    f.SetDate("DTPicker1A_1", {2015, 3, 4}, false);
    EXPECT_EQ(f.Choice("optRecordSource"), 2);
    f.SetDate("DTPicker1A_1", {2015, 3, 5}, true);
    EXPECT_EQ(f.Choice("optRecordSource"), 8);
    f.SetDate("DTPicker1B_0", {2015, 3, 5}, true);
    EXPECT_EQ(f.Choice("optRecordSource"), 9);
}

TEST(FormState, OneInclusionBoxStaysTicked) {
    FormState f;
    f.SetChecked("chkLocalAuthorityOnly_0", false);
    // Unticking one box while the other is off ticks the other, so at least one kind of record
    // stays included.
    EXPECT_TRUE(f.Checked("chkLocalAuthorityOnly_1"));
    f.SetChecked("chkLocalAuthorityOnly_1", false);
    EXPECT_TRUE(f.Checked("chkLocalAuthorityOnly_0"));
    EXPECT_FALSE(f.Checked("chkLocalAuthorityOnly_1"));
    f.SetChecked("chkLocalAuthorityOnly_1", true);
    f.SetChecked("chkLocalAuthorityOnly_1", false);
    EXPECT_TRUE(f.Checked("chkLocalAuthorityOnly_0"));
    // The flag must be down again once the boxes have changed each other.
    EXPECT_FALSE(f.InclusionBoxBusy);
}

TEST(FormState, SpinnersShowTheirCountInRecords) {
    FormState f;
    // The shown text is not always a plain product: UpDown1_1 shows 100000 for 0 just as it would
    // for one step, and UpDown1_3 stops at 1000000 for 101.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"UpDown1_0", 5, "5000"},      {"UpDown1_1", 3, "300000"},      {"UpDown1_2", 7, "700"},
        {"UpDown1_3", 0, "0"},         {"UpDown1_1", 5000, "500000000"}, {"UpDown1_1", 0, "100000"},
        {"UpDown1_3", 101, "1000000"},
    };
    for (const auto& [spinner, value, shown] : cases) {
        f.SetSpinValue(spinner, value);
        // "UpDown1_" is eight characters long, so substr(8) leaves the index that the text box
        // shares with its spinner.
        EXPECT_EQ(f.Text(std::string("txtUpDown1_") + std::string(spinner).substr(8)), shown) << spinner << value;
    }
}

TEST(FormState, ListenersHearEveryChangeOnce) {
    FormState f;
    std::vector<std::string> heard;
    f.SetListener([&](FormChange, const std::string& name) { heard.push_back(name); });
    f.SetText("txtLccnPrefix", "n");
    // Setting the same text again is no change, so this call adds nothing to the list.
    f.SetText("txtLccnPrefix", "n");
    f.SetChecked("chkRda245", true);
    f.SetEnabled("cmdBrowse_1", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"txtLccnPrefix", "chkRda245", "cmdBrowse_1"}));
}

class PageButtonsTest : public AppSettingsTest {
protected:
    void SetUp() override {
        AppSettingsTest::SetUp();
        // The base SetUp must have set the folder before the fixtures are copied, and the files
        // must be there before StartUp reads them.
        CopyAllFixtures();
        form_.StartUp({});
    }
    MainForm form_;
};

TEST_F(PageButtonsTest, PagesFollowTheButtons) {
    FormState& f = form_.Form();
    ASSERT_EQ(f.LastPage(), 5);
    EXPECT_EQ(f.Page(), 0);
    EXPECT_FALSE(f.Enabled("cmdMovement_2"));
    EXPECT_FALSE(f.Enabled("cmdMovement_1"));
    form_.PageButtonClick(3);  // Last
    EXPECT_EQ(f.Page(), 5);
    EXPECT_FALSE(f.Enabled("cmdMovement_0"));
    EXPECT_FALSE(f.Enabled("cmdMovement_3"));
    EXPECT_TRUE(f.Enabled("cmdMovement_1"));
    // The frame of the current page is enabled and the one left behind is disabled.
    EXPECT_TRUE(f.Enabled("frmMajor_5"));
    EXPECT_FALSE(f.Enabled("frmMajor_0"));
    form_.PageButtonClick(0);  // Next at the last page does nothing
    EXPECT_EQ(f.Page(), 5);
    form_.PageButtonClick(2);  // First
    EXPECT_EQ(f.Page(), 0);
    EXPECT_FALSE(f.Enabled("cmdMovement_2"));
    form_.PageButtonClick(1);  // Previous on page 0 does nothing
    EXPECT_EQ(f.Page(), 0);
    form_.PageButtonClick(0);
    form_.PageButtonClick(0);
    // The inner tab is moved off 0 here so that the step to page 3 has something to reset.
    f.SetChoice("SSTab2", 2);
    form_.PageButtonClick(0);
    EXPECT_EQ(f.Page(), 3);
    EXPECT_EQ(f.Choice("SSTab2"), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.Enabled(ControlName("cmdMovement", i)));
}

TEST_F(PageButtonsTest, TheLastPageFollowsTheSettings) {
    FormState& f = form_.Form();
    form_.PageButtonClick(3);
    ASSERT_EQ(f.Page(), 5);
    // Without the INI setting the last page drops from 5 to 4. The form stays on page 5 until
    // Previous is pressed, and Next does nothing meanwhile.
    form_.Settings().INI.clear();
    form_.EnableVoyagerSources();
    EXPECT_EQ(f.LastPage(), 4);
    form_.PageButtonClick(0);
    EXPECT_EQ(f.Page(), 5);
    form_.PageButtonClick(1);
    EXPECT_EQ(f.Page(), 4);
    EXPECT_FALSE(f.Enabled("cmdMovement_0"));
    EXPECT_FALSE(f.Enabled("cmdMovement_3"));
    form_.PageButtonClick(0);
    EXPECT_EQ(f.Page(), 4);
}

TEST_F(PageButtonsTest, PageOneFocusesTheBoxOfTheStoredSource) {
    FormState& f = form_.Form();
    std::vector<std::string> focused;
    f.SetListener([&](FormChange change, const std::string& name) {
        if (change == FormChange::Focus) focused.push_back(name);
    });
    // Typing here moves the selected source to 0 while the stored method stays 3, so the focus on
    // txtAuthorityFrom shows which of the two is used.
    f.SetText("txtMarcRecord", "typed.mrc");  // the selected source, not the stored one
    form_.PageButtonClick(0);
    EXPECT_EQ(focused, std::vector<std::string>{"txtAuthorityFrom"});
    // Method 8 gives no box the focus on page 1, so the list keeps its single entry.
    form_.Profiles().Current().SelectionMethod = 8;
    form_.PageButtonClick(2);
    form_.PageButtonClick(0);
    EXPECT_EQ(focused.size(), 1u);
}

TEST_F(PageButtonsTest, BrowseFillsTheBoxAndSelectsItsSource) {
    FormState& f = form_.Form();
    // The answers are used in order, one for each BrowseClick; the empty one stands for a
    // cancelled dialog, which must leave box and source alone.
    prompts_.files = {std::string("/srv/lccn/010s.txt"), std::string("/srv/isni.db"), std::nullopt};
    form_.BrowseClick(3);
    EXPECT_EQ(prompts_.fileTitles[0], "Find file of authority 010s (LCCNs)");
    EXPECT_EQ(prompts_.fileFilters[0], "All files|*");
    EXPECT_EQ(f.Text("txtAuthority010s"), "/srv/lccn/010s.txt");
    EXPECT_EQ(f.Choice("optRecordSource"), 7);
    form_.BrowseClick(4);
    EXPECT_EQ(prompts_.fileTitles[1], "Find Database of LCCN/ISNI pairs");
    EXPECT_EQ(f.Text("txtIsniDatabase"), "/srv/isni.db");
    EXPECT_EQ(f.Choice("optRecordSource"), 7);
    const std::string before = f.Text("txtMarcRecord");
    form_.BrowseClick(0);
    EXPECT_EQ(f.Text("txtMarcRecord"), before);
    EXPECT_EQ(f.Choice("optRecordSource"), 7);
}

}  // namespace
}  // namespace quillmark
