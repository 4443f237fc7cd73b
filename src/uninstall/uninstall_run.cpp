#include "uninstall/uninstall_run.h"

#include "package/command_line.h"
#include "package/install_log.h"
#include "package/message_box.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/restart.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "sysinfo/system_info.h"
#include "install/removal.h"

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr unsigned kCloseWaitMilliseconds = 10000;

// The texts of a log that cannot be used: fixed, since its own texts may be missing.
const char kNoLog[] = "The uninstall log could not be read:\r\n";
const char kDamagedLog[] = "The uninstall log is damaged (it has no [General] section or no InstallDir):\r\n";

struct Dialogs {
  std::string caption;
  const IniText* log;

  std::string Text(const char* key) const { return UninstallText(log->ReadString("Messages", key, "")); }
  // A silent run shows nothing: its boxes take their automatic answers.
  Answer Show(const std::string& text, Icon icon, Buttons buttons, BoxKind kind) const {
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = caption;
    box.icon = icon;
    box.buttons = buttons;
    return ShowBox(kind, box);
  }
};

// The main program is asked to close (OK) until it has gone, or ended by force when the log
// says so; Cancel gives up. True when it runs no more.
bool CloseMainProgram(const Dialogs& dialogs, const std::string& program, bool force) {
  for (int64_t id = FindProcess(program), asked = kNoProcess; id != kNoProcess; asked = id, id = FindProcess(program)) {
    // Nobody answers a second time: a program that outlived its close request ends the run.
    if (SuppressBoxes && id == asked) {
      LogLine({"Left running: ", program});
      return false;
    }
    if (dialogs.Show(dialogs.Text("4"), Icon::Warning, Buttons::OkCancel, BoxKind::CloseMainProgram) != Answer::Ok) return false;
    platform::RequestProcessClose(uint32_t(id));
    if (platform::WaitForProcessEnd(uint32_t(id), kCloseWaitMilliseconds)) continue;
    if (force) platform::TerminateProcessById(uint32_t(id));
  }
  return true;
}

void OfferRestart(const Dialogs& dialogs) {
  if (Switches.noRestart) {
    LogLine({"Restart needed, not offered (/NORESTART)"});
    return;
  }
  if (dialogs.Show(dialogs.Text("5"), Icon::Question, Buttons::YesNo, BoxKind::Restart) != Answer::Yes) return;
  platform::EnableShutdownPrivilege();
  platform::RequestRestart();
}

}  // namespace

std::string UninstallText(const std::string& message) { return text::ReplaceAll(message, "%n", "\r\n"); }

ExitCode RunUninstall(const UninstallRequest& request) {
  // A silent run answers every box itself.
  SuppressBoxes = SuppressBoxes || request.silent;
  const std::string logFile = path::Join(request.logFolder, "Uninstall.ini");
  std::string contents;
  const bool read = platform::ReadWholeFile(logFile, contents);
  const IniText log(contents);
  Dialogs dialogs{UninstallText(log.ReadString("Messages", "0", "")), &log};
  const std::string appName = log.ReadString("General", "AppName", "");
  if (!appName.empty()) OpenInstallLog(platform::TempFolder() + appName + " Uninstall.log");
  LogLine({"Uninstall log: ", logFile});
  if (dialogs.caption.empty()) dialogs.caption = "Uninstall";
  const std::string installDir = log.ReadString("General", "InstallDir", "");
  if (!read || installDir.empty()) {
    dialogs.Show(std::string(read ? kDamagedLog : kNoLog) + logFile, Icon::Error, Buttons::Ok, BoxKind::Notice);
    return ExitCode::InstallFailed;
  }

  if (log.ReadBool("General", "Admin", false) && !IsAdministrator()) {
    dialogs.Show(dialogs.Text("6"), Icon::Error, Buttons::Ok, BoxKind::Notice);
    return ExitCode::InstallFailed;
  }
  if (dialogs.Show(dialogs.Text("1"), Icon::Question, Buttons::YesNo, BoxKind::ConfirmUninstall) != Answer::Yes)
    return ExitCode::CancelledBeforeInstall;
  const std::string mainProgram = log.ReadString("General", "MainExecutable", "");
  if (!mainProgram.empty() &&
      !CloseMainProgram(dialogs, mainProgram, log.ReadBool("General", "UninstallForce", false)))
    return ExitCode::CancelledBeforeInstall;

  Removal removal = RemovalOf(log, request.logFolder, request.copyFolder);
  RunRecordedCommands(removal, "ExecBeforeUninstall");
  RemoveRecordedItems(removal);
  RunRecordedCommands(removal, "ExecAfterUninstall");

  dialogs.Show(dialogs.Text("2"), Icon::Information, Buttons::Ok, BoxKind::Notice);
  const std::string url = log.ReadString("General", "UninstallURL", "");
  if (!url.empty() && dialogs.Show(dialogs.Text("3"), Icon::Question, Buttons::YesNo, BoxKind::OpenSupportPage) == Answer::Yes)
    platform::ShellOpen(url, "", "", 1 /* SW_SHOWNORMAL */);
  const bool restart = removal.restartNeeded || log.ReadBool("General", "UninstallRestart", false);
  if (restart) OfferRestart(dialogs);

  // Items left behind weigh more than a restart that finishes the rest.
  if (removal.failedItems > 0) return ExitCode::InstalledWithErrors;
  return restart ? ExitCode::RestartNeeded : ExitCode::Completed;
}
