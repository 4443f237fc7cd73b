#include "install/removal.h"

#include <algorithm>
#include <cstring>

#include "install/font_name.h"
#include "install/uninstall_entry.h"
#include "install/start_command.h"
#include "package/install_log.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/libraries.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "script/list_entry.h"
#include "install/protected_paths.h"
#include "install/put_back.h"

namespace {

using platform::RegistryRoot;

const char kDesktopKey[] = "Control Panel\\Desktop";

std::vector<std::string> Fields(const std::string& entry) { return SplitEntry(entry, kListSeparator); }

// An item the removal leaves behind: counted as failed, and logged with the reason.
void Left(Removal& removal, const std::string& item, const char* why) {
  ++removal.failedItems;
  LogLine({"Left: ", item, " (", why, ")"});
}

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
    removal.emptiedAtRestart.Add(text::Lower(path.substr(0, end)));
  LogLine({"Removed at the next start: ", path});
  return true;
}

// The recorded files that are not to be touched (empty, dangerous, or reached through a link)
// count as failed items.
bool MayRemove(Removal& removal, const std::string& path) {
  if (!IsProtectedPath(path, removal.systemFolders) && !removal.ownFolders.LinkAbove(path)) return true;
  Left(removal, path, "protected, or reached through a link");
  return false;
}

// A file that is held open goes at the next start.
void RemoveRecordedFile(Removal& removal, const std::string& file) {
  if (!MayRemove(removal, file)) return;
  const uint32_t attributes = platform::ReadAttributes(file);
  if (attributes == platform::kNoAttributes) return;  // gone already
  if (attributes & platform::kAttrDirectory) return Left(removal, file, "a folder now");
  if (attributes & platform::kAttrReadOnly) platform::WriteAttributes(file, attributes & ~platform::kAttrReadOnly);
  if (platform::RemoveFile(file)) LogLine({"Removed: ", file});
  else if (!Schedule(removal, file)) Left(removal, file, "in use, and no removal at the next start");
}

void UnregisterServers(Removal& removal) {
  for (const std::string& file : removal.log.ReadSectionValues("ActiveX")) {
    int32_t result = 0;
    if (platform::CallLibraryExport(file, "DllUnregisterServer", result) != platform::ExportCall::Called || result < 0)
      Left(removal, file, "its server registration could not be removed");
  }
  for (const std::string& file : removal.log.ReadSectionValues("TypeLibrary"))
    if (platform::UnregisterTypeLibraryFile(file) != platform::TypeLibraryRegistration::Registered)
      Left(removal, file, "its type library registration could not be removed");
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
        Left(removal, file, "its Fonts value could not be deleted");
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
      Left(removal, file, "the screen saver setting could not be deleted");
  for (const std::string& file : removal.log.ReadSectionValues("Wallpaper")) {
    if (!DesktopSettingNames("Wallpaper", file)) continue;
    platform::WritableRegistryKey key;
    if (!key.Open(RegistryRoot::CurrentUser, kDesktopKey) || !key.WriteString("Wallpaper", ""))
      Left(removal, file, "the wallpaper setting could not be cleared");
    else platform::ApplyDesktopWallpaper("");
  }
}

void RemoveIniValues(Removal& removal) {
  const StringIndex putBack = PutBackIniValues(removal);
  for (const std::string& entry : removal.log.ReadSectionValues("INIValues")) {
    const std::vector<std::string> fields = Fields(entry);
    if (putBack.Contains(ValueId(fields))) continue;
    if (fields.size() != 3 || !path::IsAbsolute(fields[0])) {
      Left(removal, entry, "not an INI value of an absolute file");
      continue;
    }
    if (!IniFile(fields[0]).ValueExists(fields[1], fields[2])) continue;  // gone already
    if (platform::DeleteProfileValue(fields[0], fields[1], fields[2])) LogLine({"Removed: ", entry});
    else Left(removal, entry, "could not be deleted");
  }
}

void RemoveRegistryValues(Removal& removal) {
  const StringIndex putBack = PutBackRegistryValues(removal);
  for (const std::string& entry : removal.log.ReadSectionValues("RegistryValues")) {
    // A default value ends in its empty name, which the split drops.
    const std::vector<std::string> fields = Fields(entry);
    if (putBack.Contains(ValueId(fields))) continue;
    RegistryRoot root;
    if (fields.size() < 2 || fields.size() > 3 || !RootNamed(fields[0], root) || IsProtectedKey(root, fields[1]))
      Left(removal, entry, "protected, or not a value");
    else if (platform::DeleteRegistryValue(root, fields[1], fields.size() == 3 ? fields[2] : ""))
      LogLine({"Removed: ", entry});
    else
      Left(removal, entry, "could not be deleted");
  }
}

// The program an open command starts: its first word, or the text in its first quotes.
std::string CommandProgram(const std::string& command) {
  if (!command.empty() && command[0] == '"') return command.substr(1, command.find('"', 1) - 1);
  return command.substr(0, command.find(' '));
}

// A recorded key as an index of them holds it: the root's number, then the path in lower case.
std::string KeyId(RegistryRoot root, const std::string& key) { return text::FromInt(int(root)) + "\\" + text::Lower(key); }

bool IsAssociationKey(RegistryRoot root, const std::string& key) {
  return root == RegistryRoot::ClassesRoot && key.find('\\') == std::string::npos &&
         (key[0] == '.' || (key.size() > 4 && text::SameText(key.substr(key.size() - 4), "file")));
}

// The two keys of an association go only while they still belong to the product: ".ext"
// while it names the product's file type, the file type while its open command starts a
// program of the installation (or has none).
bool AssociationStillTheProducts(const Removal& removal, const std::string& key) {
  const RegistryRoot root = RegistryRoot::ClassesRoot;
  if (key[0] == '.') {
    const platform::RegistryValue value = platform::ReadRegistryValue(root, key, "");
    return value.IsText() && value.text == key.substr(1) + "file";
  }
  const platform::RegistryValue command = platform::ReadRegistryValue(root, key + "\\shell\\open\\command", "");
  if (command.type == platform::RegistryType::Missing) return true;
  const std::string program = CommandProgram(command.text);
  for (const std::string& file : removal.log.ReadSectionValues("Files"))
    if (text::SameText(file, program)) return true;
  return IsInFolder(program, removal.installDir);
}

// The installed-programs entry (the machine's, or the user's of a per-user installation) goes
// only while it names this installation's uninstaller: another installation of the product may
// have registered itself under the same name since.
bool IsInstalledProgramsEntry(RegistryRoot root, const std::string& key) {
  const size_t prefix = std::strlen(kUninstallKeyPrefix);
  return (root == RegistryRoot::LocalMachine || root == RegistryRoot::CurrentUser) && key.size() > prefix &&
         text::SameText(key.substr(0, prefix), kUninstallKeyPrefix) && key.find('\\', prefix) == std::string::npos;
}

bool EntryStillTheProducts(const Removal& removal, RegistryRoot root, const std::string& key) {
  const platform::RegistryValue uninstaller = platform::ReadRegistryValue(root, key, "UninstallString");
  return uninstaller.IsText() && (text::SameText(uninstaller.text, path::Join(removal.logFolder, "Uninstall.exe")) ||
                                  text::SameText(uninstaller.text, path::Join(removal.installDir, "Uninstall.exe")));
}

// The keys the installation created: the product's own keys (those it wrote a recorded value
// into) go with everything below them; then every created key is tried from the deepest up and
// goes only when empty, so that a key that holds anything else (another product of the same
// vendor, a value someone else wrote) stays with it. The association keys and the
// installed-programs entry have rules of their own.
void RemoveRegistryKeys(Removal& removal) {
  StringIndex written;
  for (const std::string& entry : removal.log.ReadSectionValues("RegistryValues")) {
    const std::vector<std::string> fields = Fields(entry);
    RegistryRoot root;
    if (fields.size() >= 2 && RootNamed(fields[0], root)) written.Add(KeyId(root, fields[1]));
  }
  struct CreatedKey {
    RegistryRoot root;
    std::string path;
    size_t depth;
  };
  std::vector<CreatedKey> created;
  size_t deepest = 0;
  for (const std::string& entry : removal.log.ReadSectionValues("RegistryKeys")) {
    const std::vector<std::string> fields = Fields(entry);
    RegistryRoot root;
    if (fields.size() != 2 || !RootNamed(fields[0], root) || IsProtectedKey(root, fields[1])) {
      Left(removal, entry, "protected, or not a key");
      continue;
    }
    const std::string& key = fields[1];
    const bool own = written.Contains(KeyId(root, key));
    if (own || (IsAssociationKey(root, key) && AssociationStillTheProducts(removal, key)) ||
        (IsInstalledProgramsEntry(root, key) && EntryStillTheProducts(removal, root, key))) {
      if (platform::DeleteRegistryTree(root, key)) LogLine({"Removed: ", entry});
      else Left(removal, entry, "could not be deleted");
    } else if (!IsAssociationKey(root, key) && !IsInstalledProgramsEntry(root, key)) {
      created.push_back({root, key, size_t(std::count(key.begin(), key.end(), '\\'))});
      deepest = std::max(deepest, created.back().depth);
    } else {
      LogLine({"Left: ", entry, " (taken over by another program)"});
    }
  }
  // Deepest first, level by level: a key's subkeys are tried before it.
  for (size_t depth = deepest + 1; depth-- > 0;)
    for (const CreatedKey& key : created)
      if (key.depth == depth && !platform::DeleteRegistryKeyIfEmpty(key.root, key.path))
        Left(removal, key.path, "could not be deleted");
}

// The installed uninstaller: the copy that runs deletes it; when the first process still runs
// from it, it is moved into the copy's folder, which goes at the next start anyway. Running
// in place, it can only go at the next start.
void RemoveInstalledUninstaller(Removal& removal, const std::string& file) {
  if (platform::ReadAttributes(file) == platform::kNoAttributes || platform::RemoveFile(file)) return;
  if (!removal.copyFolder.empty() && platform::MoveFileReplacing(file, path::Join(removal.copyFolder, "Uninstall.old")))
    return;
  if (!Schedule(removal, file)) Left(removal, file, "in use, and no removal at the next start");
}

void RemoveFilesAndFolders(Removal& removal) {
  // Files and folders are never removed in the system's folders, nor through a link below the
  // installation's own folders.
  removal.systemFolders = SystemFolders();
  removal.ownFolders.Add(removal.installDir);
  removal.ownFolders.Add(removal.logFolder);
  for (const std::string& folder : removal.log.ReadSectionValues("Folders")) removal.ownFolders.Add(folder);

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
        (attributes & platform::kAttrReparsePoint))
      continue;
    if (platform::RemoveFolder(folder)) {
      LogLine({"Removed: ", folder});
      continue;
    }
    // Not empty: it goes at the next start when what it holds goes then; otherwise it holds
    // files the installation did not put there, and stays with them.
    if (!removal.emptiedAtRestart.Contains(text::Lower(folder)))
      LogLine({"Left: ", folder, " (holds files the installation did not put there)"});
    else if (!Schedule(removal, folder)) Left(removal, folder, "no removal at the next start");
  }
}

}  // namespace

Removal RemovalOf(const IniText& log, const std::string& logFolder, const std::string& copyFolder) {
  Removal removal;
  removal.log = log;
  removal.logFolder = logFolder;
  removal.installDir = path::WithoutTrailingBackslash(log.ReadString("General", "InstallDir", ""));
  removal.copyFolder = copyFolder;
  return removal;
}

void RunRecordedCommands(Removal& removal, const char* section) {
  for (const std::string& entry : removal.log.ReadSectionValues(section)) {
    // program, parameters, show mode, wait; a wait that is not "Yes" may have been left empty
    const std::vector<std::string> fields = Fields(entry);
    if (fields.size() < 3 || fields.size() > 4 || fields[0].empty()) {
      Left(removal, entry, "not a command");
      continue;
    }
    StartCommand(fields[0], fields[1], fields.size() == 4 ? fields[3] : "", ShowCommandOf(fields[2]));
  }
}

void RemoveRecordedSettings(Removal& removal) {
  UnregisterServers(removal);
  RemoveFonts(removal);
  ClearDesktop(removal);
  RemoveIniValues(removal);
  RemoveRegistryValues(removal);
  RemoveRegistryKeys(removal);
}

void RemoveRecordedItems(Removal& removal) {
  RemoveRecordedSettings(removal);
  RemoveFilesAndFolders(removal);
}
