/*
 * Puts the simulated machine and every global of the program back to its start-up value, so each
 * host test or fuzz run begins as a new process would.
 */
#include "fresh_process.h"

#include "app/startup.h"
#include "form/form1.h"
#include "form/form_window.h"
#include "install/registry_entry.h"
#include "install/rollback.h"
#include "install/run_progress.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "package/command_line.h"
#include "package/install_log.h"
#include "package/locator.h"
#include "package/message_box.h"
#include "package/package_check.h"
#include "package/workdir.h"
#include "platform/sim/sim.h"
#include "script/ini_file.h"
#include "script/languages.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"
#include "script/variables.h"
#include "wizard/page_flow.h"
#include "wizard/pages.h"

namespace fixture {

// Every mutable global of src/ is set here; the source rules test fails on one that is not.
void FreshProcess() {
  sim::Reset();
  // Globals with a default value are replaced by a freshly built object, so a member added to
  // their type is reset as well; state kept inside a module is cleared through its Forget call
  // instead.
  Form1 = TForm1();
  SentToWindow = WindowMirror();
  Application = TApplication();
  WorkDir.clear();
  WorkDirCreated = false;
  PackageOffset = 0;
  ForgetPackageCheck();  // TheCheck
  SetupIni = IniFile();
  ForgetIniFileReads();
  AppTitle.clear();
  LangIni = IniFile();
  UserVariables.clear();
  Choices = UserChoices();
  Progress = RunProgress();
  ForgetRegistryStep();  // KeptKeys
  UninstallEnabled = InstallErrors = AbortRequested = RollingBack = AssociationsWritten = false;
  UninstallIni = UninstallLog();
  ForgetRollbackJournal();  // RollbackOn, RollbackFolder, RollbackJournal, RunRecords
  // Every entry of PageEnabled is cleared, whatever the array's length.
  for (bool& entry : PageEnabled) entry = false;
  CurrentPage = 0;
  FirstActivation = false;
  UserFieldsFilled = false;
  Switches = CommandLine();
  SuppressBoxes = false;
  ForgetInstallLog();  // InstallLogState
}

}  // namespace fixture
