// Controls of the simulated Windows, for host tests: where its file system lives, what the
// process looks like, scripted answers and records of message boxes, and injected faults.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell_link.h"
#include "platform/system.h"
#include "platform/token.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sim {

// Thrown by platform::EndProcess: unwinds to the test that started the run. Not derived from
// std::exception, so that no handler of the program catches it.
struct ProcessEnded {
  int exitCode;
};

struct MessageBoxRecord {
  platform::MessageBoxRequest request;
  platform::Answer answer;
};

// Names of registry keys and values compare without regard to case, as on Windows.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using RegistryKey = std::map<std::string, platform::RegistryValue, CaseLess>;  // by value name

// A program the setup started and waited for, and a shell "open" it asked for.
struct ProcessRecord {
  std::string commandLine;
  std::string currentFolder;
  int show = 0;
};
struct ShellOpenRecord {
  std::string file;
  std::string parameters;
  std::string folder;
  int show = 0;
};

// The program's window as the simulated Windows keeps it: every control's state, for tests to
// read back and to act on as a user would (see the functions below).
struct SimControl {
  platform::ControlDesign design{};
  std::string text;
  bool visible = true, enabled = true, checked = false;
  std::vector<std::string> items;
  int selection = -1;
  int minimum = 0, maximum = 100, position = 0;
  std::vector<int> positionsSet;  // every position the program gave a progress bar, in order
  std::string picture;   // the bitmap file
  std::string richText;  // the contents of the file last loaded
  bool made = false;     // first shown where its parent's controls are made
  bool filled = false;   // containers: their controls have been made (first shown)
};
struct SimWindow {
  bool created = false, shown = false, open = false;
  bool activationPending = false;  // shown, the activation not yet handed on
  std::string caption;
  int width = 0, height = 0;
  std::vector<SimControl> controls;
  std::vector<SimControl> firstDrawn;  // the controls as the window was shown: its first drawing
  platform::WindowEvents events;
  int focus = -1;
};

struct State {
  std::string hostRoot;            // host folder holding the drives: "C:\x" is hostRoot/C/x
  std::string tempFolder = "C:\\Temp\\";
  std::string programPath = "C:\\setup.exe";
  std::vector<std::string> args;
  uint32_t clockSeed = 12345;

  // The system: its folders, shell folders by CSIDL (absent: the system has none), language
  // and date.
  std::string windowsFolder = "C:\\Windows";
  std::string systemFolder = "C:\\Windows\\system32";
  std::map<int, std::string> shellFolders;
  unsigned systemLanguageId = 1033;
  std::string shortDate = "12/11/2026";
  platform::LocalDate today{2026, 12, 11};
  platform::DateTimeFormat dateTimeFormat;

  // The system's version (Windows 7 unless a test says otherwise), whether the setup runs on
  // 64-bit Windows (or the query fails), and its Internet connection.
  platform::OsVersion osVersion{6, 1, platform::kPlatformNt};
  unsigned osBuild = 7601;  // the kernel's build number (ReadKernelVersion)
  bool osVersionReadable = true;
  platform::Wow64Answer wow64 = platform::Wow64Answer::No;
  bool internetConnected = true;

  // The user's token: its groups (an elevated administrator's unless a test says otherwise).
  // CheckTokenMembership answers from them, unless the system lacks it or it fails.
  std::vector<platform::TokenGroup> tokenGroups = {{544, platform::kGroupEnabled}, {545, platform::kGroupEnabled}};
  bool checkTokenMembershipPresent = true;
  bool checkTokenMembershipFails = false;
  bool tokenGroupsReadable = true;
  bool systemAccount = false;  // the process runs as LocalSystem

  // The processes a snapshot lists (entries as the system's family names them); false
  // processSnapshotWorks makes every snapshot fail.
  std::vector<platform::RunningProcess> runningProcesses;
  bool processSnapshotWorks = true;
  // Closing them: each close request by process id; processes that ignore one (the others end
  // at once); each process ended by force; whether ending by force is refused.
  std::vector<uint32_t> closeRequests;
  std::vector<uint32_t> processesIgnoringClose;
  std::vector<uint32_t> terminatedProcesses;
  bool terminateRefused = false;

  // The registry: keys by root and path ("HKEY_LOCAL_MACHINE\\SOFTWARE\\..."), each with its values.
  std::map<std::string, RegistryKey, CaseLess> registry;
  // The 64-bit view's keys, which a 32-bit program on 64-bit Windows reads only when it asks
  // for that view (RegistryView::Wide64).
  std::map<std::string, RegistryKey, CaseLess> registry64;

  // The window system: set going in the background and not yet waited for (StartWindowSystem),
  // whether a program has readied it (WindowSystemStarted), and every box, window or shell
  // link made while it was still starting, which a program must never do.
  bool windowSystemStarting = false;
  bool windowSystemStarted = false;
  int usedWhileWindowSystemStarts = 0;
  // Work set going on a thread of its own (platform::StartWork), done when it is waited for.
  std::function<void()> pendingWork;

  std::deque<platform::Answer> answers;     // taken one per box; empty: the default button
  std::vector<MessageBoxRecord> messageBoxes;
  std::function<void(const MessageBoxRecord&)> onMessageBox;  // what happens while a box is up
  int processMessagesCalls = 0;
  std::function<void()> onProcessMessages;  // what the user does while messages are processed
  unsigned pausedMilliseconds = 0;
  // The clock of platform::TickCount. Time passes only where a test lets it: every pause, and
  // every read of an open file as on a slow disk (millisecondsPerRead each).
  uint32_t tickCount = 0;
  unsigned millisecondsPerRead = 0;

  // Processes: every start and shell open, in order. A started process "runs" onProcess (if
  // set) before the wait returns; processesStart false makes every start fail.
  std::vector<ProcessRecord> processes;
  std::vector<ShellOpenRecord> shellOpens;
  std::function<void(const ProcessRecord&)> onProcess;
  uint32_t processExitCode = 0;  // the started program's, 0 unless onProcess sets it
  void (*failureCleanup)() = nullptr;  // what platform::SetCleanupOnFailure set
  bool processesStart = true;

  // Restarts: every request, whether the system accepted it. A request is accepted when the
  // shutdown privilege is enabled in the process's token and restarts are not refused; the
  // privilege can be enabled when the token holds it.
  std::vector<bool> restartRequests;
  bool shutdownPrivilegeHeld = true;
  bool shutdownPrivilegeEnabled = false;
  bool restartRefused = false;

  std::vector<std::string> privateFolders;  // made by CreatePrivateFolder, in order
  // The files' attributes, kept beside them by host path; a file without an entry is Archive.
  // Part of the machine, so that a reset forgets them with the files.
  std::map<std::string, uint32_t> fileAttributes;

  SimWindow window;
  // What the user does while the message loop runs, one action at a time. The loop ends when
  // the window closes; running out of actions with the window open sets loopStarved.
  std::deque<std::function<void()>> userActions;
  bool loopStarved = false;

  // Faults: Windows paths, compared without regard to case.
  std::vector<std::string> refusedFolders;  // CreateFolder of exactly this path fails
  std::vector<std::string> refusedWrites;   // opening exactly this file for writing fails
  std::vector<platform::RegistryRoot> refusedRegistryRoots;  // opening a key for writing below it fails
  std::vector<std::string> refusedValueWrites;  // "HKEY_...\\key\\name": writing this value fails
  // "HKEY_...\\key" or "HKEY_...\\key\\name": deleting this key (or a key above it) or value fails.
  std::vector<std::string> refusedDeletions;
  // Files held open by a running program: they cannot be deleted, but they can be renamed, as
  // Windows lets a running program's own file be.
  std::vector<std::string> filesInUse;
  // This process's current folder, and those of the other running programs: neither can be
  // removed while it is one.
  std::string currentFolder = "C:\\";
  std::vector<std::string> foldersInUse;
  std::vector<std::string> removalsAtRestart;  // each path the system is to delete at the next start
  bool removalAtRestartRefused = false;

  // Fonts, self-registering files and the desktop, for the associations and other items.
  // Records in order of the calls; files by Windows path, compared without regard to case.
  std::vector<std::string> fontsAdded;    // the files whose fonts are in the session
  std::vector<std::string> fontsRemoved;  // each file whose fonts were removed from it
  int fontChangeBroadcasts = 0;
  std::vector<std::string> refusedFonts;  // no font is added from these files
  // Libraries that load, by path, each with its exports and the result each returns; every call.
  std::map<std::string, std::map<std::string, int32_t>, CaseLess> libraries;
  std::vector<std::string> exportCalls;   // path + ":" + export name
  // Files that load as type libraries; each registration as path + "|" + help folder.
  std::vector<std::string> typeLibraries;
  std::vector<std::string> registeredTypeLibraries;
  std::vector<std::string> refusedTypeLibraries;  // load, but their registration (and its removal) fails
  std::vector<std::string> unregisteredTypeLibraries;
  // Every existing file loads as a library whose every export returns 0, and as a type library.
  bool anyFileLoads = false;
  std::vector<std::string> wallpapers;    // each picture applied, refused or not
  bool wallpaperRefused = false;
  int associationNotifications = 0;

  // Shortcuts, registry keys: each shell link saved, in order (its file written like any other,
  // so refusedWrites refuses it); keys that cannot be created ("HKEY_...\\key", this key only).
  struct SavedLink {
    std::string file;
    platform::ShellLink link;
  };
  std::vector<SavedLink> shellLinks;
  std::vector<std::string> refusedKeys;
  // Each profile value written (not refused), in order.
  struct ProfileWrite {
    std::string file, section, key, value;
  };
  std::vector<ProfileWrite> profileWrites;

  // Free space the user may fill, by upper-case drive letter; a drive without an entry cannot
  // tell. The user's decimal separator.
  std::map<char, int64_t> diskSpaceAvailable = {{'C', int64_t(10) << 30}};
  std::string decimalSeparator = ".";

  // The folder browser: the titles it was opened with, and the user's choices, one per
  // opening ("" or none left: cancelled, or an item without a file-system path).
  std::vector<std::string> folderBrowserTitles;
  std::deque<std::string> folderBrowserChoices;
};

// The simulated machine. Reset() gives a fresh one with an empty file system under a new
// temporary host folder (removed by the next Reset or at exit).
State& Machine();
void Reset();

// The host path a Windows path maps to, resolving existing components without regard to case.
std::string HostPath(const std::string& windowsPath);

// Convenience for tests: write or read a whole file, creating its folders.
void WriteFile(const std::string& windowsPath, const std::string& contents);
std::string ReadFile(const std::string& windowsPath);

// Registry values for tests; the key is created with the value.
std::string RegistryPath(platform::RegistryRoot root, const std::string& key);
// The key at a registry path, made with every key above it if missing.
RegistryKey& KeyWithParents(const std::string& path);
void SetRegistryString(platform::RegistryRoot root, const std::string& key, const std::string& name,
                       const std::string& text, platform::RegistryType type = platform::RegistryType::String);
void SetRegistryDword(platform::RegistryRoot root, const std::string& key, const std::string& name, uint32_t number);

// A user at the window. Each returns false, doing nothing, when the control cannot take the
// action: the window is not open, or the control or a panel it lies in is hidden or disabled.
bool ClickControl(int control);  // a button; a check box, which changes its tick first
bool ChooseItem(int control, int index);  // an option of a radio group, or an item of a list
bool TypeText(int control, const std::string& text);  // replaces an edit's or combo box's text
// A key in an edit or combo box: offered to keyPress; a character not swallowed is added.
bool PressKey(int control, char key);
void PressCloseBox();  // the close box, Alt+F4
bool Reachable(int control);
// WindowEvents::sync, as the real window calls it before handling messages and showing boxes.
void SyncWindow();

}  // namespace sim
