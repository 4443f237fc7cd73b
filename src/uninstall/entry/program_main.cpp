// The uninstaller's start, linked into Uninstall.exe only (the setup has its own).
#include "package/exit_codes.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "uninstall/uninstaller.h"

int ProgramMain() noexcept {
  try {
    platform::WindowSystemStarted();
    return RunUninstaller(platform::CommandLineArgs());
  } catch (...) {
    // Nothing may cross the process entry.
    return static_cast<int>(ExitCode::InstallFailed);
  }
}
