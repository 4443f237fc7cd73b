// The requirements check at start-up against the simulated Windows: each requirement met and
// failed, the message and box it shows, the exit code, the order of the checks, the program to
// close with Retry and Cancel, and the framework prompt with its link.
#include <gtest/gtest.h>

#include <functional>

#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/sim/sim.h"

using platform::Answer;
using platform::Buttons;
using platform::RegistryRoot;

namespace {

// Root under HKEY_LOCAL_MACHINE below which DotNet makes one subkey per name. The Frameworks cases
// pass or fail only on which subkeys and which Release value stand here.
const char kNdp[] = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP";

// The bare subscript is the whole statement. It brings the key into the simulated registry with no
// values, which is all the presence checks need. A key already there keeps its values.
void AddKey(const std::string& key) { sim::Machine().registry[sim::RegistryPath(RegistryRoot::LocalMachine, key)]; }

// The x64 cases pass only on Yes. Both No and Failed end the run with the 64-bit message.
void Windows32Bit() { sim::Machine().wow64 = platform::Wow64Answer::No; }
void Windows64Bit() { sim::Machine().wow64 = platform::Wow64Answer::Yes; }
// Version 6.2 on NT belongs to none of the seven named families, so only WinUnknow decides for it:
// forbidding all seven still passes, and WinUnknow=0 fails.
void Windows8() { sim::Machine().osVersion = {6, 2, platform::kPlatformNt}; }
// The third field is not kPlatformNt. On this machine the Admin requirement passes even for a
// plain user.
void Windows98() { sim::Machine().osVersion = {4, 10, 1}; }
// Replaces the whole group list with one enabled group, so the default administrator membership is
// gone. With this group Admin=1 still passes.
void PowerUserOnly() { sim::Machine().tokenGroups = {{547, platform::kGroupEnabled}}; }
// Also a single group. With it Admin=1 fails with "Needs an administrator.".
void PlainUser() { sim::Machine().tokenGroups = {{545, platform::kGroupEnabled}}; }
// Replaces the process list. The name is upper case while CloseAppFile ends in viewer.exe, and the
// Cancel case expects a match. So the check compares the file name without regard to case or
// folder.
void AppRunning() { sim::Machine().runningProcesses = {{4, "System"}, {77, "VIEWER.EXE"}}; }
// Appends each name under kNdp as its own key. Keys already present stay as they are.
void DotNet(const std::vector<std::string>& subkeys) {
  for (const std::string& subkey : subkeys) AddKey(std::string(kNdp) + "\\" + subkey);
}
void DotNet2() { DotNet({"v2.0.50727"}); }
// With these subkeys 3.5 passes but 4.5 fails, so 4.5 needs more than the v4 subkey names.
void DotNet4() { DotNet({"v2.0.50727", "v3.0", "v3.5", "v4", "v4.0"}); }
void DotNet481() {
  DotNet4();
  // Adds the Release DWORD under v4\Full. With it, 4.8 passes and 10.0 still fails.
  sim::SetRegistryDword(RegistryRoot::LocalMachine, std::string(kNdp) + "\\v4\\Full", "Release", 533325);
}
// Without any Reader key the AR requirement passes. With this key and no ARVersion, the default
// 5.0 is required and shown.
void ReaderKeyWith4() { AddKey("SOFTWARE\\Adobe\\Acrobat Reader\\4.0"); }

// What a run left behind, copied out of the simulated machine right after the run, before the next
// RunSetup prepares a new one.
struct Outcome {
  fixture::InstallOutcome run;
  std::vector<sim::ShellOpenRecord> shellOpens;
  size_t programsStarted = 0;
};

// A silent installation without files whose [Setup] starts with `setup`, on a Windows 7 machine
// (32-bit, an administrator, connected) changed by `machine`, with the boxes answered by
// `answers` (their default buttons beyond). A start-up command shows whether start-up went on.
Outcome RunSetup(const std::string& setup, const std::function<void()>& machine = [] {},
            std::vector<Answer> answers = {}) {
  // The fresh process comes first so that machine() and the answers change the state this run
  // sees.
  fixture::FreshProcess();
  machine();
  // Boxes take these answers in order; once they run out, boxes get their default buttons.
  sim::Machine().answers.assign(answers.begin(), answers.end());
  // The one command runs before installation. It is the only thing here that starts a program, so
  // programsStarted tells whether start-up got past the requirements.
  fixture::WriteInstallPackage(setup + "\nInstallationPath=C:\\Wren", {}, "[Commands]\n0=C:\\tool.exe*?*?Normal*?Before Installation*?Yes\n");
  Outcome outcome;
  outcome.run = fixture::RunInstallation();
  outcome.shellOpens = sim::Machine().shellOpens;
  outcome.programsStarted = sim::Machine().processes.size();
  return outcome;
}

// The outcome of a setup that ended on a requirement: exactly the boxes with these texts, each
// a start-up warning with `buttons`, the exit code, no work folder and nothing run after it.
void ExpectEnded(const Outcome& outcome, int exitCode, const std::vector<std::string>& texts, Buttons buttons,
                 const std::string& what) {
  // 2 for a failed requirement and 3 for Cancel on the program to close, as the tests below use.
  EXPECT_EQ(outcome.run.exitCode, exitCode) << what;
  EXPECT_EQ(outcome.run.BoxTexts(), texts) << what;
  for (const auto& box : outcome.run.boxes) {
    EXPECT_EQ(box.request.caption, "Setup - Wren 1.0") << what;
    EXPECT_EQ(box.request.icon, platform::Icon::Warning) << what;
    EXPECT_EQ(box.request.buttons, buttons) << what;
    EXPECT_EQ(box.request.owner, platform::Owner::None) << what;
  }
  EXPECT_FALSE(outcome.run.workFolderLeft) << what;
  // Zero proves the ending requirement stopped start-up before the commands.
  EXPECT_EQ(outcome.programsStarted, 0u) << what << ": the start-up commands ran";
}

// A met requirement leaves no box at all, exit code 0 and exactly the one start-up command.
void ExpectPassed(const Outcome& outcome, const std::string& what) {
  EXPECT_EQ(outcome.run.exitCode, 0) << what;
  EXPECT_TRUE(outcome.run.boxes.empty()) << what << ": " << ::testing::PrintToString(outcome.run.BoxTexts());
  EXPECT_EQ(outcome.programsStarted, 1u) << what << ": the start-up command did not run";
}

struct Case {
  const char* what;
  std::string setup;
  std::function<void()> machine;
  std::string message;  // "" when the requirements are met
};

// Every run gets a single No answer. On a YesNo prompt that declines the link, so no case opens
// anything in the shell.
void CheckCases(const std::vector<Case>& cases, Buttons buttons) {
  for (const Case& c : cases) {
    Outcome outcome = RunSetup(c.setup, c.machine, {Answer::No});
    if (c.message.empty()) ExpectPassed(outcome, c.what);
    else ExpectEnded(outcome, 2, {c.message}, buttons, c.what);
    EXPECT_TRUE(outcome.shellOpens.empty()) << c.what;
  }
}

TEST(Requirements, SystemRightsAndConnection) {
  // Leaves the default Windows 7 machine: 32-bit, an administrator, connected.
  auto nothing = [] {};
  // Only one box shows per run, so after the first failing check the later ones are skipped. The
  // Windows message joins the allowed families with "/". When none is allowed the list is empty,
  // giving "Needs Windows .". When WinUnknow, Win9x, WinNT, WinSrv2003 and WinVista are forbidden,
  // it reads "2000/XP/7".
  CheckCases(
      {
          {"x64 on 32-bit Windows", "x64=1", Windows32Bit, "Needs 64-bit Windows."},
          {"x64 on 64-bit Windows", "x64=1", Windows64Bit, ""},
          {"x64 when the 64-bit query fails",
           "x64=1", [] { sim::Machine().wow64 = platform::Wow64Answer::Failed; }, "Needs 64-bit Windows."},
          {"x64 off on 32-bit Windows", "x64=0", Windows32Bit, ""},
          {"Windows 8 is allowed whatever the seven say",
           "Win9x=0\nWinNT=0\nWin2000=0\nWinXP=0\nWinSrv2003=0\nWinVista=0\nWin7=0", Windows8, ""},
          {"Windows 8 with WinUnknow forbidden",
           "WinUnknow=0\nWin9x=0\nWinNT=0\nWinSrv2003=0\nWinVista=0", Windows8, "Needs Windows 2000/XP/7."},
          {"all seven forbidden on Windows 7: an empty list",
           "Win9x=0\nWinNT=0\nWin2000=0\nWinXP=0\nWinSrv2003=0\nWinVista=0\nWin7=0", nothing, "Needs Windows ."},
          {"Windows 7 forbidden, the other six allowed",
           "Win7=0", nothing, "Needs Windows 95/98/ME/NT/2000/XP/Server 2003/Vista."},
          {"Windows 98 forbidden", "Win9x=0", Windows98, "Needs Windows NT/2000/XP/Server 2003/Vista/7."},
          {"Admin for an administrator", "Admin=1", nothing, ""},
          {"Admin for a power user", "Admin=1", PowerUserOnly, ""},
          {"Admin for a user", "Admin=1", PlainUser, "Needs an administrator."},
          {"Admin for any user of Windows 98", "Admin=1", [] { Windows98(); PlainUser(); }, ""},
          {"Admin off for a user", "Admin=0", PlainUser, ""},
          {"Internet, not connected", "Internet=1", [] { sim::Machine().internetConnected = false; }, "Needs a connection."},
          {"Internet, connected", "Internet=1", nothing, ""},
          {"the first that fails is shown", "x64=1\nWin7=0\nAdmin=1", [] { Windows32Bit(); PlainUser(); },
           "Needs 64-bit Windows."},
      },
      Buttons::Ok);
}

// Failed framework checks ask Yes or No instead of only warning. When a version key is absent, its
// default is named: 1.0 for .NET, 1.2 for Java. With no IE version recorded, IE passes. .NET is
// checked before Java.
TEST(Requirements, Frameworks) {
  auto nothing = [] {};
  CheckCases(
      {
          {".NET 4.0 for 3.5", "dotNET=1\ndotNETVersion=3.5", DotNet4, ""},
          {".NET 2.0 for 3.5", "dotNET=1\ndotNETVersion=3.5", DotNet2, "Needs .NET 3.5."},
          {"no .NET for 3.5", "dotNET=1\ndotNETVersion=3.5", nothing, "Needs .NET 3.5."},
          {"no .NET for the default 1.0", "dotNET=1", nothing, "Needs .NET 1.0."},
          {".NET 4.0 for 4.5", "dotNET=1\ndotNETVersion=4.5", DotNet4, "Needs .NET 4.5."},
          {".NET 4.8.1 for 4.8", "dotNET=1\ndotNETVersion=4.8", DotNet481, ""},
          {".NET 4.8.1 for 10.0", "dotNET=1\ndotNETVersion=10.0", DotNet481, "Needs .NET 10.0."},
          {".NET off", "dotNET=0\ndotNETVersion=3.5", nothing, ""},
          {"no IE version recorded", "IE=1\nIEVersion=6.0", nothing, ""},
          {"IE 6 for 7.0",
           "IE=1\nIEVersion=7.0",
           [] { sim::SetRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version",
                                       "6.0.2900.2180"); },
           "Needs IE 7.0."},
          {"no Reader key, ARVersion absent", "AR=1", nothing, ""},
          {"no Reader key for 6.0", "AR=1\nARVersion=6.0", nothing, "Needs Reader 6.0."},
          {"Reader 4.0, ARVersion absent: 5.0 shown", "AR=1", ReaderKeyWith4, "Needs Reader 5.0."},
          {"no Java key for the default 1.2", "Java=1", nothing, "Needs Java 1.2."},
          {"Java 17 of the new key for 1.8", "Java=1\nJavaVersion=1.8", [] { AddKey("SOFTWARE\\JavaSoft\\JRE\\17"); }, ""},
          {"checked in order: .NET before Java", "Java=1\ndotNET=1\ndotNETVersion=2.0", nothing, "Needs .NET 2.0."},
      },
      Buttons::YesNo);
}

// Yes hands the link, expanded, to the shell and ends at once; No and an empty link open nothing.
TEST(Requirements, TheFrameworkPromptOpensTheLinkOnYes) {
  // <AppName> in LinkJR is expanded to Wren before the link reaches the shell.
  const std::string setup = "Java=1\nJavaVersion=1.6\nLinkJR=https://java.example/<AppName>";
  Outcome yes = RunSetup(setup, [] {}, {Answer::Yes});
  ExpectEnded(yes, 2, {"Needs Java 1.6."}, Buttons::YesNo, "Yes");
  // Asserted so the index below cannot run past an empty list.
  ASSERT_EQ(yes.shellOpens.size(), 1u);
  EXPECT_EQ(yes.shellOpens[0].file, "https://java.example/Wren");
  EXPECT_EQ(yes.shellOpens[0].parameters, "");
  EXPECT_EQ(yes.shellOpens[0].folder, "");
  EXPECT_EQ(yes.shellOpens[0].show, 1);  // a normal window

  Outcome no = RunSetup(setup, [] {}, {Answer::No});
  ExpectEnded(no, 2, {"Needs Java 1.6."}, Buttons::YesNo, "No");
  EXPECT_TRUE(no.shellOpens.empty());

  // Yes with no LinkJR still ends with code 2 but opens nothing.
  Outcome noLink = RunSetup("Java=1\nJavaVersion=1.6", [] {}, {Answer::Yes});
  ExpectEnded(noLink, 2, {"Needs Java 1.6."}, Buttons::YesNo, "Yes without a link");
  EXPECT_TRUE(noLink.shellOpens.empty());
}

TEST(Requirements, TheProgramToClose) {
  // CloseAppText is expanded too, so the question names "Wren Viewer" in quotes.
  const std::string setup = "CloseApp=1\nCloseAppFile=<ProgramFiles>\\Viewer\\viewer.exe\nCloseAppText=<AppName> Viewer";
  const std::string question = "Close \"Wren Viewer\".";

  // Cancel ends with exit code 3, not the 2 of the other requirements.
  ExpectEnded(RunSetup(setup, AppRunning, {Answer::Cancel}), 3, {question}, Buttons::RetryCancel, "Cancel");

  // Retry asks again while the program runs; once it has ended, start-up goes on.
  Outcome retried = RunSetup(setup, [] {
    AppRunning();
    // Called as each box is recorded. At the third box the list holds three records, so the
    // process list is emptied before its Retry is answered, and the recheck finds nothing running.
    sim::Machine().onMessageBox = [](const sim::MessageBoxRecord&) {
      if (sim::Machine().messageBoxes.size() == 3) sim::Machine().runningProcesses.clear();
    };
  }, {Answer::Retry, Answer::Retry, Answer::Retry});
  // Each Retry while the program runs asks the same question again: three boxes, then start-up
  // goes on.
  EXPECT_EQ(retried.run.BoxTexts(), std::vector<std::string>(3, question));
  EXPECT_EQ(retried.run.exitCode, 0);
  EXPECT_EQ(retried.programsStarted, 1u);

  ExpectPassed(RunSetup(setup, [] {}), "not running");
  // Without CloseAppFile there is nothing to match, so a running viewer does not stop start-up.
  ExpectPassed(RunSetup("CloseApp=1\nCloseAppText=Viewer", AppRunning), "no CloseAppFile");
  ExpectPassed(RunSetup("CloseApp=0\nCloseAppFile=viewer.exe", AppRunning), "CloseApp off");
}

}  // namespace
