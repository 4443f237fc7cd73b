#include "install/install_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "install/run_progress.h"
#include "install/file_dates.h"
#include "install/item_kit.h"
#include "install/rollback.h"
#include "install/run_state.h"
#include "package/cabinet.h"
#include "package/install_log.h"
#include "package/locator.h"
#include "package/workdir.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/ini_file.h"
#include "script/languages.h"
#include "script/list_entry.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"

namespace {

constexpr int kBlock = 2048;
// The package is read in pieces of many blocks, straight into the buffer that is then written to
// the work copy: a piece costs one read and one write, where a block each would cost a call
// into the system (under Wine some microseconds each, 34,000 of them for 66 MB).
constexpr int kPiece = 32 * kBlock;

// A whole decimal number, blanks around it ignored; a length cannot be negative.
bool ParsePackedSize(const std::string& field, int32_t& size) {
  const std::string digits = text::Trim(field);
  if (digits.empty()) return false;
  int64_t value = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
    if (value > INT32_MAX) return false;
  }
  size = int32_t(value);
  return true;
}

// The folders on the path of the target, created one level at a time, outermost first.
// False (after message 13) when one cannot be created.
bool CreateTargetFolders(const FileEntry& entry, FileRun& run) {
  const std::string folder = path::FolderOf(entry.target);
  // Where the target's own folder exists, every folder above it does.
  if (platform::FolderExists(folder)) return true;
  std::vector<std::string> created;
  std::string failed;
  const bool made = platform::CreateFolderPath(folder, created, failed);
  if (entry.removeOnUninstall) run.createdFolders.insert(run.createdFolders.end(), created.begin(), created.end());
  FoldersMade(created);
  if (!made)
    ShowRunBox(FormatMessage(LangText(Message::FolderError), failed), platform::Icon::Error, platform::Buttons::Ok,
               BoxKind::Notice);
  return made;
}

void HandleMessages(FileRun& run) {
  platform::ProcessMessages();
  run.messagesHandledAt = platform::TickCount();
}

enum class CopyOutcome { Copied, Failed, Aborted };

// The cabinet copied out of the package into the work copy, which stays open for its
// extraction, and walked in blocks of 2,048 bytes: after each block the bar is set and a
// confirmed cancel ends the copy, and the window messages are handled after the last block and
// whenever kMessageInterval has passed. A cabinet that ends on a whole block (or a package that
// does) ends with a block of nothing.
CopyOutcome CopyCabinet(platform::File& package, const FileEntry& entry, int index, int count,
                        const std::string& workCopyPath, platform::File& workCopy, FileRun& run) {
  std::vector<char> piece(kPiece);
  if (!package.Seek(run.packageOffset) || !workCopy.Open(workCopyPath, platform::File::Mode::Scratch))
    return CopyOutcome::Failed;
  int64_t copied = 0, block = kBlock;
  while (block == kBlock) {
    const int64_t read = package.Read(piece.data(), std::min<int64_t>(entry.packedSize - copied, kPiece));
    if (read < 0 || !workCopy.Write(piece.data(), read)) return CopyOutcome::Failed;
    int64_t walked = 0;
    do {
      block = std::min<int64_t>(read - walked, kBlock);
      walked += block;
      copied += block;
      ReportPercent(FileProgress(index, count, copied, entry.packedSize));
      if (block < kBlock || platform::TickCount() - run.messagesHandledAt >= kMessageInterval) HandleMessages(run);
      if (AbortRequested) return CopyOutcome::Aborted;
    } while (block == kBlock && walked < read);
  }
  return CopyOutcome::Copied;
}

}  // namespace

int64_t RoundHalfEven(double value) {
  double floor = std::floor(value), rest = value - floor;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0)) floor += 1;
  return int64_t(floor);
}

int FileProgress(int index, int count, int64_t copied, int64_t packedSize) {
  const int64_t band = RoundHalfEven(100.0 / count);
  return int(RoundHalfEven(index * 100.0 / count) + RoundHalfEven(double(copied * band) / double(packedSize + 1)));
}

bool ParseFileEntry(const std::string& value, FileEntry& entry) {
  std::vector<std::string> fields = SplitEntry(value, kFilesSeparator);
  if (fields.size() < 4 || !ParsePackedSize(fields[1], entry.packedSize)) return false;
  entry.target = ExpandPlaceholders(fields[0]);
  entry.existMode = fields[2];
  entry.removeOnUninstall = fields[3] == "Yes";
  return true;
}

bool ReadPackedSize(const std::string& value, int32_t& size) {
  std::vector<std::string> fields = SplitEntry(value, kFilesSeparator);
  return fields.size() >= 4 && ParsePackedSize(fields[1], size);
}

bool KeepsExistingFile(const FileEntry& entry) {
  const std::string& mode = entry.existMode;
  if (mode != "Skip" && mode != "Ask" && mode != "Overwrite only if newer") return false;
  if (!platform::FileExists(entry.target)) return false;
  if (mode == "Skip") return true;
  if (mode == "Ask")
    return ShowRunBox(FormatMessage(LangText(Message::FileExists), entry.target), platform::Icon::Question,
                      platform::Buttons::YesNo, BoxKind::ReplaceFile) != platform::Answer::Yes;
  const std::optional<double> built =
      ParseDateTime(SetupString("BuildDate"), platform::UserDateTimeFormat(), platform::Today());
  return built && FileDateTime(entry.target) >= *built;
}

// An existing file that is installed over is replaced by the extraction in one step, never
// deleted first (with rollback wanted, it is renamed aside and comes back on a failure): a
// failed extraction leaves it as it was.
FileOutcome InstallPackagedFile(platform::File& package, const std::string& value, int index, int count,
                                FileRun& run) {
  if (value.empty()) return FileOutcome::Done;
  FileEntry entry;
  // A cabinet reaching past what a 32-bit package offset can address is no package of ours.
  if (!ParseFileEntry(value, entry) || run.packageOffset + entry.packedSize > INT32_MAX) {
    ShowRunBox("The setup file is corrupted.", platform::Icon::Error, platform::Buttons::Ok, BoxKind::Notice, "");
    return FileOutcome::Fatal;
  }
  ReportItem(ShortenPath(entry.target));
  // A target that is not absolute once expanded (a placeholder that gave nothing before
  // "\\x.dat") would land relative to the current folder or drive: the run ends as when its
  // folder cannot be made, before anything is looked at or written.
  if (!path::IsAbsolute(entry.target)) {
    ShowRunBox(FormatMessage(LangText(Message::FolderError), entry.target), platform::Icon::Error,
               platform::Buttons::Ok, BoxKind::Notice);
    return FileOutcome::Fatal;
  }
  if (KeepsExistingFile(entry)) {
    LogLine({"File kept: ", entry.target});
    run.packageOffset += entry.packedSize;
    return FileOutcome::Done;
  }
  // Asked only for the log: one more look at the disk per file.
  const bool existed = InstallLogWanted() && platform::FileExists(entry.target);
  if (!CreateTargetFolders(entry, run)) return FileOutcome::Fatal;

  const std::string workCopy = WorkDir + "\\file.cab";
  platform::File workCopyFile;
  switch (CopyCabinet(package, entry, index, count, workCopy, workCopyFile, run)) {
    case CopyOutcome::Aborted: return FileOutcome::Aborted;
    case CopyOutcome::Failed:
      ShowRunBox(FormatMessage(kFileAccessDenied, workCopy), platform::Icon::Error, platform::Buttons::Ok,
                 BoxKind::Notice);
      return FileOutcome::Fatal;
    case CopyOutcome::Copied: break;
  }
  HandleMessages(run);
  run.packageOffset += entry.packedSize;
  const Aside aside = KeepAside(entry.target);
  // Read through the handle it was written with: opening it again would cost calls into the
  // system, under Wine round trips to its server.
  const bool extracted = ExtractCabinet(workCopyFile, path::FolderOf(entry.target));
  workCopyFile.Close();  // which deletes it: a failed extraction's copy is of no further use
  if (extracted) {
    FileMade(entry.target, aside);
    LogLine({(existed ? "File replaced: " : "File installed: "), entry.target});
    if (entry.removeOnUninstall) run.installedFiles.push_back(entry.target);
    return FileOutcome::Done;
  }
  PutAsideBack(entry.target, aside);
  LogLine({"File failed: ", entry.target});
  if (ShowRunBox(FormatMessage(LangText(Message::FileError), entry.target), platform::Icon::Error,
                 platform::Buttons::YesNo, BoxKind::ExtractionFailed) != platform::Answer::Yes)
    return FileOutcome::Fatal;
  InstallErrors = true;
  return FileOutcome::Done;
}
