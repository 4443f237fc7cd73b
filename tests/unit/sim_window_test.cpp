// The simulated window: the state a table of controls starts with, the user's actions and the
// events they raise, and what the program's own changes do not raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "platform/ui.h"
#include "platform/window.h"

using platform::ControlKind;

namespace {

enum { kPanel, kNext, kBox, kEdit, kCombo, kOptions, kHiddenPanel, kInside, kLater, kCount };

const std::vector<platform::ControlDesign> kDesign = {
    {ControlKind::Panel, platform::kNoParent, 0, 0, 500, 314, 0, 0, nullptr},
    {ControlKind::Button, platform::kNoParent, 331, 328, 75, 23, 0, 1, "&Next >"},
    {ControlKind::CheckBox, kPanel, 178, 184, 308, 17, platform::kWhiteBackground, 0, "Launch"},
    {ControlKind::Edit, kPanel, 40, 56, 420, 21, 0, 1, "C:\\Tool"},
    {ControlKind::ComboBox, kPanel, 40, 64, 420, 21, platform::kDisabled, 2, nullptr},
    {ControlKind::RadioGroup, kPanel, 178, 184, 308, 73, 0, 3, "Restart"},
    {ControlKind::Panel, platform::kNoParent, 0, 0, 500, 314, platform::kHidden, 2, nullptr},
    {ControlKind::Button, kHiddenPanel, 331, 23, 75, 23, 0, 0, "Browse..."},
    {ControlKind::CheckBox, kPanel, 178, 210, 308, 17, platform::kHidden, 4, "View"},
};

// Every event, in order, as one line each.
struct Recorder {
  std::vector<std::string> events;
  bool mayClose = false;
  int syncs = 0;
  platform::WindowEvents Events() {
    platform::WindowEvents e;
    e.click = [this](int c) { events.push_back("click " + std::to_string(c)); };
    e.change = [this](int c) { events.push_back("change " + std::to_string(c) + " " + platform::ControlText(c)); };
    e.keyPress = [this](int c, char& key) {
      events.push_back("key " + std::to_string(c) + " " + std::to_string(int(key)));
      if (key == '\r') key = 0;
    };
    e.activate = [this] { events.push_back("activate"); };
    e.closeQuery = [this] {
      events.push_back("close query");
      return mayClose;
    };
    e.sync = [this] { ++syncs; };
    return e;
  }
};

class SimWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    ASSERT_TRUE(platform::CreateMainWindow("Setup", 500, 362, kDesign, recorder.Events()));
    platform::ShowMainWindow();
    recorder.syncs = 0;
  }
  Recorder recorder;
};

TEST_F(SimWindowTest, ControlsStartAsTheTableSays) {
  const sim::SimWindow& w = sim::Machine().window;
  ASSERT_EQ(w.controls.size(), size_t(kCount));
  EXPECT_EQ(w.caption, "Setup");
  EXPECT_EQ(platform::ControlText(kNext), "&Next >");
  EXPECT_EQ(platform::ControlText(kEdit), "C:\\Tool");
  EXPECT_FALSE(w.controls[kCombo].enabled);
  EXPECT_FALSE(w.controls[kHiddenPanel].visible);
  EXPECT_TRUE(w.controls[kInside].visible);
  EXPECT_FALSE(sim::Reachable(kInside));  // its panel is hidden
  EXPECT_FALSE(platform::CreateMainWindow("Again", 500, 362, kDesign, {}));  // one window per process
}

// As the real window makes them: a panel's shown controls when it is first shown, the window's
// when it is shown, a hidden control when it is first shown; what is sent to a control before
// it is made is dropped, but for whether it is shown.
TEST(SimWindowMakingTest, APanelsControlsAreMadeWhenItIsFirstShown) {
  sim::Reset();
  Recorder recorder;
  ASSERT_TRUE(platform::CreateMainWindow("Setup", 500, 362, kDesign, recorder.Events()));
  EXPECT_TRUE(platform::ControlMade(kPanel));
  EXPECT_TRUE(platform::ControlMade(kNext));
  EXPECT_FALSE(platform::ControlMade(kEdit));
  platform::SetControlText(kEdit, "D:\\Lost");
  EXPECT_EQ(platform::ControlText(kEdit), "");

  platform::ShowMainWindow();
  EXPECT_EQ(recorder.syncs, 1);  // the layer above sends what it has for them
  EXPECT_TRUE(platform::ControlMade(kEdit));
  EXPECT_EQ(platform::ControlText(kEdit), "C:\\Tool");
  EXPECT_FALSE(platform::ControlMade(kLater));  // hidden
  platform::SetControlVisible(kLater, true);
  EXPECT_TRUE(platform::ControlMade(kLater));

  EXPECT_FALSE(platform::ControlMade(kInside));  // its panel is hidden
  platform::SetControlVisible(kInside, false);   // kept for when the panel is shown
  platform::SetControlVisible(kHiddenPanel, true);
  EXPECT_TRUE(platform::ControlMade(kHiddenPanel));
  EXPECT_FALSE(platform::ControlMade(kInside));
  platform::SetControlVisible(kInside, true);
  EXPECT_TRUE(platform::ControlMade(kInside));
}

TEST_F(SimWindowTest, TheUserRaisesEventsAndTheProgramDoesNot) {
  platform::SetControlChecked(kBox, true);
  platform::SetControlText(kEdit, "D:\\Other");
  platform::SetControlItems(kOptions, {"Now", "Later"});
  platform::SetControlSelection(kOptions, 0);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(recorder.syncs, 0);

  EXPECT_TRUE(sim::ClickControl(kBox));
  EXPECT_FALSE(platform::ControlChecked(kBox));
  EXPECT_TRUE(sim::ChooseItem(kOptions, 1));
  EXPECT_EQ(platform::ControlSelection(kOptions), 1);
  EXPECT_TRUE(sim::TypeText(kEdit, "E:\\Typed"));
  EXPECT_TRUE(sim::PressKey(kEdit, 'x'));
  EXPECT_TRUE(sim::PressKey(kEdit, '\r'));  // swallowed by the handler: the text stays
  EXPECT_TRUE(sim::ClickControl(kNext));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"click 2", "click 5", "change 3 E:\\Typed", "key 3 120",
                                                       "change 3 E:\\Typedx", "key 3 13", "click 1"}));
  // The layer above mirrors its state after each event, and before messages and boxes.
  EXPECT_EQ(recorder.syncs, 7);
  platform::ProcessMessages();
  platform::ShowMessageBox({});
  EXPECT_EQ(recorder.syncs, 9);
}

TEST_F(SimWindowTest, HiddenOrDisabledControlsTakeNoInputNorFocus) {
  platform::SetControlItems(kCombo, {"Tool", "Games\\Tool"});
  EXPECT_FALSE(sim::ChooseItem(kCombo, 1));  // disabled
  EXPECT_FALSE(sim::ClickControl(kInside));  // on a hidden panel
  platform::FocusControl(kInside);
  EXPECT_EQ(platform::FocusedControl(), -1);
  EXPECT_TRUE(recorder.events.empty());

  platform::SetControlEnabled(kCombo, true);
  platform::SetControlVisible(kHiddenPanel, true);
  EXPECT_TRUE(sim::ChooseItem(kCombo, 1));
  EXPECT_EQ(platform::ControlText(kCombo), "Games\\Tool");  // a chosen item is the combo's text
  platform::FocusControl(kInside);
  EXPECT_EQ(platform::FocusedControl(), kInside);
}

TEST_F(SimWindowTest, TheLoopActivatesRunsTheUserAndEndsWhenTheCloseQueryAgrees) {
  sim::Machine().userActions = {[] { sim::PressCloseBox(); },  // refused
                                [this] { recorder.mayClose = true; sim::PressCloseBox(); },
                                [] { sim::ClickControl(kNext); }};  // never reached: the window closed
  platform::ShowMainWindow();
  platform::RunMessageLoop();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"activate", "close query", "close query"}));
  EXPECT_FALSE(platform::MainWindowOpen());
  EXPECT_FALSE(sim::Machine().loopStarved);
  EXPECT_EQ(sim::Machine().userActions.size(), 1u);
  // After the close nothing reaches the controls.
  platform::SetControlText(kEdit, "late");
  EXPECT_EQ(sim::Machine().window.controls[kEdit].text, "C:\\Tool");
  EXPECT_FALSE(sim::ClickControl(kNext));
}

TEST_F(SimWindowTest, ALoopWithoutUserActionsLeftIsReported) {
  platform::ShowMainWindow();
  platform::RunMessageLoop();
  EXPECT_TRUE(sim::Machine().loopStarved);
  EXPECT_TRUE(platform::MainWindowOpen());
}

}  // namespace
