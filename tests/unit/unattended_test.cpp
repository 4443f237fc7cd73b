// Unattended installations on the simulated Windows: with /SUPPRESSMSGBOXES no box is shown and
// each takes its automatic answer, the install log tells what happened, and the switches that
// deployment tools pass do what they say.
#include <gtest/gtest.h>

#include <functional>

#include "form/form1.h"
#include "cabinet_fixture.h"
#include "fresh_process.h"
#include "install_fixture.h"
#include "process_run.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "script/user_choices.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstaller.h"
#include "wizard/page_flow.h"
#include "wizard_fixture.h"

namespace {

using platform::RegistryRoot;

const char kLog[] = "C:\\logs\\setup.log";
const char kEntryKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wren";
const std::vector<std::string> kDeployment = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-",
                                              std::string("/LOG=") + kLog};

std::string LogText() {
  return platform::FileExists(kLog) ? sim::ReadFile(kLog) : std::string("(no log)");
}

// A deployment tool's run of a package whose script is `setup` (with SilentInstall=0, so that
// only the switches make it silent) on a machine prepared by `arrange`.
fixture::InstallOutcome Deploy(const std::string& setup, const std::vector<fixture::PackagedFile>& files,
                               const std::function<void()>& arrange = [] {},
                               const std::vector<std::string>& cabinets = {},
                               std::vector<std::string> args = kDeployment, const std::string& sections = "") {
  fixture::FreshProcess();
  arrange();
  sim::Machine().args = args;
  fixture::WriteInstallPackage(setup + "\nSilentInstall=0\nInstallationPath=C:\\Wren\n", files, sections, cabinets);
  return fixture::RunInstallation();
}

void RegisterEarlier(const std::string& quiet) {
  sim::WriteFile("C:\\Old\\Uninstall.exe", "MZ");
  sim::KeyWithParents(std::string("HKEY_LOCAL_MACHINE\\") + kEntryKey);
  sim::SetRegistryString(RegistryRoot::LocalMachine, kEntryKey, "UninstallString", "C:\\Old\\Uninstall.exe");
  if (!quiet.empty()) sim::SetRegistryString(RegistryRoot::LocalMachine, kEntryKey, "QuietUninstallString", quiet);
}

void EarlierUninstallerRemovesItsEntry(const std::string& quiet = "\"C:\\Old\\Uninstall.exe\" /s") {
  RegisterEarlier(quiet);
  sim::Machine().onProcess = [](const sim::ProcessRecord&) {
    sim::Machine().registry.erase(sim::RegistryPath(RegistryRoot::LocalMachine, kEntryKey));
  };
}

TEST(UnattendedTest, EveryBoxOfTheSetupTakesItsAutomaticAnswer) {
  const std::string cabinet = fixture::MakeCabinet({{"a.txt", "new"}});
  // Damaged where only the decoder finds it, in a cabinet that keeps no checksums.
  std::string damaged = fixture::MakeCabinet({{"a.txt", fixture::Noise(100000, 2)}});
  damaged = cabtest::WithoutChecksums(damaged.replace(damaged.rfind("CK"), 2, "XX"));
  struct Case {
    const char* box;
    std::string setup;
    std::vector<fixture::PackagedFile> files;
    std::function<void()> arrange;
    std::vector<std::string> cabinets;
    int exitCode;
    const char* logged;  // the box's line ends so
    std::function<void()> check;
  } cases[] = {
      {"a notice (OK alone): a requirement not met", "x64=1", {},
       [] { sim::Machine().wow64 = platform::Wow64Answer::No; }, {}, 2, "Needs 64-bit Windows. -> OK (automatic)",
       nullptr},
      {"the program to close: Cancel", "CloseApp=1\nCloseAppFile=viewer.exe\nCloseAppText=Viewer", {},
       [] { sim::Machine().runningProcesses = {{77, "VIEWER.EXE"}}; }, {}, 3,
       "Close \"Viewer\". -> Cancel (automatic)", nullptr},
      {"a framework's download: No", "dotNET=1\ndotNETVersion=4.0\nLinkDN=http://example.com/dotnet", {}, [] {}, {},
       2, "Needs .NET 4.0. -> No (automatic)", [] { EXPECT_TRUE(sim::Machine().shellOpens.empty()); }},
      {"the earlier installation: Yes, and its quiet uninstaller runs", "", {}, [] { EarlierUninstallerRemovesItsEntry(); }, {},
       0, "Wren is already installed.<#>Uninstall it first? -> Yes (automatic)",
       [] {
         ASSERT_EQ(sim::Machine().processes.size(), 1u);
         EXPECT_EQ(sim::Machine().processes[0].commandLine, "\"C:\\Old\\Uninstall.exe\" /s");
       }},
      {"a file of Ask mode: Yes, replaced", "", {{"C:\\Wren\\a.txt", "new", "Ask"}},
       [] { sim::WriteFile("C:\\Wren\\a.txt", "old"); }, {cabinet}, 0,
       "File \"C:\\Wren\\a.txt\" already exists. -> Yes (automatic)",
       [] { EXPECT_EQ(sim::ReadFile("C:\\Wren\\a.txt"), "new"); }},
      {"a failed extraction: Yes, goes on", "", {{"C:\\Wren\\a.txt", "new"}, {"C:\\Wren\\b.txt", "b"}}, [] {},
       {damaged}, 6, "Error creating file:<#>C:\\Wren\\a.txt<#><#>Would you like to continue? -> Yes (automatic)",
       [] { EXPECT_EQ(sim::ReadFile("C:\\Wren\\b.txt"), "b"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const fixture::InstallOutcome outcome = Deploy(c.setup, c.files, c.arrange, c.cabinets);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_TRUE(outcome.boxes.empty()) << outcome.BoxTexts()[0];
    const std::string log = LogText();
    EXPECT_NE(log.find(std::string(c.logged) + "\r\n"), std::string::npos) << log;
    if (c.check) c.check();
  }
}

TEST(UnattendedTest, TheWizardsCancelQuestionIsAnsweredYes) {
  fixture::WriteWizard("DialogWelcome=1");
  sim::Machine().args = {"/SUPPRESSMSGBOXES"};
  fixture::StartUp();
  ASSERT_EQ(fixture::Activate(), fixture::kNotEnded);
  ASSERT_EQ(fixture::ClickCancel(), fixture::kNotEnded);
  EXPECT_TRUE(sim::Machine().messageBoxes.empty());
  EXPECT_TRUE(Form1.Closed);
}

// An installed Wren whose program runs, run in place (no copy can be started) with `args`.
void PrepareUninstallation(const std::vector<std::string>& args) {
  fixture::FreshProcess();
  sim::WriteFile("C:\\Wren\\wren.exe", "x");
  sim::WriteFile("C:\\Wren\\Uninstall.ini",
                 "[General]\r\nAppName=Wren\r\nInstallDir=C:\\Wren\r\nMainExecutable=C:\\Wren\\wren.exe\r\n"
                 "UninstallURL=http://example.com/bye\r\nUninstallRestart=1\r\n[Files]\r\n0=C:\\Wren\\wren.exe\r\n"
                 "[Messages]\r\n0=Wren Uninstall\r\n1=Remove?\r\n2=Removed.\r\n3=Visit?\r\n4=Close Wren.\r\n"
                 "5=Restart?\r\n");
  sim::Machine().runningProcesses = {{77, "wren.exe"}};
  sim::Machine().programPath = "C:\\Wren\\Uninstall.exe";
  sim::Machine().args = args;
  sim::Machine().processesStart = false;
}

// The uninstaller: a silent run answers each of its boxes as an unattended removal should
// (remove, close the running program, no page, no restart), with or without /s.
TEST(UnattendedTest, EveryBoxOfTheUninstallerTakesItsAutomaticAnswer) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/s"}, std::vector<std::string>{"/SUPPRESSMSGBOXES", "/LOG=C:\\logs\\un.log"}}) {
    SCOPED_TRACE(args.back());
    PrepareUninstallation(args);
    EXPECT_EQ(RunUninstaller(args), 7);
    EXPECT_TRUE(sim::Machine().messageBoxes.empty());
    EXPECT_FALSE(platform::FileExists("C:\\Wren\\wren.exe"));
    EXPECT_EQ(sim::Machine().closeRequests, std::vector<uint32_t>{77});  // OK at "close the program"
    EXPECT_TRUE(sim::Machine().shellOpens.empty());                      // No at the page
    EXPECT_TRUE(sim::Machine().restartRequests.empty());                 // No at the restart
  }
  const std::string log = sim::ReadFile("C:\\logs\\un.log");
  for (const char* line : {"\"Wren Uninstall\": Remove? -> Yes (automatic)", "Close Wren. -> OK (automatic)",
                           "Removed: C:\\Wren\\wren.exe", "Removed. -> OK (automatic)", "Visit? -> No (automatic)",
                           "Restart? -> No (automatic)", "Exit code 7: "})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Asked again and again, a program that ignores the request would hold a silent uninstallation
// for ever: it ends instead, with nothing removed.
TEST(UnattendedTest, AProgramThatOutlivesItsCloseRequestEndsASilentUninstallation) {
  PrepareUninstallation({"/s"});
  sim::Machine().processesIgnoringClose = {77};
  EXPECT_EQ(RunUninstaller({"/s"}), 3);
  EXPECT_EQ(sim::Machine().closeRequests, std::vector<uint32_t>{77});
  EXPECT_TRUE(platform::FileExists("C:\\Wren\\wren.exe"));
}

TEST(UnattendedTest, AnEarlierInstallationLeftAloneIsInTheLog) {
  const fixture::InstallOutcome outcome = Deploy("UpgradeMode=1", {}, [] { RegisterEarlier(""); });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(sim::Machine().processes.empty());
  EXPECT_NE(LogText().find("Earlier installation: C:\\Old\\Uninstall.exe, left as it is (UpgradeMode)\r\n"),
            std::string::npos)
      << LogText();
}

TEST(UnattendedTest, AnEarlierInstallationThatStaysRegisteredEndsTheSetupInsteadOfAskingForever) {
  const fixture::InstallOutcome outcome = Deploy("", {}, [] { RegisterEarlier("\"C:\\Old\\Uninstall.exe\" /s"); });
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(sim::Machine().processes.size(), 1u);
  EXPECT_NE(LogText().find("still registered after its uninstaller"), std::string::npos) << LogText();
}

TEST(UnattendedTest, ASilentInstallationRunsTheEarlierUninstallerQuietlyOrAsRegistered) {
  // Only /s: the question is still shown (and answered), but the earlier uninstaller's own
  // boxes are not: its quiet command runs. Without one, the uninstaller is started as it is.
  for (const bool quiet : {true, false}) {
    const fixture::InstallOutcome outcome = Deploy(
        "", {}, [quiet] { EarlierUninstallerRemovesItsEntry(quiet ? "\"C:\\Old\\Uninstall.exe\" /s" : ""); }, {}, {"/s"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.boxes.size(), 1u);
    ASSERT_EQ(sim::Machine().processes.size(), 1u);
    EXPECT_EQ(sim::Machine().processes[0].commandLine,
              quiet ? "\"C:\\Old\\Uninstall.exe\" /s" : "\"C:\\Old\\Uninstall.exe\" ");
  }
}

TEST(UnattendedTest, TheLogTellsTheRunLineByLine) {
  const fixture::InstallOutcome outcome = Deploy(
      "", {{"<InstallDir>\\a.txt", "a"}}, [] { sim::Machine().refusedKeys.push_back("HKEY_CURRENT_USER\\Software\\Bad"); },
      {}, {"/VERYSILENT", "/SUPPRESSMSGBOXES", std::string("/LOG=") + kLog, "/DIR=C:\\Else where", "/odd"},
      "[Registry]\n0=HKEY_CURRENT_USER*?Software\\Bad*?Name*?STRING*?x*?No*?Yes\n"
      "1=HKEY_CURRENT_USER*?Software\\Good*?Name*?STRING*?x*?No*?Yes\n");
  EXPECT_EQ(outcome.exitCode, 6);
  const std::string log = LogText();
  for (const char* line :
       {"Program: C:\\setup.exe (", "Command line: /VERYSILENT /SUPPRESSMSGBOXES /LOG=C:\\logs\\setup.log \"/DIR=C:\\Else where\" /odd",
        "Ignored argument: /odd", "Windows: Win7 6.1, 32-bit, administrator", "AppName: Wren, AppVersion: 1.0",
        "Language: English", "Installation folder: C:\\Else where", "File installed: C:\\Else where\\a.txt",
        "Error creating registry key:<#>HKEY_CURRENT_USER\\Software\\Bad -> OK (automatic)",
        "[Registry] HKEY_CURRENT_USER*?Software\\Bad*?Name*?STRING*?x*?No*?Yes: failed",
        "[Registry] HKEY_CURRENT_USER*?Software\\Good*?Name*?STRING*?x*?No*?Yes: done",
        "Exit code 6: completed, but items failed"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // Every line begins with the milliseconds since the start and ends where the event ends.
  size_t lines = 0;
  for (size_t start = 0; start < log.size(); start = log.find("\r\n", start) + 2, ++lines)
    EXPECT_NE(log.substr(start, 14).find(" ms  "), std::string::npos) << log.substr(start, 40);
  EXPECT_GT(lines, 8u);
}

// A folder that is not absolute is refused as InstallationPath would be: message 13, exit code 4,
// nothing written.
TEST(UnattendedTest, AFolderOnTheCommandLineMustBeAbsolute) {
  for (const char* folder : {"/DIR=Wren", "/DIR=", "/DIR=\\Wren"}) {
    const fixture::InstallOutcome outcome =
        Deploy("", {{"<InstallDir>\\a.txt", "a"}}, [] {}, {}, {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/LOG=C:\\logs\\setup.log", folder});
    EXPECT_EQ(outcome.exitCode, 4) << folder;
    EXPECT_NE(LogText().find("Error creating directory:<#>"), std::string::npos) << LogText();
    EXPECT_FALSE(platform::FileExists("C:\\Wren\\a.txt")) << folder;
  }
}

TEST(UnattendedTest, ALogThatCannotBeWrittenChangesNothing) {
  const fixture::InstallOutcome outcome = Deploy(
      "", {{"<InstallDir>\\a.txt", "a"}}, [] { sim::Machine().refusedWrites = {kLog}; });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.boxes.empty());
  EXPECT_EQ(sim::ReadFile("C:\\Wren\\a.txt"), "a");
  EXPECT_FALSE(platform::FileExists(kLog));
}

// What no box tells: a wallpaper whose settings cannot be stored, and commands that cannot be
// started, waited for or not.
TEST(UnattendedTest, WhatPassesWithoutABoxIsInTheLog) {
  const fixture::InstallOutcome outcome = Deploy(
      "", {}, [] {
        sim::WriteFile("C:\\sky.bmp", "BM");
        sim::Machine().refusedValueWrites = {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\TileWallpaper"};
        sim::Machine().processesStart = false;
      },
      {}, kDeployment,
      "[Others]\n0=Wallpaper*?C:\\sky.bmp*?No\n[Commands]\n0=C:\\tool.exe*?/q*?Hide*?After Installation*?Yes\n"
      "1=http://example.com/thanks*?*?Normal*?After Installation*?No\n");
  EXPECT_EQ(outcome.exitCode, 0);
  const std::string log = LogText();
  for (const char* line : {"Wallpaper settings could not be written: C:\\sky.bmp\r\n",
                           "Command \"C:\\tool.exe\" /q: could not be started\r\n",
                           "Command http://example.com/thanks: could not be started\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
