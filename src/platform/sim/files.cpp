// The simulated file system: Windows paths mapped onto a host folder, names resolved without
// regard to case, attributes kept beside the files, read-only honoured as Windows does.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/sim/sim.h"
#include "platform/text.h"

namespace {

// Attribute bits by host path, kept in the simulated machine's state. A file without an entry
// reads as archive. Entries move with MoveFileReplacing and are dropped when the file is removed.
std::map<std::string, uint32_t>& Attributes() { return sim::Machine().fileAttributes; }

// Files opened as scratch files, deleted when closed: host path by descriptor.
std::map<int, std::string>& ScratchFiles() {
  // Filled by File::Open in Scratch mode and emptied by File::Close, which also unlinks the host
  // file. Keyed by descriptor, so an entry lasts only while that descriptor is open.
  static std::map<int, std::string> files;
  return files;
}

// An empty host path (one HostPath rejected) is neither a folder nor a file. stat follows links,
// so a link to a folder counts as a folder.
bool IsFolder(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whole paths are compared as spelled by the caller; callers that want "C:\a\" and "C:\a" to match
// must drop the backslash themselves.
bool Listed(const std::vector<std::string>& list, const std::string& path) {
  for (const std::string& entry : list)
    if (text::SameText(entry, path)) return true;
  return false;
}

// Read-only comes only from the attribute table; the host file's permissions are not consulted.
bool ReadOnly(const std::string& host) {
  auto it = Attributes().find(host);
  return it != Attributes().end() && (it->second & platform::kAttrReadOnly);
}

// Recursive wildcard match: '*' takes any run of characters, including none, and '?' takes exactly
// one. Other characters compare by lower-cased ASCII. "*.*" therefore matches only names that
// contain a dot.
bool MatchesMask(const char* name, const char* mask) {
  if (*mask == '\0') return *name == '\0';
  if (*mask == '*') return MatchesMask(name, mask + 1) || (*name && MatchesMask(name + 1, mask));
  if (*name == '\0') return false;
  if (*mask == '?' || text::LowerAscii(*mask) == text::LowerAscii(*name)) return MatchesMask(name + 1, mask + 1);
  return false;
}

}  // namespace

namespace sim {

// Maps "X:\..." to hostRoot + "/X/..." with the drive letter upper-cased; backslashes and slashes
// both separate. Example: "c:\Dir\..\x" gives hostRoot + "/C/x".
std::string HostPath(const std::string& windowsPath) {
  std::string p = text::ReplaceAll(windowsPath, "/", "\\");
  // Relative paths, network paths, "C:" alone and "C:x" all give "", which every caller treats as
  // not found.
  if (p.size() < 3 || p[1] != ':' || p[2] != '\\') return "";  // only absolute paths with a drive
  std::string host = Machine().hostRoot + "/" + char(toupper(static_cast<unsigned char>(p[0])));
  size_t pos = 3;
  // "<=" lets the last part after the final backslash be handled; a trailing backslash yields an
  // empty part, which is skipped.
  while (pos <= p.size()) {
    size_t end = p.find('\\', pos);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Out of a folder, and at the drive's root no further ("C:\\.." is "C:\\").
      size_t cut = host.rfind('/');
      // The cut is honoured only past "hostRoot/X". Example with hostRoot "/r": "/r/C/a" has its
      // cut at 4, which is not below 4, so it becomes "/r/C". "/r/C" has its cut at 2 and stays.
      if (cut >= Machine().hostRoot.size() + 2) host.erase(cut);
      continue;
    }
    std::string match = part;
    // A name spelled as stored needs no listing of its folder (a listing per lookup made a
    // folder of many files cost the square of their number).
    struct stat exact;
    // lstat, so an entry that is a link counts even when its target is missing.
    if (lstat((host + "/" + part).c_str(), &exact) == 0) {
      host += "/" + part;
      continue;
    }
    // Otherwise the first case-insensitive match in readdir order is used. With no match, or a
    // folder that cannot be opened, the part keeps the caller's spelling, so a new file gets that
    // name.
    if (DIR* dir = opendir(host.c_str())) {
      while (dirent* entry = readdir(dir))
        if (text::SameText(entry->d_name, part)) {
          match = entry->d_name;
          break;
        }
      closedir(dir);
    }
    host += "/" + match;
  }
  return host;
}

}  // namespace sim

namespace platform {

// Only regular files count here, and only folders in FolderExists.
bool FileExists(const std::string& path) { return IsFile(sim::HostPath(path)); }
bool FolderExists(const std::string& path) { return IsFolder(sim::HostPath(path)); }

bool CreateFolder(const std::string& path) {
  // The refusal list is checked against the path as given. mkdir creates only the last level, so
  // the parent must exist and an existing folder fails.
  if (Listed(sim::Machine().refusedFolders, path)) return false;
  std::string host = sim::HostPath(path);
  return !host.empty() && mkdir(host.c_str(), 0755) == 0;
}

bool CreatePrivateFolder(const std::string& path) {
  if (!CreateFolder(path)) return false;
  // Recorded only after the folder was made.
  sim::Machine().privateFolders.push_back(path);
  return true;
}

bool RemoveFile(const std::string& path) {
  std::string host = sim::HostPath(path);
  // Folders, read-only files, files listed as in use and failed unlinks all give false. The
  // attribute entry goes only once the file is gone.
  if (!IsFile(host) || ReadOnly(host) || Listed(sim::Machine().filesInUse, path) || unlink(host.c_str()) != 0) return false;
  Attributes().erase(host);
  return true;
}

bool RemoveFolder(const std::string& folder) {
  const sim::State& machine = sim::Machine();
  const std::string plain = path::WithoutTrailingBackslash(folder);
  // Both the in-use list and the current folder are compared after dropping one trailing
  // backslash, so "C:\a\" and "C:\a" are refused alike.
  if (Listed(machine.foldersInUse, plain) || text::SameText(path::WithoutTrailingBackslash(machine.currentFolder), plain))
    return false;
  std::string host = sim::HostPath(folder);
  struct stat link;
  // A symbolic link to a folder is removed as a link, leaving its target. A link to nothing fails
  // IsFolder.
  if (lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return IsFolder(host) && unlink(host.c_str()) == 0;
  // rmdir removes only an empty folder.
  return IsFolder(host) && rmdir(host.c_str()) == 0;
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  std::string hostFrom = sim::HostPath(from), hostTo = sim::HostPath(to);
  // An existing target file is replaced by rename unless it is read-only or a folder. The write
  // refusal list is checked against `to` as spelled.
  if (!IsFile(hostFrom) || ReadOnly(hostTo) || IsFolder(hostTo)) return false;
  if (Listed(sim::Machine().refusedWrites, to)) return false;
  if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return false;
  // Attributes follow the file. A source without an entry gives the target archive, and the
  // target's old entry is overwritten.
  auto it = Attributes().find(hostFrom);
  uint32_t attributes = it == Attributes().end() ? kAttrArchive : it->second;
  if (it != Attributes().end()) Attributes().erase(it);
  Attributes()[hostTo] = attributes;
  return true;
}

std::string ShortPathOf(const std::string&) { return ""; }  // no short names here

bool RemoveAtRestart(const std::string& path) {
  // Only recorded in the machine state; nothing is removed here.
  if (sim::Machine().removalAtRestartRefused) return false;
  sim::Machine().removalsAtRestart.push_back(path);
  return true;
}

uint32_t ReadAttributes(const std::string& path) {
  std::string host = sim::HostPath(path);
  struct stat link;
  // The reparse bit marks symbolic links only. Folders report directory (plus reparse) and never
  // stored attributes.
  const uint32_t reparse = lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? kAttrReparsePoint : 0;
  if (IsFolder(host)) return kAttrDirectory | reparse;
  if (!IsFile(host)) return kNoAttributes;
  auto it = Attributes().find(host);
  if (it == Attributes().end()) return kAttrArchive;
  return it->second ? it->second : kAttrNormal;  // as Windows reports a file with none
}

bool WriteAttributes(const std::string& path, uint32_t attributes) {
  std::string host = sim::HostPath(path);
  // A folder succeeds without storing anything; a missing path fails.
  if (!IsFile(host)) return IsFolder(host);
  // Only read-only, hidden, system and archive are stored; a directory bit, for example, is
  // dropped.
  Attributes()[host] = attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
  return true;
}

namespace {
// The simulated machine's local time is UTC.
void DosToTimes(uint16_t dosDate, uint16_t dosTime, struct timespec times[2]) {
  // DOS date: years since 1980 in bits 9-15, month in 5-8, day in 0-4. DOS time: hour in 11-15,
  // minute in 5-10, two-second units in 0-4. Example: date 20591 and time 25541 are 2020-03-15
  // 12:30:10.
  struct tm t = {};
  t.tm_year = 80 + (dosDate >> 9);
  t.tm_mon = ((dosDate >> 5) & 15) - 1;
  t.tm_mday = dosDate & 31;
  t.tm_hour = dosTime >> 11;
  t.tm_min = (dosTime >> 5) & 63;
  t.tm_sec = (dosTime & 31) * 2;
  // timegm reads the fields as UTC; access and modification time get the same value.
  times[0].tv_sec = times[1].tv_sec = timegm(&t);
  times[0].tv_nsec = times[1].tv_nsec = 0;
}
}  // namespace

bool SetFileDosTime(const std::string& path, uint16_t dosDate, uint16_t dosTime) {
  std::string host = sim::HostPath(path);
  // A read-only file refuses a time change as it refuses a write.
  if (!IsFile(host) || ReadOnly(host)) return false;
  struct timespec times[2];
  DosToTimes(dosDate, dosTime, times);
  return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

bool ReadFileDosTime(const std::string& path, uint16_t& dosDate, uint16_t& dosTime) {
  struct stat st;
  std::string host = sim::HostPath(path);
  if (host.empty() || stat(host.c_str(), &st) != 0) return false;
  struct tm t;
  time_t seconds = st.st_mtime;
  gmtime_r(&seconds, &t);
  // Years before 1980 have no DOS form. Folders are accepted here, and odd seconds round down to
  // even.
  if (t.tm_year < 80) return false;
  dosDate = uint16_t((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  dosTime = uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
  return true;
}

namespace {
// FILETIME counts 100-nanosecond units from the Windows epoch. Unix seconds are shifted by this
// gap and scaled by 10,000,000, and nanoseconds are divided by 100. Example: 0 s and 150 ns give
// 11644473600 * 10^7 + 1.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600;
uint64_t FileTimeValue(const struct timespec& time) {
  return (uint64_t(time.tv_sec) + kSecondsFrom1601To1970) * 10000000 + uint64_t(time.tv_nsec) / 100;
}
}  // namespace

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
  struct stat st;
  std::string host = sim::HostPath(path);
  // Folders are refused; the size is the host file's byte count.
  if (host.empty() || stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  stamp.size = int64_t(st.st_size);
  stamp.writeTime = FileTimeValue(st.st_mtim);
  return true;
}

uint64_t CurrentFileTime() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeValue(now);
}

// The pattern splits at its last separator into a folder (mapped with its trailing separator) and
// a mask. No separator, or a folder that will not open, gives an empty list; entries come in
// readdir order.
std::vector<FolderEntry> ListFolder(const std::string& pattern) {
  std::vector<FolderEntry> entries;
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string::npos) return entries;
  std::string host = sim::HostPath(pattern.substr(0, cut + 1));
  std::string mask = pattern.substr(cut + 1);
  DIR* dir = opendir(host.c_str());
  if (!dir) return entries;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !MatchesMask(name.c_str(), mask.c_str())) continue;
    entries.push_back({name, IsFolder(host + "/" + name)});
  }
  closedir(dir);
  return entries;
}

std::string TempFolder() { return sim::Machine().tempFolder; }

bool SetCurrentFolder(const std::string& folder) {
  // Only an existing folder is accepted, and it is stored as given, without being normalized.
  if (!FolderExists(folder)) return false;
  sim::Machine().currentFolder = folder;
  return true;
}

bool DiskSpaceAvailable(const std::string& rootFolder, int64_t& bytes) {
  const auto& drives = sim::Machine().diskSpaceAvailable;
  // Only a root of exactly the form "X:\" is looked up, by its upper-cased letter. An unknown
  // drive gives false and leaves `bytes` untouched.
  auto drive = rootFolder.size() == 3 && rootFolder.substr(1) == ":\\" ? drives.find(char(std::toupper(rootFolder[0])))
                                                                        : drives.end();
  if (drive == drives.end()) return false;
  bytes = drive->second;
  return true;
}

bool File::Open(const std::string& path, Mode mode) {
  // Ends any file held before, including a scratch file's deletion, before the new open.
  Close();
  std::string host = sim::HostPath(path);
  // Folders and unmappable paths are refused in every mode.
  if (host.empty() || IsFolder(host)) return false;
  int fd;
  if (mode == Mode::Read) {
    fd = open(host.c_str(), O_RDONLY);
  } else {
    // Write modes refuse read-only and refused paths, and CreateNew refuses an existing file.
    // Every write mode truncates.
    if (ReadOnly(host) || Listed(sim::Machine().refusedWrites, path)) return false;
    bool existed = IsFile(host);
    if (existed && mode == Mode::CreateNew) return false;
    fd = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    // A newly created file gets archive, as on Windows; an existing file keeps its attributes.
    if (fd >= 0 && !existed) Attributes()[host] = kAttrArchive;
    if (fd >= 0 && mode == Mode::Scratch) ScratchFiles()[fd] = host;
  }
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

int64_t File::Read(void* buffer, int64_t count) {
  if (!IsOpen()) return -1;
  // Each Read call advances the simulated clock by a fixed step, whatever the byte count.
  sim::Machine().tickCount += sim::Machine().millisecondsPerRead;
  int64_t done = 0;
  // Loops until `count` bytes are read or end of file, so a short result means end of file.
  while (done < count) {
    ssize_t n = read(int(handle_), static_cast<char*>(buffer) + done, size_t(count - done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool File::Write(const void* buffer, int64_t count) {
  if (!IsOpen()) return false;
  int64_t done = 0;
  while (done < count) {
    ssize_t n = write(int(handle_), static_cast<const char*>(buffer) + done, size_t(count - done));
    // A write of zero bytes counts as failure so the loop cannot spin.
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool File::Seek(int64_t position) {
  // Succeeds only when lseek lands exactly on `position`; negative positions are refused.
  return IsOpen() && position >= 0 && lseek(int(handle_), off_t(position), SEEK_SET) == off_t(position);
}

int64_t File::Size() {
  struct stat st;
  if (!IsOpen() || fstat(int(handle_), &st) != 0) return -1;
  return st.st_size;
}

bool File::SetDosTime(uint16_t dosDate, uint16_t dosTime) {
  struct timespec times[2];
  DosToTimes(dosDate, dosTime, times);
  return IsOpen() && futimens(int(handle_), times) == 0;
}

bool File::Truncate() {
  if (!IsOpen()) return false;
  // Cuts at the current position. Example: after writing 10 bytes into a 100-byte file, 10 bytes
  // remain.
  off_t position = lseek(int(handle_), 0, SEEK_CUR);
  return position >= 0 && ftruncate(int(handle_), position) == 0;
}

void File::Close() {
  if (!IsOpen()) return;
  close(int(handle_));
  // Looked up by descriptor after closing, so a scratch file's host file and attribute entry go
  // with its handle.
  auto scratch = ScratchFiles().find(int(handle_));
  if (scratch != ScratchFiles().end()) {
    unlink(scratch->second.c_str());
    Attributes().erase(scratch->second);
    ScratchFiles().erase(scratch);
  }
  handle_ = kClosed;
}

}  // namespace platform
