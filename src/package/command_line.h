// The switches the setup and the uninstaller take, read once from the command line into a
// plain value. "/s" counts only as the first argument, exactly; every other switch is
// "/NAME" or "/NAME=value" anywhere, in any case, its value possibly in double quotes.
#pragma once
#include <string>
#include <vector>

struct CommandLine {
  bool silent = false;          // "/s" first, or /SILENT or /VERYSILENT anywhere
  bool suppressBoxes = false;   // /SUPPRESSMSGBOXES: every box takes its automatic answer
  bool noRestart = false;       // /NORESTART
  bool log = false;             // /LOG or /LOG=file
  std::string logFile;          // "" with `log`: the program's own place for it
  bool folderGiven = false;     // /DIR=folder
  std::string folder;
  std::string language;         // /LANG=name: a language file's name without ".lng"
  std::vector<std::string> ignored;  // arguments that are no switch of ours, as given
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The running program's switches, parsed at its start.
extern CommandLine Switches;

