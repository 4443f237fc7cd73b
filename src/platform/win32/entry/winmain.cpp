// The process entry of the Windows programs: the process set up, then the hand-over to the
// program's own start (ProgramMain), whose result is the exit code. The window system and COM
// are the program's to start (platform::WindowSystemStarted), so that it can overlap their
// start with its own.
#include <windows.h>

#include "platform/process.h"
#include "platform/win32/win32.h"

// libstdc++'s verbose terminate handler pulls in the demangler (tens of kilobytes). A program
// without exceptions reaches it only through a fault (a pure virtual call): it ends as any other
// failure nothing can handle, without the C runtime's box that abort() shows.
namespace __gnu_cxx {
void __verbose_terminate_handler() { platform::EndOnFailure(); }
}  // namespace __gnu_cxx

namespace {

// Libraries that the window system, the common controls, rich edit and the shell load by their
// bare names while the program runs. Where the system cannot keep that search to the system
// folder (XP; Vista and 7 without their loader update) it looks in the program's own folder
// first, a download folder where anybody can put a DLL. Loaded here by full path before anything
// can load them by name (and after the search is narrowed, for what they import), each is then
// found among the loaded modules. Missing ones are passed over, without a box.
void LoadSystemLibrariesByPath() {
  static const char* const kLibraries[] = {"uxtheme.dll",  "dwmapi.dll",  "msimg32.dll",   "riched20.dll",
                                           "version.dll",  "userenv.dll", "propsys.dll",   "cryptbase.dll",
                                           "oleacc.dll",   "shfolder.dll", "setupapi.dll", "apphelp.dll",
                                           "clbcatq.dll"};
  const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  for (const char* name : kLibraries) LoadLibraryA(platform::win32::SystemFolderFile(name).c_str());
  // The common controls as the manifest selects them: a load by name is redirected to the
  // side-by-side version before any search.
  LoadLibraryA("comctl32.dll");
  SetErrorMode(errorMode);
}

}  // namespace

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
  LoadSystemLibrariesByPath();
  return ProgramMain();
}
