// The finish actions on the simulated Windows: how a target is opened, the restart with its
// privilege retry, and the window model's control table the window is built from.
#include <gtest/gtest.h>

#include <set>

#include "form/control_table.h"
#include "form/form1.h"
#include "fresh_process.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "wizard/finish.h"

namespace {

TEST(FinishTest, OpenTargetSplitsAtBlankSlashOrAnExistingFolder) {
  const struct {
    const char* target;
    const char* file;
    const char* parameters;
    const char* folder;
  } cases[] = {
      {"C:\\App\\Tool.exe /first /quiet", "Tool.exe", "/first /quiet", "C:\\App"},
      {"C:\\App\\Tool.exe", "Tool.exe", "", "C:\\App"},
      {"C:\\Tool.exe", "Tool.exe", "", "C:\\"},                          // a root keeps its backslash
      {"C:\\Gone\\Tool.exe /x", "Tool.exe", "/x", "C:\\Gone"},           // split although the folder is missing
      {"C:\\Gone\\Tool.exe", "C:\\Gone\\Tool.exe", "", ""},              // whole: no folder, no " /"
      {"C:\\App\\Tool.exe -x", "Tool.exe -x", "", "C:\\App"},            // only " /" starts arguments
      {"http://example.com/a/b", "http://example.com/a/b", "", ""},      // an address goes whole
      {"notepad.exe", "notepad.exe", "", ""},
      {"", "", "", ""},
  };
  fixture::FreshProcess();
  ASSERT_TRUE(platform::CreateFolder("C:\\App"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    sim::Machine().shellOpens.clear();
    OpenTarget(c.target);
    ASSERT_EQ(sim::Machine().shellOpens.size(), 1u);
    const sim::ShellOpenRecord& open = sim::Machine().shellOpens[0];
    EXPECT_EQ(open.file, c.file);
    EXPECT_EQ(open.parameters, c.parameters);
    EXPECT_EQ(open.folder, c.folder);
    EXPECT_EQ(open.show, 1);
  }
}

TEST(FinishTest, ARefusedRestartIsAskedAgainOnceThePrivilegeIsEnabled) {
  const struct {
    const char* name;
    bool enabled, held, refused;
    std::vector<bool> requests;
  } cases[] = {
      {"privilege already enabled", true, true, false, {true}},
      {"privilege enabled on the retry", false, true, false, {false, true}},
      {"privilege not held", false, false, false, {false}},
      {"refused even with the privilege", false, true, true, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    sim::Machine().shutdownPrivilegeEnabled = c.enabled;
    sim::Machine().shutdownPrivilegeHeld = c.held;
    sim::Machine().restartRefused = c.refused;
    RestartSystem();
    EXPECT_EQ(sim::Machine().restartRequests, c.requests);
  }
}

TEST(ControlTableTest, EveryControlLiesInsideItsParentAndTabsAreUnique) {
  fixture::FreshProcess();
  std::set<const Control*> models;
  std::set<std::pair<int, int>> tabs;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(def.id, i);
    EXPECT_LT(def.parent, i);
    EXPECT_TRUE(models.insert(def.model).second);
    if (def.tabOrder != kNoTabStop) {
      EXPECT_TRUE(tabs.insert({def.parent, def.tabOrder}).second);
    }
    const int width = def.parent == kNoParent ? kFormClientWidth : kControls[def.parent].width;
    const int height = def.parent == kNoParent ? kFormClientHeight : kControls[def.parent].height;
    EXPECT_TRUE(def.left >= 0 && def.top >= 0 && def.left + def.width <= width && def.top + def.height <= height);
  }
  EXPECT_EQ(FindControlDef(Form1.Edit1)->parent, kGroupBox1);
}

TEST(ControlTableTest, AControlInAHiddenOrDisabledContainerCannotTakeTheFocus) {
  fixture::FreshProcess();
  Form1.Panel2.Visible = Form1.P4.Visible = true;
  EXPECT_TRUE(Form1.CanFocus(Form1.Edit1));
  Form1.GroupBox1.Enabled = false;
  EXPECT_FALSE(Form1.CanFocus(Form1.Edit1));
  Form1.GroupBox1.Enabled = true;
  Form1.P4.Visible = false;
  Form1.ActiveControl = &Form1.BtnNext;
  Form1.FocusControl(Form1.Edit1);
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
}

}  // namespace
