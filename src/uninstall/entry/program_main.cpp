// The uninstaller's start, linked into Uninstall.exe only (the setup has its own).
#include "platform/process.h"
#include "platform/ui.h"
#include "uninstall/uninstaller.h"

int ProgramMain() noexcept {
  platform::WindowSystemStarted();
  return RunUninstaller(platform::CommandLineArgs());
}
