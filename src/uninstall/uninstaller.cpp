#include "uninstall/uninstaller.h"

#include "package/command_line.h"
#include "package/install_log.h"
#include "package/message_box.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"
#include "uninstall/uninstall_run.h"

const char kFromArgument[] = "/from=";

namespace {

bool CopyFile(const std::string& from, const std::string& to) {
  std::string contents;
  platform::File out;
  return platform::ReadWholeFile(from, contents) && out.Open(to, platform::File::Mode::CreateNew) &&
         out.Write(contents.data(), int64_t(contents.size()));
}

// The copy in a fresh folder (drawn as the work folder is, never one that exists), run and
// waited for. False when it could not be made or started.
// The copy gets this process's arguments: it is the one that runs, asks and logs.
bool RunCopy(const std::string& program, const std::vector<std::string>& args, uint32_t& exitCode) {
  DrawWorkDir();
  if (!CreateWorkDir()) return false;
  const std::string copy = path::Join(WorkDir, "Uninstall.exe");
  std::string commandLine = text::QuoteArgument(copy);
  for (const std::string& arg : args) commandLine += " " + text::QuoteArgument(arg);
  commandLine += " " + text::QuoteArgument(kFromArgument + path::FolderOf(program));
  return CopyFile(program, copy) && platform::StartProcessAndWait(commandLine, WorkDir, 1 /* SW_SHOWNORMAL */, &exitCode);
}

// The copy has ended: what it left in its folder (this process's own file, when it was moved
// there) goes at the next start, with the folder.
void RemoveCopyFolder() {
  const std::string folder = WorkDir;
  RemoveWorkDir();
  if (!platform::FolderExists(folder)) return;
  for (const platform::FolderEntry& entry : platform::ListFolder(folder + "\\*"))
    if (!entry.isFolder) platform::RemoveAtRestart(path::Join(folder, entry.name));
  platform::RemoveAtRestart(folder);
}

// The run itself, in the copy or in place, with its log.
int RunLogged(const UninstallRequest& request, const std::vector<std::string>& args) {
  LogCommandLine(platform::ProgramPath(), args);
  const ExitCode code = RunUninstall(request);
  // A log that could not name its product is written under a name without it.
  OpenInstallLog(platform::TempFolder() + "Uninstall.log");
  LogExitCode(code);
  return int(code);
}

}  // namespace

int RunUninstaller(std::vector<std::string> args) {
  StartInstallLog();
  const std::string program = platform::ProgramPath();
  const std::string last = args.empty() ? "" : args.back();
  const bool isCopy = last.compare(0, sizeof kFromArgument - 1, kFromArgument) == 0;
  if (isCopy) args.pop_back();
  Switches = ParseCommandLine(args);
  SuppressBoxes = Switches.suppressBoxes;
  UninstallRequest request;
  request.silent = Switches.silent;
  if (isCopy) {
    // The copy: it runs from its own folder and removes the one it was told.
    request.logFolder = path::WithoutTrailingBackslash(last.substr(sizeof kFromArgument - 1));
    request.copyFolder = path::FolderOf(program);
    return RunLogged(request, args);
  }
  // Started from the installation folder (by the shell, or by a newer setup), this process
  // would hold the folder it waits for the copy to remove.
  platform::SetCurrentFolder(platform::TempFolder());
  uint32_t exitCode = 0;
  if (RunCopy(program, args, exitCode)) {
    RemoveCopyFolder();
    return int(exitCode);
  }
  RemoveWorkDir();
  // No copy: the run goes on in place, and this file goes at the next start.
  request.logFolder = path::FolderOf(program);
  return RunLogged(request, args);
}
