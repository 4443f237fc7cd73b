/*
 * Decides whether a path or registry key is one the run must leave alone, and whether a path
 * passes through a reparse point at or below a folder the installation owns. SystemFolders builds
 * the list that IsProtectedPath compares against, so a caller can build it once and pass it to
 * every check. OwnFolders holds lower-cased folders added before LinkAbove is asked, and remembers
 * its last answer for one parent folder.
 */
#include "install/protected_paths.h"

#include "platform/files.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

constexpr int kProgramFiles = 0x26, kProgramFilesX86 = 0x2a, kProgramFilesCommon = 0x2b, kProfile = 0x28;

// Empty, "." and ".." components make a path name another folder than its text seems to.
bool HasOddComponent(const std::string& path, size_t root) {
  // The root's own backslash is skipped, and since the loop runs up to the end, a trailing
  // backslash leaves an empty last component: "C:\Temp\" with root 2 gives "Temp", then "", so it
  // counts as odd.
  size_t start = root + 1;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsInFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  // Case is ignored, and a prefix counts only when a backslash follows it: "C:\Apple" is not in
  // "C:\App".
  return text::SameText(path, folder) ||
         (path.size() > folder.size() && path[folder.size()] == '\\' &&
          text::SameText(path.substr(0, folder.size()), folder));
}

std::vector<std::string> SystemFolders() {
  std::vector<std::string> folders = {platform::WindowsFolder(), platform::SystemFolder(),
                                      platform::ShellFolder(kProgramFiles), platform::ShellFolder(kProgramFilesX86),
                                      platform::ShellFolder(kProgramFilesCommon), platform::ShellFolder(kProfile)};
  // A 32-bit program on 64-bit Windows is told of one Program Files folder only.
  const std::string windows = platform::WindowsFolder();
  if (windows.size() >= 2 && windows[1] == ':') {
    folders.push_back(windows.substr(0, 2) + "\\Program Files");
    folders.push_back(windows.substr(0, 2) + "\\Program Files (x86)");
  }
  for (std::string& folder : folders) folder = path::WithoutTrailingBackslash(folder);
  return folders;
}

bool IsProtectedPath(const std::string& path, const std::vector<std::string>& systemFolders) {
  if (!path::IsAbsolute(path) || path.find('/') != std::string::npos) return true;
  const size_t root = path::RootLength(path);
  if (root == 2 && (path.size() < 4 || path[2] != '\\')) return true;  // "C:", "C:\", "C:name"
  // "C:\x" passes but "C:\" does not; a colon after the drive's, as in "C:\a:b", marks the path
  // protected.
  if (path.size() <= root + 1 || path.find(':', 2) != std::string::npos) return true;
  if (HasOddComponent(path, root)) return true;
  // Only the system folders themselves match; anything inside one passes here.
  for (const std::string& folder : systemFolders)
    if (!folder.empty() && text::SameText(path, folder)) return true;
  return false;
}

void OwnFolders::Add(const std::string& folder) {
  if (!folder.empty()) folders_.Add(text::Lower(path::WithoutTrailingBackslash(folder)));
}

bool OwnFolders::LinkAbove(const std::string& path) {
  const std::string folder = path::FolderOf(path);
  // Only the prefixes up to the path's folder are examined, so every path in the same folder gets
  // the same answer.
  if (!lastFolder_.empty() && text::SameText(folder, lastFolder_)) return lastAnswer_;
  lastFolder_ = folder;
  lastAnswer_ = false;
  const size_t root = path::RootLength(path);
  bool own = false;
  // For "C:\App\Data\f.txt" the prefixes are "C:\App" and "C:\App\Data"; once one is an own
  // folder, it and every deeper prefix is checked for a reparse point.
  for (size_t end = path.find('\\', root + 1); end != std::string::npos; end = path.find('\\', end + 1)) {
    const std::string above = path.substr(0, end);
    own = own || folders_.Contains(text::Lower(above));
    if (!own) continue;
    const uint32_t attributes = platform::ReadAttributes(above);
    if (attributes != platform::kNoAttributes && (attributes & platform::kAttrReparsePoint)) return lastAnswer_ = true;
  }
  return false;
}

bool IsProtectedKey(platform::RegistryRoot root, const std::string& key) {
  if (key.empty() || key.front() == '\\' || key.back() == '\\' || key.find("\\\\") != std::string::npos) return true;
  static const char* const kClassesKeys[] = {"CLSID", "Interface", "TypeLib", "AppID", "*", "Directory",
                                             "Folder", "Drive", "AllFilesystemObjects", "exefile", ".exe"};
  // Under the classes root only the listed keys themselves are refused; their subkeys pass.
  if (root == platform::RegistryRoot::ClassesRoot) {
    for (const char* name : kClassesKeys)
      if (text::SameText(key, name)) return true;
    return false;
  }
  if (key.find('\\') == std::string::npos) return true;  // "SOFTWARE", "Control Panel"
  static const char* const kSharedKeys[] = {
      "SOFTWARE\\Microsoft", "SOFTWARE\\Classes", "SOFTWARE\\Policies", "SOFTWARE\\Wow6432Node",
      "SOFTWARE\\Microsoft\\Windows", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
      "SOFTWARE\\Microsoft\\Windows NT", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
      "SYSTEM\\CurrentControlSet", "Control Panel\\Desktop"};
  // Exact matches only, case ignored: a key below a shared one, such as a subkey of Uninstall,
  // passes.
  for (const char* shared : kSharedKeys)
    if (text::SameText(key, shared)) return true;
  return false;
}
