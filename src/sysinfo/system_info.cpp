/*
 * Answers questions about the running system: the Windows family name, the registered owner and
 * organization, whether the current token belongs to a builtin group, whether the process runs
 * under WOW64, connectivity and running processes. Every call reads the system again; nothing is
 * cached. Answers that depend on the family treat a system whose version cannot be read as NT.
 */
#include "sysinfo/system_info.h"

#include <vector>

#include "platform/path.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/token.h"

namespace {

// Every question that depends on the family asks this: a system that does not tell its version
// is taken for the NT family, whose rights are then read from the token.
bool IsNtFamily() {
  platform::OsVersion version;
  return !platform::ReadOsVersion(version) || version.platformId == platform::kPlatformNt;
}

// The token's own groups, for systems without CheckTokenMembership: enabled, and not there
// only to deny access.
bool TokenHoldsGroup(uint32_t rid) {
  std::vector<platform::TokenGroup> groups;
  if (!platform::ReadTokenGroups(groups)) return false;
  for (const platform::TokenGroup& group : groups)
    if (group.builtinRid == rid && (group.attributes & platform::kGroupEnabled) &&
        !(group.attributes & platform::kGroupUseForDenyOnly))
      return true;
  return false;
}

}  // namespace

bool IsWow64() { return platform::QueryWow64() == platform::Wow64Answer::Yes; }

std::string GetOSName() {
  platform::OsVersion v;
  // "WinUnknow" matches the [Setup] key used for families not known here; it is also returned for
  // 6.2 and later.
  if (!platform::ReadOsVersion(v)) return "WinUnknow";
  switch (v.major) {
    case 4:
      // Version 4.0 is shared by NT 4 and Windows 95, so the platform id tells them apart.
      if (v.minor == 0) return v.platformId == platform::kPlatformNt ? "WinNT" : "Win9x";
      if (v.minor == 10 || v.minor == 90) return "Win9x";
      break;
    case 5:
      if (v.minor <= 2) return v.minor == 0 ? "Win2000" : v.minor == 1 ? "WinXP" : "WinSrv2003";
      break;
    case 6:
      if (v.minor <= 1) return v.minor == 0 ? "WinVista" : "Win7";
      break;
    case 7:
      // Major version 7 is reported as "Win7".
      return "Win7";
  }
  return "WinUnknow";
}

std::string GetRegisteredInfo(const std::string& selector) {
  // Only "user" and "company" are accepted; any other selector gives "".
  const char* name = selector == "user" ? "RegisteredOwner" : selector == "company" ? "RegisteredOrganization" : nullptr;
  if (!name) return "";
  std::string key = IsNtFamily() ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                                 : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  platform::RegistryValue value = platform::ReadRegistryValue(platform::RegistryRoot::LocalMachine, key, name);
  return value.IsText() ? value.text : "";
}

bool IsGroupMember(uint32_t rid) {
  platform::OsVersion version;
  bool known = platform::ReadOsVersion(version);
  // Systems outside the NT family have no groups, so every membership check passes there.
  if (known && version.platformId != platform::kPlatformNt) return true;
  // On version 5 and later the direct membership check is tried; if it is unavailable, or the
  // version is unknown or older, the token's groups are read instead.
  if (known && version.major >= 5) {
    platform::Membership membership = platform::CheckBuiltinGroupMembership(rid);
    if (membership != platform::Membership::Unavailable) return membership == platform::Membership::Member;
  }
  return TokenHoldsGroup(rid);
}

bool IsAdministrator() { return IsGroupMember(kAdministratorsRid); }
bool IsPowerUser() { return IsGroupMember(kPowerUsersRid); }
bool IsAdminOrPowerUser() { return IsAdministrator() || IsPowerUser(); }

bool IsInternetConnected() { return platform::InternetConnected(); }

int64_t FindProcess(const std::string& name) {
  std::vector<platform::RunningProcess> processes;
  if (!platform::ListRunningProcesses(processes)) return kNoProcess;
  // Windows 9x lists full paths, the NT family bare file names.
  std::string wanted = platform::UpperCaseAnsi(IsNtFamily() ? path::FileNameOf(name) : name);
  for (const platform::RunningProcess& process : processes)
    if (platform::UpperCaseAnsi(process.exeFile) == wanted) return process.id;
  return kNoProcess;
}

bool IsProcessRunning(const std::string& name) { return FindProcess(name) != kNoProcess; }
