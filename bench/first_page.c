/* Benchmark helper, not a test: starts a setup and measures the time until its first page is
 * shown, then ends it.
 *
 * usage: first_page CLASS PROGRAM [ARGUMENTS...]
 *   CLASS  the class of the setup's main window: "TForm1" for ours, "#32770" for NSIS's
 *
 * The first page counts as shown when a visible top-level window of CLASS belonging to the
 * started process holds a visible, enabled button with a caption, and the process then waits
 * for input with nothing left to handle (WaitForInputIdle; a WM_NULL answered as well): what
 * the setup posted to itself once its window showed has run and the window is painted. A
 * WM_NULL alone is answered before the messages posted to the window.
 * Prints "first-page MILLISECONDS"; "ended CODE" when the process ends before any page is shown
 * (a stub without a wizard window); "timeout" after 60 s. The process is ended either way.
 *
 * first_page --hold SECONDS keeps the desktop up for that long, as a user's session has it:
 * under Wine the desktop process (explorer.exe) starts with the first program that needs it
 * and ends with the last, and starting it costs a few hundred milliseconds.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Search {
  DWORD process;
  const char* windowClass;
  HWND found;
};

static BOOL CALLBACK FindButton(HWND child, LPARAM found) {
  char name[16], text[64];
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Button") == 0 && IsWindowVisible(child) && IsWindowEnabled(child) &&
      GetWindowTextA(child, text, sizeof text) > 0) {
    *(BOOL*)found = TRUE;
    return FALSE;
  }
  return TRUE;
}

static BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM param) {
  struct Search* search = (struct Search*)param;
  DWORD process = 0;
  char name[64];
  BOOL button = FALSE;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, search->windowClass) != 0) return TRUE;
  EnumChildWindows(window, FindButton, (LPARAM)&button);
  if (!button) return TRUE;
  search->found = window;
  return FALSE;
}

int main(int argc, char** argv) {
  char command[4096] = "";
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  LARGE_INTEGER frequency, start, now;
  struct Search search = {0, NULL, NULL};
  DWORD code = 0;
  DWORD_PTR result;
  int i;
  if (argc == 3 && strcmp(argv[1], "--hold") == 0) {
    GetDesktopWindow();
    Sleep((DWORD)atoi(argv[2]) * 1000);
    return 0;
  }
  if (argc < 3) {
    fprintf(stderr, "usage: first_page CLASS PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  for (i = 2; i < argc; ++i) {
    if (strlen(command) + strlen(argv[i]) + 4 >= sizeof command) return 2;
    strcat(command, i > 2 ? " \"" : "\"");
    strcat(command, argv[i]);
    strcat(command, "\"");
  }
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "cannot start %s (error %lu)\n", argv[2], GetLastError());
    return 1;
  }
  search.process = process.dwProcessId;
  search.windowClass = argv[1];
  for (;;) {
    EnumWindows(FindWindowOfProcess, (LPARAM)&search);
    if (search.found) {
      WaitForInputIdle(process.hProcess, 10000);
      SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
      QueryPerformanceCounter(&now);
      printf("first-page %.0f\n", (double)(now.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
      break;
    }
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &code);
      printf("ended %lu\n", code);
      break;
    }
    QueryPerformanceCounter(&now);
    if (now.QuadPart - start.QuadPart > 60 * frequency.QuadPart) {
      printf("timeout\n");
      break;
    }
  }
  TerminateProcess(process.hProcess, 1);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
