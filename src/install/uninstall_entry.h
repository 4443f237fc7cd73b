// The product's entry in the system's list of installed programs: HKEY_LOCAL_MACHINE (for a
// per-user installation HKEY_CURRENT_USER, install_scope.h)
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\" + the application name, so every version
// of a product writes the same key. The key is recorded in the uninstall log whether or not its
// values could be written.
#pragma once
#include <string>

inline constexpr char kUninstallKeyPrefix[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The product's entry below its root: the prefix and the application name.
std::string UninstallKeyPath();

// Writes the entry's values, only when the uninstaller it names (Uninstall.exe in the
// installation folder) is there: otherwise nothing is written or recorded. A failure shows
// [Messages] 15 with the key's full path, sets InstallErrors and stops there (values written
// before it stay).
void RegisterUninstallEntry(const std::string& installFolder);
