// The uninstaller's run: the log read, the user asked, the product's program closed, the
// recorded items removed, the user told.
#pragma once
#include <string>

#include "package/exit_codes.h"

struct UninstallRequest {
  std::string logFolder;   // the folder of "Uninstall.ini" and the installed Uninstall.exe
  bool silent = false;     // "/s": nothing is asked, nothing shown
  std::string copyFolder;  // the folder of the running copy; "" when running in place
};

// The whole run, in order: the administrator check (message "6"), the confirmation ("1"), the
// running main program ("4"), [ExecBeforeUninstall], the removal, [ExecAfterUninstall], then
// the success ("2"), the uninstall page ("3") and the restart ("5"). Returns the exit code.
ExitCode RunUninstall(const UninstallRequest& request);

// A text of the log's [Messages], "%n" made a line break.
std::string UninstallText(const std::string& message);
