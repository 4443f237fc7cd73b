// The finish actions on the simulated Windows: how a target is opened and the restart with its
// privilege retry.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "fresh_process.h"
#include "package/command_line.h"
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

// The user's (or the script's) restart choice is carried out unless /NORESTART forbids it.
TEST(FinishTest, NoRestartKeepsTheRestartChoiceFromBeingCarriedOut) {
  for (const bool noRestart : {false, true}) {
    fixture::FreshProcess();
    sim::Machine().shutdownPrivilegeEnabled = true;
    Switches.noRestart = noRestart;
    Form1.RadioGroup1.Visible = true;
    Form1.RadioGroup1.ItemIndex = 0;
    FinishActions();
    EXPECT_EQ(sim::Machine().restartRequests, noRestart ? std::vector<bool>{} : std::vector<bool>{true});
  }
}

}  // namespace
