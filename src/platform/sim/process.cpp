#include "platform/process.h"
#include "platform/sim/sim.h"

namespace platform {

std::string ProgramPath() { return sim::Machine().programPath; }
std::vector<std::string> CommandLineArgs() { return sim::Machine().args; }
uint32_t ClockSeed() { return sim::Machine().clockSeed; }
// A start that fails is not recorded: the record lists the programs that ran.
bool StartProcessAndWait(const std::string& commandLine, const std::string& currentFolder, int show,
                         uint32_t* exitCode) {
  sim::State& machine = sim::Machine();
  if (!machine.processesStart) return false;
  sim::ProcessRecord record{commandLine, currentFolder, show};
  machine.processes.push_back(record);
  machine.processExitCode = 0;
  if (machine.onProcess) machine.onProcess(record);  // the program "runs" before the wait returns
  if (exitCode) *exitCode = machine.processExitCode;
  return true;
}

bool ShellOpen(const std::string& file, const std::string& parameters, const std::string& folder, int show) {
  sim::Machine().shellOpens.push_back(sim::ShellOpenRecord{file, parameters, folder, show});
  return sim::Machine().processesStart;
}

Wow64Answer QueryWow64() { return sim::Machine().wow64; }

bool ListRunningProcesses(std::vector<RunningProcess>& processes) {
  const sim::State& machine = sim::Machine();
  processes.clear();
  if (machine.processSnapshotWorks) processes = machine.runningProcesses;
  return !processes.empty();
}

namespace {
bool Remove(std::vector<RunningProcess>& processes, uint32_t id) {
  for (auto process = processes.begin(); process != processes.end(); ++process)
    if (process->id == id) {
      processes.erase(process);
      return true;
    }
  return false;
}
}  // namespace

void RequestProcessClose(uint32_t id) {
  sim::State& machine = sim::Machine();
  machine.closeRequests.push_back(id);
  for (uint32_t stubborn : machine.processesIgnoringClose)
    if (stubborn == id) return;
  Remove(machine.runningProcesses, id);
}

bool WaitForProcessEnd(uint32_t id, unsigned milliseconds) {
  sim::State& machine = sim::Machine();
  machine.pausedMilliseconds += milliseconds;
  for (const RunningProcess& process : machine.runningProcesses)
    if (process.id == id) return false;
  machine.pausedMilliseconds -= milliseconds;  // an ended process is not waited for
  return true;
}

bool TerminateProcessById(uint32_t id) {
  sim::State& machine = sim::Machine();
  if (machine.terminateRefused || !Remove(machine.runningProcesses, id)) return false;
  machine.terminatedProcesses.push_back(id);
  return true;
}

void EndProcess(int exitCode) { throw sim::ProcessEnded{exitCode}; }

// The host build raises std::bad_alloc and the containers' exceptions as usual; this end is the
// Windows runtime's, kept here so that the simulation offers the whole interface.
void SetCleanupOnFailure(void (*cleanup)()) { sim::Machine().failureCleanup = cleanup; }

void EndOnFailure() {
  if (void (*cleanup)() = sim::Machine().failureCleanup) {
    sim::Machine().failureCleanup = nullptr;
    cleanup();
  }
  EndProcess(4);
}

}  // namespace platform
