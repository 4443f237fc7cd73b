// Silent installations on the simulated Windows in a few lines: a package of files and script
// sections written as C:\setup.exe, run from start-up to its end, and what happened.
#pragma once
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/sim/sim.h"

namespace fixture {

struct PackagedFile {
  std::string target;   // as the [Files] entry gives it; "" leaves the key out (a gap)
  std::string content;
  std::string mode = "Overwrite";
  std::string remove = "Yes";
};

// The language of installation tests: short texts for every [Install] status and [Messages]
// text that start-up and the run show, and the uninstaller's texts.
extern const char kInstallLanguage[];

// Writes C:\setup.exe: [Setup] with `setup` first (its keys win), then AppName=Wren,
// AppVersion=1.0, SilentInstall=1 and FilesCount; [Files] and the files' cabinets back to back
// (a non-empty `cabinets[i]` in place of file i's own); then the further `sections`. The
// configuration holds `language` as English.lng and the `extra` files.
void WriteInstallPackage(const std::string& setup, const std::vector<PackagedFile>& files,
                         const std::string& sections = "", const std::vector<std::string>& cabinets = {},
                         const char* language = kInstallLanguage, const Files& extra = {});

struct InstallOutcome {
  int exitCode = -1;
  std::vector<sim::MessageBoxRecord> boxes;
  std::string log;  // Uninstall.ini of the installation folder; "" when there is none
  bool workFolderLeft = false;

  std::vector<std::string> BoxTexts() const;
  // The lines of one section of the log as written ("0=...\r\n1=...\r\n"); "" when it has none.
  std::string LogSection(const std::string& name) const;
};

// Runs C:\setup.exe from start-up to its end on the simulated machine as it stands.
InstallOutcome RunInstallation();

// The two in one, on a fresh process: the package written and installed.
InstallOutcome SilentInstall(const std::string& setup, const std::string& sections,
                             const std::vector<PackagedFile>& files = {});

// A fresh process ready for an item handler called directly: the installation language as
// LangIni, an empty uninstall log open in C:\Temp (read it through UninstallIni), the item line
// bound as the wizard binds it.
void HandlerProcess();

// The texts of the boxes shown so far.
std::vector<std::string> BoxTexts();

// The lines "key=value" of a section of an uninstall log's text, in file order.
std::vector<std::string> LogSection(const std::string& log, const std::string& section);

}  // namespace fixture
