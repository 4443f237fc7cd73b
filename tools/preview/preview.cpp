/*
 * Runs a finished setup inside the simulated Windows and turns what it did into a Report.
 * RunPreview resets and describes the machine, copies the setup into a simulated Downloads folder,
 * unpacks the package's configuration onto drive Q to check the requirements, then snapshots the
 * other drives and both registry views. The setup's own start-up, the user's wizard choices and
 * the installation run until the simulation ends the process, and the message boxes, processes and
 * shell opens it recorded become report entries. With the configuration at hand, a second snapshot
 * is compared with the first to list files, folders, registry and INI changes, shortcuts,
 * associations, other items, the uninstall log and the installed-programs entry. SetupIni is
 * shared global state: it points at the copy only while the preview reads it, and is emptied
 * before the setup's start-up.
 */
#include "preview/preview.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "app/startup.h"
#include "form/form1.h"
#include "install/install_run.h"
#include "install/run_state.h"
#include "package/cabinet.h"
#include "package/exit_codes.h"
#include "package/locator.h"
#include "package/shutdown.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/sim/sim.h"
#include "platform/text.h"
#include "host_file.h"
#include "preview/requirements_view.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/list_entry.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"
#include "wizard/destination.h"
#include "wizard/page_flow.h"
#include "wizard/run_binding.h"

namespace preview {

namespace {

// The preview's own copy of the package's configuration, on a drive the setup never looks at.
constexpr char kConfigCopy[] = "Q:\\configuration";
// The prefix of installed-programs entries below a root. UninstallerRemovesItsEntry matches it
// after the root name, and RunPreview appends AppName to it to find the setup's own entry.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// A setup that asks again and again (a program that never closes, an uninstaller that leaves
// its entry) is stopped after this many boxes.
constexpr size_t kMostBoxes = 50;
// Thrown as the exit code once kMostBoxes is reached. Outcome names it, and main turns it, like
// any negative code, into exit code 9.
constexpr int kStopped = -2;

// One path's state in a snapshot. Files carry their full contents so Changed can compare them byte
// for byte.
struct FileState {
  bool folder = false;
  int64_t size = 0;
  uint32_t time = 0;
  std::string contents;
};
using Snapshot = std::map<std::string, FileState>;

// Recurses depth-first into every subfolder, keying each entry by its full path. Folders keep an
// empty content and a zero time.
void Walk(const std::string& folder, Snapshot& snapshot) {
  for (const platform::FolderEntry& entry : platform::ListFolder(folder + "\\*")) {
    const std::string p = folder + "\\" + entry.name;
    FileState& state = snapshot[p];
    state.folder = entry.isFolder;
    if (entry.isFolder) {
      Walk(p, snapshot);
      continue;
    }
    platform::ReadWholeFile(p, state.contents);
    state.size = int64_t(state.contents.size());
    uint16_t date = 0, time = 0;
    platform::ReadFileDosTime(p, date, time);
    // Packs the DOS date into the high 16 bits and the DOS time into the low 16 bits; date 0x5A21
    // and time 0x6000 give 0x5A216000.
    state.time = uint32_t(date) << 16 | time;
  }
}

// Every drive of the simulated machine but the preview's own.
Snapshot TakeSnapshot() {
  Snapshot snapshot;
  // Each drive is a host folder, named by one capital letter, under the simulated machine's host
  // root. Q is skipped, so the configuration copy never shows as a change.
  if (DIR* root = opendir(sim::Machine().hostRoot.c_str())) {
    while (dirent* entry = readdir(root)) {
      const std::string name = entry->d_name;
      if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' && name != "Q") Walk(name + ":", snapshot);
    }
    closedir(root);
  }
  return snapshot;
}

// A path counts as changed when it did not exist before, switched between file and folder, or
// differs in DOS time or contents. Size needs no check because the contents cover it, and an
// existing folder always compares as unchanged.
bool Changed(const Snapshot& before, const std::string& p, const FileState& now) {
  auto old = before.find(p);
  return old == before.end() || old->second.folder != now.folder || old->second.time != now.time ||
         old->second.contents != now.contents;
}

// Copies the package's configuration cabinet out of the setup and extracts it, as start-up does.
bool UnpackConfiguration() {
  // The configuration cabinet begins right after the size field at package.offset and is
  // package.configLength bytes long. Any failed open, locate, seek, read or write returns false,
  // and the requirements and after-run lists are then skipped.
  platform::File stub;
  PackageLocation package;
  if (!stub.Open(platform::ProgramPath(), platform::File::Mode::Read) || !LocatePackage(stub, package) ||
      !stub.Seek(int64_t(package.offset) + kSizeFieldLength))
    return false;
  // std::max keeps a negative length from sizing the buffer.
  std::string cabinet(size_t(std::max(package.configLength, 0)), '\0');
  if (stub.Read(&cabinet[0], package.configLength) != package.configLength) return false;
  std::vector<std::string> created;
  std::string failed;
  const std::string file = path::Join(kConfigCopy, "setup.cab");
  // Creating this path on drive Q works only because RunPreview made the Q host folder beforehand.
  if (!platform::CreateFolderPath(kConfigCopy, created, failed)) return false;
  platform::File out;
  if (!out.Open(file, platform::File::Mode::Create) || !out.Write(cabinet.data(), int64_t(cabinet.size()))) return false;
  out.Close();
  return ExtractCabinet(file, kConfigCopy);
}

std::string TypeName(platform::RegistryType type) {
  switch (type) {
    case platform::RegistryType::String: return "STRING";
    case platform::RegistryType::ExpandString: return "EXPAND";
    case platform::RegistryType::Dword: return "DWORD";
    case platform::RegistryType::Binary: return "BINARY";
    default: return "OTHER";
  }
}

// DWORDs come out in decimal and strings as stored. Binary bytes become upper-case hex pairs
// joined by spaces, so bytes 0x1F and 0xA0 give "1F A0".
std::string DataText(const platform::RegistryValue& value) {
  if (value.type == platform::RegistryType::Dword) return std::to_string(value.number);
  if (value.type != platform::RegistryType::Binary) return value.text;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value.text) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// All three fields must match, so a value whose type changed counts as changed even when its text
// is the same.
bool SameValue(const platform::RegistryValue& a, const platform::RegistryValue& b) {
  return a.type == b.type && a.text == b.text && a.number == b.number;
}

using Registry = std::map<std::string, sim::RegistryKey, sim::CaseLess>;

// Compares one registry view key by key, looking only at what exists after the run, so deletions
// are not listed. A new key is listed only when its path has a backslash, which leaves out bare
// root names. A value is listed when its key or name is new or SameValue fails, and `view`
// prefixes each path so the 64-bit view's entries stay apart.
void RegistryChanges(const Registry& before, const Registry& after, const std::string& view, Report& report) {
  for (const auto& [key, values] : after) {
    auto old = before.find(key);
    if (old == before.end() && key.find('\\') != std::string::npos) report.registryKeys.push_back(view + key);
    for (const auto& [name, value] : values) {
      if (old != before.end()) {
        auto was = old->second.find(name);
        if (was != old->second.end() && SameValue(was->second, value)) continue;
      }
      report.registry.push_back({view + key, name, TypeName(value.type), DataText(value)});
    }
  }
}

// The name tables here and below are indexed by the enum's numeric value, so their order must
// follow the enums' declaration order.
const char* IconName(platform::Icon icon) {
  static const char* const kNames[] = {"none", "error", "warning", "question", "information"};
  return kNames[int(icon)];
}
const char* ButtonsName(platform::Buttons buttons) {
  static const char* const kNames[] = {"OK", "OK Cancel", "Yes No", "Yes No Cancel", "Retry Cancel",
                                       "Abort Retry Ignore"};
  return kNames[int(buttons)];
}
const char* AnswerName(platform::Answer answer) {
  static const char* const kNames[] = {"none", "OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};
  return kNames[int(answer)];
}
// The numbers are the Windows ShowWindow commands: 0 hides, 2, 6 and 7 are the minimized forms,
// and 3 maximizes. Every other value reads as normal.
const char* ShowName(int show) {
  switch (show) {
    case 0: return "hidden";
    case 2: case 6: case 7: return "minimized";
    case 3: return "maximized";
    default: return "normal";
  }
}

// Gives the report's outcome text. The code -1, left when no exit was caught, falls to "ended
// unexpectedly".
const char* Outcome(int exitCode) {
  switch (exitCode) {
    case 0: return "setup completed";
    case 1: return "the setup file is corrupted";
    case 2: return "a requirement of the script is not met";
    case 3: return "cancelled or declined before the installation began";
    case 4: return "the installation failed";
    case 5: return "cancelled during the installation";
    case 6: return "installed, but one or more items failed";
    case kStopped: return "stopped: the setup kept asking the same questions";
    default: return "ended unexpectedly";
  }
}

// The size a file's cabinet stores for it: the first CFFILE entry's size.
int64_t StoredSize(platform::File& setup, int64_t cabinet, int64_t packedSize) {
  // Reads the 36-byte cabinet header at `cabinet`, checks the "MSCF" signature and takes the
  // little-endian offset of the first CFFILE entry from bytes 16 to 19. That entry begins with the
  // file's uncompressed size. A failed seek or read, a missing signature or an entry past the
  // packed length gives -1.
  unsigned char header[36], file[4];
  if (packedSize < 40 || !setup.Seek(cabinet) || setup.Read(header, sizeof header) != int64_t(sizeof header) ||
      std::string(reinterpret_cast<char*>(header), 4) != "MSCF")
    return -1;
  const uint32_t firstFile = header[16] | header[17] << 8 | header[18] << 16 | uint32_t(header[19]) << 24;
  // With a first-file offset of 44, bytes 44 to 47 of the cabinet are read; with a packed size of
  // 46 the entry is refused, since 48 exceeds 46.
  if (firstFile + 4 > packedSize || !setup.Seek(cabinet + firstFile) || setup.Read(file, 4) != 4) return -1;
  return int64_t(file[0] | file[1] << 8 | file[2] << 16 | uint32_t(file[3]) << 24);
}

// The setup's cabinets lie one after another from firstCabinet, one for each non-empty [Files]
// entry in key order. Each packed size advances the offset, so with firstCabinet 1000 and packed
// sizes 300 and 500, cabinets are read at 1000 and 1300. When the installation never started,
// firstCabinet is 0 and every size is -1.
void ListFiles(int64_t firstCabinet, const Snapshot& before, const Snapshot& after, Report& report) {
  platform::File setup;
  const bool readable = setup.Open(platform::ProgramPath(), platform::File::Mode::Read);
  int64_t offset = firstCabinet;
  const int count = SetupInteger("FilesCount");
  for (int i = 0; i < count; ++i) {
    const std::string key = std::to_string(i);
    const std::string entry = SetupIni.ReadString("Files", key, "");
    if (entry.empty()) continue;
    const std::vector<std::string> f = SplitEntry(entry, kFilesSeparator);
    PackagedFile file;
    file.key = key;
    file.target = f.empty() ? "" : ExpandPlaceholders(f[0]);
    // A missing or unparsable packed size counts as 0 and leaves the offset where it is.
    const int64_t packed = f.size() > 1 ? text::ParseInteger(f[1]).value_or(0) : 0;
    file.size = readable && firstCabinet > 0 ? StoredSize(setup, offset, packed) : -1;
    offset += packed;
    file.existMode = f.size() > 2 ? f[2] : "";
    file.removeOnUninstall = f.size() > 3 && f[3] == "Yes";
    file.result = "not installed";
    // Targets are matched case-insensitively against every file after the run. A target absent
    // afterwards stays "not installed", an unchanged one is "kept", a changed one that existed
    // before is "replaced" and a new one is "installed".
    for (const auto& [p, state] : after) {
      if (state.folder || !text::SameText(p, file.target)) continue;
      const bool existed = before.count(p) > 0;
      file.result = !Changed(before, p, state) ? "kept" : existed ? "replaced" : "installed";
    }
    report.files.push_back(file);
  }
}

void ListAssociations(Report& report) {
  const sim::State& machine = sim::Machine();
  auto read = [&](const std::string& key, const std::string& name) {
    auto found = machine.registry.find("HKEY_CLASSES_ROOT\\" + key);
    if (found == machine.registry.end()) return std::string();
    auto value = found->second.find(name);
    return value == found->second.end() ? std::string() : value->second.text;
  };
  for (const std::string& entry : SetupIni.ReadSectionValues("Extensions")) {
    const std::vector<std::string> f = SplitEntry(entry, kListSeparator);
    if (f.empty() || f[0].empty()) continue;
    Association a;
    a.extension = f[0];
    a.fileType = read("." + f[0], "");
    if (a.fileType.empty()) continue;
    a.description = read(a.fileType, "");
    a.icon = read(a.fileType + "\\DefaultIcon", "");
    a.command = read(a.fileType + "\\shell\\open\\command", "");
    report.associations.push_back(a);
  }
}

// Turns the uninstall log's INI text into sections: "[name]" opens a section and "key=value"
// splits at the first '='. Lines before the first section or without '=' are dropped, and
// "Path=C:\a=b" gives key "Path" and value "C:\a=b".
void ReadLog(const std::string& text, Report& report) {
  for (const std::string& line : SplitLines(text)) {
    if (!line.empty() && line[0] == '[' && line.back() == ']') {
      report.uninstallLog.push_back({line.substr(1, line.size() - 2), {}});
    } else if (!report.uninstallLog.empty() && line.find('=') != std::string::npos) {
      const size_t equals = line.find('=');
      report.uninstallLog.back().values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  }
}

// Page numbers index both kPages and PageEnabled, starting at 1. Pages before the installing page
// appear only when enabled, while Installing and Finish are always listed, Finish marked as
// closing at once when PageEnabled[9] is false.
std::vector<std::string> WizardPages() {
  static const char* const kPages[] = {"",         "Language",          "Welcome",       "License",
                                       "Readme",   "User information",  "Destination folder",
                                       "Program group", "Ready to install", "Installing", "Finish"};
  std::vector<std::string> pages;
  for (int page = 1; page < kInstallPage; ++page)
    if (PageEnabled[page]) pages.push_back(kPages[page]);
  pages.push_back(kPages[kInstallPage]);
  pages.push_back(std::string(kPages[kFinishPage]) + (PageEnabled[9] ? "" : " (closes at once)"));
  return pages;
}

// The choices a user makes on the destination and group pages, where the wizard shows them
// and lets them be changed; the page's own check on Next is made. False when a page refuses.
bool ApplyChoices(const WizardAnswers& choices, Report& report, std::string& error) {
  // An ignored choice leaves a note instead of failing the preview.
  auto note = [&](const char* what, const char* why) { report.notes.push_back(std::string(what) + ": ignored, " + why); };
  if (!choices.installDir.empty()) {
    if (!PageEnabled[kDestinationPage]) note("the installation folder", "the wizard shows no destination page");
    else if (!Form1.Edit1.Enabled) note("the installation folder", "the setup installs over the earlier installation");
    else Form1.Edit1.Text = choices.installDir;
  }
  // The page's check runs even without --install-dir, so the proposed folder must pass it too. The
  // destination is set and checked before any group choice, in the wizard's page order.
  if (PageEnabled[kDestinationPage] && !DestinationCheck()) {
    error = "the destination page refuses the folder \"" + Form1.Edit1.Text + "\"";
    return false;
  }
  // A group name goes into the combo box and --no-group checks CheckBox2. If the combo box or
  // CheckBox2 is disabled, the earlier group is kept and the choice only noted.
  const bool groupPage = PageEnabled[kGroupPage];
  if (!choices.group.empty() || choices.noGroup) {
    if (!groupPage) note("the program group", "the wizard shows no program group page");
    else if (!Form1.ComboBox1.Enabled || !Form1.CheckBox2.Enabled) note("the program group", "the setup keeps the earlier group");
    else if (choices.noGroup) Form1.CheckBox2.SetChecked(true);
    else Form1.ComboBox1.Text = choices.group;
  }
  if (choices.noDesktop || choices.noQuickLaunch) {
    if (!groupPage) note("the desktop and Quick Launch choices", "the wizard shows no program group page");
    if (groupPage && choices.noDesktop) Form1.CheckBox3.SetChecked(false);
    if (groupPage && choices.noQuickLaunch) Form1.CheckBox4.SetChecked(false);
  }
  // Like the destination check, this runs whenever the page is shown, whether or not a group was
  // given.
  if (groupPage && !GroupCheck()) {
    error = "the program group page refuses an empty group";
    return false;
  }
  return true;
}

// An earlier installation's uninstaller, "run" by the setup, removes its entry, as it would.
void UninstallerRemovesItsEntry(const sim::ProcessRecord& process) {
  // Called for each process the setup starts. It searches only the main registry view for an
  // uninstall entry whose UninstallString appears in the process's command line.
  Registry& registry = sim::Machine().registry;
  for (auto it = registry.begin(); it != registry.end(); ++it) {
    // The machine's entries and the user's.
    const std::string& path = it->first;
    // Finds the path after its root name, so for "HKEY_LOCAL_MACHINE\SOFTWARE\..." root points at
    // "SOFTWARE". The length test requires a subkey name after the prefix, so the Uninstall key
    // itself is skipped.
    const size_t root = path.find('\\') + 1;
    if (path.size() <= root + sizeof kUninstallKey - 1 ||
        !text::SameText(path.substr(root, sizeof kUninstallKey - 1), kUninstallKey))
      continue;
    auto value = it->second.find("UninstallString");
    // An empty UninstallString never matches, since an empty string would be found in any command
    // line.
    if (value == it->second.end() || value->second.text.empty() ||
        process.commandLine.find(value->second.text) == std::string::npos)
      continue;
    // The key is copied because erasing invalidates `it`. The loop removes the entry and its
    // subkeys, for example "...\Uninstall\App" and "...\Uninstall\App\Extra" but not
    // "...\Uninstall\App2".
    const std::string key = it->first;
    for (auto sub = registry.begin(); sub != registry.end();)
      sub = text::SameText(sub->first.substr(0, key.size()), key) &&
                    (sub->first.size() == key.size() || sub->first[key.size()] == '\\')
                ? registry.erase(sub)
                : std::next(sub);
    // Only the first matching entry is removed, and returning at once keeps the invalidated `it`
    // from being used again.
    return;
  }
}

}  // namespace

bool RunPreview(const std::string& setupPath, const MachineOptions& machineOptions, const WizardAnswers& choices,
                Report& report, std::string& error) {
  // Cleared first, so a Report reused across calls carries nothing over. The setup is read from
  // the host before the simulation is reset.
  report = Report();
  report.setup = setupPath;
  report.machine = machineOptions;
  std::string setup;
  if (!host::ReadFile(setupPath, setup)) {
    error = "cannot read " + setupPath;
    return false;
  }
  // The reset must come before DescribeMachine, which expects a freshly reset machine.
  sim::Reset();
  if (!DescribeMachine(machineOptions, error)) return false;
  sim::State& machine = sim::Machine();
  // Today, as the host's clock tells it.
  const time_t now = std::time(nullptr);
  struct tm local;
  // The simulated date follows the host's local clock, and shortDate is month/day/year without
  // leading zeros. If localtime_r fails, the machine keeps the date it had after the reset.
  if (localtime_r(&now, &local)) {
    machine.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    machine.shortDate = std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
                        std::to_string(local.tm_year + 1900);
  }
  // The last '/' component of the host path names the setup. With no '/', rfind gives npos and +1
  // wraps to 0, keeping the whole path; an empty name or one with a character Windows forbids
  // becomes "setup.exe".
  std::string name = setupPath.substr(setupPath.rfind('/') + 1);
  if (name.empty() || name.find_first_of("\\:*?\"<>|") != std::string::npos) name = "setup.exe";
  // The copy goes into a Downloads folder inside the parent folder of shellFolders[0].
  machine.programPath = path::Join(path::FolderOf(machine.shellFolders[0]), "Downloads\\" + name);
  sim::WriteFile(machine.programPath, setup);
  // Frees the host copy once it has been written into the simulated machine.
  setup.clear();
  machine.onProcess = UninstallerRemovesItsEntry;
  // Checked for each message box: once the recorded boxes reach kMostBoxes, the setup's process
  // ends with kStopped, which is caught below like any other exit.
  machine.onMessageBox = [](const sim::MessageBoxRecord&) {
    if (sim::Machine().messageBoxes.size() >= kMostBoxes) throw sim::ProcessEnded{kStopped};
  };

  ::mkdir((machine.hostRoot + "/Q").c_str(), 0700);  // the drive of the preview's own copy
  // The requirements as the machine meets them, each on its own, from the package's script.
  const bool configuration = UnpackConfiguration();
  // Without the configuration, the requirements and the whole after-run comparison are skipped,
  // and the report holds only boxes and commands.
  if (configuration) {
    SetupIni = IniFile(path::Join(kConfigCopy, "setup.ini"));
    report.requirements = CheckEachRequirement();
    report.silentByScript = SetupBool("SilentInstall");
    report.rollback = SetupBool("Rollback");
    // Emptied so SetupIni is not left pointing at the copy when the setup's own start-up runs.
    SetupIni = IniFile();
  }

  // Taken before start-up, so everything the setup writes shows as a change; drive Q is excluded
  // anyway.
  const Snapshot before = TakeSnapshot();
  const Registry registryBefore = machine.registry, registry64Before = machine.registry64;
  int64_t firstCabinet = 0;
  size_t startUpProcesses = 0, startUpOpens = 0;
  bool refused = false;
  Application.Title = "Setup";
  ConnectFormHandlers();
  try {
    PrepareSetup();
    // Recorded once PrepareSetup returns, so processes and opens up to here count as start-up. If
    // start-up ends the process, these stay 0 and are set after the try.
    startUpProcesses = machine.processes.size();
    startUpOpens = machine.shellOpens.size();
    if (!report.silentByScript) {
      report.pages = WizardPages();
      // A refusal skips the installation; ApplyChoices has already set error, and the function
      // returns false after the try.
      if (!ApplyChoices(choices, report, error)) refused = true;
      TakeChoicesFromForm();
    }
    if (!refused) {
      // Read only here, after start-up has run. firstCabinet stays 0 whenever the installation
      // never begins, which ListFiles and the start-up counts rely on.
      firstCabinet = PackageOffset;
      RunInstall();
      EndSetup(InstallErrors ? ExitCode::InstalledWithErrors : ExitCode::Completed);
    }
  } catch (const sim::ProcessEnded& end) {
    // The setup's exit at any point arrives as ProcessEnded, and its code becomes the report's. If
    // nothing is thrown, exitCode keeps -1.
    report.exitCode = end.exitCode;
  }
  if (refused) return false;
  // When the installation never started, every recorded process and open belongs to start-up.
  if (firstCabinet == 0) startUpProcesses = machine.processes.size(), startUpOpens = machine.shellOpens.size();
  report.outcome = Outcome(report.exitCode);

  for (const sim::MessageBoxRecord& box : machine.messageBoxes)
    report.messageBoxes.push_back({box.request.caption, box.request.text, IconName(box.request.icon),
                                   ButtonsName(box.request.buttons), AnswerName(box.answer)});
  // Processes and shell opens are listed separately, each split at the count taken after start-up.
  for (size_t i = 0; i < machine.processes.size(); ++i) {
    const sim::ProcessRecord& p = machine.processes[i];
    report.commands.push_back({i < startUpProcesses ? "start-up" : "installation", "run", p.commandLine, "",
                               p.currentFolder, p.show});
  }
  for (size_t i = 0; i < machine.shellOpens.size(); ++i) {
    const sim::ShellOpenRecord& o = machine.shellOpens[i];
    report.commands.push_back({i < startUpOpens ? "start-up" : "installation", "open", o.file, o.parameters,
                               o.folder, o.show});
  }
  if (!configuration) return true;

  // What the run did, read back with the package's script.
  SetupIni = IniFile(path::Join(kConfigCopy, "setup.ini"));
  // The language file is the one for the language the run chose.
  LangIni = IniFile(path::Join(kConfigCopy, Choices.language + ".lng"));
  report.language = Choices.language;
  report.installDir = Choices.installFolder;
  // Empty when the run chose not to create a program group.
  report.programGroup = Choices.createProgramGroup ? Choices.programGroup : "";
  const Snapshot after = TakeSnapshot();
  ListFiles(firstCabinet, before, after, report);
  // Changed folders go to folders. Changed files that no packaged target names, compared
  // case-insensitively, go to otherFiles.
  for (const auto& [p, state] : after) {
    if (!Changed(before, p, state)) continue;
    if (state.folder) {
      report.folders.push_back(p);
    } else if (std::none_of(report.files.begin(), report.files.end(),
                            [&](const PackagedFile& f) { return text::SameText(f.target, p); })) {
      report.otherFiles.push_back(p);
    }
  }
  for (const sim::State::SavedLink& saved : machine.shellLinks) {
    const platform::ShellLink& l = saved.link;
    report.shortcuts.push_back({saved.file, l.target, l.arguments, l.description, l.workingFolder, l.iconFile,
                                l.iconIndex, ShowName(l.showCommand)});
  }
  // The main view is reported without a prefix, and the 64-bit view with a marker.
  RegistryChanges(registryBefore, machine.registry, "", report);
  RegistryChanges(registry64Before, machine.registry64, "(64-bit view) ", report);
  for (const auto& w : machine.profileWrites) report.ini.push_back({w.file, w.section, w.key, w.value});
  ListAssociations(report);
  for (const std::string& font : machine.fontsAdded) report.others.push_back({"font", font});
  // Each export call is kept up to its last ':' and, below, each type library up to its first '|'.
  for (const std::string& call : machine.exportCalls)
    report.others.push_back({"server", call.substr(0, call.rfind(':'))});
  for (const std::string& library : machine.registeredTypeLibraries)
    report.others.push_back({"type library", library.substr(0, library.find('|'))});
  for (const std::string& picture : machine.wallpapers) report.others.push_back({"wallpaper", picture});
  // The uninstall log is read only when Uninstall.ini in the chosen installation folder was
  // created or changed by the run, so a log left from before is not reported.
  const std::string log = path::Join(Choices.installFolder, "Uninstall.ini");
  auto logState = after.end();
  for (auto it = after.begin(); it != after.end(); ++it)
    if (text::SameText(it->first, log)) logState = it;
  if (logState != after.end() && Changed(before, logState->first, logState->second)) ReadLog(logState->second.contents, report);
  report.scope = PerUserInstall() ? "user" : "machine";
  // The per-user folders are listed only for a per-user package, as their placeholder values.
  if (PerUserInstall()) {
    report.userFolders = {{"programsMenu", PlaceholderValue(GroupMenu())},
                          {"localAppData", PlaceholderValue(Placeholder::LocalAppData)},
                          {"appData", PlaceholderValue(Placeholder::AppData)}};
  }
  // With AppName "Demo", the entry is the root name followed by
  // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Demo". Its values come from the registry
  // changes, so only values the run wrote or changed appear.
  const std::string entry = InstalledProgramsRootName() + ("\\" + (kUninstallKey + SetupString("AppName")));
  for (const RegistryValue& value : report.registry)
    if (text::SameText(value.key, entry)) report.installedPrograms.push_back(value);
  return true;
}

}  // namespace preview
