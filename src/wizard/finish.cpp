/*
 * Carries out the finish page's choices, then releases the script state. OpenIfChosen reads each
 * target from the [Setup] script, expands its placeholders and passes it to OpenTarget, which
 * splits it into name, parameters and working folder for the shell. The script, language and user
 * variables are released only after all three targets and the restart choice are handled, because
 * the targets are read and expanded from them.
 */
#include "wizard/finish.h"

#include "form/form1.h"
#include "package/command_line.h"
#include "package/install_log.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/restart.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "script/variables.h"

namespace {

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// Where the folder part of a text ends: after its last "\" or ":", less that "\" unless it
// closes a root such as "C:\" or "\\".
size_t FolderPartLength(const std::string& text) {
  size_t end = text.find_last_of("\\:");
  if (end == std::string::npos) return 0;
  // For "C:\Apps\run.exe" the last "\" is at 7 after "s", giving 7 and "C:\Apps"; for "C:\run.exe"
  // it follows ":", giving 3 and "C:\"; with no separator the length is 0.
  if (text[end] == '\\' && end > 0 && text[end - 1] != '\\' && text[end - 1] != ':') return end;
  return end + 1;
}

std::string NamePart(const std::string& text) {
  size_t separator = text.find_last_of("\\:");
  return separator == std::string::npos ? text : text.substr(separator + 1);
}

void OpenIfChosen(const CheckBox& box, const char* key) {
  if (box.Visible && box.Checked) OpenTarget(ExpandPlaceholders(SetupString(key)));
}

}  // namespace

void OpenTarget(const std::string& target) {
  const size_t arguments = target.find(" /");
  // With no " /" and no existing folder part, nothing is split.
  if (arguments == std::string::npos && !platform::FolderExists(target.substr(0, FolderPartLength(target)))) {
    platform::ShellOpen(target, "", "", kShowNormal);
    return;
  }
  const std::string file = target.substr(0, arguments);
  const std::string parameters = arguments == std::string::npos ? "" : target.substr(arguments + 1);
  // For "C:\App\a.exe /q": name "a.exe", parameters "/q", working folder "C:\App".
  platform::ShellOpen(NamePart(file), parameters, file.substr(0, FolderPartLength(file)), kShowNormal);
}

void RestartSystem() {
  if (platform::RequestRestart()) return;
  // The second request's result is not checked.
  if (platform::EnableShutdownPrivilege()) platform::RequestRestart();
}

void FinishActions() {
  OpenIfChosen(Form1.CheckLaunchFile, "LaunchFileName");
  OpenIfChosen(Form1.CheckViewReadme, "ViewReadmeFile");
  OpenIfChosen(Form1.CheckCustomRun, "CustomActionCommand");
  // Item 0 is the first of the two items SetUpFinishPage puts in the restart group.
  if (Form1.RadioGroup1.Visible && Form1.RadioGroup1.ItemIndex == 0) {
    if (Switches.noRestart) LogLine({"Restart chosen, not carried out (/NORESTART)"});
    else RestartSystem();
  }
  LangIni = IniFile();
  SetupIni = IniFile();
  UserVariables.clear();
  RemoveWorkDir();
}

void FinishControlClick() { Form1.FocusControl(Form1.BtnNext); }
