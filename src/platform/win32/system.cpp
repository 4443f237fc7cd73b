/*
 * Answers questions about the running system: version numbers, folders, connection state, today's
 * date and the user's locale formats. Each asks one system call; the locale readers share
 * ReadLocaleText, which leaves its output untouched when the system gives nothing, so callers keep
 * their defaults.
 */
#include <shlobj.h>

#include "platform/system.h"
#include "platform/win32/win32.h"

namespace platform {

bool ReadOsVersion(OsVersion& version) {
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  // The fields of version are written only after the call succeeds.
  if (!GetVersionExA(&info)) return false;
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  version.platformId = info.dwPlatformId;
  return true;
}

bool ReadKernelVersion(KernelVersion& version) {
  using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const auto get = ntdll ? reinterpret_cast<GetVersionFunction>(
                               reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                         : nullptr;
  OSVERSIONINFOW info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  // Zero is success; without ntdll or its export, version is left as it was.
  if (!get || get(&info) != 0) return false;
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  version.build = info.dwBuildNumber;
  return true;
}

bool InternetConnected() {
  // wininet.dll is no library every process has loaded: it is taken from the system folder,
  // never from beside setup.exe, and only by a script that asks for a connection.
  using StateFunction = BOOL(WINAPI*)(LPDWORD, DWORD);
  static StateFunction state = nullptr;
  static bool loaded = false;
  // The library is looked up once per process; a failed load is remembered too, and state then
  // stays null so every call answers false.
  if (!loaded) {
    loaded = true;
    std::string file = win32::SystemFolderFile("wininet.dll");
    HMODULE module = file.empty() ? nullptr : LoadLibraryA(file.c_str());
    if (module)
      state = reinterpret_cast<StateFunction>(
          reinterpret_cast<void*>(GetProcAddress(module, "InternetGetConnectedState")));
  }
  DWORD flags = 0;
  return state && state(&flags, 0);
}

std::string UpperCaseAnsi(const std::string& text) {
  std::string upper = text;
  // Upper-cased in place on the copy by the ANSI code page's rules; an empty string is returned as
  // is.
  if (!upper.empty()) CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
  return upper;
}

std::string WindowsFolder() {
  char buffer[MAX_PATH + 1];
  UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
  // A result of MAX_PATH or more is the size the path would need, so a path that does not fit
  // comes back empty.
  return n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string SystemFolder() {
  char buffer[MAX_PATH + 1];
  UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string();
}

std::string ShellFolder(int csidl) {
  char buffer[MAX_PATH + 1] = "";
  // S_FALSE: the system knows the folder but it does not exist; its path still counts.
  return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) ? buffer : "";
}

unsigned SystemDefaultLanguageId() { return GetSystemDefaultLangID(); }

std::string ShortDateToday() {
  char buffer[128];
  int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, sizeof buffer);
  // n counts the terminating zero: 0 is failure, 1 an empty date, and for 11 the string keeps 10
  // characters.
  return n > 1 ? std::string(buffer, n - 1) : std::string();
}

LocalDate Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

namespace {
// The user's locale setting `item`; false (and `text` untouched) when the system gives none.
bool ReadLocaleText(LCTYPE item, std::string& text) {
  char buffer[128];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer);
  if (n <= 1) return false;
  text.assign(buffer, n - 1);
  return true;
}
}  // namespace

DateTimeFormat UserDateTimeFormat() {
  DateTimeFormat format;
  ReadLocaleText(LOCALE_SSHORTDATE, format.shortDate);
  std::string separator;
  // Only the first character of each separator is kept.
  if (ReadLocaleText(LOCALE_SDATE, separator)) format.dateSeparator = separator[0];
  if (ReadLocaleText(LOCALE_STIME, separator)) format.timeSeparator = separator[0];
  ReadLocaleText(LOCALE_S1159, format.am);
  ReadLocaleText(LOCALE_S2359, format.pm);
  return format;
}

std::string UserDecimalSeparator() {
  std::string separator = ".";
  // The dot stays when the locale gives no separator.
  ReadLocaleText(LOCALE_SDECIMAL, separator);
  return separator;
}

}  // namespace platform
