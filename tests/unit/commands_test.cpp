// [Commands]: which entries run in which phase, how they are started, and what is recorded for
// the uninstaller.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "install/commands.h"
#include "install/uninstall_log.h"
#include "platform/sim/sim.h"
#include "script/user_choices.h"
#include "fresh_process.h"

namespace {

// Each test runs on a reset Form1 with C:\Tools as the install folder, a program there, and an
// empty uninstall log that TearDown releases.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProcess();
    Form1 = TForm1();
    Choices.installFolder = "C:\\Tools";
    sim::WriteFile("C:\\Tools\\tool.exe", "MZ");
    UninstallIni.Open("C:\\Temp\\uninstall.ini");
  }
  void TearDown() override { UninstallIni.Release(); }
};

TEST_F(CommandsTest, RunAndWaitQuotesTheProgramAndPassesTheWholeCommandLine) {
  // "C:\\" (3 characters), 290 d's and "\\p.exe" (6 characters) make 299. Its current folder is
  // the first 294 characters, the folder with its trailing backslash.
  const std::string longFolder = "C:\\" + std::string(290, 'd') + "\\p.exe";  // 299 characters
  struct Case {
    // The current folder is the program's path up to and including the last separator: "" for a
    // bare name, "C:" for a drive-relative name.
    std::string program, parameters, commandLine, currentFolder;
  } cases[] = {
      {"C:\\Tools\\tool.exe", "/a /b", "\"C:\\Tools\\tool.exe\" /a /b", "C:\\Tools\\"},
      {"tool.exe", "", "\"tool.exe\" ", ""},
      {"C:tool.exe", "", "\"C:tool.exe\" ", "C:"},
      {longFolder, "/x", "\"" + longFolder + "\" /x", longFolder.substr(0, 294)},
      {"C:\\p.exe", std::string(300, 'p'), "\"C:\\p.exe\" " + std::string(300, 'p'), "C:\\"},
  };
  for (const Case& c : cases) {
    // Cleared per case so that index 0 is this case's process.
    sim::Machine().processes.clear();
    EXPECT_TRUE(RunAndWait(c.program, c.parameters, 3));
    ASSERT_EQ(sim::Machine().processes.size(), 1u);
    EXPECT_EQ(sim::Machine().processes[0].commandLine, c.commandLine) << c.program;
    EXPECT_EQ(sim::Machine().processes[0].currentFolder, c.currentFolder) << c.program;
    EXPECT_EQ(sim::Machine().processes[0].show, 3);
  }
  // With processes refused, RunAndWait returns false instead of waiting.
  sim::Machine().processesStart = false;
  EXPECT_FALSE(RunAndWait("C:\\missing.exe", "", 1));
}

TEST_F(CommandsTest, EachPhaseRunsOrRecordsItsOwnKind) {
  struct Case {
    CommandPhase phase;
    std::string entry;
    size_t processes, shellOpens;
    std::string before, after;  // what the log records
  } cases[] = {
      {CommandPhase::InstallRun, "<InstallDir>\\tool.exe*?/s*?Hide*?After Installation*?Yes", 1, 0, "", ""},
      {CommandPhase::InstallRun, "<InstallDir>\\tool.exe*?/s*?Hide*?After Installation*?No", 0, 1, "", ""},
      {CommandPhase::InstallRun, "tool.exe*?/s*?Hide*?after installation*?Yes", 0, 0, "", ""},
      {CommandPhase::InstallRun, "tool.exe*?/s*?Hide*?Before Installation*?Yes", 0, 0, "", ""},
      {CommandPhase::StartUp, "tool.exe*?/s*?Hide*?Before Installation*?Yes", 1, 0, "", ""},
      {CommandPhase::StartUp, "tool.exe*?/s*?Hide*?After Installation*?Yes", 0, 0, "", ""},
      {CommandPhase::StartUp, "tool.exe*?/s*?Hide*?Before Uninstallation*?Yes", 0, 0, "", ""},
      {CommandPhase::InstallRun, "<InstallDir>\\cleanup.exe*?/all*?Hide*?Before Uninstallation*?Yes", 0, 0,
       "C:\\Tools\\cleanup.exe*?/all*?Hide*?Yes", ""},
      {CommandPhase::InstallRun, "x.exe*?<InstallDir>*?Other*?After Uninstallation*?no", 0, 0, "",
       "x.exe*?C:\\Tools*?Other*?no"},
      {CommandPhase::InstallRun, "tool.exe*?/s*?Hide*?After Installation", 0, 0, "", ""},  // four fields
  };
  for (const Case& c : cases) {
    // SetUp resets the machine and the log, so each case's counts and recorded entries are its
    // own.
    SetUp();
    RunCommand(c.phase, c.entry);
    EXPECT_EQ(sim::Machine().processes.size(), c.processes) << c.entry;
    EXPECT_EQ(sim::Machine().shellOpens.size(), c.shellOpens) << c.entry;
    EXPECT_EQ(UninstallIni.ReadString("ExecBeforeUninstall", "0"), c.before) << c.entry;
    EXPECT_EQ(UninstallIni.ReadString("ExecAfterUninstall", "0"), c.after) << c.entry;
    // Every non-empty entry, even one that does nothing, processes messages exactly once.
    EXPECT_EQ(sim::Machine().processMessagesCalls, 1) << c.entry;
  }
  // The same entry recorded twice leaves a single line in the log.
  RunCommand(CommandPhase::InstallRun, "<InstallDir>\\cleanup.exe*?/all*?Hide*?Before Uninstallation*?Yes");
  RunCommand(CommandPhase::InstallRun, "<InstallDir>\\cleanup.exe*?/all*?Hide*?Before Uninstallation*?Yes");
  EXPECT_EQ(UninstallIni.ReadSection("ExecBeforeUninstall").size(), 1u);
}

TEST_F(CommandsTest, WithoutWaitingAFileOpensInItsFolderAndAnythingElseAsItIs) {
  // A file path is opened as its name alone with its folder given separately, and <InstallDir> in
  // the parameters is expanded.
  RunCommand(CommandPhase::InstallRun, "<InstallDir>\\tool.exe*?/a <InstallDir>*?Maximize*?After Installation*?No");
  // A target that is not a file is opened as it stands, and its parameters and folder are dropped.
  RunCommand(CommandPhase::InstallRun, "https://example.invalid/?q=1*?/dropped*?Minimize*?After Installation*?No");
  ASSERT_EQ(sim::Machine().shellOpens.size(), 2u);
  const sim::ShellOpenRecord& file = sim::Machine().shellOpens[0];
  EXPECT_EQ(file.file, "tool.exe");
  EXPECT_EQ(file.parameters, "/a C:\\Tools");
  EXPECT_EQ(file.folder, "C:\\Tools");
  // Maximize gives show value 3 here and Minimize gives 2 below.
  EXPECT_EQ(file.show, 3);
  const sim::ShellOpenRecord& address = sim::Machine().shellOpens[1];
  EXPECT_EQ(address.file, "https://example.invalid/?q=1");
  EXPECT_EQ(address.parameters, "");
  EXPECT_EQ(address.folder, "");
  EXPECT_EQ(address.show, 2);
}

TEST_F(CommandsTest, AnEmptyEntryDoesNothingAtAll) {
  RunCommand(CommandPhase::InstallRun, "");
  // Unlike the four-field entry, an empty entry returns before processing any messages.
  EXPECT_EQ(sim::Machine().processMessagesCalls, 0);
  EXPECT_TRUE(sim::Machine().processes.empty());
}

}  // namespace
