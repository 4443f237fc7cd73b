#include "app/earlier_installation.h"

#include "app/startup.h"
#include "form/form1.h"
#include "install/start_command.h"
#include "install/uninstall_entry.h"
#include "package/install_log.h"
#include "package/shutdown.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/ini_file.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "sysinfo/requirements.h"

namespace {

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL
// The uninstaller has ended, but the system may still be settling what it removed.
constexpr unsigned kAfterUninstallPause = 300;

// A text value of the installed-programs entry; "" when the entry or the value is missing.
std::string RegisteredText(const char* name) {
  platform::RegistryValue value =
      platform::ReadRegistryValue(InstalledProgramsRoot(), UninstallKeyPath(), name);
  return value.IsText() ? value.text : std::string();
}

// A silent installation must not stop at the earlier uninstaller's boxes: it runs the entry's
// quiet command when there is one.
void RunEarlierUninstaller(const std::string& uninstaller) {
  const std::string quiet = SilentInstallRequested() ? RegisteredText("QuietUninstallString") : std::string();
  LogLine({"Earlier installation: uninstalling it first", (quiet.empty() ? "" : ", quietly")});
  if (quiet.empty()) RunAndWait(uninstaller, "", kShowNormal);
  else RunCommandLineAndWait(quiet, path::FolderOf(uninstaller), kShowNormal);
}

// The earlier log's program group as a group name: its ProgramGroupDir without the Programs
// menu this setup uses (compared without regard to case). "" when the log has none or the
// group lies elsewhere, such as under the other kind of Programs menu.
std::string EarlierGroup(const std::string& folder) {
  // A log without the key reads as "", which is no group either.
  std::string group = IniFile(path::Join(folder, "Uninstall.ini")).ReadString("General", "ProgramGroupDir", "");
  const std::string base = PlaceholderValue(GroupMenu()) + "\\";
  group = text::ReplaceAllIgnoringCase(group, base, "");
  // A group still holding a drive was not below the menu.
  return group.size() > 2 && group[1] != ':' ? group : std::string();
}

void InstallOver(const std::string& uninstaller) {
  TForm1& form = Form1;
  const std::string folder = path::FolderOf(uninstaller);
  form.Edit1.Text = folder;
  form.Edit1.Enabled = form.Button4.Enabled = false;
  const std::string group = EarlierGroup(folder);
  if (group.empty()) return;
  form.ComboBox1.Items.clear();
  form.ComboBox1.Items.push_back(group);
  form.ComboBox1.Select(0);
  form.ComboBox1.Enabled = form.CheckBox2.Enabled = false;
}

}  // namespace

void HandleEarlierInstallation() {
  for (bool uninstalled = false;; uninstalled = true) {
    const std::string uninstaller = RegisteredText("UninstallString");
    if (SetupInteger("UpgradeMode") != 0) {
      if (!uninstaller.empty()) LogLine({"Earlier installation: ", uninstaller, ", left as it is (UpgradeMode)"});
      return;
    }
    // A value in quotes or with arguments names no file: no earlier installation.
    if (uninstaller.empty() || !platform::FileExists(uninstaller)) return;
    LogLine({"Earlier installation: ", uninstaller});
    if (!SetupBool("PromptUninstall")) {
      LogLine({"Earlier installation: installing over it"});
      return InstallOver(uninstaller);
    }
    if (AskStartUp(FormatMessage(LangText(Message::AlreadyInstalled), PlaceholderValue(Placeholder::AppName)),
                   platform::Buttons::YesNo, BoxKind::EarlierInstallation) != platform::Answer::Yes)
      EndSetup(ExitCode::CancelledBeforeInstall);
    // Nobody answers a second question: an uninstaller that left its entry would run forever.
    if (uninstalled && SuppressBoxes) {
      LogLine({"Earlier installation: still registered after its uninstaller"});
      EndSetup(ExitCode::CancelledBeforeInstall);
    }
    // An uninstaller that does not start, or that the user cancels, leads to the question again.
    RunEarlierUninstaller(uninstaller);
    platform::Pause(kAfterUninstallPause);
  }
}
