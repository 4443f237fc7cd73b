// A per-user package ([Setup] PerUser=1) on the simulated Windows: everything it registers lies
// with the user (the installed-programs entry and the fonts under HKEY_CURRENT_USER, the program
// group in the user's Programs menu whatever AllUsersMenu says) and goes again with the
// uninstaller; the earlier installation is looked for there; fonts need Windows 10 1809; the
// system account is refused, without a click in a deployment tool's run.
#include <gtest/gtest.h>

#include <set>

#include "form/form1.h"
#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "process_run.h"
#include "uninstall/uninstall_run.h"

namespace {

using platform::Answer;
using platform::RegistryRoot;

// The installed-programs entry's key, the same under either root; the tests read it from
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE to tell where the package registered itself.
const char kEntry[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wren";
// The Fonts key below either root; AnnsMachine creates it under both, so a font value can be
// looked for in each.
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
// The Programs menus the simulated shell hands out; only the per-user one gets an existing group,
// Tools, which the group list test expects to see.
const char kUserPrograms[] = "C:\\Users\\ann\\Start Menu\\Programs";
const char kCommonPrograms[] = "C:\\ProgramData\\Start Menu\\Programs";
// Where InstallationPath=<LocalAppData>\Programs\Wren lands once <LocalAppData> resolves to the
// Local AppData value that AnnsMachine writes.
const char kFolder[] = "C:\\Users\\ann\\AppData\\Local\\Programs\\Wren";
// Shell folder ids used as keys of sim's shellFolders: the user's Programs menu and the common
// one.
constexpr int kCsidlPrograms = 2, kCsidlCommonPrograms = 23;
// Builds on either side of the font rule: a per-user font needs at least the later one, and the
// earlier one fails.
constexpr unsigned kWindows10_1803 = 17134, kWindows10_1809 = 17763;

// Ann's machine: both Programs menus (hers holding a group "Tools"), her Local AppData, the
// keys every product shares (the installed-programs lists and Fonts keys, which an uninstaller
// leaves), and Windows 10 of the build given.
void AnnsMachine(unsigned build = kWindows10_1809) {
  // Both Programs menus are mapped, so a test can see which of them receives the group.
  sim::State& machine = sim::Machine();
  machine.shellFolders[kCsidlPrograms] = kUserPrograms;
  machine.shellFolders[kCsidlCommonPrograms] = kCommonPrograms;
  sim::WriteFile(std::string(kUserPrograms) + "\\Tools\\Tools.lnk", "");
  // This Shell Folders value is what <LocalAppData> resolves to, which puts the installation in
  // kFolder.
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                         "Local AppData", "C:\\Users\\ann\\AppData\\Local");
  // The shared parent keys exist before the installation, so a RegistryContents snapshot taken
  // before it equals one taken after the uninstall only if the uninstaller leaves them and removes
  // just what the package added.
  sim::KeyWithParents("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  sim::KeyWithParents("HKEY_LOCAL_MACHINE\\" + std::string(kFontsKey));
  sim::KeyWithParents("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  sim::KeyWithParents("HKEY_CURRENT_USER\\" + std::string(kFontsKey));
  // Version 10 on the NT platform; the build defaults to 1809, so a per-user font succeeds unless
  // a test passes an older build.
  machine.osVersion = {10, 0, platform::kPlatformNt};
  machine.osBuild = build;
}

// Returns (none) for a missing or non-text value, so an expectation can compare a single string.
std::string Text(RegistryRoot root, const std::string& key, const std::string& name) {
  const platform::RegistryValue value = platform::ReadRegistryValue(root, key, name);
  return value.IsText() ? value.text : "(none)";
}

// Every registry value as "key\name=text", and every key.
std::set<std::string> RegistryContents() {
  // A set drops order, and it lists every key by itself, so a key left behind without any value
  // still makes a before and after comparison differ.
  std::set<std::string> lines;
  for (const auto& key : sim::Machine().registry) {
    lines.insert(key.first);
    for (const auto& value : key.second) lines.insert(key.first + "\\" + value.first + "=" + value.second.text);
  }
  return lines;
}

// PerUser=1 is set together with AllUsersMenu=1, so the tests can show that the group still goes
// to the user's menu; Uninstall and ShowAddRemove make the package write an entry that the
// uninstall test removes again.
const char kWren[] =
    "PerUser=1\nAllUsersMenu=1\nInstallationPath=<LocalAppData>\\Programs\\Wren\nProgramGroup=Wren\n"
    "Uninstall=1\nShowAddRemove=1";

// Installs a program, a bitmap font and an uninstaller, then runs the uninstaller silently and
// expects the registry exactly as before, with the link and files gone.
TEST(PerUserTest, EverythingLiesWithTheUserAndGoesWithTheUninstaller) {
  fixture::FreshProcess();
  AnnsMachine();
  sim::State& machine = sim::Machine();
  const std::set<std::string> registryBefore = RegistryContents();
  // The Shortcuts line puts Wren.lnk into <ProgramGroup> with wren.exe as its target; the Others
  // line registers wren.fon as a font.
  fixture::WriteInstallPackage(kWren,
                               {{"<InstallDir>\\wren.exe", "MZ wren"},
                                {"<InstallDir>\\wren.fon", "MZ bitmap font"},
                                {"<InstallDir>\\Uninstall.exe", "MZ uninstall"}},
                               "[Shortcuts]\n0=<ProgramGroup>\\Wren.lnk*?<InstallDir>\\wren.exe*?*?*?*?*?0*?Normal\n"
                               "[Others]\n0=Font*?<InstallDir>\\wren.fon*?No\n");
  const fixture::InstallOutcome outcome = fixture::RunInstallation();
  ASSERT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.boxes.empty());
  EXPECT_EQ(sim::ReadFile(std::string(kFolder) + "\\wren.exe"), "MZ wren");

  // The group in Ann's own Programs menu, though AllUsersMenu asks for the common one.
  ASSERT_EQ(machine.shellLinks.size(), 1u);
  EXPECT_EQ(machine.shellLinks[0].file, std::string(kUserPrograms) + "\\Wren\\Wren.lnk");
  EXPECT_FALSE(platform::FolderExists(std::string(kCommonPrograms) + "\\Wren"));
  // The installed-programs entry is Ann's; the machine has none.
  const std::string uninstaller = std::string(kFolder) + "\\Uninstall.exe";
  // Both uninstall strings name the copied Uninstall.exe; the quiet one quotes the path and
  // appends /s.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, kEntry, "UninstallString"), uninstaller);
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, kEntry, "QuietUninstallString"), "\"" + uninstaller + "\" /s");
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::LocalMachine, kEntry));
  // The font in Ann's Fonts key, by its full path; none in the machine's.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, kFontsKey, "wren"), std::string(kFolder) + "\\wren.fon");
  EXPECT_EQ(Text(RegistryRoot::LocalMachine, kFontsKey, "wren"), "(none)");
  // The log's RegistryKeys section holds one line naming HKEY_CURRENT_USER and the entry key,
  // ended with CRLF.
  EXPECT_EQ(outcome.LogSection("RegistryKeys"), "0=HKEY_CURRENT_USER*?" + std::string(kEntry) + "\r\n");

  // The uninstaller, silent, takes it all back from where it lies.
  machine.programPath = "C:\\Temp\\ZXTMP001\\Uninstall.exe";
  EXPECT_EQ(RunUninstall(UninstallRequest{kFolder, true, "C:\\Temp\\ZXTMP001"}), ExitCode::Completed);
  // Exact equality: the entry and the font value under HKEY_CURRENT_USER are gone, while the
  // shared parent keys that AnnsMachine made remain.
  EXPECT_EQ(RegistryContents(), registryBefore);
  EXPECT_FALSE(platform::FileExists(std::string(kUserPrograms) + "\\Wren\\Wren.lnk"));
  EXPECT_FALSE(platform::FileExists(std::string(kFolder) + "\\wren.exe"));
}

// Each case installs a package with one font; a per-user font fails below build 17763 and on older
// Windows, while a per-machine font on Windows 7 registers under HKEY_LOCAL_MACHINE.
TEST(PerUserTest, AUsersFontNeedsWindows10Version1809) {
  const struct {
    const char* what;
    const char* perUser;
    // Major, minor and platform id, in the form sim's osVersion holds them.
    platform::OsVersion version;
    unsigned build;
    RegistryRoot root;  // where the font's value lies; ignored when it fails
    bool fails;
  } cases[] = {
      {"per user on 10 1809", "1", {10, 0, 2}, kWindows10_1809, RegistryRoot::CurrentUser, false},
      {"per user on 11", "1", {10, 0, 2}, 22631, RegistryRoot::CurrentUser, false},
      {"per user on 10 1803", "1", {10, 0, 2}, kWindows10_1803, RegistryRoot::CurrentUser, true},
      {"per user on 7", "1", {6, 1, 2}, 7601, RegistryRoot::CurrentUser, true},
      {"per user on 98", "1", {4, 10, 1}, 0, RegistryRoot::CurrentUser, true},
      {"per machine on 7", "0", {6, 1, 2}, 7601, RegistryRoot::LocalMachine, false},
  };
  for (const auto& c : cases) {
    fixture::FreshProcess();
    // The version is set after FreshProcess, so the installation sees each case's own values.
    sim::Machine().osVersion = c.version;
    sim::Machine().osBuild = c.build;
    fixture::WriteInstallPackage(std::string("InstallationPath=C:\\App\nUninstall=1\nPerUser=") + c.perUser,
                                 {{"<InstallDir>\\wren.fon", "MZ font"}}, "[Others]\n0=Font*?<InstallDir>\\wren.fon*?No\n");
    const fixture::InstallOutcome outcome = fixture::RunInstallation();
    // A failed font is an item error: exit code 6 and one box naming the path, with nothing added
    // to the font table, no Fonts log line and no per-user value.
    if (c.fails) {
      EXPECT_EQ(outcome.exitCode, 6) << c.what;
      EXPECT_EQ(outcome.BoxTexts(), std::vector<std::string>{"Error registering font:\r\nC:\\App\\wren.fon"}) << c.what;
      EXPECT_TRUE(sim::Machine().fontsAdded.empty()) << c.what;
      EXPECT_EQ(outcome.LogSection("Fonts"), "") << c.what;
      EXPECT_EQ(Text(RegistryRoot::CurrentUser, kFontsKey, "wren"), "(none)") << c.what;
    } else {
      EXPECT_EQ(outcome.exitCode, 0) << c.what;
      // Only checks that a value exists under the expected root, not what its text is.
      EXPECT_NE(Text(c.root, kFontsKey, "wren"), "(none)") << c.what;
      // The log keeps the font's full path whichever root it was registered under.
      EXPECT_EQ(outcome.LogSection("Fonts"), "0=C:\\App\\wren.fon\r\n") << c.what;
    }
  }
}

// An earlier entry counts only under the root that matches PerUser: HKEY_CURRENT_USER for a
// per-user package, HKEY_LOCAL_MACHINE otherwise.
TEST(PerUserTest, TheEarlierInstallationIsLookedForInTheInstallationsOwnScope) {
  const struct {
    const char* what;
    const char* perUser;
    RegistryRoot registeredUnder;
    bool asked;
  } cases[] = {
      {"per user, registered for the user", "1", RegistryRoot::CurrentUser, true},
      {"per user, registered for the machine", "1", RegistryRoot::LocalMachine, false},
      {"per machine, registered for the user", "0", RegistryRoot::CurrentUser, false},
      {"per machine, registered for the machine", "0", RegistryRoot::LocalMachine, true},
  };
  for (const auto& c : cases) {
    fixture::FreshProcess();
    AnnsMachine();
    // The old uninstaller exists on disk, so the registered UninstallString names a real file.
    sim::WriteFile("C:\\Old Wren\\Uninstall.exe", "MZ");
    sim::SetRegistryString(c.registeredUnder, kEntry, "UninstallString", "C:\\Old Wren\\Uninstall.exe");
    // The single queued answer is No to the question whether to uninstall first; a run that asks
    // then ends with exit code 3.
    sim::Machine().answers = {Answer::No};
    fixture::WriteInstallPackage(std::string("InstallationPath=C:\\App\nPerUser=") + c.perUser, {{"<InstallDir>\\a.txt", "a"}});
    const fixture::InstallOutcome outcome = fixture::RunInstallation();
    if (c.asked) {
      EXPECT_EQ(outcome.exitCode, 3) << c.what;
      EXPECT_EQ(outcome.BoxTexts(), std::vector<std::string>{"Wren is already installed.\r\nUninstall it first?"}) << c.what;
    } else {
      // With the entry under the other root no question is asked and the installation completes
      // with 0.
      EXPECT_EQ(outcome.exitCode, 0) << c.what;
      EXPECT_TRUE(outcome.boxes.empty()) << c.what;
    }
  }
}

// The list offers the package's own group first and then each group of the user's Programs menu
// with Wren appended; the Shared group in the common menu is left out although AllUsersMenu=1.
TEST(PerUserTest, TheGroupListShowsTheUsersOwnProgramsMenu) {
  fixture::FreshProcess();
  AnnsMachine();
  sim::WriteFile(std::string(kCommonPrograms) + "\\Shared\\Shared.lnk", "");
  fixture::WriteInstallPackage(std::string(kWren) + "\nSilentInstall=0\nDialogProgramGroup=1", {{"<InstallDir>\\a.txt", "a"}});
  // SilentInstall=0 with DialogProgramGroup=1 keeps the wizard open, so the run returns kNotEnded
  // and the combo box can be read.
  ASSERT_EQ(fixture::RunInstallation().exitCode, fixture::kNotEnded);
  EXPECT_EQ(Form1.ComboBox1.Items, (std::vector<std::string>{"Wren", "Tools\\Wren"}));
}

// A per-user package started by the system account ends with exit code 2 and one box, using the
// language file's message 24 when it has one and the built-in English text otherwise; a
// per-machine package, or a per-user one started by a user, installs.
TEST(PerUserTest, TheSystemAccountIsRefusedAPerUserInstallation) {
  const struct {
    const char* what;
    const char* perUser;
    bool systemAccount;
    bool ownText;  // the language file has message 24
    int exitCode;
    std::string box;  // "" for none
  } cases[] = {
      {"per user as the system, English for a language without the text", "1", true, false, 2,
       "Wren installs for a single user, but it was started by the system account: it would be installed into the "
       "system's own profile, where no user can use it.\r\n\r\nRun the setup as the user it is for."},
      {"per user as the system, the language's own text", "1", true, true, 2, "Wren: nur pro Benutzer."},
      {"per user as a user", "1", false, false, 0, ""},
      {"per machine as the system", "0", true, false, 0, ""},
  };
  for (const auto& c : cases) {
    fixture::FreshProcess();
    sim::Machine().systemAccount = c.systemAccount;
    std::string language = fixture::kInstallLanguage;
    // Inserts message 24 just ahead of message 23; %s takes the product name, which gives the line
    // Wren: nur pro Benutzer. that the case expects.
    if (c.ownText) language.replace(language.find("23="), 0, "24=%s: nur pro Benutzer.\n");
    fixture::WriteInstallPackage(std::string("InstallationPath=C:\\App\nPerUser=") + c.perUser,
                                 {{"<InstallDir>\\a.txt", "a"}}, "", {}, language.c_str());
    const fixture::InstallOutcome outcome = fixture::RunInstallation();
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(outcome.BoxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
        << c.what;
    // The file exists only after exit code 0, so a refused run has written nothing into C:\App.
    EXPECT_EQ(platform::FileExists("C:\\App\\a.txt"), c.exitCode == 0) << c.what;
    if (!c.box.empty()) {
      // The box's caption is the setup's title, built from the package's product name and version.
      EXPECT_EQ(outcome.boxes[0].request.caption, "Setup - Wren 1.0") << c.what;
    }
  }

  // A deployment tool's run: no box waits for a click, and the log says why.
  fixture::FreshProcess();
  sim::Machine().systemAccount = true;
  // /VERYSILENT with /SUPPRESSMSGBOXES and a log file: the refusal must not wait for a click.
  sim::Machine().args = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/LOG=C:\\logs\\setup.log"};
  fixture::WriteInstallPackage("InstallationPath=C:\\App\nPerUser=1", {{"<InstallDir>\\a.txt", "a"}});
  const fixture::InstallOutcome outcome = fixture::RunInstallation();
  // The same exit code 2 as in the case with a box, but no box is shown.
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.boxes.empty());
  const std::string log = sim::ReadFile("C:\\logs\\setup.log");
  // The log records the unmet requirement, then the message's last sentence with the automatic OK
  // that took the place of the click.
  EXPECT_NE(log.find("Requirement a user's own account (not the system account): not met\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Run the setup as the user it is for. -> OK (automatic)\r\n"), std::string::npos) << log;
}

}  // namespace
