/*
 * Runs one job at a time on a thread of its own. StartWork first awaits any earlier job, because
 * the new thread reads the single shared Pending slot.
 */
#include "platform/worker.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {

struct Work {
  void (*run)(void*);
  void* context;
};
Work Pending = {};
HANDLE Thread = nullptr;

DWORD WINAPI RunWork(LPVOID) {
  Pending.run(Pending.context);
  return 0;
}

}  // namespace

void StartWork(void (*work)(void*), void* context) {
  AwaitWork();
  Pending = {work, context};
  Thread = CreateThread(nullptr, 0, RunWork, nullptr, 0, nullptr);
  // No thread could be made: the work runs here, before StartWork returns.
  if (!Thread) work(context);
}

void AwaitWork() {
  if (!Thread) return;
  WaitForSingleObject(Thread, INFINITE);
  CloseHandle(Thread);
  Thread = nullptr;
}

}  // namespace platform
