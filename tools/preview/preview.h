// A preview of a finished setup: the setup's own start-up and installation, run on the
// simulated Windows set up as a described machine, and what it recorded. Nothing of the host
// is touched but the simulated machine's temporary folder, which is removed at the end.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "preview/machine.h"

namespace preview {

struct Requirement {
  std::string key;        // the [Setup] key that asks for it
  std::string needs;      // what the script asks for
  std::string onMachine;  // what the machine has
  bool met = false;
};

struct MessageBox {
  std::string caption, text, icon, buttons, answer;
};

struct PackagedFile {
  std::string key;             // its [Files] key
  std::string target;          // expanded
  int64_t size = -1;           // the file's size as its cabinet stores it; -1 when unreadable
  std::string existMode;       // as written
  bool removeOnUninstall = false;
  std::string result;          // "installed", "replaced", "kept" or "not installed"
};

struct Shortcut {
  std::string file, target, arguments, description, workingFolder, iconFile;
  int iconIndex = 0;
  std::string show;  // normal, minimized, maximized, hidden
};

struct RegistryValue {
  std::string key;   // root and path: "HKEY_CURRENT_USER\Software\..."
  std::string name;  // "" for the key's default value
  std::string type;  // STRING, EXPAND, DWORD, BINARY
  std::string data;  // text; a DWORD in decimal; binary bytes as hexadecimal pairs
};

struct IniValue {
  std::string file, section, key, value;
};

struct Association {
  std::string extension, fileType, description, command, icon;
};

struct OtherItem {
  std::string kind;  // font, server, type library, wallpaper
  std::string file;
};

struct Command {
  std::string when;     // "start-up" or "installation"
  std::string kind;     // "run" (started, waited for or not) or "open" (through the shell)
  std::string program;  // the command line, or the file opened
  std::string parameters, folder;
  int show = 0;
};

struct LogSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // key, value as written
};

struct Report {
  std::string setup;  // the host path previewed
  MachineOptions machine;
  int exitCode = -1;
  std::string outcome;
  bool silentByScript = false;  // SilentInstall=1: the wizard is never shown
  bool rollback = false;        // Rollback=1: a cancel during the copy or a failure undoes the run
  std::vector<std::string> pages;
  std::vector<std::string> notes;  // choices the wizard would not offer, and other remarks
  std::string language, installDir, programGroup;
  std::string scope;  // "machine", or "user" for a per-user package (PerUser=1)
  std::vector<std::pair<std::string, std::string>> userFolders;  // a per-user package's folders, by name
  std::vector<Requirement> requirements;
  std::vector<MessageBox> messageBoxes;
  std::vector<PackagedFile> files;
  std::vector<std::string> folders;  // created, outermost first
  std::vector<std::string> otherFiles;  // written besides the packaged files (shortcuts, INI files, the log)
  std::vector<Shortcut> shortcuts;
  std::vector<RegistryValue> registry;  // every value written or changed
  std::vector<std::string> registryKeys;  // every key created
  std::vector<IniValue> ini;
  std::vector<Association> associations;
  std::vector<OtherItem> others;
  std::vector<Command> commands;
  std::vector<LogSection> uninstallLog;
  std::vector<RegistryValue> installedPrograms;
};

// Previews the setup at `setupPath` (a host path). False, with `error` set, when the machine
// cannot be described or the file cannot be read; a damaged setup is a report with its verdict.
bool RunPreview(const std::string& setupPath, const MachineOptions& machine, const WizardAnswers& choices,
                Report& report, std::string& error);

}  // namespace preview
