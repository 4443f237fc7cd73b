// The preview of packages the builder makes: what it reports of an installation on a described
// machine, the user's choices, the requirements' verdicts, a damaged setup, and the command
// itself leaving nothing behind on the host.
#include <gtest/gtest.h>

#include <algorithm>

#include "fresh_process.h"
#include "host_util.h"
#include "package_fixture.h"
#include "preview/preview.h"
#include "preview/report.h"

using testutil::ShellQuote;
using testutil::WriteFile;

namespace {

// Each test works in a fresh temporary folder. SetUp writes a stub, an uninstaller and a project
// of three files. Package builds a setup from the project with the builder, and Preview runs the
// preview on that setup and returns the report.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(stub_, testutil::FakeStub(4096));
    // These contents fix the sizes the tests expect: "MZ uninstaller" and "MZ the program" are 14
    // bytes each, guide.txt is 5000 bytes and "packaged" is 8.
    WriteFile(dir_ / "Uninstall.exe", "MZ uninstaller");
    WriteFile(dir_ / "project/app.exe", "MZ the program");
    WriteFile(dir_ / "project/guide.txt", testutil::TextData(5000, 1));
    WriteFile(dir_ / "project/kept.txt", "packaged");
  }

  // A package of the project with this script; its path.
  std::string Package(const std::string& script) {
    // Every call rewrites setup.ini and builds to the same setup_ path, so a new package replaces
    // the previous one.
    WriteFile(dir_ / "project/setup.ini", script);
    const testutil::RunResult run =
        testutil::Run(std::string(MKPACKAGE_PATH) + " " + ShellQuote(dir_ / "project") + " -o " + ShellQuote(setup_) +
                      " --stub " + ShellQuote(stub_) + " --uninstaller " + ShellQuote(dir_ / "Uninstall.exe"));
    // A failed build is reported, but the path is still returned so the test carries on.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return setup_;
  }

  preview::Report Preview(const std::string& setup, const preview::MachineOptions& machine = {},
                          const preview::WizardAnswers& choices = {}) {
    // Called before each preview, including when one test previews several times.
    fixture::FreshProcess();
    preview::Report report;
    std::string error;
    // If the preview fails, the error text is printed and the report is returned as it stands.
    EXPECT_TRUE(preview::RunPreview(setup, machine, choices, report, error)) << error;
    return report;
  }

  std::string MachineFile(const std::string& text) {
    WriteFile(dir_ / "machine.ini", text);
    return dir_ / "machine.ini";
  }

  testutil::TempDir dir_;
  // These two are built from dir_, which is declared first and so is initialized before them.
  std::string stub_ = dir_ / "stub.exe";
  std::string setup_ = dir_ / "demo-setup.exe";
};

// Fields are separated by "?" in [Files] and by "*?" in the other sections, and lines end in CRLF.
// The third file goes to the user's documents with the Skip mode. Width's sixth registry field is
// No, which the first test relies on.
const char kScript[] =
    "[Setup]\r\nAppName=Demo\r\nAppVersion=2.0\r\nCompanyName=Works\r\nInstallationPath=<ProgramFiles>\\Demo\r\n"
    "ProgramGroup=Demo\r\nUninstall=1\r\nShowAddRemove=1\r\nDialogWelcome=1\r\nDialogDestinationFolder=1\r\n"
    "DialogProgramGroup=1\r\n"
    "[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\r\n1=<InstallDir>\\docs\\guide.txt?guide.txt?Overwrite?No\r\n"
    "2=<MyDocuments>\\Demo\\kept.txt?kept.txt?Skip?No\r\n"
    "[Shortcuts]\r\n0=<ProgramGroup>\\Demo.lnk*?<InstallDir>\\app.exe*?Run Demo*?/go*?<InstallDir>*?*?0*?Maximize\r\n"
    "1=<Desktop>\\Demo.lnk*?<InstallDir>\\app.exe*?Run Demo*?*?*?*?0*?Normal\r\n"
    "[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Works\\Demo*?Path*?STRING*?<InstallDir>*?Yes*?Yes\r\n"
    "1=HKEY_CURRENT_USER*?Software\\Works\\Demo*?Width*?DWORD*?480*?No*?Yes\r\n"
    "[INI]\r\n0=<InstallDir>\\demo.ini*?Main*?Dir*?<InstallDir>*?Yes*?Yes\r\n"
    "[Extensions]\r\n0=dmo*?<InstallDir>\\app.exe*?Demo file*?*?0\r\n"
    "[Commands]\r\n0=<InstallDir>\\app.exe*?/register*?Hide*?After Installation*?Yes\r\n";

template <typename List, typename Pred>
bool Has(const List& list, Pred pred) {
  return std::any_of(list.begin(), list.end(), pred);
}

TEST_F(PreviewTest, ReportsEveryKindOfItemAsTheMachineMeetsIt) {
  // A 32-bit Windows 7 for the user Ann, whose machine file already holds kept.txt in her
  // documents and a Width value under the program's key.
  preview::MachineOptions machine;
  machine.windows = "7";
  machine.bits = 32;
  machine.user = "Ann";
  machine.machineFile = MachineFile(
      "[Files]\r\n0=C:\\Users\\Ann\\Documents\\Demo\\kept.txt*?mine\r\n"
      "[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Works\\Demo*?Width*?DWORD*?800\r\n");
  const preview::Report r = Preview(Package(kScript), machine);
  ASSERT_EQ(r.exitCode, 0) << r.outcome;
  EXPECT_TRUE(r.messageBoxes.empty());
  EXPECT_EQ(r.pages, (std::vector<std::string>{"Language", "Welcome", "Destination folder", "Program group", "Installing",
                                               "Finish (closes at once)"}));
  // On this 32-bit machine the folder lies under Program Files, while the default machine of the
  // next test gives Program Files (x86).
  const std::string dir = "C:\\Program Files\\Demo";
  EXPECT_EQ(r.installDir, dir);

  ASSERT_EQ(r.files.size(), 4u);  // the uninstaller the builder added first, then the project's
  // The expected target, size and result of each file. kept.txt is kept because its mode is Skip
  // and the machine file says it already exists.
  const struct {
    std::string target;
    int64_t size;
    const char* result;
  } files[] = {{dir + "\\Uninstall.exe", 14, "installed"},
               {dir + "\\app.exe", 14, "installed"},
               {dir + "\\docs\\guide.txt", 5000, "installed"},
               {"C:\\Users\\Ann\\Documents\\Demo\\kept.txt", 8, "kept"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.files[i].target, files[i].target);
    EXPECT_EQ(r.files[i].size, files[i].size) << files[i].target;
    EXPECT_EQ(r.files[i].result, files[i].result) << files[i].target;
  }
  // existMode keeps the script's own word, Skip.
  EXPECT_EQ(r.files[3].existMode, "Skip");
  const std::string group = "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Demo";
  EXPECT_EQ(r.folders, (std::vector<std::string>{dir, dir + "\\docs", group}));

  ASSERT_EQ(r.shortcuts.size(), 2u);
  EXPECT_EQ(r.shortcuts[0].file, group + "\\Demo.lnk");
  EXPECT_EQ(r.shortcuts[0].arguments, "/go");
  // The script's Maximize is reported as "maximized".
  EXPECT_EQ(r.shortcuts[0].show, "maximized");
  EXPECT_EQ(r.shortcuts[1].file, "C:\\Users\\Ann\\Desktop\\Demo.lnk");

  EXPECT_TRUE(Has(r.registry, [&](const preview::RegistryValue& v) {
    return v.key == "HKEY_CURRENT_USER\\Software\\Works\\Demo" && v.name == "Path" && v.data == dir;
  }));
  EXPECT_FALSE(Has(r.registry, [](const preview::RegistryValue& v) { return v.name == "Width"; }))
      << "an existing value without OverwriteExisting stays";
  ASSERT_EQ(r.ini.size(), 1u);
  EXPECT_EQ(r.ini[0].file + "|" + r.ini[0].section + "|" + r.ini[0].key + "|" + r.ini[0].value,
            dir + "\\demo.ini|Main|Dir|" + dir);
  ASSERT_EQ(r.associations.size(), 1u);
  // The association's command is the quoted program followed by a quoted %1.
  EXPECT_EQ(r.associations[0].command, "\"" + dir + "\\app.exe\" \"%1\"");

  ASSERT_EQ(r.commands.size(), 1u);
  // The script's "After Installation" is reported as "installation".
  EXPECT_EQ(r.commands[0].when, "installation");
  EXPECT_NE(r.commands[0].program.find(dir + "\\app.exe"), std::string::npos) << r.commands[0].program;
  EXPECT_NE(r.commands[0].program.find("/register"), std::string::npos) << r.commands[0].program;

  // Returns the values of the named uninstall-log section, or an empty list when there is no such
  // section, so a missing section makes Has false.
  auto section = [&](const std::string& name) {
    for (const preview::LogSection& s : r.uninstallLog)
      if (s.name == name) return s.values;
    return std::vector<std::pair<std::string, std::string>>();
  };
  EXPECT_TRUE(Has(section("General"), [&](const auto& kv) { return kv.first == "InstallDir" && kv.second == dir; }));
  // app.exe's last field is Yes and guide.txt's is No, so only app.exe appears in the log's Files
  // section.
  EXPECT_TRUE(Has(section("Files"), [&](const auto& kv) { return kv.second == dir + "\\app.exe"; }));
  EXPECT_FALSE(Has(section("Files"), [&](const auto& kv) { return kv.second == dir + "\\docs\\guide.txt"; }));
  EXPECT_TRUE(Has(r.installedPrograms, [](const preview::RegistryValue& v) {
    return v.name == "UninstallString" && v.data == "C:\\Program Files\\Demo\\Uninstall.exe";
  }));

  // The JSON carries the same, escaped.
  const std::string json = preview::ReportJson(r);
  // Every backslash of the paths appears doubled in the JSON, and each quote inside the command is
  // escaped.
  EXPECT_NE(json.find("\"target\":\"C:\\\\Program Files\\\\Demo\\\\docs\\\\guide.txt\",\"size\":5000"), std::string::npos);
  EXPECT_NE(json.find("\"command\":\"\\\"C:\\\\Program Files\\\\Demo\\\\app.exe\\\" \\\"%1\\\"\""), std::string::npos);
}

// The user's choices count where the wizard offers them, and are noted where it does not.
TEST_F(PreviewTest, ChoicesApplyWhereTheWizardOffersThem) {
  struct Case {
    const char* name;
    std::string scriptChange;  // replaces "DialogDestinationFolder=1"
    preview::WizardAnswers choices;
    std::string installDir;
    size_t shortcuts;
    bool noted;
  };
  preview::WizardAnswers folder, noDesktop, noGroup;
  folder.installDir = "C:\\Tools\\Demo";
  noDesktop.noDesktop = true;
  noGroup.noGroup = true;
  // The chosen folder counts only while the destination page is shown; without that page the
  // default folder is used and one note is added. Dropping the desktop shortcut or the program
  // group leaves one of the script's two shortcuts.
  const Case cases[] = {
      {"a folder of the user's", "DialogDestinationFolder=1", folder, "C:\\Tools\\Demo", 2, false},
      {"no destination page", "DialogDestinationFolder=0", folder, "C:\\Program Files (x86)\\Demo", 2, true},
      {"no desktop shortcut", "DialogDestinationFolder=1", noDesktop, "C:\\Program Files (x86)\\Demo", 1, false},
      {"no program group", "DialogDestinationFolder=1", noGroup, "C:\\Program Files (x86)\\Demo", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = kScript;
    // "DialogDestinationFolder=1" is 25 characters, all of which are replaced by the case's line.
    script.replace(script.find("DialogDestinationFolder=1"), 25, c.scriptChange);
    const preview::Report r = Preview(Package(script), {}, c.choices);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.installDir, c.installDir);
    // files[1] is app.exe, since the uninstaller comes first.
    EXPECT_EQ(r.files[1].target, c.installDir + "\\app.exe");
    EXPECT_EQ(r.shortcuts.size(), c.shortcuts);
    // A note is expected only in the case where the chosen folder could not be applied.
    EXPECT_EQ(r.notes.size(), c.noted ? 1u : 0u);
  }
}

TEST_F(PreviewTest, EachRequirementHasItsVerdictAndTheFirstUnmetEndsTheSetup) {
  struct Case {
    const char* key;  // [Setup] line
    std::string windows;
    int bits;
    std::string rights;
    bool internet;
    const char* requirement;
    bool met;
  };
  // Each case writes one [Setup] line and describes the machine; a failing case gets exit code 2
  // and one message box. WinXP=0 on XP and WinUnknow=0 on Windows 11 fail because the running
  // family's own key is off. The Admin requirement is met by a power user.
  const Case cases[] = {
      {"x64=1", "10", 32, "admin", true, "x64", false},
      {"x64=1", "10", 64, "admin", true, "x64", true},
      {"WinXP=0", "xp", 32, "admin", true, "WinXP", false},
      {"WinUnknow=0", "11", 64, "admin", true, "WinUnknow", false},
      {"Admin=1", "7", 64, "user", true, "Admin", false},
      {"Admin=1", "7", 64, "poweruser", true, "Admin", true},
      {"Internet=1", "7", 64, "admin", false, "Internet", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " on " + c.windows + ", " + c.rights);
    preview::MachineOptions machine;
    machine.windows = c.windows;
    machine.bits = c.bits;
    machine.rights = c.rights;
    machine.internet = c.internet;
    // SilentInstall=1 keeps the wizard out, so no pages are expected whatever the verdict.
    const preview::Report r =
        Preview(Package("[Setup]\r\nAppName=Demo\r\nSilentInstall=1\r\nInstallationPath=C:\\Demo\r\n" + std::string(c.key) + "\r\n"), machine);
    auto q = std::find_if(r.requirements.begin(), r.requirements.end(),
                          [&](const preview::Requirement& req) { return req.key == c.requirement; });
    ASSERT_NE(q, r.requirements.end());
    EXPECT_EQ(q->met, c.met);
    EXPECT_EQ(r.exitCode, c.met ? 0 : 2);
    EXPECT_EQ(r.messageBoxes.size(), c.met ? 0u : 1u);
    EXPECT_TRUE(r.silentByScript);
    EXPECT_TRUE(r.pages.empty());
  }
}

// A per-user package shows its scope and the user's folders, its entry lies under
// HKEY_CURRENT_USER, and the system account is refused it; a package for the machine says so.
TEST_F(PreviewTest, APerUserPackageShowsItsScopeAndTheUsersFolders) {
  // The stub's text carries a requireAdministrator level, yet the package's PerUser=1 still makes
  // its scope user.
  WriteFile(stub_, testutil::FakeStub(4096) + "<requestedExecutionLevel level=\"requireAdministrator\"/>");
  const std::string script =
      "[Setup]\r\nAppName=Demo\r\nSilentInstall=1\r\nAllUsersMenu=1\r\nProgramGroup=Demo\r\nUninstall=1\r\n"
      "ShowAddRemove=1\r\nInstallationPath=<LocalAppData>\\Programs\\Demo\r\n"
      "[Files]\r\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\r\n"
      "[Shortcuts]\r\n0=<ProgramGroup>\\Demo.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\r\n";
  // substr(9) drops the nine characters of "[Setup]" and its CRLF, so PerUser=1 becomes the
  // section's first line.
  preview::Report r = Preview(Package("[Setup]\r\nPerUser=1\r\n" + script.substr(9)));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.scope, "user");
  // The default user is named User.
  const std::string programs = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  EXPECT_EQ(r.userFolders, (std::vector<std::pair<std::string, std::string>>{
                               {"programsMenu", programs},
                               {"localAppData", "C:\\Users\\User\\AppData\\Local"},
                               {"appData", "C:\\Users\\User\\AppData\\Roaming"}}));
  ASSERT_EQ(r.shortcuts.size(), 1u);
  EXPECT_EQ(r.shortcuts[0].file, programs + "\\Demo\\Demo.lnk");
  ASSERT_FALSE(r.installedPrograms.empty());
  // rfind with position 0 can only match at the start, so each key must begin with this text.
  for (const preview::RegistryValue& value : r.installedPrograms)
    EXPECT_EQ(value.key.rfind("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", 0), 0u)
        << value.key;
  EXPECT_NE(preview::ReportText(r).find("Scope: per user"), std::string::npos);
  EXPECT_NE(preview::ReportJson(r).find("\"scope\":\"user\",\"userFolders\":{\"programsMenu\":"), std::string::npos);

  preview::MachineOptions system;
  system.rights = "system";
  // setup_ still holds the per-user package built above; the Package call below replaces it.
  r = Preview(setup_, system);
  EXPECT_EQ(r.exitCode, 2);
  ASSERT_EQ(r.messageBoxes.size(), 1u);
  EXPECT_NE(r.messageBoxes[0].text.find("started by the system account"), std::string::npos);

  r = Preview(Package(script));
  EXPECT_EQ(r.scope, "machine");
  EXPECT_TRUE(r.userFolders.empty());
  // Without PerUser=1, the same script's entry lies under HKEY_LOCAL_MACHINE.
  EXPECT_EQ(r.installedPrograms.at(0).key.rfind("HKEY_LOCAL_MACHINE\\", 0), 0u);
}

// Whether a cancelled or failed installation is undone is the script's; the preview says so.
TEST_F(PreviewTest, TheScriptsRollbackIsShown) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "Rollback=1" : "no Rollback");
    const preview::Report r = Preview(Package("[Setup]\r\nAppName=Demo\r\nSilentInstall=1\r\nInstallationPath=C:\\Demo\r\n" +
                                              std::string(rollback ? "Rollback=1\r\n" : "")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.rollback, rollback);
    EXPECT_NE(preview::ReportJson(r).find(rollback ? "\"rollback\":true" : "\"rollback\":false"), std::string::npos);
    // The rollback line appears in the text exactly when the script sets Rollback=1.
    EXPECT_EQ(preview::ReportText(r).find("\nRollback: a cancel during the copy or a failure undoes") != std::string::npos,
              rollback);
  }
}

// An earlier installation's uninstaller is listed, not run; it is taken to remove its entry, so
// the question is asked once and the installation goes on.
TEST_F(PreviewTest, AnEarlierInstallationIsAskedAboutOnce) {
  preview::MachineOptions machine;
  // The machine holds an old uninstaller and an Uninstall registry entry for Demo that points to
  // it.
  machine.machineFile = MachineFile(
      "[Files]\r\n0=C:\\Old\\Uninstall.exe\r\n"
      "[Registry]\r\n0=HKLM*?SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo*?UninstallString*?STRING*?"
      "C:\\Old\\Uninstall.exe\r\n");
  const preview::Report r = Preview(Package("[Setup]\r\nAppName=Demo\r\nSilentInstall=1\r\nInstallationPath=C:\\Demo\r\n"), machine);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.messageBoxes.size(), 1u);
  EXPECT_EQ(r.messageBoxes[0].answer, "Yes");
  // The old uninstaller appears only as a listed start-up command.
  ASSERT_EQ(r.commands.size(), 1u);
  EXPECT_EQ(r.commands[0].when, "start-up");
  EXPECT_NE(r.commands[0].program.find("C:\\Old\\Uninstall.exe"), std::string::npos);
}

// A setup made without the builder (gcab's cabinets, the package after a stub of its own
// length, found through the trailer) previews as well.
TEST_F(PreviewTest, ASetupMadeByAnotherToolPreviews) {
  const std::string cabinet = fixture::MakeCabinet({{"a.txt", "alpha"}});
  // Lines end in a bare newline, and the single file's line carries the cabinet's size in its
  // second field.
  const std::string ini = "[Setup]\nAppName=Other\nInstallationPath=C:\\Other\nFilesCount=1\n[Files]\n0=<InstallDir>\\a.txt?" +
                          std::to_string(cabinet.size()) + "?Overwrite?Yes\n";
  WriteFile(setup_, fixture::MakePackage(fixture::MakeCabinet(fixture::ValidConfiguration(ini)),
                                         fixture::Placement::Trailer, 4096, cabinet));
  const preview::Report r = Preview(setup_);
  EXPECT_EQ(r.exitCode, 0) << r.outcome;
  ASSERT_EQ(r.files.size(), 1u);
  EXPECT_EQ(r.files[0].target, "C:\\Other\\a.txt");
  // 5 is the length of "alpha".
  EXPECT_EQ(r.files[0].size, 5);
  EXPECT_EQ(r.files[0].result, "installed");
  // The script sets no Dialog keys, and only the installing and finish pages are expected.
  EXPECT_EQ(r.pages, (std::vector<std::string>{"Installing", "Finish (closes at once)"}));
}

// The command: the setup's exit code, the corrupted verdict for a damaged setup, nothing left
// in the temporary folder, and the machine described wrongly refused.
TEST_F(PreviewTest, TheCommandLeavesNothingBehind) {
  const std::string setup = Package(kScript);
  const std::string damaged = dir_ / "damaged.exe";
  // The damaged setup is the package cut to its first 4200 bytes.
  WriteFile(damaged, testutil::ReadFile(setup).substr(0, 4200));
  testutil::Run("mkdir -p " + ShellQuote(dir_ / "tmp"));
  // TMPDIR points the command at a folder of the test's own, which must be empty after every case.
  const std::string run = "TMPDIR=" + ShellQuote(dir_ / "tmp") + " " + MKPACKAGE_PATH + " --preview ";
  // Exit code 0 for a previewed setup, 1 for the damaged one, and 8 for an unknown Windows
  // version, a folder the destination page refuses and a file that cannot be read. The XP case
  // expects the old Documents and Settings paths.
  const struct {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {ShellQuote(setup) + " --json", 0, "\"exitCode\":0,\"outcome\":\"setup completed\""},
      {ShellQuote(setup) + " --windows xp --bits 32", 0, "C:\\Documents and Settings\\User\\My Documents\\Demo\\kept.txt"},
      {ShellQuote(damaged), 1, "The setup file is corrupted."},
      {ShellQuote(setup) + " --windows 12", 8, "unknown Windows version \"12\""},
      {ShellQuote(setup) + " --install-dir " + ShellQuote("X:\\Demo"), 8, "the destination page refuses the folder \"X:\\Demo\""},
      {ShellQuote(dir_ / "missing.exe"), 8, "cannot read"},
  };
  for (const auto& c : cases) {
    const testutil::RunResult result = testutil::Run(run + c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args << "\n" << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << c.args << "\n" << result.output;
    // ls -A lists hidden entries too, so any leftover makes the output non-empty.
    EXPECT_EQ(testutil::Run("ls -A " + ShellQuote(dir_ / "tmp")).output, "") << c.args;
  }
}

}  // namespace
