/*
 * Starts programs in three ways: it waits for a process through a quoted command line, opens an
 * existing file through the shell from its own folder, or hands anything else to the shell as it
 * is. Failures and exit codes go to the install log; only RunAndWait and RunCommandLineAndWait
 * report back whether the process started.
 */
#include "install/start_command.h"

#include "package/install_log.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

void StartCommand(const std::string& program, const std::string& parameters, const std::string& wait, int show) {
  if (wait == "Yes") {
    RunAndWait(program, parameters, show);
  } else if (platform::FileExists(program)) {
    const size_t slash = program.find_last_of('\\');
    // The shell gets only the file name and the program's folder as working folder, so
    // C:\App\x.exe opens as x.exe there.
    if (!platform::ShellOpen(slash == std::string::npos ? program : program.substr(slash + 1), parameters,
                             path::FolderOf(program), show))
      LogLine({"Command ", program, " ", parameters, ": could not be started"});
  } else if (!platform::ShellOpen(program, "", "", show)) {
    // An address, a document known by name, a program on the search path: opened as it is.
    LogLine({"Command ", program, ": could not be started"});
  }
}

std::string CommandLineOf(const std::string& program, const std::string& parameters) {
  return "\"" + program + "\" " + parameters;
}

std::string CurrentFolderOf(const std::string& program) {
  // The cut keeps the separator found last: C:\App\x.exe gives C:\App\, C:x.exe gives C:, and a
  // bare x.exe gives "".
  const size_t slash = program.find_last_of("\\:");
  return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

bool RunAndWait(const std::string& program, const std::string& parameters, int show) {
  return RunCommandLineAndWait(CommandLineOf(program, parameters), CurrentFolderOf(program), show);
}

bool RunCommandLineAndWait(const std::string& commandLine, const std::string& currentFolder, int show) {
  uint32_t exitCode = 0;
  const bool started = platform::StartProcessAndWait(commandLine, currentFolder, show, &exitCode);
  LogLine({"Command ", commandLine, (started ? ": exit code " + text::FromInt(exitCode) : ": could not be started")});
  return started;
}

int ShowCommandOf(const std::string& showMode) {
  if (showMode == "Maximize") return 3;
  if (showMode == "Minimize") return 2;
  if (showMode == "Hide") return 0;
  return 1;
}
