/*
 * Simulated restart: a request succeeds only once the held shutdown privilege is enabled and
 * restarts are not refused; each outcome is recorded.
 */
#include "platform/restart.h"
#include "platform/sim/sim.h"

namespace platform {

bool RequestRestart() {
  sim::State& machine = sim::Machine();
  const bool accepted = machine.shutdownPrivilegeEnabled && !machine.restartRefused;
  machine.restartRequests.push_back(accepted);
  return accepted;
}

bool EnableShutdownPrivilege() {
  sim::State& machine = sim::Machine();
  if (machine.shutdownPrivilegeHeld) machine.shutdownPrivilegeEnabled = true;
  return machine.shutdownPrivilegeHeld;
}

}  // namespace platform
