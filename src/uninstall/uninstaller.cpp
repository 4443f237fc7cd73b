#include "uninstall/uninstaller.h"

#include "package/workdir.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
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
bool RunCopy(const std::string& program, bool silent, uint32_t& exitCode) {
  DrawWorkDir();
  if (!CreateWorkDir()) return false;
  const std::string copy = path::Join(WorkDir, "Uninstall.exe");
  const std::string commandLine = "\"" + copy + "\" " + (silent ? "/s " : "") + "\"" + kFromArgument +
                                  path::FolderOf(program) + "\"";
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

}  // namespace

int RunUninstaller(const std::vector<std::string>& args) {
  UninstallRequest request;
  request.silent = !args.empty() && args[0] == "/s";
  const std::string program = platform::ProgramPath();
  const std::string last = args.empty() ? "" : args.back();
  if (last.compare(0, sizeof kFromArgument - 1, kFromArgument) == 0) {
    // The copy: it runs from its own folder and removes the one it was told.
    request.logFolder = path::WithoutTrailingBackslash(last.substr(sizeof kFromArgument - 1));
    request.copyFolder = path::FolderOf(program);
    return int(RunUninstall(request));
  }
  // Started from the installation folder (by the shell, or by a newer setup), this process
  // would hold the folder it waits for the copy to remove.
  platform::SetCurrentFolder(platform::TempFolder());
  uint32_t exitCode = 0;
  if (RunCopy(program, request.silent, exitCode)) {
    RemoveCopyFolder();
    return int(exitCode);
  }
  RemoveWorkDir();
  // No copy: the run goes on in place, and this file goes at the next start.
  request.logFolder = path::FolderOf(program);
  return int(RunUninstall(request));
}
