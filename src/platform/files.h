// Files and folders. Paths are Windows paths (drive letter, backslashes) on both builds;
// names are compared without regard to case, as the target system does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Attribute bits, with the values Windows gives them.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrNormal = 0x80;
constexpr uint32_t kAttrReparsePoint = 0x400;  // a junction or symbolic link
constexpr uint32_t kNoAttributes = 0xFFFFFFFF;  // the path does not exist

bool FileExists(const std::string& path);    // a file, not a folder
bool FolderExists(const std::string& path);
// Creates one folder level. False when it already exists, its parent is missing, or it is refused.
bool CreateFolder(const std::string& path);
// Creates one folder level as CreateFolder does; when the process runs as an administrator,
// only Administrators and SYSTEM (full) and the user (read and run) may use it, whatever the
// folder above it allows.
bool CreatePrivateFolder(const std::string& path);
// Creates the folder and every missing folder above it, one level at a time, outermost first;
// `created` gets each folder made. False at the first level that cannot be created (`failed`
// names it); the levels made before it stay.
bool CreateFolderPath(const std::string& folder, std::vector<std::string>& created, std::string& failed);
bool RemoveFile(const std::string& path);    // fails on a read-only file, as on Windows
bool RemoveFolder(const std::string& path);  // empty folders only; never a process's current folder
// Makes the folder this process's current folder, which frees the one it had for removal.
bool SetCurrentFolder(const std::string& folder);
// Replaces `to` if it exists (not when it is read-only).
bool MoveFileReplacing(const std::string& from, const std::string& to);
// The path in its short (8.3) form, as some system settings store it; "" when the system has
// none for it.
std::string ShortPathOf(const std::string& path);
// Asks the system to delete the file, or the empty folder, when the computer next starts
// (before anything can hold it open). False when the request was refused.
bool RemoveAtRestart(const std::string& path);

uint32_t ReadAttributes(const std::string& path);  // kNoAttributes when missing
bool WriteAttributes(const std::string& path, uint32_t attributes);
// Sets creation and last-write time from an MS-DOS date and time given in local time.
bool SetFileDosTime(const std::string& path, uint16_t dosDate, uint16_t dosTime);
// The last-write time as an MS-DOS date and time in local time (two-second resolution).
bool ReadFileDosTime(const std::string& path, uint16_t& dosDate, uint16_t& dosTime);

// What tells one version of a file from the next without reading it: its size and last-write
// time, in 100-nanosecond units since 1601 as Windows counts file times.
struct FileStamp {
  int64_t size = -1;
  uint64_t writeTime = 0;
  bool operator==(const FileStamp& other) const { return size == other.size && writeTime == other.writeTime; }
};
bool ReadFileStamp(const std::string& path, FileStamp& stamp);  // false for a missing file or a folder
uint64_t CurrentFileTime();                                     // now, in the units of writeTime

struct FolderEntry {
  std::string name;  // name only, no folder part
  bool isFolder = false;
};
// Entries matching a pattern such as "C:\dir\*.lng", in the order the system lists them
// ("." and ".." left out).
std::vector<FolderEntry> ListFolder(const std::string& pattern);

// The user's temporary folder as the system gives it (with its trailing backslash).
std::string TempFolder();

// The bytes of the drive whose root folder is given ("C:\\") that the calling user may still
// fill (disk quotas honoured). False when the system cannot tell.
bool DiskSpaceAvailable(const std::string& rootFolder, int64_t& bytes);

// An open file. Closed by its destructor; moving transfers ownership.
class File {
 public:
  // Create: new or truncated, for writing; CreateNew: only a file that does not exist yet;
  // Scratch: as Create, and the file is deleted when it is closed (no separate deletion).
  enum class Mode { Read, Create, CreateNew, Scratch };
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }
  File& operator=(File&& other) noexcept;
  ~File() { Close(); }

  bool Open(const std::string& path, Mode mode);  // false leaves the file closed
  bool IsOpen() const { return handle_ != kClosed; }
  // The system's handle (the simulation's descriptor), for the platform layer's own use.
  intptr_t Handle() const { return handle_; }
  // Bytes read (0 at the end of the file), or -1 on an error.
  int64_t Read(void* buffer, int64_t count);
  bool Write(const void* buffer, int64_t count);  // all bytes or false
  bool Seek(int64_t position);
  int64_t Size();                                 // -1 on an error
  bool Truncate();                                // cuts the file at the current position
  // Creation and last-write time from an MS-DOS date and time in local time; written data
  // that follows changes the last-write time again.
  bool SetDosTime(uint16_t dosDate, uint16_t dosTime);
  void Close();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
};

// Reads a whole file; false (and `contents` empty) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace platform
