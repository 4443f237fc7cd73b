// The process entry of the Windows programs: the process set up, then the hand-over to the
// program's own start (ProgramMain), whose result is the exit code. The window system and COM
// are the program's to start (platform::WindowSystemStarted), so that it can overlap their
// start with its own.
#include <windows.h>

#include "platform/process.h"

// libstdc++'s verbose terminate handler pulls in the demangler (tens of kilobytes). A program
// without exceptions reaches it only through a fault (a pure virtual call): it ends as any other
// failure nothing can handle, without the C runtime's box that abort() shows.
namespace __gnu_cxx {
void __verbose_terminate_handler() { platform::EndOnFailure(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A library loaded by name is taken from the system folder only, never from the folder the
  // setup was started from (a download folder, where anybody can put a DLL), where the system
  // offers the switch (Windows 8, 7 and Vista with the update); elsewhere at least never from the
  // current folder (XP SP1 and later).
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
  if (auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))))
    setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (auto setDllDirectory = reinterpret_cast<SetDllDirectoryFunction>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA"))))
    setDllDirectory("");
  return ProgramMain();
}
