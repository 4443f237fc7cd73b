/*
 * Builds the simulated Windows machine that a preview runs on, all of it held in sim::Machine().
 * DescribeMachine first checks the options: the version name, the bits, the rights and that the
 * user name can name a folder. It then sets the reported version, WOW64 answer, token groups and
 * flags, and lays out the folders of a fresh installation of that version for that user. After
 * that it applies the optional machine file and creates every folder the machine now names.
 * ReadMachineSection only reads the [Machine] options, keeping the values the caller passed as
 * defaults. Every folder reaches the machine through SetPlace, so a [Places] entry read later
 * replaces the default one.
 */
#include "preview/machine.h"

#include "host_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "platform/text.h"
#include "script/ini_file.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

namespace preview {

namespace {

using platform::RegistryRoot;

// One row per version name: the version numbers and platform id the simulated system reports, and
// its build. A platformId of 2 is taken as the NT family and any other value as the 9x family.
struct WindowsVersion {
  const char* name;
  unsigned major, minor, platformId, build;
};
// Windows 11 reports itself as 10.0, as it does to programs without a manifest saying otherwise;
// its build tells it (and Windows 10's build, 22H2's here, whether it reads a user's fonts).
const WindowsVersion kVersions[] = {
    {"95", 4, 0, 1, 950},     {"98", 4, 10, 1, 1998},  {"me", 4, 90, 1, 3000},   {"nt4", 4, 0, 2, 1381},
    {"2000", 5, 0, 2, 2195},  {"xp", 5, 1, 2, 2600},   {"2003", 5, 2, 2, 3790},  {"vista", 6, 0, 2, 6002},
    {"7", 6, 1, 2, 7601},     {"8", 6, 2, 2, 9200},    {"8.1", 6, 3, 2, 9600},   {"10", 10, 0, 2, 19045},
    {"11", 10, 0, 2, 22631}};

// Sets a folder where the setup finds it: its special folder, its registry value, or the
// system's own folders (the table of the setup's placeholders says which).
void SetPlace(const PlaceholderDef& place, const std::string& folder) {
  sim::State& machine = sim::Machine();
  const std::string name = place.name;
  if (name == "<WindowsDir>") machine.windowsFolder = folder;
  else if (name == "<SystemDir>") machine.systemFolder = folder;
  else if (name == "<TempDir>") machine.tempFolder = path::WithoutTrailingBackslash(folder) + "\\";
  // These checks are separate from the chain above, so a placeholder is also set as a shell folder
  // or in the registry when its source says so.
  if (place.source == PlaceholderSource::ShellFolder) machine.shellFolders[place.csidl] = folder;
  if (place.source == PlaceholderSource::Registry) sim::SetRegistryString(place.registry->root, place.registry->key, place.registry->value, folder);
  // The Quick Launch folder lies below the registry's AppData.
  if (name == "<AppData>") SetPlace(kPlaceholders[int(Placeholder::QuickLaunch) - 1], folder);
}

// A folder placeholder by its name, with or without brackets; nullptr for any other name.
const PlaceholderDef* FindPlace(std::string name) {
  // Both "ProgramFiles" and "<ProgramFiles>" become "<ProgramFiles>"; a name shorter than two
  // characters is always wrapped.
  if (name.size() < 2 || name.front() != '<' || name.back() != '>') name = "<" + name + ">";
  for (const PlaceholderDef& place : kPlaceholders) {
    // Folders are the placeholders whose source is not Setup, plus the three Setup-sourced folders
    // that SetPlace keeps in the machine's own fields.
    const bool folder = place.source != PlaceholderSource::Setup || text::SameText(place.name, "<WindowsDir>") ||
                        text::SameText(place.name, "<SystemDir>") || text::SameText(place.name, "<TempDir>");
    // The match ignores case; <QuickLaunch> is refused because SetPlace derives it from <AppData>.
    if (folder && text::SameText(name, place.name) && !text::SameText(name, "<QuickLaunch>")) return &place;
  }
  return nullptr;
}

// The folders of a fresh installation of that Windows, for the user named.
void DefaultPlaces(const WindowsVersion& version, int bits, const std::string& user) {
  // nt6 covers vista to 11 and family9x covers 95, 98 and me. Of the NT family only nt4 (major 4)
  // gets C:\WINNT.
  const bool nt6 = version.platformId == 2 && version.major >= 6;
  const bool family9x = version.platformId != 2;
  const std::string windows = family9x ? "C:\\Windows" : version.major < 5 ? "C:\\WINNT" : "C:\\Windows";
  // With 64 bits this is the x86 Program Files folder, the one a 32-bit setup sees under WOW64.
  const std::string programFiles = bits == 64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
  std::string profile, roaming, local, common, publicFolder, documents, temp, startMenu, commonStartMenu;
  if (nt6) {
    profile = "C:\\Users\\" + user;
    roaming = profile + "\\AppData\\Roaming";
    local = profile + "\\AppData\\Local";
    common = "C:\\ProgramData";
    publicFolder = "C:\\Users\\Public";
    documents = profile + "\\Documents";
    temp = local + "\\Temp";
    startMenu = roaming + "\\Microsoft\\Windows\\Start Menu";
    commonStartMenu = common + "\\Microsoft\\Windows\\Start Menu";
  } else if (!family9x) {
    profile = "C:\\Documents and Settings\\" + user;
    roaming = profile + "\\Application Data";
    local = profile + "\\Local Settings\\Application Data";
    common = "C:\\Documents and Settings\\All Users\\Application Data";
    publicFolder = "C:\\Documents and Settings\\All Users";
    documents = profile + "\\My Documents";
    temp = profile + "\\Local Settings\\Temp";
    startMenu = profile + "\\Start Menu";
    commonStartMenu = publicFolder + "\\Start Menu";
  } else {
    // The 9x branch has no per-user profile: the profile is the Windows folder, and local and
    // common data share the roaming folder.
    profile = windows;
    roaming = windows + "\\Application Data";
    local = roaming;
    common = roaming;
    publicFolder = windows + "\\All Users";
    documents = "C:\\My Documents";
    temp = windows + "\\TEMP";
    startMenu = windows + "\\Start Menu";
    commonStartMenu = publicFolder + "\\Start Menu";
  }
  const struct {
    const char* name;
    std::string folder;
  } places[] = {
      {"ProgramFiles", programFiles},
      {"CommonFiles", programFiles + "\\Common Files"},
      {"WindowsDir", windows},
      {"SystemDir", windows + (family9x ? "\\SYSTEM" : "\\system32")},
      {"TempDir", temp},
      {"FontsDir", windows + "\\Fonts"},
      {"MyDocuments", documents},
      {"SentTo", nt6 ? roaming + "\\Microsoft\\Windows\\SendTo" : profile + "\\SendTo"},
      {"Favorites", profile + "\\Favorites"},
      {"CommonFavorites", publicFolder + "\\Favorites"},
      {"Templates", nt6 ? roaming + "\\Microsoft\\Windows\\Templates" : profile + "\\Templates"},
      {"AppData", roaming},
      {"LocalSettings", nt6 ? std::string() : profile + "\\Local Settings"},
      {"Desktop", profile + "\\Desktop"},
      {"StartMenu", startMenu},
      {"ProgramsMenu", startMenu + "\\Programs"},
      {"StartUp", startMenu + "\\Programs\\Startup"},
      {"CommonDesktop", publicFolder + "\\Desktop"},
      {"CommonStartMenu", commonStartMenu},
      {"CommonProgramsMenu", commonStartMenu + "\\Programs"},
      {"CommonStartUp", commonStartMenu + "\\Programs\\Startup"},
      {"LocalAppData", local},
      {"CommonAppData", common},
      {"CommonMyDocuments", nt6 ? publicFolder + "\\Documents" : publicFolder + "\\Documents"},
      {"CommonTemplates", nt6 ? common + "\\Microsoft\\Windows\\Templates" : publicFolder + "\\Templates"},
  };
  // Each name in places must be one FindPlace knows, since its result is dereferenced directly. An
  // empty folder, as LocalSettings on vista and later, leaves that place unset.
  for (const auto& place : places)
    if (!place.folder.empty()) SetPlace(*FindPlace(place.name), place.folder);
}

// The drive is a host folder named by its letter below hostRoot. emplace keeps an existing entry's
// free space, which is why ReadMachineFile erases the letter first.
void AddDrive(char letter, int64_t freeBytes) {
  sim::State& machine = sim::Machine();
  ::mkdir((machine.hostRoot + "/" + letter).c_str(), 0755);
  machine.diskSpaceAvailable.emplace(letter, freeBytes);
}

// "Root*?Key*?Name*?Type*?Data": STRING, EXPAND, DWORD (a number) or BINARY (hexadecimal bytes).
bool AddRegistryValue(const std::string& entry, std::string& error) {
  // Missing trailing fields are padded with empty strings so f[0] to f[4] always exist;
  // "HKCU*?Software\X" then names a key alone.
  std::vector<std::string> f = SplitEntry(entry, kListSeparator);
  while (f.size() < 5) f.push_back("");
  // A machine file may name a root short or in any case.
  static const struct {
    const char* shortName;
    const char* name;
  } kShortNames[] = {{"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"},
                     {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKU", "HKEY_USERS"}};
  std::string rootName = f[0];
  // Both short and long root names are matched without regard to case and become the long name;
  // any other text goes unchanged to RegistryRootNamed.
  for (const auto& names : kShortNames)
    if (text::SameText(rootName, names.shortName) || text::SameText(rootName, names.name)) rootName = names.name;
  const std::optional<RegistryRoot> root = platform::RegistryRootNamed(rootName);
  if (!root || f[1].empty()) {
    error = "[Registry] " + entry + ": needs Root*?Key*?Name*?Type*?Data with a root such as HKEY_CURRENT_USER";
    return false;
  }
  // The key and its parents are created before the type is checked, so an entry that fails later
  // still leaves its key.
  sim::RegistryKey& key = sim::KeyWithParents(sim::RegistryPath(*root, f[1]));
  // Only when both the name and the type are empty is the key made alone; an empty name with a
  // type sets the value stored under the empty name.
  if (f[2].empty() && f[3].empty()) return true;  // the key alone
  platform::RegistryValue value;
  const std::string type = text::Lower(f[3]);
  if (type == "string" || type == "expand") {
    value.type = type == "string" ? platform::RegistryType::String : platform::RegistryType::ExpandString;
    value.text = f[4];
  } else if (type == "dword") {
    const std::optional<int32_t> number = text::ParseInteger(f[4]);
    if (!number) return error = "[Registry] " + entry + ": the DWORD data is not a number", false;
    value.type = platform::RegistryType::Dword;
    // ParseInteger gives a signed 32-bit number; the cast keeps its bits, so "-1" stores
    // 0xFFFFFFFF.
    value.number = uint32_t(*number);
  } else if (type == "binary") {
    value.type = platform::RegistryType::Binary;
    std::string digits;
    // Characters other than hexadecimal digits are dropped first, so "0A 1b,FF" gives the bytes
    // 0x0A, 0x1B and 0xFF.
    for (char c : f[4])
      if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) return error = "[Registry] " + entry + ": an odd number of hexadecimal digits", false;
    for (size_t i = 0; i < digits.size(); i += 2) value.text += char(std::stoi(digits.substr(i, 2), nullptr, 16));
  } else {
    error = "[Registry] " + entry + ": the type must be STRING, EXPAND, DWORD or BINARY";
    return false;
  }
  key[f[2]] = value;
  return true;
}

// A path on a drive; the drive comes to exist on the machine, with 10 GB free unless [Drives]
// says otherwise.
bool IsAbsoluteOnDrive(const std::string& p) {
  // Only "X:\…" counts. The check itself adds the drive, but because AddDrive uses emplace, a size
  // already set by [Drives] stays.
  if (p.size() < 3 || p[1] != ':' || p[2] != '\\' || !std::isalpha(static_cast<unsigned char>(p[0]))) return false;
  AddDrive(char(std::toupper(static_cast<unsigned char>(p[0]))), int64_t(10) << 30);
  return true;
}

bool ReadMachineFile(const std::string& machineFile, const WindowsVersion& version, std::string& error);

}  // namespace

// The names of kVersions, in their order.
const char* KnownWindowsVersions() { return "95, 98, me, nt4, 2000, xp, 2003, vista, 7, 8, 8.1, 10, 11"; }

// A key missing from [Machine] keeps the value options already held. Language goes through
// ReadInteger's signed type and back to unsigned.
bool ReadMachineSection(const std::string& machineFile, MachineOptions& options, std::string& error) {
  std::string contents;
  if (!host::ReadFile(machineFile, contents)) {
    error = "cannot read the machine file " + machineFile;
    return false;
  }
  const IniText ini(contents);
  options.windows = ini.ReadString("Machine", "Windows", options.windows);
  options.bits = ini.ReadInteger("Machine", "Bits", options.bits);
  options.rights = ini.ReadString("Machine", "Rights", options.rights);
  options.language = unsigned(ini.ReadInteger("Machine", "Language", int32_t(options.language)));
  options.user = ini.ReadString("Machine", "User", options.user);
  options.internet = ini.ReadBool("Machine", "Internet", options.internet);
  return true;
}

bool DescribeMachine(const MachineOptions& options, std::string& error) {
  sim::State& machine = sim::Machine();
  // Names match without regard to case, so "XP" selects xp.
  const auto* version = std::find_if(std::begin(kVersions), std::end(kVersions),
                                     [&](const WindowsVersion& v) { return text::SameText(v.name, options.windows); });
  if (version == std::end(kVersions)) {
    error = "unknown Windows version \"" + options.windows + "\" (known: " + KnownWindowsVersions() + ")";
    return false;
  }
  if (options.bits != 32 && options.bits != 64) {
    error = "the bits must be 32 or 64";
    return false;
  }
  // The user name becomes a folder name in the profile paths, so it must be non-empty and contain
  // no character Windows forbids in file names.
  if (options.user.empty() || options.user.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    error = "the user name \"" + options.user + "\" cannot name a folder";
    return false;
  }
  machine.osVersion = platform::OsVersion{version->major, version->minor, version->platformId};
  machine.osBuild = version->build;
  machine.wow64 = options.bits == 64 ? platform::Wow64Answer::Yes : platform::Wow64Answer::No;
  const std::string rights = text::Lower(options.rights);
  // These are the Windows group relative IDs: 544 Administrators, 545 Users and 547 Power Users.
  if (rights == "admin") {
    machine.tokenGroups = {{544, platform::kGroupEnabled}, {545, platform::kGroupEnabled}};
  } else if (rights == "poweruser") {
    machine.tokenGroups = {{547, platform::kGroupEnabled}, {545, platform::kGroupEnabled}};
  } else if (rights == "user") {
    machine.tokenGroups = {{545, platform::kGroupEnabled}};
  } else if (rights == "system") {  // the system account, as a deployment tool's service runs a setup
    machine.tokenGroups = {{544, platform::kGroupEnabled}};
    machine.systemAccount = true;
  } else {
    error = "the rights must be admin, poweruser, user or system";
    return false;
  }
  // Set only for the NT family from major version 5 on; 9x and nt4 report it absent.
  machine.checkTokenMembershipPresent = version->platformId == 2 && version->major >= 5;
  machine.systemLanguageId = options.language;
  machine.internetConnected = options.internet;
  machine.anyFileLoads = true;
  // The default places are set before the machine file is read, so its [Places] and [Registry]
  // entries replace them.
  DefaultPlaces(*version, options.bits, options.user);

  if (!options.machineFile.empty() && !ReadMachineFile(options.machineFile, *version, error)) return false;
  // The system's folders exist on a running Windows.
  std::vector<std::string> folders = {machine.windowsFolder, machine.systemFolder, machine.tempFolder};
  for (const auto& [csidl, folder] : machine.shellFolders) folders.push_back(folder);
  for (const PlaceholderDef& place : kPlaceholders) {
    if (place.source != PlaceholderSource::Registry) continue;
    // Registry-sourced places are read back from the simulated registry, so a value a [Registry]
    // entry changed is the one created. Only text values count.
    const platform::RegistryValue value = platform::ReadRegistryValue(place.registry->root, place.registry->key, place.registry->value);
    if (value.IsText()) folders.push_back(value.text);
  }
  for (const std::string& folder : folders) {
    std::vector<std::string> created;
    std::string failed;
    // An empty folder is skipped; the trailing backslash, as tempFolder always has, is removed
    // before the path is made.
    if (!folder.empty() && !platform::CreateFolderPath(path::WithoutTrailingBackslash(folder), created, failed))
      return error = "cannot make the folder " + folder, false;
  }
  return true;
}

namespace {
bool ReadMachineFile(const std::string& machineFile, const WindowsVersion& version, std::string& error) {
  sim::State& machine = sim::Machine();
  std::string contents;
  if (!host::ReadFile(machineFile, contents)) {
    error = "cannot read the machine file " + machineFile;
    return false;
  }
  const IniText ini(contents);
  // Each key is a drive letter and its value megabytes: D=5000 gives 5000 << 20 = 5,242,880,000
  // free bytes. A negative or non-numeric value is an error.
  for (const std::string& letter : ini.ReadSection("Drives")) {
    const std::optional<int32_t> megabytes = text::ParseInteger(ini.ReadString("Drives", letter, ""));
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])) || !megabytes || *megabytes < 0)
      return error = "[Drives] " + letter + ": write a drive letter and its free megabytes (D=5000)", false;
    const char drive = char(std::toupper(static_cast<unsigned char>(letter[0])));
    // Erased first because AddDrive's emplace would keep a size an earlier entry had set.
    sim::Machine().diskSpaceAvailable.erase(drive);
    AddDrive(drive, int64_t(*megabytes) << 20);
  }
  // [Places] is read before [Registry], so a later registry entry for a registry-sourced place
  // replaces the folder given here.
  for (const std::string& name : ini.ReadSection("Places")) {
    const PlaceholderDef* place = FindPlace(name);
    const std::string folder = ini.ReadString("Places", name, "");
    if (!place) return error = "[Places] " + name + ": not a folder the machine file can set", false;
    if (!IsAbsoluteOnDrive(folder)) return error = "[Places] " + name + ": \"" + folder + "\" is not a folder on a drive", false;
    SetPlace(*place, folder);
  }
  for (const std::string& entry : ini.ReadSectionValues("Registry"))
    if (!AddRegistryValue(entry, error)) return false;
  // Each folder is created together with its parents; its drive comes to exist through
  // IsAbsoluteOnDrive.
  for (const std::string& entry : ini.ReadSectionValues("Folders")) {
    if (!IsAbsoluteOnDrive(entry)) return error = "[Folders] \"" + entry + "\" is not a folder on a drive", false;
    std::vector<std::string> created;
    std::string failed;
    if (!platform::CreateFolderPath(entry, created, failed))
      return error = "[Folders] \"" + entry + "\": cannot be made", false;
  }
  for (const std::string& entry : ini.ReadSectionValues("Files")) {
    const std::vector<std::string> f = SplitEntry(entry, kListSeparator);
    // f[0] must be a full path ending in a file name; the text after *? becomes the file's
    // contents, and with no text the file is empty.
    if (f.empty() || !IsAbsoluteOnDrive(f[0]) || path::FileNameOf(f[0]).empty())
      return error = "[Files] \"" + entry + "\": needs a file's full path, then optionally *? and its text", false;
    sim::WriteFile(f[0], f.size() > 1 ? f[1] : "");
  }
  // Process ids start at 1004 and step by 4 (1004, 1008, …). The NT family keeps only the file
  // name of the entry; 9x keeps the entry as written.
  uint32_t id = 1000;
  for (const std::string& entry : ini.ReadSectionValues("Running"))
    machine.runningProcesses.push_back({id += 4, version.platformId == 2 ? path::FileNameOf(entry) : entry});
  return true;
}

}  // namespace

}  // namespace preview
