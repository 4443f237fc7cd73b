#include "platform/sim/sim.h"
#include "platform/system.h"

namespace platform {

bool ReadOsVersion(OsVersion& version) {
  if (!sim::Machine().osVersionReadable) return false;
  version = sim::Machine().osVersion;
  return true;
}

bool ReadKernelVersion(KernelVersion& version) {
  const sim::State& machine = sim::Machine();
  if (!machine.osVersionReadable || machine.osVersion.platformId != kPlatformNt) return false;
  version = KernelVersion{machine.osVersion.major, machine.osVersion.minor, machine.osBuild};
  return true;
}

bool InternetConnected() { return sim::Machine().internetConnected; }

// Windows-1252, the code page of western systems: its small letters beyond ASCII become capitals
// too (not the sharp s, the division sign or the micro sign, which have none in the code page).
std::string UpperCaseAnsi(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) u -= 0x20;
    else if (u == 0x9A || u == 0x9C || u == 0x9E) u -= 0x10;  // s, oe and z with their marks
    else if (u == 0xFF) u = 0x9F;                               // y with diaeresis
    c = static_cast<char>(u);
  }
  return upper;
}

std::string WindowsFolder() { return sim::Machine().windowsFolder; }
std::string SystemFolder() { return sim::Machine().systemFolder; }

std::string ShellFolder(int csidl) {
  const auto& folders = sim::Machine().shellFolders;
  auto found = folders.find(csidl);
  return found == folders.end() ? std::string() : found->second;
}

unsigned SystemDefaultLanguageId() { return sim::Machine().systemLanguageId; }
std::string ShortDateToday() { return sim::Machine().shortDate; }
LocalDate Today() { return sim::Machine().today; }
DateTimeFormat UserDateTimeFormat() { return sim::Machine().dateTimeFormat; }
std::string UserDecimalSeparator() { return sim::Machine().decimalSeparator; }

}  // namespace platform
