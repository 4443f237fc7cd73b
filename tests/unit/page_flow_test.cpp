// The wizard's page flow on the simulated Windows: which page each move leads to, the skip and
// caption rules, the questions of Cancel and the close box on every kind of page, Enter, and
// how the wizard ends.
#include <gtest/gtest.h>

#include "cabinet_fixture.h"
#include "form/form1.h"
#include "install/run_state.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "process_run.h"
#include "wizard/page_flow.h"
#include "wizard_fixture.h"

namespace {

using fixture::kNotEnded;

// The page shown, "<" when Back is visible, "I" when Next reads Install.
std::string PageState() {
  std::string state = std::to_string(CurrentPage);
  if (Form1.BtnBack.Visible) state += "<";
  if (Form1.BtnNext.Caption == "Install") state += "I";
  return state;
}

std::string PageKeys(const std::string& pages) {
  static const char* const kKeys[] = {"",
                                      "",
                                      "DialogWelcome",
                                      "DialogLicense",
                                      "DialogReadme",
                                      "DialogUserInfo",
                                      "DialogDestinationFolder",
                                      "DialogProgramGroup",
                                      "DialogReady"};
  std::string keys = "DialogFinish=1\n";
  for (char page : pages)
    if (page >= '2' && page <= '8') keys += std::string(kKeys[page - '0']) + "=1\n";
  return keys;
}

// A second language turns page 1 on.
const fixture::Files kTwoLanguages = {{"Deutsch.lng", fixture::kWizardLanguage}};

TEST(PageFlowTest, NextAndBackPassOverThePagesThatAreOff) {
  const struct {
    const char* pages;    // the pages switched on
    const char* forward;  // Next from the first page to the finish page
    const char* back;     // Back from the last page before the installation
  } cases[] = {
      {"", "10", ""},
      {"2", "2I 10", "2I"},
      {"236", "2 3< 6<I 10", "6<I 3< 2"},
      {"36", "3 6<I 10", "6<I 3"},  // Back on 6 with 4 and 5 off leads to 3
      {"12345678", "1 2< 3< 4< 5< 6< 7< 8<I 10", "8<I 7< 6< 5< 4< 3< 2< 1"},
      {"7", "7I 10", "7I"},  // no Ready page: Next on the group page reads Install
      {"8", "8I 10", "8I"},
      {"14", "1 4<I 10", "4<I 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    const bool languagePage = std::string(c.pages).find('1') != std::string::npos;
    fixture::StartWizard(PageKeys(c.pages), languagePage ? kTwoLanguages : fixture::Files{});
    std::string forward, back;
    ASSERT_EQ(fixture::Activate(), kNotEnded);
    for (int clicks = 0; clicks < 12; ++clicks) {
      // Walk back from the last page before the installation, then forward again.
      if (Form1.BtnNext.Caption == "Install" && back.empty()) {
        while (back += (back.empty() ? "" : " ") + PageState(), Form1.BtnBack.Visible) fixture::ClickBack();
        while (Form1.BtnNext.Caption != "Install") fixture::ClickNext();
      }
      forward += (forward.empty() ? "" : " ") + PageState();
      if (CurrentPage == kFinishPage) break;
      ASSERT_EQ(fixture::ClickNext(), kNotEnded);
    }
    EXPECT_EQ(forward, c.forward);
    EXPECT_EQ(back, c.back);
    EXPECT_FALSE(Form1.Closed);
  }
}

TEST(PageFlowTest, ThePagesShowTheirPanelsAndTheFocusTheirControl) {
  fixture::StartWizard(PageKeys("2345678") + "InfoCompany=1\n");
  fixture::Activate();
  const struct {
    int page;
    Panel TForm1::*panel;  // the page's own panel (Panel1 for pages 1, 2 and 10)
  } pages[] = {
      {2, &TForm1::Panel1},
      {3, &TForm1::P1},  // nothing to accept: the focus on Next
      {4, &TForm1::P2},
      {5, &TForm1::P3},  // the first visible field
      {6, &TForm1::P4},
      {7, &TForm1::P5},
      {8, &TForm1::P6},
  };
  Panel* all[] = {&Form1.Panel1, &Form1.P1, &Form1.P2, &Form1.P3, &Form1.P4, &Form1.P5, &Form1.P6, &Form1.P7};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    ASSERT_EQ(CurrentPage, page.page);
    for (Panel* panel : all) EXPECT_EQ(panel->Visible, panel == &(Form1.*page.panel));
    EXPECT_EQ(Form1.Panel2.Visible, page.page >= 3);
    const Control* focus = page.page == 5 ? static_cast<Control*>(&Form1.ECompany) : &Form1.BtnNext;
    EXPECT_EQ(Form1.ActiveControl, focus);
    fixture::ClickNext();
  }
  // The installation ran inside the move to page 9; the finish page waits with Finish alone.
  EXPECT_EQ(CurrentPage, kFinishPage);
  EXPECT_TRUE(Form1.Panel1.Visible);
  EXPECT_FALSE(Form1.P7.Visible);
  EXPECT_FALSE(Form1.BtnBack.Visible || Form1.BtnCancel.Visible);
  EXPECT_EQ(Form1.BtnNext.Caption, "Finish");
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
  EXPECT_EQ(Form1.Label8.Caption, "Finishing setup...");
  EXPECT_EQ(Form1.ProgressBar1.Position, 100);
}

TEST(PageFlowTest, CancelAsksAndOnlyYesEndsBeforeTheInstallation) {
  // Page 2 on Panel1, page 6 on Panel2; the finish page's choices are ticked by the script.
  for (int page : {2, 6}) {
    for (bool yes : {false, true}) {
      SCOPED_TRACE(std::to_string(page) + (yes ? " yes" : " no"));
      fixture::StartWizard(PageKeys("26") +
                           "LaunchFile=1\nLaunchFileChecked=1\nLaunchFileName=C:\\Wren\\Wren.exe\nRestartComputer=1\n");
      fixture::Activate();
      if (page == 6) fixture::ClickNext();
      ASSERT_EQ(CurrentPage, page);
      Form1.Edit1.Text = "C:\\Typed";
      const std::string workDir = WorkDir;
      sim::Machine().answers = {yes ? platform::Answer::Yes : platform::Answer::No};
      ASSERT_EQ(fixture::ClickCancel(), kNotEnded);

      ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
      const platform::MessageBoxRequest& box = sim::Machine().messageBoxes[0].request;
      EXPECT_EQ(box.text, "Abort Wren?");
      EXPECT_EQ(box.caption, "Exit Wren Setup");
      EXPECT_EQ(box.icon, platform::Icon::Question);
      EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
      EXPECT_EQ(box.defaultButton, 2);
      EXPECT_EQ(box.owner, platform::Owner::MainWindow);

      EXPECT_EQ(Form1.Closed, yes);
      EXPECT_EQ(CurrentPage, page);
      EXPECT_EQ(Form1.Edit1.Text, "C:\\Typed");
      EXPECT_EQ(platform::FolderExists(workDir), !yes);
      // Nothing of the finish page runs after a cancel: no launch, no restart.
      EXPECT_TRUE(sim::Machine().shellOpens.empty());
      EXPECT_TRUE(sim::Machine().restartRequests.empty());
      EXPECT_FALSE(platform::FolderExists("C:\\Wren"));
      if (yes) {
        EXPECT_EQ(WizardExitCode(), ExitCode::CancelledBeforeInstall);
      }
    }
  }
}

TEST(PageFlowTest, CancelOnTheInstallPageStopsTheCopyOnlyWhenConfirmed) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    fixture::StartWizard(PageKeys("8"), {}, "", {{"<InstallDir>\\big.bin", std::string(300000, 'b')}});
    fixture::Activate();
    // The user clicks Cancel once while the run processes messages.
    sim::Machine().onProcessMessages = [] {
      sim::Machine().onProcessMessages = nullptr;
      Form1.BtnCancel.Click();
    };
    sim::Machine().answers = {yes ? platform::Answer::Yes : platform::Answer::No};
    const int end = fixture::ClickNext();
    ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
    EXPECT_EQ(sim::Machine().messageBoxes[0].request.text, "Abort Wren?");
    EXPECT_FALSE(Form1.Closed);  // the window stays while the run decides
    if (yes) {
      EXPECT_EQ(end, int(ExitCode::CancelledDuringInstall));
      EXPECT_FALSE(platform::FileExists("C:\\Wren\\big.bin"));
    } else {
      EXPECT_EQ(end, kNotEnded);
      EXPECT_EQ(CurrentPage, kFinishPage);
      EXPECT_TRUE(platform::FileExists("C:\\Wren\\big.bin"));
    }
  }
}

// The package is checked while the user reads the pages: nothing of it is read while the first
// page is made, the check is set going when the user leaves that page, and a damaged package
// ends when the install page is entered, before anything is written (also when the first page
// is the ready page and the check has not run at all).
TEST(PageFlowTest, TheInstallPageWaitsForThePackageCheck) {
  for (const char* pages : {"8", "28"}) {
    SCOPED_TRACE(pages);
    fixture::WriteWizard(PageKeys(pages), {}, "", {{"<InstallDir>\\a.bin", fixture::Noise(50000, 4)}});
    std::string package = sim::ReadFile("C:\\setup.exe");
    const size_t at = package.rfind("MSCF");  // the file's cabinet, the trailer after it
    std::string cabinet = package.substr(at);
    cabtest::CorruptDataBlock(cabinet, 0);
    sim::WriteFile("C:\\setup.exe", package.replace(at, cabinet.size(), cabinet));
    fixture::StartUp();
    fixture::Activate();
    EXPECT_FALSE(sim::Machine().pendingWork);
    if (std::string(pages) == "28") {
      EXPECT_EQ(CurrentPage, 2);  // welcome
      fixture::ClickNext();
      EXPECT_TRUE(sim::Machine().pendingWork);  // set going, not yet done
    }
    EXPECT_EQ(CurrentPage, kReadyPage);
    EXPECT_EQ(fixture::ClickNext(), int(ExitCode::Corrupted));
    ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
    EXPECT_EQ(sim::Machine().messageBoxes[0].request.text, "The setup file is corrupted.");
    EXPECT_FALSE(platform::FolderExists("C:\\Wren"));
  }
}

TEST(PageFlowTest, TheFinishPageClosesWithoutAQuestionAndRunsTheChosenActions) {
  for (bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "DialogFinish=1" : "DialogFinish=0");
    fixture::StartWizard(std::string("DialogWelcome=1\nDialogFinish=") + (waits ? "1" : "0") +
                         "\nLaunchFile=1\nLaunchFileChecked=1\nLaunchFileName=<InstallDir>\\Wren.exe /first\n"
                         "RestartComputer=1\n");
    fixture::Activate();
    const std::string workDir = WorkDir;
    ASSERT_EQ(fixture::ClickNext(), kNotEnded);
    EXPECT_EQ(CurrentPage, kFinishPage);
    // Without DialogFinish the page clicks Finish itself; otherwise the user does.
    EXPECT_EQ(Form1.Closed, !waits);
    if (waits) fixture::ClickNext();
    EXPECT_TRUE(Form1.Closed);
    EXPECT_TRUE(sim::Machine().messageBoxes.empty());
    ASSERT_EQ(sim::Machine().shellOpens.size(), 1u);
    EXPECT_EQ(sim::Machine().shellOpens[0].file, "Wren.exe");
    EXPECT_EQ(sim::Machine().shellOpens[0].parameters, "/first");
    EXPECT_EQ(sim::Machine().shellOpens[0].folder, "C:\\Wren");
    EXPECT_FALSE(sim::Machine().restartRequests.empty());
    EXPECT_FALSE(platform::FolderExists(workDir));
    EXPECT_EQ(WizardExitCode(), ExitCode::Completed);
  }
}

TEST(PageFlowTest, TheCloseBoxOnTheFinishPageIsFinishAndItemErrorsEndWithSix) {
  fixture::StartWizard("DialogFinish=1\n");
  fixture::Activate();
  ASSERT_EQ(CurrentPage, kFinishPage);
  InstallErrors = true;
  Form1.Close();
  EXPECT_TRUE(Form1.Closed);
  EXPECT_TRUE(sim::Machine().messageBoxes.empty());
  EXPECT_EQ(WizardExitCode(), ExitCode::InstalledWithErrors);
}

TEST(PageFlowTest, EnterInTheFolderFieldAndTheLanguageListIsNext) {
  fixture::StartWizard(PageKeys("16"), kTwoLanguages);
  fixture::Activate();
  char key = 'x';
  EXPECT_TRUE(Form1.ComboLng.KeyPress(key));
  EXPECT_EQ(CurrentPage, 1);
  key = '\r';
  EXPECT_FALSE(Form1.ComboLng.KeyPress(key));
  EXPECT_EQ(CurrentPage, kDestinationPage);
  // Enter in the folder field runs the folder check like Next.
  Form1.Edit1.Text = "C:";
  key = '\r';
  EXPECT_FALSE(Form1.Edit1.KeyPress(key));
  EXPECT_EQ(CurrentPage, kDestinationPage);
  EXPECT_EQ(sim::Machine().messageBoxes.size(), 1u);
  Form1.Edit1.Text = "C:\\Wren";
  key = '\r';
  Form1.Edit1.KeyPress(key);
  EXPECT_EQ(CurrentPage, kFinishPage);
}

}  // namespace
