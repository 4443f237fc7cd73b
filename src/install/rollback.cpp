#include "install/rollback.h"

#include "install/removal.h"
#include "install/run_progress.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "package/install_log.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "script/languages.h"
#include "script/setup_ini.h"

namespace {

// A file or folder the run made, in the order made.
struct Made {
  enum Kind { Folder, File, ReplacedFile, UnkeptFile } kind;
  std::string path;
  std::string aside;  // a replaced file's earlier content
};

bool RollbackOn = false;
std::string RollbackFolder;      // the installation folder the run's records name
std::vector<Made> RollbackJournal;

void Left(const std::string& path, std::string_view why) { LogLine({"Left: ", path, " (", why, ")"}); }

// A file the run wrote goes even when it was written read-only.
void MakeWritable(const std::string& file) {
  const uint32_t attributes = platform::ReadAttributes(file);
  if (attributes != platform::kNoAttributes && (attributes & platform::kAttrReadOnly))
    platform::WriteAttributes(file, attributes & ~platform::kAttrReadOnly);
}

void Undo(const Made& made) {
  switch (made.kind) {
    case Made::Folder:
      // Not empty: someone else put a file there meanwhile, and it keeps its folder.
      if (platform::FolderExists(made.path) && !platform::RemoveFolder(made.path))
        Left(made.path, "holds files the installation did not put there");
      return;
    case Made::File:
      MakeWritable(made.path);
      if (platform::FileExists(made.path) && !platform::RemoveFile(made.path)) Left(made.path, "in use");
      return;
    case Made::ReplacedFile:
      MakeWritable(made.path);
      if (!platform::MoveFileReplacing(made.aside, made.path))
        Left(made.path, "in use; its earlier content is kept as " + made.aside);
      return;
    case Made::UnkeptFile:
      Left(made.path, "replaced, and its earlier content could not be kept");
      return;
  }
}

// A failure that ends the process where nothing can report it undoes the run too.
void RollBackAndRemoveWorkDir() {
  RollBack();
  RemoveWorkDir();
}

}  // namespace

void StartRollbackJournal(const std::string& installFolder) {
  RollbackOn = SetupBool("Rollback");
  RollbackJournal.clear();
  if (!RollbackOn) return;
  RollbackFolder = installFolder;
  RunRecords.Open("");  // in memory: never saved
  platform::SetCleanupOnFailure(RollBackAndRemoveWorkDir);
}

bool RollbackWanted() { return RollbackOn; }

Aside KeepAside(const std::string& file) {
  Aside aside;
  if (!RollbackOn || !platform::FileExists(file)) return aside;
  aside.existed = true;
  // A name of its own beside the file: a rename within a folder never copies.
  std::string kept;
  for (size_t n = RollbackJournal.size();; ++n) {
    kept = file + "." + text::FromInt(int64_t(n)) + ".rollback";
    if (platform::ReadAttributes(kept) == platform::kNoAttributes) break;
  }
  if (platform::MoveFileReplacing(file, kept)) aside.path = kept;
  return aside;
}

void FileMade(const std::string& file, const Aside& aside) {
  if (!RollbackOn) return;
  if (!aside.existed) RollbackJournal.push_back({Made::File, file, ""});
  else if (!aside.path.empty()) RollbackJournal.push_back({Made::ReplacedFile, file, aside.path});
  else RollbackJournal.push_back({Made::UnkeptFile, file, ""});
}

void PutAsideBack(const std::string& file, const Aside& aside) {
  if (aside.path.empty() || platform::MoveFileReplacing(aside.path, file)) return;
  LogLine({"Left: ", aside.path, " (the earlier content of ", file, ")"});
}

void FoldersMade(const std::vector<std::string>& folders) {
  if (!RollbackOn) return;
  for (const std::string& folder : folders) RollbackJournal.push_back({Made::Folder, folder, ""});
}

void CompleteRollbackJournal() {
  if (!RollbackOn) return;
  for (const Made& made : RollbackJournal) {
    if (made.kind != Made::ReplacedFile) continue;
    MakeWritable(made.aside);
    // An earlier program file still running goes at the next start.
    if (!platform::RemoveFile(made.aside) && !platform::RemoveAtRestart(made.aside)) Left(made.aside, "in use");
  }
  ForgetRollbackJournal();
  platform::SetCleanupOnFailure(RemoveWorkDir);
}

void ForgetRollbackJournal() {
  RollbackOn = false;
  RollbackFolder.clear();
  RollbackJournal.clear();
  RunRecords.Release();
}

void RollBack() {
  if (!RollbackOn) return;
  RollbackOn = false;  // once, even when undoing fails on the way
  RollingBack = true;
  const std::string status = LangText("Install", 12);
  ReportStatus(status.empty() ? "Rolling back changes..." : status);
  ReportItem("");
  platform::ProcessMessages();
  LogLine({"Rolling back the installation"});
  RunRecords.WriteString("General", "InstallDir", RollbackFolder);
  Removal removal = RemovalOf(RunRecords.Snapshot(), RollbackFolder, "");
  RemoveRecordedSettings(removal);
  // The window keeps being drawn while many files go (a click on Cancel asks nothing now).
  uint32_t messagesHandledAt = platform::TickCount();
  for (auto made = RollbackJournal.rbegin(); made != RollbackJournal.rend(); ++made) {
    Undo(*made);
    if (platform::TickCount() - messagesHandledAt < kMessageInterval) continue;
    platform::ProcessMessages();
    messagesHandledAt = platform::TickCount();
  }
  ForgetRollbackJournal();
}
