#include "install/install_run.h"

#include <string>

#include "package/install_log.h"
#include "package/shutdown.h"
#include "install/association.h"
#include "install/commands.h"
#include "install/ini_value.h"
#include "install/install_files.h"
#include "install/item_kit.h"
#include "install/other_items.h"
#include "install/registry_entry.h"
#include "install/rollback.h"
#include "install/run_progress.h"
#include "install/run_state.h"
#include "install/shortcut.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_log.h"
#include "package/locator.h"
#include "package/package_check.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/languages.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"

namespace {

// The installation folder as typed, without blanks around it and without one trailing
// backslash.
std::string NormalisedFolder(const std::string& typed) {
  std::string folder = text::Trim(typed);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The item handlers, in the order the run calls them.
struct HandlerStep {
  int status;           // [Install] text of the status line; 0: unchanged
  const char* section;  // of setup.ini
  void (*handler)(const std::string& entry);
  void (*afterwards)() = nullptr;  // once the section's entries are done
  // Before the first entry, with all of them: what the handler looks up across its section.
  void (*before)(const std::vector<std::string>& entries) = nullptr;
};

void RunInstallCommand(const std::string& entry) { RunCommand(CommandPhase::InstallRun, entry); }

const HandlerStep kHandlerSteps[] = {
    {3, "Shortcuts", CreateShortcut},
    {4, "Registry", WriteRegistryEntry, ForgetRegistryStep, PrepareRegistryStep},
    {5, "INI", WriteIniValue},
    {6, "Extensions", CreateAssociation, NotifyNewAssociations},
    {10, "Others", InstallOtherItem},
    {0, "Commands", RunInstallCommand},
};

void RunHandlerSteps() {
  for (const HandlerStep& step : kHandlerSteps) {
    if (step.status) ReportStatus(LangText("Install", step.status));
    if (step.status == 10) platform::ProcessMessages();
    const std::vector<std::string> entries = SetupIni.ReadSectionValues(step.section);
    if (step.before) step.before(entries);
    for (const std::string& entry : entries) {
      if (!InstallLogWanted()) {
        step.handler(entry);
        continue;
      }
      // InstallErrors tells this entry's failure from the ones before it.
      const bool errorsBefore = InstallErrors;
      InstallErrors = false;
      step.handler(entry);
      LogLine({"[", step.section, "] ", entry, (InstallErrors ? ": failed" : ": done")});
      InstallErrors = InstallErrors || errorsBefore;
    }
    if (step.afterwards) step.afterwards();
    if (step.status) ReportItem("");
  }
}

// Writes the log out; a log that cannot be written is reported as a failed item.
void SaveLog(const std::string& path) {
  if (!UninstallIni.SaveAs(path)) ReportItemFailure(kFileAccessDenied, path);
}

// The log's own place in the installation folder.
std::string InstalledLog(const std::string& installFolder) { return installFolder + "\\Uninstall.ini"; }

// A first installation's log goes into the installation folder as soon as that exists, so that
// a run that ends early leaves the log of what it made beside it (and, as the builder packs it
// first, the uninstaller).
void PlaceLog(const std::string& installFolder) {
  const std::string installedLog = InstalledLog(installFolder);
  if (UninstallEnabled && UninstallIni.Path() != installedLog && platform::FolderExists(installFolder))
    UninstallIni.MoveTo(installedLog);
}

// What the file loop made, in the log: the folders, then the files.
void LogWhatWasMade(const FileRun& files) {
  LogCreatedFolders(files.createdFolders);
  LogInstalledFiles(files.installedFiles);
}

// The end of a run that cannot go on (cancelled or failed): the log keeps every file and folder
// made so far, in the installation folder once that exists; in the work folder it goes with it.
[[noreturn]] void EndRun(platform::File& package, const FileRun& files, ExitCode code) {
  package.Close();
  // With rollback wanted nothing of the run stays instead, its log neither: that is never
  // written (an earlier installation's, which the run extended, stays as it was).
  if (RollbackWanted()) {
    RollBack();
    UninstallIni.Release();
    EndSetup(code);
  }
  PlaceLog(Choices.installFolder);
  if (UninstallEnabled && UninstallIni.Path() == InstalledLog(Choices.installFolder))
    LogUninstallItem("Files", UninstallIni.Path());
  LogWhatWasMade(files);
  UninstallIni.Save();
  UninstallIni.Release();
  EndSetup(code);
}

}  // namespace

void RunInstall() {
  // Nothing is written from a damaged package; the wizard's check has mostly ended by now.
  if (!PackageCheckVerdict()) FatalCorrupted();
  InstallErrors = AbortRequested = false;
  const std::string installFolder = Choices.installFolder = NormalisedFolder(Choices.installFolder);
  // A relative folder would put files wherever the process happens to stand: nothing is written.
  if (!path::IsAbsolute(installFolder)) {
    ShowRunBox(FormatMessage(LangText(Message::FolderError), installFolder), platform::Icon::Error,
               platform::Buttons::Ok, BoxKind::Notice);
    EndSetup(ExitCode::InstallFailed);
  }
  LogLine({"Installation folder: ", installFolder});
  StartRollbackJournal(installFolder);
  ReportPercent(0);
  ReportStatus(LangText("Install", 2));

  const std::string installedLog = InstalledLog(installFolder);
  UninstallIni.Open(platform::FileExists(installedLog) ? installedLog : WorkDir + "\\uninstall.ini");
  WriteLogHeader(installFolder);

  platform::File package;
  package.Open(platform::ProgramPath(), platform::File::Mode::Read);
  const int count = SetupInteger("FilesCount");
  // Nothing writes the script during the file loop: it is read once, not once for each file,
  // and its [Files] entries are found in one pass.
  const auto entries = SetupIni.Snapshot().ReadNumberedValues("Files", count);
  const std::string noEntry;
  size_t next = 0;
  FileRun files;
  files.packageOffset = PackageOffset;
  for (int index = 0; index < count; ++index) {
    const bool listed = next < entries.size() && entries[next].first == index;
    const std::string& entry = listed ? entries[next++].second : noEntry;
    switch (InstallPackagedFile(package, entry, index, count, files)) {
      case FileOutcome::Done: break;
      case FileOutcome::Fatal: EndRun(package, files, ExitCode::InstallFailed);
      case FileOutcome::Aborted: EndRun(package, files, ExitCode::CancelledDuringInstall);
    }
    PlaceLog(installFolder);
  }
  package.Close();
  if (UninstallEnabled) LogUninstallItem("Files", installedLog);
  platform::ProcessMessages();

  RunHandlerSteps();

  ReportPercent(100);
  ReportStatus(LangText("Install", 10));
  platform::ProcessMessages();
  LogWhatWasMade(files);
  if (UninstallEnabled && SetupBool("ShowAddRemove")) RegisterUninstallEntry(installFolder);

  // A first installation's log, built in the work folder, goes into the installation folder too;
  // a package without files has not made that folder yet.
  if (UninstallEnabled && !platform::FolderExists(installFolder)) {
    std::vector<std::string> created;
    std::string failed;
    platform::CreateFolderPath(installFolder, created, failed);
    LogCreatedFolders(created);
  }
  SaveLog(UninstallIni.Path());
  if (UninstallEnabled && !platform::FileExists(installedLog)) SaveLog(installedLog);
  UninstallIni.Release();
  CompleteRollbackJournal();
  platform::ProcessMessages();
}
