// An earlier installation found at start-up, against the simulated Windows: installing over it
// in place (its folder and, under the same Programs menu, its group taken over and fixed),
// UpgradeMode ignoring it, and the question with No ending the setup and Yes running the
// earlier uninstaller until the registration is gone.
#include <gtest/gtest.h>

#include <functional>

#include "form/form1.h"
#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "process_run.h"

using platform::Answer;
using platform::RegistryRoot;

namespace {

// The uninstall registration is looked for under this LocalMachine key, in its UninstallString
// value.
const char kEntry[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wren";
const char kUserPrograms[] = "C:\\Users\\ann\\Start Menu\\Programs";
const char kCommonPrograms[] = "C:\\ProgramData\\Start Menu\\Programs";
// These are the shell folder ids of the user's and the common Programs menu.
constexpr int kCsidlPrograms = 2, kCsidlCommonPrograms = 23;

// A machine with both Programs menus (the user's holding a folder "Tools") and Wren 0.9
// installed in "C:\Old Wren": its uninstaller, registered as `uninstallString`, and its log
// with `groupDir` as its ProgramGroupDir ("" writes no log).
void EarlierWren(const std::string& groupDir, const std::string& uninstallString = "C:\\Old Wren\\Uninstall.exe") {
  sim::State& machine = sim::Machine();
  machine.shellFolders[kCsidlPrograms] = kUserPrograms;
  machine.shellFolders[kCsidlCommonPrograms] = kCommonPrograms;
  // The shortcut creates the folder "Tools" in the user's menu, and this folder is why
  // "Tools\Wren" appears in the offered group lists.
  sim::WriteFile(std::string(kUserPrograms) + "\\Tools\\Tools.lnk", "");
  sim::WriteFile("C:\\Old Wren\\Uninstall.exe", "MZ");
  // The log is INI text with CRLF line ends, and its ProgramGroupDir gives the earlier group's
  // full path.
  if (!groupDir.empty()) sim::WriteFile("C:\\Old Wren\\Uninstall.ini", "[General]\r\nProgramGroupDir=" + groupDir + "\r\n");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kEntry, "UninstallString", uninstallString);
}

// Erasing the whole key removes the registration, as a finished uninstaller would.
void RemoveRegistration() { sim::Machine().registry.erase(sim::RegistryPath(RegistryRoot::LocalMachine, kEntry)); }

// Wren 1.0 with the wizard (or silent with `silent`), its group "Wren" and a destination of
// its own, started on the machine as it stands.
fixture::InstallOutcome RunWren(const std::string& setup, bool silent = false) {
  // InstallationPath is always C:\New Wren, so any test that expects C:\Old Wren shows the earlier
  // folder was taken over.
  fixture::WriteInstallPackage(setup + "\nInstallationPath=C:\\New Wren\nProgramGroup=Wren\nSilentInstall=" +
                                   (silent ? "1" : "0"),
                               {{"<InstallDir>\\wren.exe", "v1.0"}});
  return fixture::RunInstallation();
}

TEST(EarlierInstallationTest, PromptUninstallOffInstallsOverInTheEarlierFolderAndGroup) {
  const std::string user = kUserPrograms, common = kCommonPrograms;
  // These are the lists offered when no earlier group is taken over: the group alone, plus
  // "Tools\Wren" for the user's menu; the common menu has no subfolders.
  const std::vector<std::string> freeList = {"Wren", "Tools\\Wren"}, freeCommonList = {"Wren"};
  struct Case {
    const char* what;
    const char* allUsers;
    std::string groupDir;  // "" no earlier log
    std::vector<std::string> items;
    bool groupFixed;
  } cases[] = {
      {"group under the user's menu", "0", user + "\\Wren Old", {"Wren Old"}, true},
      {"the menu's case differs", "0", "c:\\users\\ANN\\start menu\\programs\\Tools\\Wren", {"Tools\\Wren"}, true},
      {"group under the common menu, all users", "1", common + "\\Acme\\Wren", {"Acme\\Wren"}, true},
      {"common group, this setup the user's", "0", common + "\\Wren", freeList, false},
      {"user's group, this setup all users'", "1", user + "\\Wren", freeCommonList, false},
      {"no earlier log", "0", "", freeList, false},
      {"the menu itself", "0", user, freeList, false},
  };
  // An earlier group is taken over only when it lies below the Programs menu that this setup uses,
  // compared without case. A group that is the menu folder itself, or that lies under the other
  // menu, falls back to the free list.
  for (const Case& c : cases) {
    fixture::FreshProcess();
    EarlierWren(c.groupDir);
    fixture::InstallOutcome outcome = RunWren("PromptUninstall=0\nAllUsersMenu=" + std::string(c.allUsers));
    // kNotEnded means the setup is still in the wizard instead of having exited.
    ASSERT_EQ(outcome.exitCode, fixture::kNotEnded) << c.what;
    EXPECT_TRUE(outcome.boxes.empty()) << c.what;
    // With PromptUninstall=0 no question is asked and the earlier uninstaller is never started.
    EXPECT_TRUE(sim::Machine().processes.empty()) << c.what;
    EXPECT_EQ(Form1.Edit1.Text, "C:\\Old Wren") << c.what;
    // The taken-over folder is locked: both the field and Browse are disabled.
    EXPECT_FALSE(Form1.Edit1.Enabled) << c.what;
    EXPECT_FALSE(Form1.Button4.Enabled) << c.what;
    EXPECT_EQ(Form1.ComboBox1.Items, c.items) << c.what;
    EXPECT_EQ(Form1.ComboBox1.Text, c.items[0]) << c.what;
    // The group controls stay usable only when the earlier group was not taken over.
    EXPECT_EQ(Form1.ComboBox1.Enabled, !c.groupFixed) << c.what;
    EXPECT_EQ(Form1.CheckBox2.Enabled, !c.groupFixed) << c.what;
  }
}

TEST(EarlierInstallationTest, ASilentInstallationGoesOverTheEarlierOne) {
  fixture::FreshProcess();
  EarlierWren(std::string(kUserPrograms) + "\\Wren");
  fixture::InstallOutcome outcome = RunWren("PromptUninstall=0", true);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.boxes.empty());
  // The silent run installs into the earlier folder, and the configured folder is never created.
  EXPECT_EQ(sim::ReadFile("C:\\Old Wren\\wren.exe"), "v1.0");
  EXPECT_FALSE(platform::FolderExists("C:\\New Wren"));
}

TEST(EarlierInstallationTest, UpgradeModeIgnoresTheEarlierInstallation) {
  for (const char* prompt : {"PromptUninstall=0", "PromptUninstall=1"}) {
    fixture::FreshProcess();
    EarlierWren(std::string(kUserPrograms) + "\\Wren Old");
    fixture::InstallOutcome outcome = RunWren(std::string("UpgradeMode=1\n") + prompt);
    ASSERT_EQ(outcome.exitCode, fixture::kNotEnded) << prompt;
    EXPECT_TRUE(outcome.boxes.empty()) << prompt;
    EXPECT_TRUE(sim::Machine().processes.empty()) << prompt;
    EXPECT_EQ(Form1.Edit1.Text, "C:\\New Wren") << prompt;
    EXPECT_TRUE(Form1.Edit1.Enabled && Form1.Button4.Enabled) << prompt;
    // UpgradeMode gives the same folder and group choices as a machine with no earlier
    // installation.
    EXPECT_EQ(Form1.ComboBox1.Items, (std::vector<std::string>{"Wren", "Tools\\Wren"})) << prompt;
    EXPECT_TRUE(Form1.ComboBox1.Enabled && Form1.CheckBox2.Enabled) << prompt;
  }
}

TEST(EarlierInstallationTest, ARegistrationThatNamesNoFileIsNoEarlierInstallation) {
  const struct {
    const char* what;
    std::function<void()> registration;
  } cases[] = {
      {"no entry", [] { RemoveRegistration(); }},
      {"no UninstallString", [] { sim::KeyWithParents(sim::RegistryPath(RegistryRoot::LocalMachine, kEntry)).clear(); }},
      {"a number", [] { sim::SetRegistryDword(RegistryRoot::LocalMachine, kEntry, "UninstallString", 1); }},
      {"in quotes", [] { sim::SetRegistryString(RegistryRoot::LocalMachine, kEntry, "UninstallString", "\"C:\\Old Wren\\Uninstall.exe\""); }},
      {"with arguments", [] { sim::SetRegistryString(RegistryRoot::LocalMachine, kEntry, "UninstallString", "C:\\Old Wren\\Uninstall.exe /s"); }},
      {"a folder", [] { sim::SetRegistryString(RegistryRoot::LocalMachine, kEntry, "UninstallString", "C:\\Old Wren"); }},
      {"a file since removed", [] { platform::RemoveFile("C:\\Old Wren\\Uninstall.exe"); }},
  };
  // Each case changes the registration that EarlierWren wrote. UninstallString counts only as a
  // plain string naming an existing file exactly; quotes, arguments, a folder or a DWORD are each
  // rejected.
  for (const auto& c : cases) {
    fixture::FreshProcess();
    EarlierWren("");
    c.registration();
    // PromptUninstall is left at its default, yet no box appears, because no earlier installation
    // was found.
    fixture::InstallOutcome outcome = RunWren("");
    ASSERT_EQ(outcome.exitCode, fixture::kNotEnded) << c.what;
    EXPECT_TRUE(outcome.boxes.empty()) << c.what;
    EXPECT_EQ(Form1.Edit1.Text, "C:\\New Wren") << c.what;
    EXPECT_TRUE(Form1.Edit1.Enabled) << c.what;
  }
}

TEST(EarlierInstallationTest, NoToTheQuestionEndsTheSetupBeforeItBegins) {
  // PromptUninstall is on by default, and a silent installation asks as well.
  fixture::FreshProcess();
  EarlierWren("");
  // The simulated machine answers the message boxes in order, one answer per box.
  sim::Machine().answers = {Answer::No};
  fixture::InstallOutcome outcome = RunWren("", true);
  // Answering No ends the setup with exit code 3 before anything is installed.
  EXPECT_EQ(outcome.exitCode, 3);
  ASSERT_EQ(outcome.boxes.size(), 1u);
  const platform::MessageBoxRequest& box = outcome.boxes[0].request;
  EXPECT_EQ(box.text, "Wren is already installed.\r\nUninstall it first?");
  EXPECT_EQ(box.caption, "Setup - Wren 1.0");
  EXPECT_EQ(box.icon, platform::Icon::Warning);
  EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
  // The box has no owner, since it comes before the main window.
  EXPECT_EQ(box.owner, platform::Owner::None);
  EXPECT_TRUE(sim::Machine().processes.empty());
  // No work folder is left behind after this early exit.
  EXPECT_FALSE(outcome.workFolderLeft);
  EXPECT_FALSE(platform::FolderExists("C:\\New Wren"));
}

TEST(EarlierInstallationTest, YesRunsTheUninstallerUntilTheRegistrationIsGone) {
  // The first run is cancelled by the user (the registration stays): the question comes again,
  // after the pause; the second run removes the earlier installation and the setup goes on.
  fixture::FreshProcess();
  EarlierWren("");
  sim::State& machine = sim::Machine();
  machine.answers = {Answer::Yes, Answer::Yes};
  std::vector<unsigned> pausedAtBox;
  // The pause counter is recorded at each question: 0 at the first and 300 at the second, so 300
  // ms pass between the first uninstaller run and the repeated question.
  machine.onMessageBox = [&](const sim::MessageBoxRecord&) { pausedAtBox.push_back(sim::Machine().pausedMilliseconds); };
  machine.onProcess = [](const sim::ProcessRecord&) {
    // The first run returns without changes, which stands for the cancelled uninstall; only the
    // second run removes the key and the uninstaller file.
    if (sim::Machine().processes.size() < 2) return;
    RemoveRegistration();
    platform::RemoveFile("C:\\Old Wren\\Uninstall.exe");
  };
  fixture::InstallOutcome outcome = RunWren("PromptUninstall=1", true);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.boxes.size(), 2u);
  EXPECT_EQ(pausedAtBox, (std::vector<unsigned>{0, 300}));
  ASSERT_EQ(machine.processes.size(), 2u);
  for (const sim::ProcessRecord& process : machine.processes) {
    // The uninstaller's quoted path is followed by a space and no arguments. It runs in its own
    // folder, given with a trailing backslash, with show value 1.
    EXPECT_EQ(process.commandLine, "\"C:\\Old Wren\\Uninstall.exe\" ");
    EXPECT_EQ(process.currentFolder, "C:\\Old Wren\\");
    EXPECT_EQ(process.show, 1);
  }
  // Once the earlier installation is gone, the files go to the configured folder, not the old one.
  EXPECT_EQ(sim::ReadFile("C:\\New Wren\\wren.exe"), "v1.0");
}

TEST(EarlierInstallationTest, AnUninstallerThatDoesNotStartLeadsToTheQuestionAgain) {
  fixture::FreshProcess();
  EarlierWren("");
  // With processes failing to start, the Yes still leads back to the question, and the second
  // answer, No, ends the setup with code 3.
  sim::Machine().processesStart = false;
  sim::Machine().answers = {Answer::Yes, Answer::No};
  fixture::InstallOutcome outcome = RunWren("", true);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.boxes.size(), 2u);
  EXPECT_FALSE(outcome.workFolderLeft);
}

}  // namespace
