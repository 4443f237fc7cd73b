/*
 * Builds the list of requirement verdicts, reading the script's flags and texts through SetupBool
 * and SetupString and asking the machine through the sysinfo probes. Each entry holds the key,
 * what the script needs, what the machine has and whether the need is met. Entries come in a fixed
 * order: 64-bit, the Windows family, rights, Internet, a program to close, then the four
 * frameworks.
 */
#include "preview/requirements_view.h"

#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "sysinfo/frameworks.h"
#include "sysinfo/system_info.h"
#include "sysinfo/versions.h"

namespace preview {

std::vector<Requirement> CheckEachRequirement() {
  std::vector<Requirement> list;
  if (SetupBool("x64")) list.push_back({"x64", "64-bit Windows", IsWow64() ? "64-bit" : "32-bit", IsWow64()});

  static const struct {
    const char* key;
    const char* label;
  } kFamilies[] = {{"Win9x", "95/98/ME"}, {"WinNT", "NT"},       {"Win2000", "2000"},
                   {"WinXP", "XP"},       {"WinSrv2003", "Server 2003"}, {"WinVista", "Vista"},
                   {"Win7", "7"},         {"WinUnknow", "any other (8 and later)"}};
  std::string allowed;
  for (const auto& family : kFamilies)
    if (SetupBool(family.key)) allowed += std::string(allowed.empty() ? "" : "/") + family.label;
  const std::string family = GetOSName();
  // The family entry is added whatever the script sets. Its verdict looks up the key named by
  // GetOSName, so it is met only when the script sets that same key.
  list.push_back({family, "Windows " + (allowed.empty() ? std::string("(none allowed)") : allowed), family,
                  SetupBool(family.c_str())});

  if (SetupBool("Admin"))
    list.push_back({"Admin", "a member of Administrators or Power Users",
                    IsAdminOrPowerUser() ? "a member" : "not a member", IsAdminOrPowerUser()});
  if (SetupBool("Internet"))
    list.push_back({"Internet", "an Internet connection", IsInternetConnected() ? "connected" : "not connected",
                    IsInternetConnected()});
  if (SetupBool("CloseApp")) {
    const std::string program = ExpandPlaceholders(SetupString("CloseAppFile"));
    const bool running = IsProcessRunning(program);
    // The verdict is the reverse of the probe: this requirement is met when the program is not
    // running.
    list.push_back({"CloseApp", "\"" + program + "\" not running", running ? "running: the setup asks to close it" : "not running",
                    !running});
  }
  static const struct {
    const char* flag;
    const char* name;
    std::string (*installed)();
    const char* versionKey;
  } kFrameworks[] = {{"dotNET", ".NET Framework", GetDotNetVersion, "dotNETVersion"},
                     {"IE", "Internet Explorer", GetIEVersion, "IEVersion"},
                     {"AR", "Acrobat Reader", GetAcrobatReaderVersion, "ARVersion"},
                     {"Java", "Java runtime", GetJavaVersion, "JavaVersion"}};
  for (const auto& framework : kFrameworks) {
    if (!SetupBool(framework.flag)) continue;
    const std::string required = SetupString(framework.versionKey), installed = framework.installed();
    // An empty installed version is shown as "none"; the verdict comes from VersionAtLeast on the
    // two texts.
    list.push_back({framework.flag, std::string(framework.name) + " " + required,
                    installed.empty() ? "none" : installed, VersionAtLeast(installed, required)});
  }
  return list;
}

}  // namespace preview
