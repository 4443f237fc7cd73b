// The install log that /LOG asks for: plain text, one line per event, each line begun with the
// milliseconds since the program started. Every line is written when it is logged, so a
// program that is killed leaves its log up to that moment. A log that cannot be written is
// given up without a word: it never stops or changes the run.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "package/exit_codes.h"

// Marks the program's start, the zero of every line's time.
void StartInstallLog();

// Opens the log when /LOG asks for one and it is not open yet: at the /LOG file if one was
// named, else at `defaultFile`. Missing folders of its path are made; the lines logged before
// are written first. Does nothing without /LOG, when the log is open, or once it has failed.
void OpenInstallLog(const std::string& defaultFile);

// Logs one line made of the parts (until the log is opened, it is held). A line break inside
// them is written as "<#>", so every event stays one line. The parts are joined here, not by
// each caller: a line costs its caller no more than the list of its parts.
void LogLine(std::initializer_list<std::string_view> parts);

// The running program's file with its size, its arguments (the quotes put back around those
// with blanks) and the ones that are no switch of ours.
void LogCommandLine(const std::string& program, const std::vector<std::string>& args);

// The exit code with its meaning, as the last line of a program's log.
void LogExitCode(ExitCode code);

// Whether lines are logged at all (/LOG given): spares building a line nobody reads.
bool InstallLogWanted();

// Back to the state of a program's start (for tests that run several programs in one process).
void ForgetInstallLog();
