// What the uninstaller never touches, whatever a damaged or edited log says: paths that are
// not plainly absolute, drive roots, the system's own folders, the user's profile folder, and
// anything reached through a junction or symbolic link that stands in a folder it removes.
#pragma once
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/string_index.h"

// The Windows folder, the system folder, the Program Files folders and the user's profile
// folder, found once for a whole removal.
std::vector<std::string> SystemFolders();

// A path that is not absolute (a drive letter with a backslash, or a network share), has an
// empty, "." or ".." component, a forward slash or a stream name, is a drive or share root,
// or is one of `systemFolders` itself.
bool IsProtectedPath(const std::string& path, const std::vector<std::string>& systemFolders);

// The installation folder and the folders the installation made: where a junction or symbolic
// link is never followed. A question does not pass over all the folders, and the folders of a
// path are looked at only when its folder differs from the last path's (a log lists the files of
// a folder together).
class OwnFolders {
 public:
  void Add(const std::string& folder);
  // Whether a folder above `path` that is one of these or lies below one is now a junction or
  // symbolic link: removing through it would remove what it leads to.
  bool LinkAbove(const std::string& path);

 private:
  StringIndex folders_;     // in lower case, without a trailing backslash
  std::string lastFolder_;  // of the last path asked about, and its answer
  bool lastAnswer_ = false;
};

// A registry key no product owns: a root, a key directly below a root other than
// HKEY_CLASSES_ROOT, and the keys that hold the system's own and every other product's keys.
bool IsProtectedKey(platform::RegistryRoot root, const std::string& key);

// Whether `path` is `folder` or lies below it, without regard to case.
bool IsInFolder(const std::string& path, const std::string& folder);
