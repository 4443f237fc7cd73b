#include "package/shutdown.h"

#include "package/install_log.h"
#include "package/message_box.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"

void EndSetup(ExitCode code) {
  // A setup that ends before its AppName is known logs under a name without it.
  OpenInstallLog(platform::TempFolder() + "Setup.log");
  LogExitCode(code);
  RemoveWorkDir();
  platform::EndProcess(static_cast<int>(code));
}

void FatalCorrupted() {
  platform::MessageBoxRequest box;
  box.text = "The setup file is corrupted.";
  box.caption = "Error";
  box.icon = platform::Icon::Error;
  ShowBox(BoxKind::Notice, box);
  EndSetup(ExitCode::Corrupted);
}
