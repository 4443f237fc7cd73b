// Starting programs and commands: what the installation's commands, the earlier
// installation's uninstaller and the uninstaller's recorded commands share.
#pragma once
#include <string>

// Starts a command: with `wait` "Yes" through RunAndWait; otherwise an existing file is opened
// through the shell by its name, with the parameters, in its folder, and anything else (an
// address, a document known by name) is opened as it is, without the parameters.
void StartCommand(const std::string& program, const std::string& parameters, const std::string& wait, int show);

// Starts a program and waits for its end: the command line "\"program\" parameters", whole, and
// the program's folder (with its backslash) as the current folder. Returns whether the process
// was started.
bool RunAndWait(const std::string& program, const std::string& parameters, int show);

// Starts a command line as it is and waits for it; the log gets its exit code. False when it
// could not be started.
bool RunCommandLineAndWait(const std::string& commandLine, const std::string& currentFolder, int show);

// The command line and current folder RunAndWait starts a program with.
std::string CommandLineOf(const std::string& program, const std::string& parameters);
std::string CurrentFolderOf(const std::string& program);

// The window show code (SW_...) of a show mode, compared exactly: "Maximize" 3, "Minimize" 2,
// "Hide" 0, anything else 1 (normal).
int ShowCommandOf(const std::string& showMode);
