// The uninstaller on the simulated Windows: a silent installation of every kind of item undone
// through the self-copy, the dialogs and their answers, every failure and its exit code, what
// it must never remove, and a log it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "platform/text.h"
#include "script/ini_file.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstaller.h"

namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::RegistryRoot;

// The Add/Remove Programs entry that the entry-ownership test creates and expects to be removed or
// kept.
const char kEntryKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wren";
// Message 0 becomes the caption of every box ("Wren 1.0 Uninstall"). The %n markers in message 1
// come out as line breaks, which is why the confirmation box reads "Remove Wren?\r\n\r\nSure?".
// Message 6 is the text shown to a non-administrator.
const char kMessages[] =
    "[Messages]\r\n0=Wren 1.0 Uninstall\r\n1=Remove Wren?%n%nSure?\r\n2=Removed.\r\n3=Visit?\r\n4=Close Wren.\r\n"
    "5=Restart?\r\n6=Admin only.\r\n";

// Every file and folder of the simulated drives, as Windows paths.
std::set<std::string> DriveContents() {
  // Folders are listed as well as files, so a folder left behind shows up in a set comparison.
  std::set<std::string> paths;
  const fs::path root = sim::Machine().hostRoot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // The first component under the host root is the drive letter. "C/App/a.txt" becomes "C" + ":"
    // + "/App/a.txt", and then, with its slashes turned round, "C:\App\a.txt".
    std::string relative = entry.path().lexically_relative(root).string();
    std::string windows = relative.substr(0, 1) + ":" + relative.substr(1);
    for (char& c : windows)
      if (c == '/') c = '\\';
    paths.insert(windows);
  }
  return paths;
}

// Every registry value as "key\name=type:text:number", and every key.
std::set<std::string> RegistryContents() {
  // Keys are listed even when they have no values, so a key left empty still differs from a
  // removed one.
  std::set<std::string> lines;
  for (const auto& key : sim::Machine().registry) {
    lines.insert(key.first);
    // Type, text and number all go into each line. A value restored as the wrong type, or with a
    // different number behind the same text, therefore makes the two sets differ.
    for (const auto& value : key.second)
      lines.insert(key.first + "\\" + value.first + "=" + std::to_string(int(value.second.type)) + ":" +
                   value.second.text + ":" + std::to_string(value.second.number));
  }
  return lines;
}

// Runs Uninstall.exe from `program` as Windows would, started in its own folder as the shell
// and a newer setup start it: the copy it starts runs the uninstaller again, with the original
// file and the first process's current folder held by the first process.
int RunUninstallExe(const std::string& program, const std::vector<std::string>& args) {
  // The hook set below stands in for the started copy. The whole nested run happens inside the
  // first process's call that starts the copy, and the copy's code becomes that process's exit
  // code.
  sim::State& machine = sim::Machine();
  machine.programPath = program;
  machine.args = args;
  machine.currentFolder = program.substr(0, program.rfind('\\'));
  machine.onProcess = [&machine, program](const sim::ProcessRecord& record) {
    std::vector<std::string> copyArgs = text::SplitArguments(record.commandLine.c_str());
    // Only a command whose program lies under a ZXTMP folder is the copy. Other starts, such as
    // the before-uninstall command "app.exe /close", return here and are merely recorded.
    if (copyArgs.empty() || copyArgs[0].find("\\ZXTMP") == std::string::npos) return;
    const std::string copy = copyArgs[0];
    copyArgs.erase(copyArgs.begin());
    // While the copy runs, the original Uninstall.exe and the Uninstall.old beside the copy count
    // as in use. Neither can then be deleted, which is how the restart removals of the round trip
    // come about.
    machine.filesInUse = {program, copy.substr(0, copy.rfind('\\')) + "\\Uninstall.old"};
    // The first process's program and current folder are swapped out for the copy's run and put
    // back afterwards. Its current folder is also held as in use, as a live process would hold it.
    const std::string firstProgram = machine.programPath, firstFolder = machine.currentFolder;
    machine.programPath = copy;
    machine.foldersInUse = {firstFolder};
    machine.currentFolder = record.currentFolder;
    // The copy gets its command line without its own program name, for example {"/s",
    // "/from=C:\App"}.
    const int code = RunUninstaller(copyArgs);
    machine.programPath = firstProgram;
    machine.currentFolder = firstFolder;
    machine.foldersInUse.clear();
    // The copy's code is what the first process reads back as the started process's exit code.
    machine.processExitCode = uint32_t(code);
  };
  const int code = RunUninstaller(args);
  machine.onProcess = nullptr;
  return code;
}

// Box texts in the order they were shown, compared whole against each case's list.
std::vector<std::string> BoxTexts() { return fixture::BoxTexts(); }

// --- the round trip ------------------------------------------------------------------------

TEST(UninstallTest, EveryKindOfItemInstalledSilentlyIsRemovedThroughTheCopy) {
  fixture::FreshProcess();
  sim::State& machine = sim::Machine();
  // What a Windows has before the product comes.
  sim::KeyWithParents("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  sim::KeyWithParents("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  sim::KeyWithParents("HKEY_CURRENT_USER\\Software");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, ".txt", "", "txtfile");
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper", "C:\\Windows\\old.bmp");
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "TileWallpaper", "0");
  sim::WriteFile("C:\\Windows\\shared.ini", "[Other]\r\nx=1\r\n");
  machine.libraries["C:\\App\\server.dll"] = {{"DllRegisterServer", 0}, {"DllUnregisterServer", 0}};
  machine.typeLibraries = {"C:\\App\\types.tlb"};
  fixture::WriteInstallPackage(
      "InstallationPath=C:\\App\nUninstall=1\nShowAddRemove=1\nMainExecutable=<InstallDir>\\app.exe",
      {{"<InstallDir>\\app.exe", "MZ app"},
       {"<InstallDir>\\docs\\guide.txt", "guide"},
       {"<InstallDir>\\wren.fon", "font"},
       {"<InstallDir>\\server.dll", "MZ dll"},
       {"<InstallDir>\\types.tlb", "tlb"},
       {"<InstallDir>\\wren.scr", "MZ scr"},
       {"<InstallDir>\\paper.bmp", "BM"},
       {"<InstallDir>\\Uninstall.exe", "MZ uninstall"}},
      "[Shortcuts]\n0=C:\\Menu\\Wren\\Wren.lnk*?<InstallDir>\\app.exe*?*?*?*?*?0*?Normal\n"
      "[Registry]\n0=HKEY_CURRENT_USER*?Software\\Wren\\Settings*?Color*?STRING*?blue*?Yes*?Yes\n"
      "[INI]\n0=<InstallDir>\\wren.ini*?Main*?Key*?v*?Yes*?Yes\n1=C:\\Windows\\shared.ini*?Wren*?Key*?v*?Yes*?Yes\n"
      "[Extensions]\n0=wrn*?<InstallDir>\\app.exe*?Wren note*?*?0\n"
      "[Others]\n0=Font*?<InstallDir>\\wren.fon*?No\n1=ActiveX*?<InstallDir>\\server.dll*?No\n"
      "2=Type Library*?<InstallDir>\\types.tlb*?No\n3=ScreenSaver*?<InstallDir>\\wren.scr*?No\n"
      "4=Wallpaper*?<InstallDir>\\paper.bmp*?No\n"
      "[Commands]\n0=<InstallDir>\\app.exe*?/close*?Hide*?Before Uninstallation*?Yes\n"
      "1=<InstallDir>\\after.exe*?*?Normal*?After Uninstallation*?No\n");
  // The drive is snapshotted before the installation, so afterwards only the copy's folder and its
  // Uninstall.old may differ.
  std::set<std::string> files = DriveContents();
  const std::set<std::string> registry = RegistryContents();

  ASSERT_EQ(fixture::RunInstallation().exitCode, 0);
  // The display control panel names the screen saver once it is installed.
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "SCRNSAVE.EXE", "C:\\App\\wren.scr");
  ASSERT_TRUE(platform::FileExists("C:\\App\\Uninstall.ini"));
  ASSERT_TRUE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, "wrnfile"));
  // Processes and boxes from the installation are dropped, so the checks below see only the
  // uninstallation's.
  machine.processes.clear();
  machine.messageBoxes.clear();

  // With /s no box is shown, and the exit code 0 comes from the copy through the hook.
  EXPECT_EQ(RunUninstallExe("C:\\App\\Uninstall.exe", {"/s"}), 0);
  EXPECT_TRUE(machine.messageBoxes.empty());

  // The copy ran in a fresh folder of the temporary folder, told where the log is.
  ASSERT_GE(machine.processes.size(), 2u);
  // The first process started is the copy; its first argument is the copy's full path.
  const std::string copy = text::SplitArguments(machine.processes[0].commandLine.c_str())[0];
  const std::string copyFolder = copy.substr(0, copy.rfind('\\'));
  // rfind with position 0 tests that the folder starts with the prefix; it yields 0 only for a
  // match at the beginning.
  EXPECT_EQ(copyFolder.rfind("C:\\Temp\\ZXTMP", 0), 0u) << copy;
  EXPECT_EQ(text::SplitArguments(machine.processes[0].commandLine.c_str()),
            (std::vector<std::string>{copy, "/s", "/from=C:\\App"}));
  EXPECT_EQ(machine.processes[1].commandLine, "\"C:\\App\\app.exe\" /close");
  ASSERT_EQ(machine.shellOpens.size(), 2u);  // the screen saver's rundll32, then the command after
  EXPECT_EQ(machine.shellOpens.back().file, "C:\\App\\after.exe");

  // Nothing of the product is left; the first process's own file goes with the copy's folder
  // at the next start.
  files.insert(copyFolder);
  files.insert(copyFolder + "\\Uninstall.old");
  EXPECT_EQ(DriveContents(), files);
  EXPECT_EQ(machine.removalsAtRestart, (std::vector<std::string>{copyFolder + "\\Uninstall.old", copyFolder}));
  std::set<std::string> registryAfter = RegistryContents();
  // The desktop's values are looked at one by one below: cleared, not restored.
  auto withoutDesktopValues = [](std::set<std::string> lines) {
    for (auto line = lines.begin(); line != lines.end();)
      line = line->find("Control Panel\\Desktop\\") == std::string::npos ? std::next(line) : lines.erase(line);
    return lines;
  };
  EXPECT_EQ(withoutDesktopValues(registryAfter), withoutDesktopValues(registry));
  // The wallpaper is left empty rather than set back to the old.bmp it had before.
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "Wallpaper").text, "");
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Control Panel\\Desktop", "SCRNSAVE.EXE").type,
            platform::RegistryType::Missing);
  EXPECT_EQ(sim::ReadFile("C:\\Windows\\shared.ini").find("Key="), std::string::npos);
  EXPECT_EQ(machine.fontsRemoved, std::vector<std::string>{"C:\\App\\wren.fon"});
  EXPECT_EQ(machine.unregisteredTypeLibraries, std::vector<std::string>{"C:\\App\\types.tlb"});
  EXPECT_EQ(machine.exportCalls.back(), "C:\\App\\server.dll:DllUnregisterServer");
  EXPECT_TRUE(machine.restartRequests.empty());
}

// --- logs written by hand ---------------------------------------------------------------------

struct Uninstall : ::testing::Test {
  // Each test starts from a fresh simulated process and machine.
  void SetUp() override { fixture::FreshProcess(); }

  // A log in C:\App with the texts, [General] and `sections`, C:\App\Uninstall.exe beside it.
  void Log(const std::string& general, const std::string& sections = "") {
    // InstallDir is always C:\App. `general` adds further [General] lines, and `sections` follows
    // after a blank line.
    sim::WriteFile("C:\\App\\Uninstall.ini", std::string(kMessages) + "[General]\r\nInstallDir=C:\\App\r\n" + general +
                                                 "\r\n" + sections);
    sim::WriteFile("C:\\App\\Uninstall.exe", "MZ");
  }
  // The run itself, in place (the copy's part), with the answers given.
  int Run(std::vector<Answer> answers = {}, bool silent = false) {
    // Answers are used in the order the boxes appear.
    sim::Machine().answers.assign(answers.begin(), answers.end());
    // The run is made as the copy in the temporary folder, so the uninstaller is not blocked by
    // its own file.
    sim::Machine().programPath = "C:\\Temp\\ZXTMP001\\Uninstall.exe";
    // The request names the folder of the log, whether the run is silent, and the copy's folder.
    return int(RunUninstall(UninstallRequest{"C:\\App", silent, "C:\\Temp\\ZXTMP001"}));
  }
};

// One installed file and its folder: enough to see whether anything was removed (C:\App is gone)
// or not.
const char kAppFiles[] = "[Files]\r\n0=C:\\App\\a.txt\r\n[Folders]\r\n0=C:\\App\r\n";

// The answers go in box order: confirmation, success, page, restart. "The page visited, the
// restart declined" answers Yes, Ok, Yes, No, opens the page once, requests no restart and still
// exits with 7, the same code the silent case gets with UninstallRestart=1.
TEST_F(Uninstall, TheDialogsInTheirOrderAndTheirAnswers) {
  struct Case {
    const char* name;
    std::string general;
    std::vector<Answer> answers;
    bool silent;
    int exitCode;
    std::vector<std::string> boxes;
    bool removed, urlOpened, restarted;
  };
  const Case cases[] = {
      {"No at the confirmation", "", {Answer::No}, false, 3, {"Remove Wren?\r\n\r\nSure?"}, false, false, false},
      {"Yes, then the success", "", {Answer::Yes}, false, 0, {"Remove Wren?\r\n\r\nSure?", "Removed."}, true, false, false},
      {"the page visited, the restart declined", "UninstallURL=https://wren.example/bye\r\nUninstallRestart=1",
       {Answer::Yes, Answer::Ok, Answer::Yes, Answer::No}, false, 7,
       {"Remove Wren?\r\n\r\nSure?", "Removed.", "Visit?", "Restart?"}, true, true, false},
      {"the page declined, the restart taken", "UninstallURL=https://wren.example/bye\r\nUninstallRestart=1",
       {Answer::Yes, Answer::Ok, Answer::No, Answer::Yes}, false, 7,
       {"Remove Wren?\r\n\r\nSure?", "Removed.", "Visit?", "Restart?"}, true, false, true},
      {"silent: nothing asked, opened or restarted", "UninstallURL=https://wren.example/bye\r\nUninstallRestart=1",
       {}, true, 7, {}, true, false, false},
      {"an administrator's product, a user", "Admin=1", {}, false, 4, {"Admin only."}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    // Only the Admin=1 case gets a token with group 545 alone. Every other case runs with the
    // machine's default token.
    if (c.general == "Admin=1") sim::Machine().tokenGroups = {{545, platform::kGroupEnabled}};
    Log(c.general, kAppFiles);
    sim::WriteFile("C:\\App\\a.txt", "a");
    EXPECT_EQ(Run(c.answers, c.silent), c.exitCode);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // Every box, the admin-only one included, carries message 0 as its caption.
    for (const auto& box : sim::Machine().messageBoxes) EXPECT_EQ(box.request.caption, "Wren 1.0 Uninstall");
    EXPECT_EQ(platform::FolderExists("C:\\App"), !c.removed);
    EXPECT_EQ(sim::Machine().shellOpens.size(), c.urlOpened ? 1u : 0u);
    EXPECT_EQ(!sim::Machine().restartRequests.empty(), c.restarted);
  }
}

// app.exe is process 77 and explorer.exe must not be touched. A stubborn program ignores the close
// request. UninstallForce=1 ends it by force, while UninstallForce=0 asks again, which yields a
// second "Close Wren." box.
TEST_F(Uninstall, TheRunningMainProgramIsClosedEndedOrWaitedFor) {
  struct Case {
    const char* name;
    bool stubborn, force;
    std::vector<Answer> answers;
    int exitCode;
    bool terminated;
    size_t closeBoxes;
  };
  const Case cases[] = {
      {"closes when asked", false, false, {Answer::Yes, Answer::Ok}, 0, false, 1},
      {"stubborn, ended by force", true, true, {Answer::Yes, Answer::Ok}, 0, true, 1},
      {"stubborn, asked again, then Cancel", true, false, {Answer::Yes, Answer::Ok, Answer::Cancel}, 3, false, 2},
      {"Cancel at once", false, false, {Answer::Yes, Answer::Cancel}, 3, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    sim::State& machine = sim::Machine();
    machine.runningProcesses = {{4, "explorer.exe"}, {77, "app.exe"}};
    if (c.stubborn) machine.processesIgnoringClose = {77};
    Log(std::string("MainExecutable=C:\\App\\app.exe\r\nUninstallForce=") + (c.force ? "1" : "0"), kAppFiles);
    EXPECT_EQ(Run(c.answers), c.exitCode);
    size_t closeBoxes = 0;
    // Counts only the close boxes, matched exactly against message 4, among the confirmation and
    // success boxes.
    for (const std::string& text : BoxTexts()) closeBoxes += text == "Close Wren.";
    EXPECT_EQ(closeBoxes, c.closeBoxes);
    EXPECT_EQ(machine.terminatedProcesses.size(), c.terminated ? 1u : 0u);
    // The folder is removed exactly when the run completes with 0; a Cancel (exit code 3) leaves
    // it.
    EXPECT_EQ(platform::FolderExists("C:\\App"), c.exitCode != 0);
  }
}

// Each fault makes one item fail while the others are still removed. A file that is only in use is
// deferred to the next start, which gives 7; a real failure gives 6.
TEST_F(Uninstall, FailuresAreCountedAndTheRestStillGoes) {
  struct Case {
    const char* name;
    std::string sections;
    std::function<void()> fault;
    int exitCode;
  };
  const Case cases[] = {
      {"a file in use goes at the next start", "",
       [] { sim::Machine().filesInUse = {"C:\\App\\a.txt"}; }, 7},
      {"a key that cannot be deleted",
       "[RegistryKeys]\r\n0=HKEY_CURRENT_USER*?Software\\Wren\r\n[RegistryValues]\r\n0=HKEY_CURRENT_USER*?Software\\Wren*?Color\r\n",
       [] {
         sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Wren", "Color", "blue");
         sim::KeyWithParents("HKEY_CURRENT_USER\\Software\\Wren\\Deep");
         // The deep subkey cannot be deleted, so the recorded key Software\Wren cannot go whole.
         sim::Machine().refusedDeletions = {"HKEY_CURRENT_USER\\Software\\Wren\\Deep"};
       },
       6},
      {"a value that cannot be deleted", "[RegistryValues]\r\n0=HKEY_CURRENT_USER*?Software\\Wren*?Color\r\n",
       [] {
         sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Wren", "Color", "blue");
         sim::Machine().refusedDeletions = {"HKEY_CURRENT_USER\\Software\\Wren\\Color"};
       },
       6},
      {"a server whose unregistration fails", "[ActiveX]\r\n0=C:\\Lib\\s.dll\r\n",
       [] {
         sim::WriteFile("C:\\Lib\\s.dll", "MZ");
         // A result with its high bit set counts as a failed HRESULT, so the unregistration fails.
         sim::Machine().libraries["C:\\Lib\\s.dll"] = {{"DllUnregisterServer", int32_t(0x80004005)}};
       },
       6},
      {"a type library whose unregistration fails", "[TypeLibrary]\r\n0=C:\\Lib\\t.tlb\r\n",
       [] {
         sim::WriteFile("C:\\Lib\\t.tlb", "t");
         // The type library is registered and its unregistration is refused.
         sim::Machine().typeLibraries = sim::Machine().refusedTypeLibraries = {"C:\\Lib\\t.tlb"};
       },
       6},
      {"damaged entries", "[RegistryKeys]\r\n0=HKEY_NOWHERE*?Software\\Wren\r\n1=HKEY_CURRENT_USER\r\n"
       "[INIValues]\r\n0=C:\\App\\x.ini*?Main\r\n[ExecBeforeUninstall]\r\n0=only*?two\r\n", [] {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    Log("", std::string(kAppFiles) + c.sections);
    sim::WriteFile("C:\\App\\a.txt", "a");
    c.fault();
    EXPECT_EQ(Run({}, true), c.exitCode);
    // In every case the log itself is removed, even when items failed.
    EXPECT_FALSE(platform::FileExists("C:\\App\\Uninstall.ini"));
    if (c.exitCode == 7) {
      // The file and, as it empties then, its folder go at the next start.
      EXPECT_EQ(sim::Machine().removalsAtRestart, (std::vector<std::string>{"C:\\App\\a.txt", "C:\\App"}));
    } else {
      EXPECT_FALSE(platform::FolderExists("C:\\App"));
    }
  }
}

// A file the log does not list keeps its folder; only the listed file and the emptied subfolder
// go.
TEST_F(Uninstall, AUsersFileKeepsItsFolder) {
  Log("", "[Files]\r\n0=C:\\App\\a.txt\r\n1=C:\\App\\sub\\b.txt\r\n[Folders]\r\n0=C:\\App\r\n1=C:\\App\\sub\r\n");
  sim::WriteFile("C:\\App\\a.txt", "a");
  sim::WriteFile("C:\\App\\sub\\b.txt", "b");
  sim::WriteFile("C:\\App\\notes.txt", "the user's");
  EXPECT_EQ(Run({}, true), 0);
  EXPECT_FALSE(platform::FolderExists("C:\\App\\sub"));
  EXPECT_EQ(sim::ReadFile("C:\\App\\notes.txt"), "the user's");
  EXPECT_FALSE(platform::FileExists("C:\\App\\a.txt"));
  EXPECT_FALSE(platform::FileExists("C:\\App\\Uninstall.ini"));
  EXPECT_FALSE(platform::FileExists("C:\\App\\Uninstall.exe"));
}

// Every section is read whole: past the 16,384 characters of a key list (about 3,500
// numbered keys) nothing was removed, and nothing counted as failed. (bench_run_costs prints how
// the removal's time grows with the number of files.)
TEST(UninstallTest, ALargeInstallationGoesWhole) {
  // 5000 files in 1000 folders of 5 files each. File i is key i. Folder i/5 is key i/5+1, because
  // key 0 is C:\App; for example, i=5 writes "2=C:\App\d1".
  fixture::FreshProcess();
  std::string folders = "[Folders]\r\n0=C:\\App\r\n", listed = "[Files]\r\n";
  // Made by the host: the simulation would look for each new name in its whole folder.
  const std::string app = sim::HostPath("C:\\App");
  fs::create_directories(app);
  for (int i = 0; i < 5000; ++i) {
    const std::string folder = "d" + std::to_string(i / 5), name = "f" + std::to_string(i) + ".dat";
    // A folder line is written only with the first of its five files.
    if (i % 5 == 0) {
      folders += std::to_string(i / 5 + 1) + "=C:\\App\\" + folder + "\r\n";
      fs::create_directory(app + "/" + folder);
    }
    listed += std::to_string(i) + "=C:\\App\\" + folder + "\\" + name + "\r\n";
    std::ofstream(app + "/" + folder + "/" + name) << "x";
  }
  // Both sections go far beyond the length of a key list, and exit code Completed shows that every
  // entry was removed without any failure.
  sim::WriteFile("C:\\App\\Uninstall.ini", std::string(kMessages) + "[General]\r\nInstallDir=C:\\App\r\n" + folders + listed);
  sim::Machine().programPath = "C:\\Temp\\ZXTMP001\\Uninstall.exe";
  EXPECT_EQ(RunUninstall(UninstallRequest{"C:\\App", true, "C:\\Temp\\ZXTMP001"}), ExitCode::Completed);
  EXPECT_FALSE(platform::FolderExists("C:\\App"));
}

TEST_F(Uninstall, DangerousPathsAreNeverRemoved) {
  // The two registered shell folders take part in the protected set alongside the fixed system
  // paths.
  sim::Machine().shellFolders = {{0x26, "C:\\Program Files"}, {0x28, "C:\\Users\\ann"}};
  // Protected forms include a root, a bare drive, relative and drive-relative paths, system
  // folders, the two shell folders, ".." walks that lead back into protected folders, and a UNC
  // share.
  const char* const folders[] = {"C:\\",           "C:",        "relative\\dir", "C:dir",
                                 "C:\\Windows",    "C:\\Windows\\system32",      "C:\\Program Files",
                                 "C:\\Program Files (x86)",     "C:\\Users\\ann", "C:\\App\\..\\Windows",
                                 "C:\\App\\.\\..\\Users\\ann", "\\\\server\\share"};
  std::string sections = "[Folders]\r\n";
  for (size_t i = 0; i < std::size(folders); ++i) sections += std::to_string(i) + "=" + folders[i] + "\r\n";
  for (const char* folder : {"C:\\Windows\\system32", "C:\\Program Files", "C:\\Program Files (x86)", "C:\\Users\\ann"})
    ASSERT_TRUE(fs::create_directories(sim::HostPath(folder)));
  sim::WriteFile("C:\\Windows\\system32\\kernel32.dll", "MZ");
  // A folder listed as a file and a relative file path, both of which must be refused as well.
  Log("", sections + "[Files]\r\n0=C:\\Windows\\system32\r\n1=..\\Windows\\system32\\kernel32.dll\r\n");
  // Each refusal counts as a failed item, hence 6; the check is that nothing protected went
  // missing.
  EXPECT_EQ(Run({}, true), 6);
  for (const char* folder : {"C:\\Windows\\system32", "C:\\Program Files", "C:\\Program Files (x86)", "C:\\Users\\ann"})
    EXPECT_TRUE(platform::FolderExists(folder)) << folder;
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\system32\\kernel32.dll"));
}

TEST_F(Uninstall, ALinkInTheInstallationFolderIsNotFollowed) {
  sim::WriteFile("C:\\Elsewhere\\data\\precious.txt", "keep");
  ASSERT_TRUE(fs::create_directories(sim::HostPath("C:\\App")));
  // On the host, C:\App\data is a symbolic link to C:\Elsewhere\data, so deleting through it would
  // reach outside the installation.
  ASSERT_EQ(symlink(sim::HostPath("C:\\Elsewhere\\data").c_str(), (sim::HostPath("C:\\App") + "/data").c_str()), 0);
  Log("", "[Files]\r\n0=C:\\App\\data\\precious.txt\r\n[Folders]\r\n0=C:\\App\r\n1=C:\\App\\data\r\n");
  // The file reached through the link is not removed, and that counts as a failure, giving 6.
  EXPECT_EQ(Run({}, true), 6);
  EXPECT_EQ(sim::ReadFile("C:\\Elsewhere\\data\\precious.txt"), "keep");
  EXPECT_TRUE(platform::FolderExists("C:\\App\\data"));  // the link stays where somebody put it
}

// A recorded extension goes only while it still names the product's type, and a recorded type goes
// only while its open command still starts the product. .abc stays and abcfile goes; .xyz goes and
// xyzfile stays.
TEST_F(Uninstall, AssociationKeysGoOnlyWhileTheyStillBelongToTheProduct) {
  const std::string keys = "[Files]\r\n0=C:\\App\\app.exe\r\n[RegistryKeys]\r\n0=HKEY_CLASSES_ROOT*?.abc\r\n"
                           "1=HKEY_CLASSES_ROOT*?abcfile\r\n2=HKEY_CLASSES_ROOT*?.xyz\r\n3=HKEY_CLASSES_ROOT*?xyzfile\r\n"
                           "4=HKEY_CLASSES_ROOT*?.def\r\n5=HKEY_CLASSES_ROOT*?.ghi\r\n";
  Log("", keys);
  // .abc taken over by another program since; xyzfile's command now starts another program.
  // .def and .ghi were made for file types that existed (so not recorded): .def is another
  // program's now, .ghi still names the product's type.
  sim::SetRegistryString(RegistryRoot::ClassesRoot, ".def", "", "Other.Def");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, ".ghi", "", "ghifile");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, ".abc", "", "Other.Doc");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, "abcfile\\shell\\open\\command", "", "\"C:\\App\\app.exe\" \"%1\"");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, ".xyz", "", "xyzfile");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, "xyzfile\\shell\\open\\command", "", "\"C:\\Other\\o.exe\" \"%1\"");
  EXPECT_EQ(Run({}, true), 0);
  EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, ".abc"));
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, "abcfile"));
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, ".xyz"));
  EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, "xyzfile"));
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::ClassesRoot, ".def", "").text, "Other.Def");
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, ".ghi"));
}

// Another installation of the product (UpgradeMode other than 0, another folder) registers
// under the same name: the older one's uninstallation leaves the newer one's entry.
TEST_F(Uninstall, TheInstalledProgramsEntryGoesOnlyWhileItNamesThisUninstaller) {
  // The entry is removed only when its UninstallString is this log's C:\App\Uninstall.exe.
  for (const char* uninstaller : {"C:\\App\\Uninstall.exe", "C:\\Newer\\Uninstall.exe"}) {
    SCOPED_TRACE(uninstaller);
    fixture::FreshProcess();
    Log("", std::string("[RegistryKeys]\r\n0=HKEY_LOCAL_MACHINE*?") + kEntryKey + "\r\n");
    sim::SetRegistryString(RegistryRoot::LocalMachine, kEntryKey, "UninstallString", uninstaller);
    EXPECT_EQ(Run({}, true), 0);
    EXPECT_EQ(platform::RegistryKeyExists(RegistryRoot::LocalMachine, kEntryKey),
              std::string(uninstaller) != "C:\\App\\Uninstall.exe");
  }
}

// The keys the installation created go only with what is the product's: the vendor key it
// created stays, with another product that the vendor installed under it since.
TEST(UninstallTest, AnotherProductsKeyUnderTheSameVendorKeyStays) {
  // Each call starts a fresh process, and one installation writes the product's key under the
  // vendor key.
  auto install = [](const std::string& key) {
    fixture::FreshProcess();
    sim::KeyWithParents("HKEY_CURRENT_USER\\Software");
    fixture::WriteInstallPackage("InstallationPath=C:\\App\nUninstall=1", {{"<InstallDir>\\Uninstall.exe", "MZ"}},
                                 "[Registry]\n0=HKEY_CURRENT_USER*?" + key + "*?Color*?STRING*?blue*?Yes*?Yes\n");
    ASSERT_EQ(fixture::RunInstallation().exitCode, 0);
  };
  install("Software\\Wren Works\\Wren Notes\\Settings");
  // The vendor gets another product, and the product's own key gets a subkey added after the
  // installation.
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Wren Works\\Wren Draw", "Version", "2");
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Wren Works\\Wren Notes\\Settings\\Recent", "0", "a.txt");
  EXPECT_EQ(RunUninstallExe("C:\\App\\Uninstall.exe", {"/s"}), 0);
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren Works\\Wren Draw", "Version").text, "2");
  // The product's key goes with its added subkey, while the vendor key stays for Wren Draw.
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::CurrentUser, "Software\\Wren Works\\Wren Notes"));
  // Without another product, nothing of the vendor is left.
  install("Software\\Wren Works\\Wren Notes");
  EXPECT_EQ(RunUninstallExe("C:\\App\\Uninstall.exe", {"/s"}), 0);
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::CurrentUser, "Software\\Wren Works"));
  EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::CurrentUser, "Software"));
}

// Values that existed and were replaced come back exactly as they were, also after the
// product was installed twice; a value someone changed since stays as they left it.
TEST(UninstallTest, ReplacedRegistryAndIniValuesComeBack) {
  struct Case {
    const char* name;
    int installations;
    bool changedSince;
  };
  for (const Case& c : {Case{"installed once", 1, false}, Case{"installed twice", 2, false},
                        Case{"changed since", 1, true}}) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    // The old text holds the field separator "*?", a percent sign, a line break and a trailing
    // space, all of which must come back unchanged.
    sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Shared", "Mode", "quiet*?50%\r\nnext ");
    sim::SetRegistryDword(RegistryRoot::CurrentUser, "Software\\Shared", "Count", 5);
    // The quotes around Theme are stripped on reading, so the restored value reads " dark ", with
    // its spaces kept.
    const std::string ini = "[Main]\r\nTheme=\" dark \"\r\nSize=3\r\n";
    sim::WriteFile("C:\\Windows\\shared.ini", ini);
    fixture::WriteInstallPackage(
        "InstallationPath=C:\\App\nUninstall=1", {{"<InstallDir>\\Uninstall.exe", "MZ"}},
        "[Registry]\n0=HKEY_CURRENT_USER*?Software\\Shared*?Mode*?STRING*?loud*?Yes*?Yes\n"
        "1=HKEY_CURRENT_USER*?Software\\Shared*?Count*?DWORD*?9*?Yes*?Yes\n"
        "2=HKEY_CURRENT_USER*?Software\\Shared*?Added*?STRING*?new*?Yes*?Yes\n"
        "[INI]\n0=C:\\Windows\\shared.ini*?Main*?Theme*?light*?Yes*?Yes\n");
    const std::set<std::string> before = RegistryContents();
    // A second installation must not record its own "loud" as the earlier value, or uninstalling
    // would restore that instead of "quiet...".
    for (int i = 0; i < c.installations; ++i) ASSERT_EQ(fixture::RunInstallation().exitCode, 0);
    ASSERT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Shared", "Mode").text, "loud");
    if (c.changedSince) {
      // Changes made after the installation are the newer values that must be left as they are.
      sim::SetRegistryDword(RegistryRoot::CurrentUser, "Software\\Shared", "Count", 12);
      platform::WriteProfileValue("C:\\Windows\\shared.ini", "Main", "Theme", "blue");
    }
    EXPECT_EQ(RunUninstallExe("C:\\App\\Uninstall.exe", {"/s"}), 0);
    if (!c.changedSince) {
      // Nothing changed since: the whole registry, "Added" included, matches the state before the
      // installation.
      EXPECT_EQ(RegistryContents(), before);
      EXPECT_EQ(IniFile("C:\\Windows\\shared.ini").ReadString("Main", "Theme", ""), " dark ");
      continue;
    }
    // Count was changed and stays 12, while Mode, which was not changed, is restored.
    EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Shared", "Count").number, 12u);
    EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Shared", "Mode").text,
              "quiet*?50%\r\nnext ");
    EXPECT_EQ(IniFile("C:\\Windows\\shared.ini").ReadString("Main", "Theme", ""), "blue");
  }
}

// A file type that existed is taken over and given back: its earlier description, icon and
// open command come back, and what the installation added to it goes; a value someone changed
// since stays as they left it.
TEST(UninstallTest, ATakenOverAssociationComesBack) {
  for (const bool changedSince : {false, true}) {
    SCOPED_TRACE(changedSince ? "the open command changed since" : "nothing changed since");
    fixture::FreshProcess();
    sim::SetRegistryString(RegistryRoot::ClassesRoot, ".txt", "", "txtfile");
    sim::SetRegistryString(RegistryRoot::ClassesRoot, "txtfile", "", "Text Document");
    sim::SetRegistryString(RegistryRoot::ClassesRoot, "txtfile\\shell\\open\\command", "", "notepad.exe \"%1\"");
    fixture::WriteInstallPackage("InstallationPath=C:\\App\nUninstall=1",
                                 {{"<InstallDir>\\app.exe", "MZ"}, {"<InstallDir>\\Uninstall.exe", "MZ"}},
                                 "[Extensions]\n0=txt*?<InstallDir>\\app.exe*?Text*?*?0\n");
    const std::set<std::string> before = RegistryContents();
    ASSERT_EQ(fixture::RunInstallation().exitCode, 0);
    // The installation replaced txtfile's description with the extension's "Text".
    ASSERT_EQ(platform::ReadRegistryValue(RegistryRoot::ClassesRoot, "txtfile", "").text, "Text");
    if (changedSince)
      sim::SetRegistryString(RegistryRoot::ClassesRoot, "txtfile\\shell\\open\\command", "", "edit.exe \"%1\"");
    EXPECT_EQ(RunUninstallExe("C:\\App\\Uninstall.exe", {"/s"}), 0);
    if (!changedSince) {
      EXPECT_EQ(RegistryContents(), before);
      continue;
    }
    // Only the changed open command stays. The description comes back, and the DefaultIcon key the
    // installation added goes.
    EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::ClassesRoot, "txtfile", "").text, "Text Document");
    EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::ClassesRoot, "txtfile\\shell\\open\\command", "").text,
              "edit.exe \"%1\"");
    EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::ClassesRoot, "txtfile\\DefaultIcon"));
  }
}

TEST_F(Uninstall, ALogItCannotUseEndsWithItsMessageAndNothingRemoved) {
  struct Case {
    const char* name;
    // An empty string means no log file is written at all.
    std::string log;  // "" writes none
    std::string caption, text;
  };
  // Without the [Messages] section the caption is the generic "Uninstall"; with it, message 0 is
  // used even though the log is damaged.
  const Case cases[] = {
      {"no log", "", "Uninstall", "The uninstall log could not be read:\r\nC:\\App\\Uninstall.ini"},
      {"no [General]", "[Files]\r\n0=C:\\App\\a.txt\r\n", "Uninstall", "The uninstall log is damaged"},
      {"no InstallDir", std::string(kMessages) + "[General]\r\nAppName=Wren\r\n[Files]\r\n0=C:\\App\\a.txt\r\n",
       "Wren 1.0 Uninstall", "The uninstall log is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FreshProcess();
    sim::WriteFile("C:\\App\\a.txt", "a");
    if (!c.log.empty()) sim::WriteFile("C:\\App\\Uninstall.ini", c.log);
    // Every unusable log ends with code 4 and a single box, before anything is removed.
    EXPECT_EQ(Run(), 4);
    ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
    EXPECT_EQ(sim::Machine().messageBoxes[0].request.caption, c.caption);
    // rfind with position 0 is a prefix test, so the text only has to start with the expected
    // message.
    EXPECT_EQ(sim::Machine().messageBoxes[0].request.text.rfind(c.text, 0), 0u)
        << sim::Machine().messageBoxes[0].request.text;
    EXPECT_TRUE(platform::FileExists("C:\\App\\a.txt"));
  }
}

// No process can start, so the copy cannot run and the uninstallation runs in place. Its own file
// is in use, so it and C:\App are scheduled for the next start, and that gives 7.
TEST_F(Uninstall, WithoutACopyItRunsInPlaceAndItsOwnFileGoesAtTheNextStart) {
  Log("", kAppFiles);
  sim::Machine().programPath = "C:\\App\\Uninstall.exe";
  sim::Machine().filesInUse = {"C:\\App\\Uninstall.exe"};
  sim::Machine().processesStart = false;
  EXPECT_EQ(RunUninstaller({"/s"}), 7);
  EXPECT_EQ(sim::Machine().removalsAtRestart, (std::vector<std::string>{"C:\\App\\Uninstall.exe", "C:\\App"}));
  EXPECT_TRUE(platform::ListFolder("C:\\Temp\\ZXTMP*").empty());  // the copy's folder is not left behind
}

}  // namespace
