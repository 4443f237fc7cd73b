/*
 * Files and folders through the Windows ANSI functions: existence tests, creating, removing and
 * moving, attributes, DOS timestamps, folder listings, free disk space and the File handle.
 * Failures come back as false, -1 or an empty string, with no error code kept. A File holds the
 * system handle as an integer, kClosed when none is open; every File method checks IsOpen first,
 * and Open closes any earlier handle before trying, so a failed Open leaves the File closed.
 */
#include "platform/files.h"
#include "platform/win32/win32.h"

namespace platform {

// False for a folder and for any path whose attributes cannot be read, whether it is missing or
// inaccessible.
bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }
bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }
bool SetCurrentFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != 0; }

// MOVEFILE_COPY_ALLOWED lets a move to another volume become a copy and a delete. Only
// ERROR_CALL_NOT_IMPLEMENTED leads to the fallback below; every other failure is final.
bool MoveFileReplacing(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return true;
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  // Windows 9x has no MoveFileEx: there the old file goes just before the new one takes its name.
  return (DeleteFileA(to.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) && MoveFileA(from.c_str(), to.c_str());
}

// GetShortPathNameA returns the length without the terminator, or the size it needs when the
// buffer is too small, so n >= sizeof buffer means too small; both that and 0 give "".
std::string ShortPathOf(const std::string& path) {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// A null destination turns the delayed move into a deletion at the next restart.
bool RemoveAtRestart(const std::string& path) {
  return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

// A failure is not reported apart: it comes back as INVALID_FILE_ATTRIBUTES, all bits set.
uint32_t ReadAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// No bits at all are written as FILE_ATTRIBUTE_NORMAL, the value that means no other attribute.
bool WriteAttributes(const std::string& path, uint32_t attributes) {
  return SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL) != 0;
}

namespace {
// DOS times are local time, so they go to UTC before being set; both creation and last-write time
// are set, and last access is left alone.
bool SetHandleDosTime(HANDLE h, uint16_t dosDate, uint16_t dosTime) {
  FILETIME local, utc;
  return DosDateTimeToFileTime(dosDate, dosTime, &local) && LocalFileTimeToFileTime(&local, &utc) &&
         SetFileTime(h, &utc, nullptr, &utc) != 0;
}
}  // namespace

bool SetFileDosTime(const std::string& path, uint16_t dosDate, uint16_t dosTime) {
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool done = SetHandleDosTime(h, dosDate, dosTime);
  CloseHandle(h);
  return done;
}

// The last-write time is converted the other way, UTC to local to DOS; DOS times have two-second
// steps and the conversion fails outside 1980 to 2107.
bool ReadFileDosTime(const std::string& path, uint16_t& dosDate, uint16_t& dosTime) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  WORD date, time;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return false;
  dosDate = date;
  dosTime = time;
  return true;
}

namespace {
// 100-nanosecond units since 1601, the two halves joined into one number.
uint64_t FileTimeValue(const FILETIME& time) { return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime; }
}  // namespace

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  stamp.size = int64_t(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
  stamp.writeTime = FileTimeValue(data.ftLastWriteTime);
  return true;
}

uint64_t CurrentFileTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return FileTimeValue(now);
}

// The pattern holds wildcards, such as "C:\\dir\\*". "." and ".." are dropped, and no match and an
// error both give an empty list.
std::vector<FolderEntry> ListFolder(const std::string& pattern) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..")
      entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return entries;
}

// "available" is what the calling user may use, after any quota, not the volume's total free
// space.
bool DiskSpaceAvailable(const std::string& rootFolder, int64_t& bytes) {
  // Looked up by name: the first Windows 95 has no GetDiskFreeSpaceExA.
  using Query = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA")));
  ULARGE_INTEGER available;
  if (!query || !query(rootFolder.c_str(), &available, nullptr, nullptr)) return false;
  bytes = static_cast<int64_t>(available.QuadPart);
  return true;
}

// Same length rule as ShortPathOf; the folder comes with its trailing backslash.
std::string TempFolder() {
  char buffer[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// A file to write is made with CREATE_NEW wherever it does not exist yet, and truncated only
// when it does: under Wine on a Linux file system a file made with CREATE_ALWAYS, even a new
// one, is written out to the disk when it is closed (measured with 100 files of 256 KB: closing
// them took ten times as long, deleting them forty times), which every work copy paid for.
namespace {
HANDLE CreateForWriting(const std::string& path, DWORD disposition, DWORD flags) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, flags,
                     nullptr);
}
}  // namespace

// Read opens only an existing file and lets others go on writing it. Only Create and Scratch fall
// back to CREATE_ALWAYS; any other writing mode fails on an existing file.
bool File::Open(const std::string& path, Mode mode) {
  Close();
  // A scratch file is kept in memory where the system can, and deleted by its last close.
  const DWORD flags =
      mode == Mode::Scratch ? FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL;
  HANDLE h = mode == Mode::Read ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                                : CreateForWriting(path, CREATE_NEW, flags);
  if (h == INVALID_HANDLE_VALUE && (mode == Mode::Create || mode == Mode::Scratch))
    h = CreateForWriting(path, CREATE_ALWAYS, flags);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

// ReadFile takes a DWORD count, so reads go in 1 GiB chunks: 3 GiB takes three calls. Zero bytes
// read means end of file, so fewer than count come back there; an error gives -1 even after part
// was read.
int64_t File::Read(void* buffer, int64_t count) {
  if (!IsOpen()) return -1;
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = count - done > 0x40000000 ? 0x40000000 : DWORD(count - done), n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), static_cast<char*>(buffer) + done, chunk, &n, nullptr))
      return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

// A write that moves no bytes counts as failure, so the loop cannot spin forever.
bool File::Write(const void* buffer, int64_t count) {
  if (!IsOpen()) return false;
  int64_t done = 0;
  while (done < count) {
    DWORD chunk = count - done > 0x40000000 ? 0x40000000 : DWORD(count - done), n = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), static_cast<const char*>(buffer) + done, chunk, &n,
                   nullptr) ||
        n == 0)
      return false;
    done += n;
  }
  return true;
}

// Negative positions are refused; a position past the end is accepted.
bool File::Seek(int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return IsOpen() && position >= 0 &&
         SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), to, nullptr, FILE_BEGIN) != 0;
}

int64_t File::Size() {
  LARGE_INTEGER size;
  if (!IsOpen() || !GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) return -1;
  return size.QuadPart;
}

bool File::SetDosTime(uint16_t dosDate, uint16_t dosTime) {
  return IsOpen() && SetHandleDosTime(reinterpret_cast<HANDLE>(handle_), dosDate, dosTime);
}

bool File::Truncate() { return IsOpen() && SetEndOfFile(reinterpret_cast<HANDLE>(handle_)) != 0; }

// Safe to call again: the handle is closed once and then marked kClosed.
void File::Close() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kClosed;
}

}  // namespace platform
