// Facts of the running system: its version, its folders, its shell folders, its language and
// date format, its Internet connection. A folder the system does not report is "".
#pragma once
#include <string>

namespace platform {

// The version the system reports for itself. platformId 2 is the NT family, 1 Windows 9x.
struct OsVersion {
  unsigned major = 0, minor = 0, platformId = 0;
};
constexpr unsigned kPlatformNt = 2;
bool ReadOsVersion(OsVersion& version);  // false (version untouched) when the system does not tell

// The version with its build number as the kernel tells it: unlike the version above it is not
// an older Windows's to a program whose manifest does not name the newer one. False (version
// untouched) when the system does not tell (the 9x family).
struct KernelVersion {
  unsigned major = 0, minor = 0, build = 0;
};
bool ReadKernelVersion(KernelVersion& version);

// Whether the system reports an Internet connection, of any kind.
bool InternetConnected();

// The text upper-cased by the rules of the system's ANSI code page (letters beyond ASCII too).
std::string UpperCaseAnsi(const std::string& text);

std::string WindowsFolder();
std::string SystemFolder();
// The path the shell reports for a special-folder identifier (CSIDL); "" when the system
// has no such folder.
std::string ShellFolder(int csidl);
unsigned SystemDefaultLanguageId();  // 1033 for US English
std::string ShortDateToday();        // today in the user's short date format

struct LocalDate {
  int year = 0, month = 0, day = 0;
};
LocalDate Today();  // the local date

// The user's regional settings for reading dates and times.
struct DateTimeFormat {
  std::string shortDate = "M/d/yyyy";  // the short date picture, e.g. "dd.MM.yyyy"
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string am = "AM", pm = "PM";  // designators of the 12-hour clock
};
DateTimeFormat UserDateTimeFormat();

// The decimal separator of the user's regional settings ("." when the system gives none).
std::string UserDecimalSeparator();

}  // namespace platform
