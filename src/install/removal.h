// Undoing what an installation recorded in its uninstall log, section by section: unregister,
// then remove, then the log and the uninstaller, then the folders left empty. The uninstaller
// removes a whole installation with it, a failed run undoes itself with it (rollback.h).
#pragma once
#include <string>
#include <vector>

#include "script/ini_file.h"
#include "install/protected_paths.h"

struct Removal {
  IniText log;               // the log as it was read at the start
  std::string logFolder;     // where the log and the installed Uninstall.exe lie
  std::string installDir;    // [General] InstallDir
  std::string copyFolder;    // the folder of the running copy; "" when running in place
  // Known once files and folders are removed: the installation folder and [Folders], where
  // links are not followed, and the system's folders, never removed.
  OwnFolders ownFolders;
  std::vector<std::string> systemFolders;

  int failedItems = 0;       // items that could not be undone, damaged entries among them
  bool restartNeeded = false;
  StringIndex emptiedAtRestart;  // in lower case: the folders above what goes at the next start
};

// Prepares a removal of the log's items.
Removal RemovalOf(const IniText& log, const std::string& logFolder, const std::string& copyFolder);

// The commands of [ExecBeforeUninstall] or [ExecAfterUninstall] (program, parameters, show
// mode, wait), in the order recorded.
void RunRecordedCommands(Removal& removal, const char* section);

// Unregisters and removes what the log records besides files and folders, in this order:
// ActiveX servers, type libraries, fonts, the screen saver, the wallpaper, INI values, registry
// values, registry keys.
void RemoveRecordedSettings(Removal& removal);

// Unregisters and removes every recorded item, in this order: ActiveX servers, type libraries,
// fonts, the screen saver, the wallpaper, INI values, registry values, registry keys, files,
// the log and the uninstaller, folders.
void RemoveRecordedItems(Removal& removal);
