// The running process: its file, its arguments, the clock, its bitness, the other processes
// of the system, and ending it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The program's own start, defined above the platform layer by each program: the process
// entry calls it once the process is set up and ends with the exit code it returns. Nothing
// may escape it.
int ProgramMain() noexcept;

namespace platform {

std::string ProgramPath();                  // full path of the running program's file
std::vector<std::string> CommandLineArgs(); // the arguments after the program name
uint32_t ClockSeed();                       // a value from the clock, for seeding the random generator

// Starts a program from a command line, no handles inherited, with a console of its own and
// normal priority, the caller's environment, `currentFolder` as its current folder ("" the
// caller's) and its window shown as `show` (an SW_ value). When it started, waits for its end
// without a time limit, and gives its exit code when asked. False when it could not be started.
bool StartProcessAndWait(const std::string& commandLine, const std::string& currentFolder, int show,
                         uint32_t* exitCode = nullptr);

// Opens a file, program or address through the shell's "open" verb, without an owner window;
// `parameters` and `folder` may be "". False when the shell could not open it.
bool ShellOpen(const std::string& file, const std::string& parameters, const std::string& folder, int show);

// Whether this program runs as a 32-bit program on 64-bit Windows, asked through
// IsWow64Process, which is looked up by name at each call: a system without it (before XP SP2)
// answers No. Failed: the system has the query, but it failed. The 64-bit build answers Yes:
// it runs on 64-bit Windows, and scripts must see the same system under both builds.
enum class Wow64Answer { No, Yes, Failed };
Wow64Answer QueryWow64();

// One entry of a snapshot of the system's processes. On Windows 9x `exeFile` holds the
// program's full path, on the NT family its file name only.
struct RunningProcess {
  uint32_t id = 0;
  std::string exeFile;
};
// The processes running now, in the order the system lists them. False when no snapshot could
// be taken or it yielded no entry.
bool ListRunningProcesses(std::vector<RunningProcess>& processes);

// Asks a running process to close as its user would: each of its top-level windows gets a
// close request (WM_CLOSE).
void RequestProcessClose(uint32_t id);
// Waits up to `milliseconds` for the process to end; true when it has ended or runs no more.
bool WaitForProcessEnd(uint32_t id, unsigned milliseconds);
// Ends the process at once. False when it could not be ended.
bool TerminateProcessById(uint32_t id);

// Ends the process with the exit code. The caller has released everything first.
[[noreturn]] void EndProcess(int exitCode);

// A failure that nothing can report or handle (memory exhausted, a container misused) ends the
// process with exit code 4, the failed run's, and no box: the clean-up the program set runs
// first, once (a failure inside it ends the process at once).
void SetCleanupOnFailure(void (*cleanup)());
[[noreturn]] void EndOnFailure();

}  // namespace platform
