// The simulated thread does its work when it is waited for: as though it had run while the
// program went on, and so that a test sees what the program did before it waited.
#include "platform/sim/sim.h"
#include "platform/worker.h"

namespace platform {

void StartWork(void (*work)(void*), void* context) {
  AwaitWork();
  sim::Machine().pendingWork = [work, context] { work(context); };
}

void AwaitWork() {
  std::function<void()> work;
  work.swap(sim::Machine().pendingWork);
  if (work) work();
}

}  // namespace platform
