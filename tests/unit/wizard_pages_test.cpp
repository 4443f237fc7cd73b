// The page set-ups on the simulated Windows: the licence's acceptance and text file, the user
// fields, the ready summary, the finish page's texts and choices.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "install/run_state.h"
#include "package/workdir.h"
#include "platform/sim/sim.h"
#include "script/languages.h"
#include "wizard/page_flow.h"
#include "wizard/pages.h"
#include "wizard_fixture.h"

namespace {

// With AcceptAgreement=1 the licence page starts unticked, with Next disabled and the focus on the
// box. Each click toggles Next, and a tick is not kept after going on to the readme and back.
// Without the key the box is hidden but already ticked, so Next stays enabled and reads I Agree.
TEST(WizardPagesTest, TheLicenceMustBeAcceptedOnlyWhenTheScriptSaysSo) {
  fixture::StartWizard("DialogLicense=1\nDialogReadme=1\nAcceptAgreement=1\n");
  fixture::Activate();
  ASSERT_EQ(CurrentPage, 3);
  EXPECT_TRUE(Form1.CheckBox1.Visible);
  // All three are asserted false in one expression, so any one of them being true fails the check.
  EXPECT_FALSE(Form1.CheckBox1.Checked || Form1.Label11.Visible || Form1.BtnNext.Enabled);
  EXPECT_EQ(Form1.ActiveControl, &Form1.CheckBox1);
  EXPECT_EQ(Form1.CheckBox1.Caption, "I accept Wren's agreement");
  Form1.CheckBox1.Click();
  EXPECT_TRUE(Form1.BtnNext.Enabled);
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
  Form1.CheckBox1.Click();
  EXPECT_FALSE(Form1.BtnNext.Enabled);
  // Ticked, on to the readme and back: unticked again.
  Form1.CheckBox1.Click();
  fixture::ClickNext();
  ASSERT_EQ(CurrentPage, 4);
  fixture::ClickBack();
  EXPECT_FALSE(Form1.CheckBox1.Checked || Form1.BtnNext.Enabled);

  // The wizard is restarted with only DialogLicense set, so no acceptance is asked for.
  fixture::StartWizard("DialogLicense=1\n");
  fixture::Activate();
  EXPECT_FALSE(Form1.CheckBox1.Visible);
  EXPECT_TRUE(Form1.CheckBox1.Checked && Form1.Label11.Visible && Form1.BtnNext.Enabled);
  EXPECT_EQ(Form1.BtnNext.Caption, "I Agree");
  EXPECT_EQ(Form1.Label11.Caption, "Click I Agree");
}

// The licence viewer takes L<language>.rtf from WorkDir and falls back to L(Default).rtf. A file
// for a language not in use, such as LDeutsch here, is passed over, and with no licence file at
// all the viewer names nothing.
TEST(WizardPagesTest, TheViewersNameTheLanguagesFileElseTheDefaultElseKeepTheirs) {
  const struct {
    fixture::Files files;
    const char* licence;  // the file RichEdit1 names after entering page 3 ("" none)
  } cases[] = {
      {{{"LEnglish.rtf", "{\\rtf1 en}"}, {"L(Default).rtf", "{\\rtf1 d}"}}, "LEnglish.rtf"},
      {{{"L(Default).rtf", "{\\rtf1 d}"}, {"LDeutsch.rtf", "{\\rtf1 de}"}}, "L(Default).rtf"},
      {{{"REnglish.rtf", "{\\rtf1 readme}"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.licence);
    // Each case starts the wizard over with only its own files.
    fixture::StartWizard("DialogLicense=1\nDialogReadme=1\n", c.files);
    fixture::Activate();
    // An empty licence in the case means FileName must be empty, not WorkDir followed by a
    // backslash.
    EXPECT_EQ(Form1.RichEdit1.FileName, *c.licence ? WorkDir + "\\" + c.licence : "");
  }
  // The readme uses the same lookup with the R prefix; the files of the last case give
  // REnglish.rtf.
  EXPECT_EQ(PageTextFile("R"), WorkDir + "\\REnglish.rtf");

  // Another language chosen on page 1: its own licence; none for it and no default: the
  // viewer keeps what it showed.
  fixture::StartWizard("DialogLicense=1\n",
                       {{"Deutsch.lng", fixture::kWizardLanguage}, {"Polski.lng", fixture::kWizardLanguage},
                        {"LDeutsch.rtf", "{\\rtf1 de}"}, {"LEnglish.rtf", "{\\rtf1 en}"}});
  fixture::Activate();
  // Index 0 is Deutsch and index 2 Polski, as the asserts below confirm; OnChange is called after
  // Select to apply the choice.
  Form1.ComboLng.Select(0);
  Form1.ComboLng.OnChange();
  ASSERT_EQ(Form1.ComboLng.Text, "Deutsch");
  fixture::ClickNext();
  EXPECT_EQ(Form1.RichEdit1.FileName, WorkDir + "\\LDeutsch.rtf");
  fixture::ClickBack();
  // There is neither LPolski.rtf nor L(Default).rtf, so the viewer keeps naming the Deutsch
  // licence.
  Form1.ComboLng.Select(2);
  Form1.ComboLng.OnChange();
  ASSERT_EQ(Form1.ComboLng.Text, "Polski");
  fixture::ClickNext();
  EXPECT_EQ(Form1.RichEdit1.FileName, WorkDir + "\\LDeutsch.rtf");
}

// The company and custom fields are on and required, but the user name is not, so its label and
// edit are hidden. A required field's label ends in an asterisk, and <AppName> in the custom name
// is replaced.
TEST(WizardPagesTest, UserFieldsAreMarkedRequiredAndCheckedForEmptinessOnly) {
  fixture::StartWizard(
      "DialogUserInfo=1\nDialogReady=1\nInfoCompany=1\nInfoCompanyReq=1\nInfoCustom=1\nInfoCustomReq=1\n"
      "InfoCustomName=<AppName> Department\n");
  fixture::Activate();
  ASSERT_EQ(CurrentPage, kUserInfoPage);
  EXPECT_FALSE(Form1.LUser.Visible || Form1.EUser.Visible);
  EXPECT_TRUE(Form1.LCompany.Visible && Form1.ECompany.Visible && Form1.ECustomInfo.Visible);
  EXPECT_EQ(Form1.LCompany.Caption, "Company of Wren's user:*");
  EXPECT_EQ(Form1.LCustomInfo.Caption, "Wren Department:*");
  EXPECT_EQ(Form1.ActiveControl, &Form1.ECompany);

  // Empty required fields hold the page, in order, without a message; a blank is content.
  Form1.ActiveControl = &Form1.BtnNext;
  EXPECT_EQ(fixture::PageAfterNext(), kUserInfoPage);
  EXPECT_EQ(Form1.ActiveControl, &Form1.ECompany);
  // A lone space passes the company check, so the custom field now holds the page and takes the
  // focus.
  Form1.ECompany.Text = " ";
  EXPECT_EQ(fixture::PageAfterNext(), kUserInfoPage);
  EXPECT_EQ(Form1.ActiveControl, &Form1.ECustomInfo);
  Form1.ECustomInfo.Text = "Sales";
  EXPECT_EQ(fixture::PageAfterNext(), kReadyPage);
  EXPECT_TRUE(sim::Machine().messageBoxes.empty());

  // Back: the entries stay.
  fixture::ClickBack();
  EXPECT_EQ(Form1.ECompany.Text, " ");
  EXPECT_EQ(Form1.ECustomInfo.Text, "Sales");
}

// The system's owner and organisation fill the fields when the page is first shown; what the
// user typed, or emptied, is still there after Next and Back.
TEST(WizardPagesTest, NameAndCompanyComeFromTheSystemOnTheFirstEntryOnly) {
  // The script is written, and StartUp runs only after the two registry values are in place, so
  // the fields can be filled from them.
  fixture::WriteWizard("DialogUserInfo=1\nDialogReady=1\nInfoUserName=1\nInfoUserNameReq=1\nInfoCompany=1\n");
  // Windows keeps the registered owner and organisation under this key of HKEY_LOCAL_MACHINE.
  const std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  sim::SetRegistryString(platform::RegistryRoot::LocalMachine, key, "RegisteredOwner", "Ada");
  sim::SetRegistryString(platform::RegistryRoot::LocalMachine, key, "RegisteredOrganization", "Wren Works");
  fixture::StartUp();
  fixture::Activate();
  ASSERT_EQ(CurrentPage, kUserInfoPage);
  EXPECT_EQ(Form1.EUser.Text, "Ada");
  EXPECT_EQ(Form1.ECompany.Text, "Wren Works");
  EXPECT_EQ(Form1.LUser.Caption, "Name:*");
  // InfoCompanyReq is not given, so this label has no asterisk.
  EXPECT_EQ(Form1.LCompany.Caption, "Company of Wren's user:");
  EXPECT_EQ(Form1.ActiveControl, &Form1.EUser);
  Form1.EUser.Text = "Bob";
  // Emptying a field that is not required still lets Next through, and coming back does not refill
  // it from the registry.
  Form1.ECompany.Text = "";
  EXPECT_EQ(fixture::PageAfterNext(), kReadyPage);
  fixture::ClickBack();
  EXPECT_EQ(Form1.EUser.Text, "Bob");
  EXPECT_EQ(Form1.ECompany.Text, "");
  EXPECT_EQ(Form1.LUser.Caption, "Name:*");
}

// The summary is built when the ready page is entered. It holds the destination folder, a blank
// line, then the Start Menu folder unless CheckBox2 is ticked, which leaves an empty line instead.
// Additional tasks follow for a ticked icon box.
TEST(WizardPagesTest, TheReadySummaryListsFolderGroupAndTasks) {
  const struct {
    bool noGroup, desktop, quickLaunch;
    std::vector<std::string> lines;
  } cases[] = {
      {false, false, false, {"Destination directory: <AppName>", "\tC:\\Wren", "", "Start Menu folder:", "\tWren"}},
      {true, true, false, {"Destination directory: <AppName>", "\tC:\\Wren", "", "", "Additional tasks:",
                           "\tDesktop icons for Wren"}},
      {true, false, true, {"Destination directory: <AppName>", "\tC:\\Wren", "", "", "Additional tasks:",
                           "\tQuick Launch icon for Wren"}},
  };
  for (const auto& c : cases) {
    fixture::StartWizard("DialogReady=1\n");
    // The boxes are set before Activate, so the summary built on entry reflects them.
    Form1.CheckBox2.Checked = c.noGroup;
    Form1.CheckBox3.Checked = c.desktop;
    Form1.CheckBox4.Checked = c.quickLaunch;
    fixture::Activate();
    ASSERT_EQ(CurrentPage, kReadyPage);
    EXPECT_EQ(Form1.Memo1.Lines, c.lines);
    EXPECT_EQ(Form1.Label7.Caption, "Click Install.");
  }
}

TEST(WizardPagesTest, TheFinishPageTellsOfErrorsAndOffersTheScriptsChoices) {
  const struct {
    const char* setup;
    bool errors;
    const char* text;
  } cases[] = {
      {"", false, "Wren is installed.\r\n\r\nClick Finish."},
      {"", true, "Wren is installed.\r\n\r\nSome items failed."},
      {"RestartComputer=1\n", true, "Restart to finish Wren."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fixture::StartWizard(std::string("DialogFinish=1\nDialogReady=1\n") + c.setup +
                         "LaunchFile=1\nViewReadmeChecked=1\nCustomAction=1\nCustomActionChecked=1\n"
                         "CustomActionName=Visit <AppName>\n");
    fixture::Activate();
    // InstallErrors is set before ShowPage jumps straight to the finish page, whose text depends
    // on it.
    InstallErrors = c.errors;
    ShowPage(kFinishPage, true);
    EXPECT_EQ(Form1.Label1.Caption, "Completing Wren");
    EXPECT_EQ(Form1.Label2.Caption, c.text);
    // The restart choice shows only in the case that sets RestartComputer=1.
    EXPECT_EQ(Form1.RadioGroup1.Visible, *c.setup != 0);
    EXPECT_TRUE(Form1.CheckLaunchFile.Visible && !Form1.CheckLaunchFile.Checked);
    // No ViewReadme key is given, so the box stays hidden, yet ViewReadmeChecked still ticks it.
    EXPECT_TRUE(!Form1.CheckViewReadme.Visible && Form1.CheckViewReadme.Checked);
    EXPECT_TRUE(Form1.CheckCustomRun.Visible && Form1.CheckCustomRun.Checked);
    EXPECT_EQ(Form1.CheckCustomRun.Caption, "Visit Wren");
  }
  // The form still holds the last case, the restart one, when the group is checked here.
  EXPECT_EQ(Form1.RadioGroup1.Caption, "Restart the computer");
  EXPECT_EQ(Form1.RadioGroup1.Items, (std::vector<std::string>{"Yes, now.", "No, later."}));
  EXPECT_EQ(Form1.RadioGroup1.ItemIndex, 0);
  // A click on a choice gives the focus back to Finish.
  Form1.ActiveControl = nullptr;
  Form1.RadioGroup1.Select(1);
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
  Form1.ActiveControl = nullptr;
  Form1.CheckLaunchFile.Click();
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
}

}  // namespace
