// Probes of the computer the setup runs on: its Windows family and bitness, the user's rights,
// the Internet connection, running programs, and who Windows is registered to. Each reads the
// system afresh when called and keeps no state.
#pragma once
#include <cstdint>
#include <string>

// The 32-bit program runs on 64-bit Windows. A 64-bit query that fails counts as "no".
bool IsWow64();

// The Windows family: "Win9x", "WinNT", "Win2000", "WinXP", "WinSrv2003", "WinVista", "Win7",
// or "WinUnknow" for any other version (6.2 and later among them) or an unreadable one. The
// names are also the [Setup] keys that allow each family.
std::string GetOSName();

// The registered owner ("user") or organization ("company") of Windows; "" when not recorded,
// recorded as another type than a string, or for any other selector.
std::string GetRegisteredInfo(const std::string& selector);

// Membership of the built-in group with the relative identifier `rid` (S-1-5-32-rid). On
// Windows 9x every user is a member; on the NT family every failure answers false.
constexpr uint32_t kAdministratorsRid = 544;
constexpr uint32_t kPowerUsersRid = 547;
bool IsGroupMember(uint32_t rid);
bool IsAdministrator();
bool IsPowerUser();
bool IsAdminOrPowerUser();

bool IsInternetConnected();

// The identifier of a running process whose program is `name`, compared without regard to case
// (by the ANSI code page's rules): on Windows 9x the full path as given, on the NT family its
// file-name part. kNoProcess when none runs or no snapshot can be taken.
constexpr int64_t kNoProcess = -1;
int64_t FindProcess(const std::string& name);
bool IsProcessRunning(const std::string& name);
