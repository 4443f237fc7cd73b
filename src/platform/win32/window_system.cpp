// The window system's start, overlapped with the caller's own start-up work.
#include "platform/ui.h"
#include "platform/win32/win32.h"

#include <objbase.h>

namespace platform {

namespace {

enum class Stage { NotStarted, Starting, Ready };
Stage Now = Stage::NotStarted;
HANDLE Starter = nullptr;  // the thread that starts it, until it is waited for

// The first device context of the process loads the display driver and sets it up for the
// whole process; what belongs to a thread (its connection, its COM apartment) comes on the
// thread that uses it.
DWORD WINAPI StartDisplay(LPVOID) {
  ReleaseDC(nullptr, GetDC(nullptr));
  return 0;
}

}  // namespace

void StartWindowSystem() {
  if (Now != Stage::NotStarted) return;
  Starter = CreateThread(nullptr, 0, StartDisplay, nullptr, 0, nullptr);
  Now = Stage::Starting;
}

void WindowSystemStarted() {
  if (Now == Stage::Ready) return;
  if (Starter) {
    WaitForSingleObject(Starter, INFINITE);
    CloseHandle(Starter);
    Starter = nullptr;
  }
  Now = Stage::Ready;
  CoInitialize(nullptr);
}

}  // namespace platform
