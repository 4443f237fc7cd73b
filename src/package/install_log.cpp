/*
 * Keeps the /LOG install log in one process-wide state. Lines logged before OpenInstallLog collect
 * in held and are written first once the file opens, and every line is stamped with the ticks
 * since StartInstallLog. A write that fails closes the file and sets failed, after which
 * InstallLogWanted is false, so no line is built or written again until ForgetInstallLog.
 */
#include "package/install_log.h"

#include "package/command_line.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {

struct LogState {
  platform::File file;
  bool failed = false;
  std::string held;  // lines logged before the log could be opened
  uint32_t start = 0;
};

LogState InstallLogState;

// One failed write ends the log: later calls see InstallLogWanted false and return early.
void Write(const std::string& lines) {
  LogState& log = InstallLogState;
  if (!log.file.Write(lines.data(), int64_t(lines.size()))) {
    log.file.Close();
    log.failed = true;
  }
}

}  // namespace

void StartInstallLog() { InstallLogState.start = platform::TickCount(); }

bool InstallLogWanted() { return Switches.log && !InstallLogState.failed; }

void OpenInstallLog(const std::string& defaultFile) {
  LogState& log = InstallLogState;
  if (!InstallLogWanted() || log.file.IsOpen()) return;
  const std::string file = Switches.logFile.empty() ? defaultFile : Switches.logFile;
  std::vector<std::string> created;
  std::string failedFolder;
  const std::string folder = path::FolderOf(file);
  // The result is not checked here: if the folder is still missing, the open below fails and marks
  // the log failed.
  if (!platform::FolderExists(folder)) platform::CreateFolderPath(folder, created, failedFolder);
  if (!log.file.Open(file, platform::File::Mode::Create)) {
    log.failed = true;
    return;
  }
  Write(log.held);
  log.held.clear();
}

void LogLine(std::initializer_list<std::string_view> parts) {
  if (!InstallLogWanted()) return;
  LogState& log = InstallLogState;
  std::string line = text::FromInt(platform::TickCount() - log.start) + " ms";
  // The time is right-aligned in ten characters: "1234 ms" (7) gets three leading blanks.
  line.insert(0, line.size() < 10 ? 10 - line.size() : 0, ' ');
  line += "  ";
  for (std::string_view text : parts)
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        line += "<#>";
        // CR LF counts as one break and gives one "<#>"; a lone CR or LF gives one each.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        line += text[i];
      }
    }
  line += "\r\n";
  if (log.file.IsOpen()) Write(line);
  else log.held += line;
}

void LogCommandLine(const std::string& program, const std::vector<std::string>& args) {
  if (!InstallLogWanted()) return;
  platform::FileStamp stamp;
  platform::ReadFileStamp(program, stamp);
  LogLine({"Program: ", program, " (", text::FromInt(stamp.size), " bytes)"});
  std::string line = "Command line:";
  for (const std::string& arg : args) line += arg.find(' ') == std::string::npos ? " " + arg : " \"" + arg + "\"";
  LogLine({line});
  for (const std::string& arg : Switches.ignored) LogLine({"Ignored argument: ", arg});
}

void LogExitCode(ExitCode code) {
  static const char* const kMeanings[] = {
      "completed",
      "the setup file is corrupted",
      "a requirement is not met",
      "cancelled before it began",
      "failed",
      "cancelled during the installation",
      "completed, but items failed",
      "completed; a restart finishes the removal",
  };
  // The code indexes kMeanings directly, which holds one text per ExitCode, 0 to 7, in the enum's
  // order.
  const int number = int(code);
  LogLine({"Exit code ", text::FromInt(number), ": ", kMeanings[number]});
}

void ForgetInstallLog() {
  InstallLogState.file.Close();
  // Assigning a fresh LogState clears failed, held and the start time together.
  InstallLogState = LogState();
}
