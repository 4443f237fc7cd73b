// A per-user package ([Setup] PerUser=1): its stub and its uninstaller ask for no administrator
// rights, the same bytes but for the level; what such a package cannot do is a warning (an
// error with --strict).
#include <gtest/gtest.h>
#include <unistd.h>

#include "builder_fixture.h"
#include "host_util.h"

namespace {

// The stub's manifest as the Windows build links it, and as a per-user package carries it.
const std::string kAdministrator = "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>";
// Padded with blanks to the length of kAdministrator ("asInvoker" is 11 characters shorter than
// "requireAdministrator"), so swapping one for the other keeps the stub's size and every later
// offset.
const std::string kInvoker = "<requestedExecutionLevel level=\"asInvoker\"            uiAccess=\"false\"/>";

// Each test starts with a fake stub carrying the administrator level after its first 4096 bytes
// and before 64 zero bytes, an uninstaller whose text ends in the same level, and the project's
// app.exe.
class PerUserBuildTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    WriteFile(stub_, testutil::FakeStub(4096) + kAdministrator + std::string(64, '\0'));
    WriteFile(dir_ / "Uninstall.exe", "MZ uninstaller " + kAdministrator);
    Source("app.exe", "MZ program");
  }
  // Every build in these tests passes the fake uninstaller through this option.
  std::string Options() const { return " --uninstaller " + ShellQuote(dir_ / "Uninstall.exe"); }
};

// An installation folder below the user's local application data, the default [Setup] line of
// these projects so the folder itself raises no warning.
const char kOwnFolder[] = "InstallationPath=<LocalAppData>\\Programs\\<AppName>\n";

// A project with an uninstaller: [Setup] with PerUser and `setup`, one file and `more`.
std::string PerUserProject(const std::string& setup = kOwnFolder, const std::string& more = "", const char* perUser = "1") {
  // The `setup` text must end in a newline, since it is joined directly before the [Files]
  // section.
  return "[Setup]\nAppName=Demo\nUninstall=1\nPerUser=" + std::string(perUser) + "\n" + setup +
         "[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n" + more;
}

// With PerUser=0 both the stub and the uninstaller must keep the administrator level; with
// PerUser=1 both must carry kInvoker.
TEST_F(PerUserBuildTest, TheStubAndTheUninstallerAskForNoRightsOnlyWhenPerUser) {
  for (const bool perUser : {true, false}) {
    SCOPED_TRACE(perUser ? "PerUser=1" : "PerUser=0");
    Script(PerUserProject(kOwnFolder, "", perUser ? "1" : "0"));
    const testutil::RunResult run = Build(" --strict" + Options());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string setup = ReadFile(Output());
    const std::string& level = perUser ? kInvoker : kAdministrator;
    // The stub as given but for the level, which keeps its length.
    std::string stub = ReadFile(stub_);
    // The expected stub is the given one with its level text replaced in place; it must equal the
    // first stub.size() bytes of the package.
    stub.replace(stub.find(kAdministrator), kAdministrator.size(), level);
    EXPECT_EQ(setup.substr(0, stub.size()), stub);
    testutil::Package pkg = Read();
    ASSERT_EQ(pkg.problem, "");
    // The first of the two file cabinets holds the uninstaller; it is written out and checked with
    // cabextract to see that its level was rewritten too.
    ASSERT_EQ(pkg.fileCabinets.size(), 2u);
    const std::string cabinet = dir_ / "scratch/file.cab";
    WriteFile(cabinet, pkg.fileCabinets.front());  // the uninstaller goes first
    EXPECT_EQ(testutil::CheckWithCabextract(cabinet, {{"Uninstall.exe", "MZ uninstaller " + level}}, dir_ / "scratch"), "");
    // Removed so the next iteration builds into a place where no package exists.
    unlink(Output().c_str());
  }
}

// A stub without the level text cannot be rewritten, so even without --strict the build fails with
// exit code 1 and writes no package.
TEST_F(PerUserBuildTest, AStubWithoutTheLevelCannotMakeAPerUserPackage) {
  WriteFile(stub_, testutil::FakeStub(4096));
  Script(PerUserProject());
  const testutil::RunResult run = Build(Options());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("error: [Setup] PerUser=1, but the stub"), std::string::npos) << run.output;
  EXPECT_FALSE(testutil::Exists(Output()));
}

// One case of a warning; `what` also names the test instance.
struct PerUserWarning {
  const char* what;
  const char* setup;    // the [Setup] lines of the per-user project
  const char* more;     // added after its first file
  const char* warning;  // what the warning says, section and key first
};
// Lets gtest show a case by its name instead of by its raw bytes.
void PrintTo(const PerUserWarning& c, std::ostream* os) { *os << c.what; }

class PerUserWarningTest : public PerUserBuildTest, public ::testing::WithParamInterface<PerUserWarning> {};

// Without --strict the build succeeds (exit code 0) and prints the warning; with --strict the same
// text comes as an error and the exit code is 1.
TEST_P(PerUserWarningTest, WarnsAndStrictRefuses) {
  const PerUserWarning& c = GetParam();
  Script(PerUserProject(c.setup, c.more));
  testutil::RunResult run = Build(Options());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(std::string("warning: ") + c.warning), std::string::npos) << run.output;
  // Removed between the two builds so the strict build starts without the first build's package.
  unlink(Output().c_str());
  run = Build(" --strict" + Options());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(std::string("error: ") + c.warning), std::string::npos) << run.output;
}

// The lambda names each instance after `what`, so those names must be unique valid test names. The
// warnings are found as substrings, so several cases check only the start of their message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PerUserWarningTest,
    ::testing::Values(
        PerUserWarning{"AdminRequired", "Admin=1\n", "", "[Setup] Admin=1 refuses every user without administrator rights"},
        PerUserWarning{"FolderOutsideTheProfile", "InstallationPath=<ProgramFiles>\\Demo\n", "",
                       "[Setup] InstallationPath: \"<ProgramFiles>\\Demo\" lies outside the user's profile"},
        PerUserWarning{"FolderOnADrive", "InstallationPath=C:\\Demo\n", "",
                       "[Setup] InstallationPath: \"C:\\Demo\" lies outside the user's profile; a per-user package (PerUser=1) "
                       "runs without administrator rights; write <LocalAppData>\\Programs\\<AppName>"},
        PerUserWarning{"MachineRegistry", kOwnFolder, "[Registry]\nk=HKEY_LOCAL_MACHINE*?Software\\X*?v*?STRING*?d*?Yes*?Yes\n",
                       "[Registry] k: HKEY_LOCAL_MACHINE is the machine's"},
        PerUserWarning{"FileInTheSystemFolder", kOwnFolder, "1=<systemdir>\\demo.dll?app.exe?Overwrite?Yes\n",
                       "[Files] 1: \"<systemdir>\\demo.dll\" lies in <SystemDir>, a folder of the system or of all users"},
        PerUserWarning{"FontInTheFontsFolder", kOwnFolder, "1=<FontsDir>\\demo.ttf?app.exe?Overwrite?Yes\n",
                       "[Files] 1: \"<FontsDir>\\demo.ttf\" lies in <FontsDir>"},
        PerUserWarning{"ShortcutOnTheCommonDesktop", kOwnFolder, "[Shortcuts]\n0=<CommonDesktop>\\Demo.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\n",
                       "[Shortcuts] 0: \"<CommonDesktop>\\Demo.lnk\" lies in <Common...>"},
        PerUserWarning{"IniInTheWindowsFolder", kOwnFolder, "[INI]\n0=<WindowsDir>\\demo.ini*?S*?K*?V*?Yes*?Yes\n",
                       "[INI] 0: \"<WindowsDir>\\demo.ini\" lies in <WindowsDir>"},
        PerUserWarning{"FileForAllUsers", kOwnFolder, "1=<AllUserProfile>\\demo.txt?app.exe?Overwrite?Yes\n",
                       "[Files] 1: \"<AllUserProfile>\\demo.txt\" lies in <AllUserProfile>"},
        PerUserWarning{"ActiveX", kOwnFolder, "[Others]\n0=ActiveX*?<InstallDir>\\app.exe*?No\n", "[Others] 0: ActiveX registers for the whole machine"},
        PerUserWarning{"TypeLibrary", kOwnFolder, "[Others]\n0=Type Library*?<InstallDir>\\app.tlb*?No\n",
                       "[Others] 0: Type Library registers for the whole machine"}),
    [](const ::testing::TestParamInfo<PerUserWarning>& info) { return std::string(info.param.what); });

// What a per-user package may do raises nothing, and none of it is a warning without PerUser.
TEST_F(PerUserBuildTest, TheUsersOwnPlacesRaiseNoWarning) {
  // Places that belong to the user: roaming and local application data, the per-user fonts folder,
  // program-group and desktop shortcuts, HKEY_CURRENT_USER and a font registered from the per-user
  // fonts folder.
  const std::string own =
      "1=<AppData>\\Demo\\demo.cfg?app.exe?Overwrite?Yes\n2=<LocalAppData>\\Microsoft\\Windows\\Fonts\\demo.ttf?app.exe?Overwrite?Yes\n"
      "[Shortcuts]\n0=<ProgramGroup>\\Demo.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\n"
      "1=<Desktop>\\Demo.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\n"
      "[Registry]\n0=HKEY_CURRENT_USER*?Software\\Demo*?v*?STRING*?d*?Yes*?Yes\n"
      "[Others]\n0=Font*?<LocalAppData>\\Microsoft\\Windows\\Fonts\\demo.ttf*?No\n";
  Script(PerUserProject(kOwnFolder, own));
  testutil::RunResult run = Build(" --strict" + Options());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Not one warning of any kind may appear, even though the build uses --strict.
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  unlink(Output().c_str());
  // Admin=1, a folder under Program Files and HKEY_LOCAL_MACHINE all warn with PerUser=1; with
  // PerUser=0 they must pass --strict.
  Script(PerUserProject("Admin=1\nInstallationPath=<ProgramFiles>\\Demo\n",
                 "[Registry]\n0=HKEY_LOCAL_MACHINE*?Software\\Demo*?v*?STRING*?d*?Yes*?Yes\n", "0"));
  run = Build(" --strict" + Options());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
