// The computer a preview runs on: the simulated Windows set up as the options and the machine
// file describe it (Windows version, bitness, the user's rights and language, the system's
// folders, files and registry values already there, programs running).
#pragma once
#include <string>
#include <vector>

namespace preview {

struct MachineOptions {
  std::string windows = "10";  // 95, 98, me, nt4, 2000, xp, 2003, vista, 7, 8, 8.1, 10, 11
  int bits = 64;               // 32 or 64
  std::string rights = "admin";  // admin, poweruser, user, system (the system account)
  unsigned language = 1033;    // the system's language identifier
  std::string user = "User";   // the name of the user's profile folder
  bool internet = true;
  std::string machineFile;     // host path of the machine file, "" for none
};

// The user's choices on the wizard's pages, when the wizard shows them.
struct WizardAnswers {
  std::string installDir;  // "" keeps the proposed folder
  std::string group;       // "" keeps the proposed group
  bool noGroup = false;
  bool noDesktop = false;
  bool noQuickLaunch = false;
};

// Reads the [Machine] section of the machine file into `options` (the command line's options,
// given afterwards, win). False with `error` set when the file cannot be read.
bool ReadMachineSection(const std::string& machineFile, MachineOptions& options, std::string& error);

// Sets up the freshly reset simulated Windows. False with `error` set on a value it does not
// know or an entry of the machine file it cannot use.
bool DescribeMachine(const MachineOptions& options, std::string& error);

// The Windows versions the options know, for the help text.
const char* KnownWindowsVersions();

}  // namespace preview
