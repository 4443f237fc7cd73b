// A run with Rollback=1 that ends early leaves the machine as it found it: a failure or a
// confirmed cancel at every point where the run lets window messages through (between blocks
// of a copy, after each file and each item), a folder that cannot be made, over a fresh
// machine and over an earlier installation. The whole simulated machine is compared: files
// with their contents and attributes, the registry, the session's fonts, the registered
// servers and type libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "form/form1.h"
#include "install/rollback.h"
#include "install/run_state.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "wizard/run_binding.h"
#include "fresh_process.h"
#include "install_fixture.h"
#include "package/exit_codes.h"
#include "wizard_fixture.h"

namespace {

using platform::RegistryRoot;

const char kSetup[] =
    "InstallationPath=C:\\App\nProgramGroup=Wren\nUninstall=1\nShowAddRemove=1\nRollback=1\n";

const std::vector<fixture::PackagedFile> kFiles = {
    {"<InstallDir>\\Uninstall.exe", "MZ uninstaller, new"},
    {"<InstallDir>\\bin\\wren.exe", "MZ wren"},
    {"C:\\Shared\\common.dll", "MZ common, new", "Overwrite", "No"},
    {"<InstallDir>\\data\\fonts\\wren.fon", "MZ font"},
    {"<InstallDir>\\wren.dll", "MZ server"},
};

const char kSections[] =
    "[Shortcuts]\n"
    "0=<ProgramGroup>\\Wren.lnk*?<InstallDir>\\bin\\wren.exe*?*?*?*?*?0*?Normal\n"
    "[Registry]\n"
    "0=HKEY_CURRENT_USER*?Software\\Vendor\\Wren\\Settings*?Path*?STRING*?<InstallDir>*?No*?Yes\n"
    "1=HKEY_CURRENT_USER*?Software\\Vendor*?Theme*?STRING*?light*?Yes*?Yes\n"
    "2=HKEY_CURRENT_USER*?Software\\Vendor\\Wren\\Shared*?Count*?DWORD*?7*?No*?No\n"
    "3=HKEY_CURRENT_USER*?Software\\Vendor*?Size*?DWORD*?9*?Yes*?No\n"
    "[INI]\n"
    "0=C:\\Shared\\settings.ini*?Main*?Mode*?new*?Yes*?No\n"
    "1=<InstallDir>\\wren.ini*?Main*?Home*?<InstallDir>*?No*?Yes\n"
    "[Extensions]\n"
    "0=wren*?<InstallDir>\\bin\\wren.exe*?Wren document*?*?0\n"
    "[Others]\n"
    "0=Font*?<InstallDir>\\data\\fonts\\wren.fon*?No\n"
    "1=ActiveX*?<InstallDir>\\wren.dll*?No\n"
    "2=Type Library*?<InstallDir>\\wren.dll*?Yes\n";

// What stands on the machine before the installation: the system's Fonts key, shared files,
// settings and registry values the run replaces, and optionally an earlier installation of the
// product.
void PrepareMachine(bool earlierInstallation) {
  fixture::FreshProcess();
  sim::Machine().shellFolders[2] = "C:\\Menu\\Programs";
  sim::Machine().shellFolders[0x14] = "C:\\Windows\\Fonts";
  sim::Machine().anyFileLoads = true;
  platform::CreateFolder("C:\\Menu");
  platform::CreateFolder("C:\\Menu\\Programs");
  sim::WriteFile("C:\\Shared\\common.dll", "MZ common, old");
  sim::WriteFile("C:\\Shared\\settings.ini", "[Main]\r\nMode=old\r\n");
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Vendor", "Theme", "dark");
  sim::SetRegistryDword(RegistryRoot::CurrentUser, "Software\\Vendor", "Size", 3);
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Vendor\\Other", "Kept", "yes");
  sim::KeyWithParents("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  if (earlierInstallation) {
    sim::WriteFile("C:\\App\\Uninstall.exe", "MZ uninstaller, old");
    sim::WriteFile("C:\\App\\notes.txt", "the user's");
    sim::WriteFile("C:\\App\\Uninstall.ini",
                   "[General]\r\nInstallDir=C:\\App\r\n[Files]\r\n0=C:\\App\\Uninstall.exe\r\n");
  }
  fixture::WriteInstallPackage(kSetup, kFiles, kSections);
}

// The whole machine as text, so that a difference shows where it lies.
std::string MachineState() {
  const sim::State& machine = sim::Machine();
  std::vector<std::string> lines;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(machine.hostRoot)) {
    const std::string host = entry.path().string(), name = host.substr(machine.hostRoot.size());
    if (entry.is_directory()) {
      lines.push_back("folder " + name);
      continue;
    }
    const auto attributes = machine.fileAttributes.find(host);
    const std::string content = sim::ReadFile(name.substr(1, 1) + ":" + name.substr(2));
    lines.push_back("file " + name + " [" +
                    std::to_string(attributes == machine.fileAttributes.end() ? platform::kAttrArchive
                                                                               : attributes->second) +
                    "] " + (content.size() < 100 ? content : std::to_string(std::hash<std::string>()(content))));
  }
  std::sort(lines.begin(), lines.end());
  std::ostringstream state;
  for (const std::string& line : lines) state << line << "\n";
  for (const auto& [key, values] : machine.registry) {
    // A root is there on every machine; the simulation makes it with its first key.
    if (key.find('\\') == std::string::npos && values.empty()) continue;
    state << "key " << key << "\n";
    for (const auto& [name, value] : values)
      state << "  " << name << " = " << int(value.type) << ":" << value.text << ":" << value.number << "\n";
  }
  // What the session and the system hold beyond files and the registry: fonts added and not
  // removed, servers registered and not unregistered, type libraries the same.
  std::map<std::string, int> held;
  for (const std::string& font : machine.fontsAdded) ++held["font " + font];  // those still in the session
  for (const std::string& call : machine.exportCalls) {
    const size_t colon = call.rfind(':');
    held["server " + call.substr(0, colon)] += call.substr(colon + 1) == "DllRegisterServer" ? 1 : -1;
  }
  for (const std::string& library : machine.registeredTypeLibraries)
    ++held["type library " + library.substr(0, library.find('|'))];
  for (const std::string& library : machine.unregisteredTypeLibraries) --held["type library " + library];
  for (const auto& [what, count] : held)
    if (count != 0) state << what << " x" << count << "\n";
  return state.str();
}

// Runs the package with `atHandling` called at each handling of window messages, numbered
// from 1; returns the exit code.
int RunWith(const std::function<void(int)>& atHandling) {
  int handling = 0;
  sim::Machine().onProcessMessages = [&] { atHandling(++handling); };
  return fixture::RunInstallation().exitCode;
}

// How many times a whole run handles window messages before it completes (start-up's
// handlings among them).
int HandlingsOfAWholeRun(bool earlierInstallation) {
  PrepareMachine(earlierInstallation);
  int count = 0;
  EXPECT_EQ(RunWith([&](int handling) {
              if (count == 0 || RollbackWanted()) count = handling;
            }),
            0);
  return count;
}

TEST(RollbackTest, AWholeRunInstallsEverythingAndKeepsNoEarlierCopy) {
  PrepareMachine(true);
  const fixture::InstallOutcome outcome = fixture::RunInstallation();
  ASSERT_EQ(outcome.exitCode, 0) << ::testing::PrintToString(outcome.BoxTexts());
  EXPECT_EQ(sim::ReadFile("C:\\Shared\\common.dll"), "MZ common, new");
  EXPECT_EQ(sim::ReadFile("C:\\App\\Uninstall.exe"), "MZ uninstaller, new");
  EXPECT_TRUE(platform::FileExists("C:\\Menu\\Programs\\Wren\\Wren.lnk"));
  EXPECT_NE(outcome.log.find("C:\\App\\bin\\wren.exe"), std::string::npos);
  EXPECT_EQ(MachineState().find(".rollback"), std::string::npos) << "a kept copy outlived the run";
}

TEST(RollbackTest, AFailureAtAnyPointLeavesTheMachineAsItWas) {
  for (const bool earlier : {false, true}) {
    const int handlings = HandlingsOfAWholeRun(earlier);
    ASSERT_GT(handlings, 20);
    for (int failAt = 1; failAt <= handlings; ++failAt) {
      PrepareMachine(earlier);
      const std::string before = MachineState();
      EXPECT_EQ(RunWith([&](int handling) {
                  if (handling == failAt) platform::EndOnFailure();
                }),
                4);
      ASSERT_EQ(MachineState(), before) << "failed at handling " << failAt << " of " << handlings
                                        << (earlier ? ", over an earlier installation" : "");
    }
  }
}

// A cancel confirmed during a copy ends the run with exit code 5 and undoes it; one confirmed
// after the copy lets the run complete.
TEST(RollbackTest, ACancelDuringTheCopyLeavesTheMachineAsItWas) {
  for (const bool earlier : {false, true}) {
    const int handlings = HandlingsOfAWholeRun(earlier);
    int cancelled = 0;
    for (int cancelAt = 1; cancelAt <= handlings; ++cancelAt) {
      PrepareMachine(earlier);
      const std::string before = MachineState();
      const int exitCode = RunWith([&](int handling) {
        if (handling == cancelAt) AbortRequested = true;
      });
      if (exitCode == 0) continue;
      ASSERT_EQ(exitCode, 5) << cancelAt;
      ++cancelled;
      ASSERT_EQ(MachineState(), before) << "cancelled at handling " << cancelAt << " of " << handlings
                                        << (earlier ? ", over an earlier installation" : "");
    }
    EXPECT_GE(cancelled, int(kFiles.size()));  // at least once in each file's copy
  }
}

// The last file's folder cannot be made (a file stands in its way) after a shared file was
// replaced and two folders made: message 13, exit code 4, and everything as it was. Without
// Rollback the run's files stay, as they always have.
TEST(RollbackTest, AFolderThatCannotBeMadeEndsTheRunAndUndoesIt) {
  for (const bool rollback : {true, false}) {
    PrepareMachine(false);
    sim::WriteFile("C:\\App\\data", "a file where a folder should be");
    if (!rollback) fixture::WriteInstallPackage("Rollback=0\n" + std::string(kSetup), kFiles, kSections);
    const std::string before = MachineState();
    const fixture::InstallOutcome outcome = fixture::RunInstallation();
    EXPECT_EQ(outcome.exitCode, 4);
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_NE(outcome.boxes[0].request.text.find("C:\\App\\data"), std::string::npos) << outcome.boxes[0].request.text;
    if (rollback) {
      EXPECT_EQ(MachineState(), before);
    } else {
      EXPECT_EQ(sim::ReadFile("C:\\Shared\\common.dll"), "MZ common, new");
      EXPECT_TRUE(platform::FileExists("C:\\App\\bin\\wren.exe"));
    }
  }
}

// While the run is undone the status line says so (in English where the language has no text
// for it), and what cannot be undone is named in the install log: here the program file that
// began to run during the installation.
TEST(RollbackTest, TheStatusTellsOfTheRollbackAndTheLogNamesWhatStays) {
  for (const bool translated : {false, true}) {
    PrepareMachine(false);
    std::string language = fixture::kInstallLanguage;
    if (translated) language.replace(language.find("[Install]\n"), 10, "[Install]\n12=Undoing...\n");
    fixture::WriteInstallPackage(kSetup, kFiles, kSections, {}, language.c_str());
    sim::Machine().args = {"/LOG=C:\\setup.log"};
    ShowProgressOnInstallPage();
    std::vector<std::string> statuses;
    bool failed = false;
    EXPECT_EQ(RunWith([&](int) {
                statuses.push_back(Form1.Label8.Caption);
                if (failed || !platform::FileExists("C:\\App\\data\\fonts\\wren.fon")) return;
                failed = true;
                sim::Machine().filesInUse.push_back("C:\\App\\bin\\wren.exe");
                platform::EndOnFailure();
              }),
              4);
    EXPECT_EQ(statuses.back(), translated ? "Undoing..." : "Rolling back changes...");
    EXPECT_TRUE(platform::FileExists("C:\\App\\bin\\wren.exe"));
    EXPECT_FALSE(platform::FileExists("C:\\App\\Uninstall.exe"));
    EXPECT_EQ(sim::ReadFile("C:\\Shared\\common.dll"), "MZ common, old");
    EXPECT_NE(sim::ReadFile("C:\\setup.log").find("Left: C:\\App\\bin\\wren.exe (in use)"), std::string::npos)
        << sim::ReadFile("C:\\setup.log");
  }
}

// In the wizard, Cancel confirmed during the copy undoes the run, and a second click on Cancel
// while the run is undone asks nothing.
TEST(RollbackTest, TheWizardsCancelUndoesTheRunAndAsksNothingWhileItIsUndone) {
  fixture::StartWizard("DialogReady=1\nRollback=1\n", {}, "",
                       {{"<InstallDir>\\one.txt", "1"}, {"<InstallDir>\\sub\\two.bin", fixture::Noise(300000, 9)}});
  fixture::Activate();
  int handlingsWhileUndoing = 0;
  sim::Machine().onProcessMessages = [&] {
    if (RollingBack) {
      ++handlingsWhileUndoing;
      Form1.BtnCancel.Click();
    } else if (Form1.Label14.Caption == "C:\\Wren\\sub\\two.bin" && !AbortRequested) {
      Form1.BtnCancel.Click();
    }
  };
  sim::Machine().answers = {platform::Answer::Yes};
  EXPECT_EQ(fixture::ClickNext(), int(ExitCode::CancelledDuringInstall));
  EXPECT_EQ(fixture::BoxTexts(), std::vector<std::string>{"Abort Wren?"});
  EXPECT_GE(handlingsWhileUndoing, 1);
  EXPECT_FALSE(platform::FolderExists("C:\\Wren"));
}

}  // namespace
