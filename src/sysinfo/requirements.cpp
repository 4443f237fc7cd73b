#include "sysinfo/requirements.h"

#include "package/exit_codes.h"
#include "package/install_log.h"
#include "package/message_box.h"
#include "package/shutdown.h"
#include "platform/process.h"
#include "platform/token.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "sysinfo/frameworks.h"
#include "sysinfo/system_info.h"
#include "sysinfo/versions.h"

namespace {

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// A per-user package started by the system account, as a deployment tool deploying per machine
// starts it, would install into the system's own profile. Language files made before this
// message have no text for it.
constexpr char kPerUserAsSystem[] =
    "%s installs for a single user, but it was started by the system account: it would be installed into the "
    "system's own profile, where no user can use it.<#><#>Run the setup as the user it is for.";

std::string Text(Message message, const std::string& argument = "") {
  std::string text = LangText(message);
  if (text.empty() && message == Message::PerUserAsSystem) text = kPerUserAsSystem;
  return FormatMessage(text, argument);
}

[[noreturn]] void Fail(Message message, const std::string& argument = "") {
  ShowWarning(Text(message, argument));
  AbortSetup();
}

// The families whose flag is on, as message 3 lists them: "2000/XP/7".
std::string AllowedSystems() {
  static const struct {
    const char* key;
    const char* label;
  } kFamilies[] = {{"Win9x", "95/98/ME"}, {"WinNT", "NT"},         {"Win2000", "2000"}, {"WinXP", "XP"},
                   {"WinSrv2003", "Server 2003"}, {"WinVista", "Vista"}, {"Win7", "7"}};
  std::string list;
  for (const auto& family : kFamilies)
    if (SetupBool(family.key)) list += std::string(list.empty() ? "" : "/") + family.label;
  return list;
}

// The verdict logged; a requirement not met ends the setup.
void Require(const std::string& requirement, bool met, Message message, const std::string& argument = "") {
  LogLine({"Requirement ", requirement, (met ? ": met" : ": not met")});
  if (!met) Fail(message, message == Message::NeedsWindows ? AllowedSystems() : argument);
}

// Asks until the program has ended; the keys are read anew for every question.
void WaitForProgramToClose() {
  while (SetupBool("CloseApp") && IsProcessRunning(ExpandPlaceholders(SetupString("CloseAppFile")))) {
    std::string text = Text(Message::CloseApplication, ExpandPlaceholders(SetupString("CloseAppText")));
    if (AskStartUp(text, platform::Buttons::RetryCancel, BoxKind::ProgramToClose) != platform::Answer::Retry)
      EndSetup(ExitCode::CancelledBeforeInstall);
  }
}

struct Framework {
  const char* flag;
  std::string (*installedVersion)();
  const char* versionKey;
  Message message;
  const char* linkKey;
};

// A framework too old or missing: Yes hands its download link to the shell; either way the
// setup ends, without waiting for the download.
void CheckFramework(const Framework& framework) {
  if (!SetupBool(framework.flag)) return;
  std::string required = SetupString(framework.versionKey);
  const std::string installed = framework.installedVersion();
  const bool met = VersionAtLeast(installed, required);
  LogLine({"Requirement ", framework.flag, " ", required, " (found \"", installed, "\")", (met ? ": met" : ": not met")});
  if (met) return;
  if (AskStartUp(Text(framework.message, required), platform::Buttons::YesNo, BoxKind::FrameworkDownload) ==
      platform::Answer::Yes) {
    // An empty link would make the shell open the current folder.
    std::string link = ExpandPlaceholders(SetupString(framework.linkKey));
    if (!link.empty()) platform::ShellOpen(link, "", "", kShowNormal);
  }
  AbortSetup();
}

}  // namespace

platform::Answer AskStartUp(const std::string& text, platform::Buttons buttons, BoxKind kind) {
  platform::MessageBoxRequest box;
  box.text = text;
  box.caption = "Setup - " + AppTitle;
  box.icon = platform::Icon::Warning;
  box.buttons = buttons;
  return ShowBox(kind, box);
}

void ShowWarning(const std::string& text) { AskStartUp(text, platform::Buttons::Ok, BoxKind::Notice); }

void AbortSetup() { EndSetup(ExitCode::RequirementNotMet); }

void CheckRequirements() {
  if (SetupBool("x64")) Require("64-bit Windows", IsWow64(), Message::Needs64Bit);
  const std::string system = GetOSName();
  Require(system, SetupBool(system.c_str()), Message::NeedsWindows);
  if (SetupBool("Admin")) Require("administrator rights", IsAdminOrPowerUser(), Message::NeedsAdministrator);
  if (PerUserInstall())
    Require("a user's own account (not the system account)", !platform::RunsAsSystemAccount(),
            Message::PerUserAsSystem, PlaceholderValue(Placeholder::AppName));
  if (SetupBool("Internet")) Require("Internet connection", IsInternetConnected(), Message::NeedsInternet);
  WaitForProgramToClose();
  static const Framework kFrameworks[] = {
      {"dotNET", GetDotNetVersion, "dotNETVersion", Message::NeedsDotNet, "LinkDN"},
      {"IE", GetIEVersion, "IEVersion", Message::NeedsInternetExplorer, "LinkIE"},
      {"AR", GetAcrobatReaderVersion, "ARVersion", Message::NeedsAcrobatReader, "LinkAR"},
      {"Java", GetJavaVersion, "JavaVersion", Message::NeedsJava, "LinkJR"},
  };
  for (const Framework& framework : kFrameworks) CheckFramework(framework);
}
