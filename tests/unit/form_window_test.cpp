// The wizard in its window on the simulated Windows: RunSetup from start-up to its end, the user
// acting on the window's controls only, the window showing the model's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/startup.h"
#include "form/control_table.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "package_fixture.h"
#include "process_run.h"
#include "wizard_fixture.h"

namespace {

const sim::SimControl& Shown(int control) { return sim::Machine().window.controls.at(size_t(control)); }

// Shown as far as its panels go.
bool Visible(int control) {
  for (int at = control; at != kNoParent; at = kControls[at].parent)
    if (!Shown(at).visible) return false;
  return true;
}

// The user's steps, each run when the window waits for input.
void Then(std::function<void()> step) { sim::Machine().userActions.push_back(std::move(step)); }

int RunSetupToEnd() { return fixture::RunUntilEnd(RunSetup); }

const char kPages[] =
    "DialogWelcome=1\nDialogLicense=1\nAcceptAgreement=1\nDialogDestinationFolder=1\nDialogProgramGroup=1\n"
    "DialogReady=1\nDialogFinish=1\n";
const fixture::Files kLicence = {{"L(Default).rtf", "{\\rtf1 The terms}"}};

TEST(FormWindowTest, TheUserWalksFromStartUpToFinishOnTheWindow) {
  fixture::WriteWizard(kPages, kLicence, "", {{"<InstallDir>\\wren.txt", "notes"}});
  Then([] {  // welcome
    EXPECT_EQ(sim::Machine().window.caption, "Wren Setup");
    EXPECT_TRUE(sim::Machine().window.shown);
    EXPECT_EQ(Shown(kLabel1).text, "Welcome to the Wren wizard");
    EXPECT_TRUE(Visible(kLabel2) && !Visible(kText1) && !Visible(kBtnBack) && Visible(kBtnCancel));
    EXPECT_EQ(Shown(kBtnNext).text, "Next >");
    EXPECT_EQ(Shown(kImage1).picture.substr(0, 2), "BM");
    EXPECT_EQ(sim::Machine().window.focus, kBtnNext);
    EXPECT_TRUE(sim::ClickControl(kBtnNext));
  });
  Then([] {  // licence: Next waits for the tick
    EXPECT_EQ(Shown(kText1).text, "License Agreement");
    EXPECT_TRUE(Visible(kRichEdit1) && Visible(kCheckBox1) && Visible(kBtnBack));
    EXPECT_EQ(Shown(kRichEdit1).richText, "{\\rtf1 The terms}");
    EXPECT_FALSE(Shown(kBtnNext).enabled);
    EXPECT_FALSE(sim::ClickControl(kBtnNext));
    EXPECT_TRUE(sim::ClickControl(kCheckBox1));
  });
  Then([] {
    EXPECT_TRUE(Shown(kCheckBox1).checked && Shown(kBtnNext).enabled);
    EXPECT_EQ(sim::Machine().window.focus, kBtnNext);
    sim::ClickControl(kBtnNext);
  });
  Then([] {  // destination: a typed folder, Enter for Next
    EXPECT_TRUE(Visible(kEdit1) && !Visible(kRichEdit1));
    EXPECT_EQ(Shown(kEdit1).text, "C:\\Wren");
    EXPECT_EQ(Shown(kGroupBox1).text, "Destination folder");
    EXPECT_TRUE(sim::TypeText(kEdit1, "C:\\Typed"));
    EXPECT_TRUE(sim::PressKey(kEdit1, '\r'));
  });
  Then([] {  // program group: no group greys the list; Back keeps the typed folder
    EXPECT_TRUE(Visible(kComboBox1));
    EXPECT_EQ(Shown(kComboBox1).text, "Wren");
    EXPECT_TRUE(Shown(kComboBox1).enabled);
    sim::ClickControl(kCheckBox2);
  });
  Then([] {
    EXPECT_FALSE(Shown(kComboBox1).enabled);
    sim::ClickControl(kBtnBack);
  });
  Then([] {
    EXPECT_TRUE(Visible(kEdit1));
    EXPECT_EQ(Shown(kEdit1).text, "C:\\Typed");
    sim::ClickControl(kBtnNext);
  });
  Then([] {
    EXPECT_TRUE(Shown(kCheckBox2).checked);
    EXPECT_FALSE(Shown(kComboBox1).enabled);
    sim::ClickControl(kBtnNext);
  });
  Then([] {  // ready
    EXPECT_EQ(Shown(kBtnNext).text, "Install");
    EXPECT_NE(Shown(kMemo1).text.find("C:\\Typed"), std::string::npos) << Shown(kMemo1).text;
    sim::ClickControl(kBtnNext);
  });
  Then([] {  // the installation ran; finish
    EXPECT_TRUE(Visible(kLabel1) && !Visible(kBtnBack) && !Visible(kBtnCancel));
    EXPECT_EQ(Shown(kLabel1).text, "Completing Wren");
    EXPECT_EQ(Shown(kBtnNext).text, "Finish");
    EXPECT_EQ(Shown(kProgressBar1).position, 100);
    EXPECT_EQ(Shown(kLabel8).text, "Finishing setup...");
    sim::ClickControl(kBtnNext);
  });
  const size_t steps = sim::Machine().userActions.size();
  EXPECT_EQ(RunSetupToEnd(), 0);
  EXPECT_EQ(steps, 10u);
  EXPECT_TRUE(sim::Machine().userActions.empty());
  EXPECT_FALSE(sim::Machine().window.open);
  EXPECT_EQ(sim::ReadFile("C:\\Typed\\wren.txt"), "notes");
  EXPECT_FALSE(platform::FolderExists(WorkDir));
}

// A first page's field is made when the window first shows; it has the focus then.
TEST(FormWindowTest, AFirstPagesFieldHasTheFocusWhenTheWindowShows) {
  fixture::WriteWizard("DialogUserInfo=1\nInfoUserName=1\nDialogReady=1\n");
  Then([] {
    EXPECT_EQ(sim::Machine().window.focus, kEUser);
    sim::PressCloseBox();
  });
  sim::Machine().answers = {platform::Answer::Yes};
  EXPECT_EQ(RunSetupToEnd(), 3);
}

// The first page is set up before the window is shown, so its first drawing is that page, not
// the design's state.
TEST(FormWindowTest, TheWindowIsFirstDrawnWithTheFirstPage) {
  fixture::WriteWizard(kPages, kLicence);
  Then([] { sim::PressCloseBox(); });
  sim::Machine().answers = {platform::Answer::Yes};
  EXPECT_EQ(RunSetupToEnd(), 3);
  const std::vector<sim::SimControl>& drawn = sim::Machine().window.firstDrawn;
  ASSERT_EQ(drawn.size(), size_t(kControlCount));
  auto visible = [&drawn](int control) {
    for (int at = control; at != kNoParent; at = kControls[at].parent)
      if (!drawn[size_t(at)].visible) return false;
    return true;
  };
  EXPECT_EQ(drawn[kLabel1].text, "Welcome to the Wren wizard");
  EXPECT_TRUE(visible(kLabel2) && !visible(kComboLng) && !visible(kText1) && !visible(kBtnBack));
}

// Without a page before it, the installation is the first page: it runs once the window is on
// the screen, which shows its progress.
TEST(FormWindowTest, AnInstallationWithoutPagesBeforeItRunsInTheShownWindow) {
  fixture::WriteWizard("DialogFinish=1\n", {}, "", {{"<InstallDir>\\wren.txt", "notes"}});
  int processed = 0, hidden = 0;
  sim::Machine().onProcessMessages = [&] { ++(sim::Machine().window.shown ? processed : hidden); };
  Then([] { sim::ClickControl(kBtnNext); });  // finish
  EXPECT_EQ(RunSetupToEnd(), 0);
  EXPECT_GT(processed, 0);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(sim::ReadFile("C:\\Wren\\wren.txt"), "notes");
}

// The run sets the bar after every block; the window is told only when its value changed. On
// a disk that takes 10 ms a read the messages are handled after every 64 KB of a 1 MB file.
TEST(FormWindowTest, TheBarOnTheWindowIsSetOnlyWhenItsValueChanges) {
  fixture::WriteWizard("DialogReady=1\nDialogFinish=1\n", {}, "",
                       {{"<InstallDir>\\big.bin", fixture::Noise(1000000, 9)}});
  sim::Machine().millisecondsPerRead = 10;
  Then([] { sim::ClickControl(kBtnNext); });  // ready: Install
  Then([] { sim::ClickControl(kBtnNext); });  // finish
  EXPECT_EQ(RunSetupToEnd(), 0);
  const std::vector<int>& sets = Shown(kProgressBar1).positionsSet;
  std::string shown;
  for (int position : sets) shown += std::to_string(position) + " ";
  EXPECT_GE(sets.size(), 10u) << shown;
  EXPECT_TRUE(std::adjacent_find(sets.begin(), sets.end()) == sets.end()) << shown;
  EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end())) << shown;
  EXPECT_EQ(sets.back(), 100) << shown;
}

TEST(FormWindowTest, TheCloseBoxAsksAndOnlyYesEndsWithThree) {
  fixture::WriteWizard(kPages, kLicence, "", {{"<InstallDir>\\wren.txt", "notes"}});
  sim::Machine().answers = {platform::Answer::No, platform::Answer::Yes};
  Then([] { sim::ClickControl(kBtnNext); });
  Then([] {
    sim::PressCloseBox();  // declined: the licence page stays
    EXPECT_TRUE(sim::Machine().window.open);
    EXPECT_TRUE(Visible(kRichEdit1));
    EXPECT_EQ(sim::Machine().messageBoxes.size(), 1u);
  });
  Then([] { sim::ClickControl(kBtnCancel); });
  EXPECT_EQ(RunSetupToEnd(), 3);
  ASSERT_EQ(sim::Machine().messageBoxes.size(), 2u);
  EXPECT_EQ(sim::Machine().messageBoxes[1].request.text, "Abort Wren?");
  EXPECT_FALSE(sim::Machine().window.open);
  EXPECT_FALSE(sim::Machine().loopStarved);
  EXPECT_FALSE(platform::FolderExists("C:\\Wren"));
  EXPECT_FALSE(platform::FolderExists(WorkDir));
}

TEST(FormWindowTest, TheLanguageListChosenOnTheWindowChangesTheTexts) {
  std::string german = fixture::kWizardLanguage;
  german.replace(german.find("id=1033"), 7, "id=1031");
  german.replace(german.find("Welcome to the"), 14, "Willkommen beim");
  fixture::WriteWizard("DialogWelcome=1\nDialogFinish=1\n", {{"Deutsch.lng", german}});
  Then([] {
    ASSERT_TRUE(Visible(kComboLng));
    const std::vector<std::string>& items = Shown(kComboLng).items;
    auto deutsch = std::find(items.begin(), items.end(), "Deutsch");
    ASSERT_NE(deutsch, items.end());
    EXPECT_TRUE(sim::ChooseItem(kComboLng, int(deutsch - items.begin())));
    sim::PressKey(kComboLng, '\r');
  });
  Then([] {
    EXPECT_EQ(Shown(kLabel1).text, "Willkommen beim Wren wizard");
    sim::PressCloseBox();
  });
  sim::Machine().answers = {platform::Answer::Yes};
  EXPECT_EQ(RunSetupToEnd(), 3);
}

}  // namespace
