#include "platform/process.h"
#include "platform/text.h"
#include "platform/win32/win32.h"

#include <shellapi.h>
#include <tlhelp32.h>
#include <winternl.h>

namespace platform {

namespace win32 {
std::string SystemFolderFile(const char* name) {
  char buffer[MAX_PATH + 1];
  UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "";
  std::string file(buffer, n);
  if (file.back() != '\\') file += '\\';
  return file + name;
}
}  // namespace win32

std::string ProgramPath() {
  char buffer[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// The arguments as the classic runtime splits the command line: blanks separate them, double
// quotes group, and the quotes themselves are dropped.
std::vector<std::string> CommandLineArgs() {
  std::vector<std::string> args = text::SplitArguments(GetCommandLineA());
  if (!args.empty()) args.erase(args.begin());  // the program's own name
  return args;
}

uint32_t ClockSeed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return GetTickCount() ^ static_cast<uint32_t>(counter.QuadPart) ^ (GetCurrentProcessId() << 16);
}

bool StartProcessAndWait(const std::string& commandLine, const std::string& currentFolder, int show,
                         uint32_t* exitCode) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process;
  std::string writableCommandLine = commandLine;  // CreateProcessA may write into it
  if (!CreateProcessA(nullptr, &writableCommandLine[0], nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr,
                      currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (exitCode) *exitCode = GetExitCodeProcess(process.hProcess, &code) ? code : 0xFFFFFFFF;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool ShellOpen(const std::string& file, const std::string& parameters, const std::string& folder, int show) {
  // ShellExecute reports success by a value above 32.
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", file.c_str(),
                                                  parameters.empty() ? nullptr : parameters.c_str(),
                                                  folder.empty() ? nullptr : folder.c_str(), show)) > 32;
}

Wow64Answer QueryWow64() {
#ifdef _WIN64
  return Wow64Answer::Yes;
#else
  // XP SP2 and later; looked up at each call, as a system without it has no 64-bit Windows.
  using QueryFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "IsWow64Process")));
  if (!query) return Wow64Answer::No;
  BOOL wow64 = FALSE;
  if (!query(GetCurrentProcess(), &wow64)) return Wow64Answer::Failed;
  return wow64 ? Wow64Answer::Yes : Wow64Answer::No;
#endif
}

namespace {

// The system's own list, in one call where ntdll offers it (the NT family): the snapshot
// functions are built on it, and Wine's map the snapshot anew for every entry they return,
// two calls into its server each. Names come as the snapshot's ANSI functions give them.
bool ListProcessesAtOnce(std::vector<RunningProcess>& processes) {
  using QueryFunction = LONG(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return false;
  constexpr LONG kBufferTooSmall = LONG(0xC0000004);  // STATUS_INFO_LENGTH_MISMATCH
  std::string buffer(64 * 1024, '\0');
  LONG status = kBufferTooSmall;
  for (int tries = 0; status == kBufferTooSmall && tries < 8; ++tries) {
    ULONG needed = 0;
    status = query(SystemProcessInformation, &buffer[0], ULONG(buffer.size()), &needed);
    if (status == kBufferTooSmall) buffer.resize(buffer.size() * 2 > needed ? buffer.size() * 2 : needed + 4096);
  }
  if (status != 0) return false;
  for (size_t at = 0;;) {
    const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + at);
    // The idle process has no name; the snapshot calls it so.
    std::string name = "[System Process]";
    if (int length = entry->ImageName.Length / 2) {
      int bytes = WideCharToMultiByte(CP_ACP, 0, entry->ImageName.Buffer, length, nullptr, 0, nullptr, nullptr);
      name.assign(size_t(bytes), '\0');
      WideCharToMultiByte(CP_ACP, 0, entry->ImageName.Buffer, length, &name[0], bytes, nullptr, nullptr);
    }
    processes.push_back({uint32_t(reinterpret_cast<uintptr_t>(entry->UniqueProcessId)), name});
    if (!entry->NextEntryOffset) break;
    at += entry->NextEntryOffset;
  }
  return true;
}

}  // namespace

bool ListRunningProcesses(std::vector<RunningProcess>& processes) {
  processes.clear();
  if (ListProcessesAtOnce(processes) && !processes.empty()) return true;
  processes.clear();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  CloseHandle(snapshot);
  return !processes.empty();
}

namespace {
BOOL CALLBACK CloseWindowOf(HWND window, LPARAM id) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(id)) PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}
}  // namespace

void RequestProcessClose(uint32_t id) { EnumWindows(CloseWindowOf, static_cast<LPARAM>(id)); }

bool WaitForProcessEnd(uint32_t id, unsigned milliseconds) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process any more
  const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

bool TerminateProcessById(uint32_t id) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
  if (!process) return false;
  const bool ended = TerminateProcess(process, 1) && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

namespace {
void (*failureCleanup)() = nullptr;
}  // namespace

void SetCleanupOnFailure(void (*cleanup)()) { failureCleanup = cleanup; }

void EndOnFailure() {
  if (void (*cleanup)() = failureCleanup) {
    failureCleanup = nullptr;  // a failure inside the clean-up comes back here and ends at once
    cleanup();
  }
  ExitProcess(4);
}

}  // namespace platform
