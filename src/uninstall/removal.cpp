#include "uninstall/removal.h"

#include <algorithm>

#include "install/font_name.h"
#include "install/start_command.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/libraries.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "script/list_entry.h"
#include "uninstall/protected_paths.h"

namespace {

using platform::RegistryRoot;

const char kDesktopKey[] = "Control Panel\\Desktop";

std::vector<std::string> Fields(const std::string& entry) { return SplitEntry(entry, kListSeparator); }

// A log naming another root names nothing to remove.
bool RootNamed(const std::string& name, RegistryRoot& root) {
  const std::optional<RegistryRoot> named = platform::RegistryRootNamed(name);
  if (named) root = *named;
  return named.has_value();
}

bool Schedule(Removal& removal, const std::string& path) {
  if (!platform::RemoveAtRestart(path)) return false;
  removal.restartNeeded = true;
  for (size_t end = path.find('\\', path::RootLength(path) + 1); end != std::string::npos; end = path.find('\\', end + 1))
    removal.emptiedAtRestart.insert(text::Lower(path.substr(0, end)));
  return true;
}

// The recorded files that are not to be touched (empty, dangerous, or reached through a link)
// count as failed items.
bool MayRemove(Removal& removal, const std::string& path) {
  if (!IsProtectedPath(path, removal.systemFolders) && !removal.ownFolders.LinkAbove(path)) return true;
  ++removal.failedItems;
  return false;
}

// A file that is held open goes at the next start.
void RemoveRecordedFile(Removal& removal, const std::string& file) {
  if (!MayRemove(removal, file)) return;
  const uint32_t attributes = platform::ReadAttributes(file);
  if (attributes == platform::kNoAttributes) return;  // gone already
  if (attributes & platform::kAttrDirectory) {
    ++removal.failedItems;
    return;
  }
  if (attributes & platform::kAttrReadOnly) platform::WriteAttributes(file, attributes & ~platform::kAttrReadOnly);
  if (!platform::RemoveFile(file) && !Schedule(removal, file)) ++removal.failedItems;
}

void UnregisterServers(Removal& removal) {
  for (const std::string& file : removal.log.ReadSectionValues("ActiveX")) {
    int32_t result = 0;
    if (platform::CallLibraryExport(file, "DllUnregisterServer", result) != platform::ExportCall::Called || result < 0)
      ++removal.failedItems;
  }
  for (const std::string& file : removal.log.ReadSectionValues("TypeLibrary"))
    if (platform::UnregisterTypeLibraryFile(file) != platform::TypeLibraryRegistration::Registered)
      ++removal.failedItems;
}

// The session forgets the font; its value in the Fonts key goes while it still names the file:
// in the machine's key, or in the user's, where a per-user installation wrote it.
void RemoveFonts(Removal& removal) {
  bool removed = false;
  for (const std::string& file : removal.log.ReadSectionValues("Fonts")) {
    removed = platform::RemoveFontFile(file) || removed;
    for (const bool forUser : {false, true}) {
      const FontsKeyValue value = FontsKeyValueOf(file, forUser);
      const platform::RegistryValue stored = platform::ReadRegistryValue(value.root, kFontsKey, value.name);
      if (stored.type == platform::RegistryType::String && text::SameText(stored.text, value.data) &&
          !platform::DeleteRegistryValue(value.root, kFontsKey, value.name))
        ++removal.failedItems;
    }
  }
  if (removed) platform::BroadcastFontChange();
}

// A desktop setting that still names the recorded file.
bool DesktopSettingNames(const char* name, const std::string& file) {
  const platform::RegistryValue value = platform::ReadRegistryValue(RegistryRoot::CurrentUser, kDesktopKey, name);
  if (value.type != platform::RegistryType::String || value.text.empty()) return false;
  if (text::SameText(value.text, file)) return true;
  const std::string shortPath = platform::ShortPathOf(file);
  return !shortPath.empty() && text::SameText(value.text, shortPath);
}

void ClearDesktop(Removal& removal) {
  for (const std::string& file : removal.log.ReadSectionValues("ScreenSaver"))
    if (DesktopSettingNames("SCRNSAVE.EXE", file) &&
        !platform::DeleteRegistryValue(RegistryRoot::CurrentUser, kDesktopKey, "SCRNSAVE.EXE"))
      ++removal.failedItems;
  for (const std::string& file : removal.log.ReadSectionValues("Wallpaper")) {
    if (!DesktopSettingNames("Wallpaper", file)) continue;
    platform::WritableRegistryKey key;
    if (!key.Open(RegistryRoot::CurrentUser, kDesktopKey) || !key.WriteString("Wallpaper", "")) ++removal.failedItems;
    else platform::ApplyDesktopWallpaper("");
  }
}

void RemoveIniValues(Removal& removal) {
  for (const std::string& entry : removal.log.ReadSectionValues("INIValues")) {
    const std::vector<std::string> fields = Fields(entry);
    if (fields.size() != 3 || !path::IsAbsolute(fields[0])) {
      ++removal.failedItems;
      continue;
    }
    if (IniFile(fields[0]).ValueExists(fields[1], fields[2]) &&
        !platform::DeleteProfileValue(fields[0], fields[1], fields[2]))
      ++removal.failedItems;
  }
}

void RemoveRegistryValues(Removal& removal) {
  for (const std::string& entry : removal.log.ReadSectionValues("RegistryValues")) {
    // A default value ends in its empty name, which the split drops.
    const std::vector<std::string> fields = Fields(entry);
    RegistryRoot root;
    if (fields.size() < 2 || fields.size() > 3 || !RootNamed(fields[0], root) || IsProtectedKey(root, fields[1]) ||
        !platform::DeleteRegistryValue(root, fields[1], fields.size() == 3 ? fields[2] : ""))
      ++removal.failedItems;
  }
}

bool Recorded(const Removal& removal, const char* section, const std::string& value) {
  for (const std::string& entry : removal.log.ReadSectionValues(section))
    if (entry == value) return true;
  return false;
}

// The program an open command starts: its first word, or the text in its first quotes.
std::string CommandProgram(const std::string& command) {
  if (!command.empty() && command[0] == '"') return command.substr(1, command.find('"', 1) - 1);
  return command.substr(0, command.find(' '));
}

// The two keys of an association go only while they still belong to the product: ".ext"
// while it names the product's file type, the file type while its open command starts a
// program of the installation. Any other key is the log's to remove.
bool StillBelongsToProduct(const Removal& removal, RegistryRoot root, const std::string& key) {
  if (root != RegistryRoot::ClassesRoot || key.find('\\') != std::string::npos) return true;
  if (key[0] == '.') {
    const std::string type = key.substr(1) + "file";
    if (!Recorded(removal, "RegistryKeys", "HKEY_CLASSES_ROOT*?" + type)) return true;
    const platform::RegistryValue value = platform::ReadRegistryValue(root, key, "");
    return value.type == platform::RegistryType::Missing || value.text == type;
  }
  if (key.size() <= 4 || !text::SameText(key.substr(key.size() - 4), "file")) return true;
  const platform::RegistryValue command = platform::ReadRegistryValue(root, key + "\\shell\\open\\command", "");
  if (command.type == platform::RegistryType::Missing) return true;
  const std::string program = CommandProgram(command.text);
  for (const std::string& file : removal.log.ReadSectionValues("Files"))
    if (text::SameText(file, program)) return true;
  return IsInFolder(program, removal.installDir);
}

void RemoveRegistryKeys(Removal& removal) {
  for (const std::string& entry : removal.log.ReadSectionValues("RegistryKeys")) {
    const std::vector<std::string> fields = Fields(entry);
    RegistryRoot root;
    if (fields.size() != 2 || !RootNamed(fields[0], root) || IsProtectedKey(root, fields[1])) {
      ++removal.failedItems;
      continue;
    }
    if (StillBelongsToProduct(removal, root, fields[1]) && !platform::DeleteRegistryTree(root, fields[1]))
      ++removal.failedItems;
  }
}

// The installed uninstaller: the copy that runs deletes it; when the first process still runs
// from it, it is moved into the copy's folder, which goes at the next start anyway. Running
// in place, it can only go at the next start.
void RemoveInstalledUninstaller(Removal& removal, const std::string& file) {
  if (platform::ReadAttributes(file) == platform::kNoAttributes || platform::RemoveFile(file)) return;
  if (!removal.copyFolder.empty() && platform::MoveFileReplacing(file, path::Join(removal.copyFolder, "Uninstall.old")))
    return;
  if (!Schedule(removal, file)) ++removal.failedItems;
}

void RemoveFilesAndFolders(Removal& removal) {
  // The log and the uninstaller go last. They are known by the folder the uninstaller was
  // started from and by the installation folder the log names: one file can have two names
  // (a short path, another drive mapped to the same folder).
  const std::string names[] = {"Uninstall.ini", "Uninstall.exe"};
  std::vector<std::string> own[2];
  for (int i = 0; i < 2; ++i) {
    own[i].push_back(path::Join(removal.logFolder, names[i]));
    if (!text::SameText(removal.logFolder, removal.installDir)) own[i].push_back(path::Join(removal.installDir, names[i]));
  }
  auto isOwn = [&own](const std::string& file) {
    for (const auto& paths : own)
      for (const std::string& path : paths)
        if (text::SameText(file, path)) return true;
    return false;
  };
  for (const std::string& file : removal.log.ReadSectionValues("Files"))
    if (!isOwn(file)) RemoveRecordedFile(removal, file);
  for (const std::string& log : own[0]) RemoveRecordedFile(removal, log);
  for (const std::string& uninstaller : own[1]) RemoveInstalledUninstaller(removal, uninstaller);

  // Deepest first, so that a folder's subfolders are gone before it is tried.
  std::vector<std::string> folders;
  for (const std::string& folder : removal.log.ReadSectionValues("Folders"))
    folders.push_back(path::WithoutTrailingBackslash(folder));
  std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
  });
  for (const std::string& folder : folders) {
    if (!MayRemove(removal, folder)) continue;
    const uint32_t attributes = platform::ReadAttributes(folder);
    // Gone, or no folder of ours any more (a file, a link somebody put there): left alone.
    if (attributes == platform::kNoAttributes || !(attributes & platform::kAttrDirectory) ||
        (attributes & platform::kAttrReparsePoint) || platform::RemoveFolder(folder))
      continue;
    // Not empty: it goes at the next start when what it holds goes then; otherwise it holds
    // files the installation did not put there, and stays with them.
    if (removal.emptiedAtRestart.count(text::Lower(folder)) > 0 && !Schedule(removal, folder)) ++removal.failedItems;
  }
}

}  // namespace

Removal RemovalOf(const IniText& log, const std::string& logFolder, const std::string& copyFolder) {
  Removal removal;
  removal.log = log;
  removal.logFolder = logFolder;
  removal.installDir = path::WithoutTrailingBackslash(log.ReadString("General", "InstallDir", ""));
  removal.copyFolder = copyFolder;
  removal.systemFolders = SystemFolders();
  removal.ownFolders.Add(removal.installDir);
  removal.ownFolders.Add(logFolder);
  for (const std::string& folder : log.ReadSectionValues("Folders")) removal.ownFolders.Add(folder);
  return removal;
}

void RunRecordedCommands(Removal& removal, const char* section) {
  for (const std::string& entry : removal.log.ReadSectionValues(section)) {
    // program, parameters, show mode, wait; a wait that is not "Yes" may have been left empty
    const std::vector<std::string> fields = Fields(entry);
    if (fields.size() < 3 || fields.size() > 4 || fields[0].empty()) {
      ++removal.failedItems;
      continue;
    }
    StartCommand(fields[0], fields[1], fields.size() == 4 ? fields[3] : "", ShowCommandOf(fields[2]));
  }
}

void RemoveRecordedItems(Removal& removal) {
  UnregisterServers(removal);
  RemoveFonts(removal);
  ClearDesktop(removal);
  RemoveIniValues(removal);
  RemoveRegistryValues(removal);
  RemoveRegistryKeys(removal);
  RemoveFilesAndFolders(removal);
}
