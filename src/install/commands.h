// [Commands]: programs, documents or addresses opened before or after the installation, and
// the uninstallation commands recorded for the uninstaller. An entry is five fields separated
// by "*?": program, parameters, show mode, when, wait.
#pragma once
#include <string>

#include "install/start_command.h"

enum class CommandPhase { StartUp, InstallRun };

// Handles one entry for one phase: at start-up the "Before Installation" entries run; in the
// run the "After Installation" entries run and the two uninstallation kinds are recorded in
// the uninstall log. An empty entry is passed over without processing messages; one of fewer
// than five fields is ignored.
void RunCommand(CommandPhase phase, const std::string& entry);
