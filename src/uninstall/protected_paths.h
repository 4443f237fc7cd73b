// What the uninstaller never touches, whatever a damaged or edited log says: paths that are
// not plainly absolute, drive roots, the system's own folders, the user's profile folder, and
// anything reached through a junction or symbolic link that stands in a folder it removes.
#pragma once
#include <string>
#include <vector>

#include "platform/registry.h"

// A path that is not absolute (a drive letter with a backslash, or a network share), has an
// empty, "." or ".." component, a forward slash or a stream name, is a drive or share root,
// or is the Windows folder, the system folder, a Program Files folder or the user's profile
// folder itself.
bool IsProtectedPath(const std::string& path);

// Whether a folder above `path` that lies in one of `ownFolders` (the installation folder and
// the folders the installation made) is now a junction or symbolic link: removing through it
// would remove what it leads to.
bool ReachedThroughLink(const std::string& path, const std::vector<std::string>& ownFolders);

// A registry key no product owns: a root, a key directly below a root other than
// HKEY_CLASSES_ROOT, and the keys that hold the system's own and every other product's keys.
bool IsProtectedKey(platform::RegistryRoot root, const std::string& key);

// Whether `path` is `folder` or lies below it, without regard to case.
bool IsInFolder(const std::string& path, const std::string& folder);
