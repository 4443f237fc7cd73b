// The parts of the file interface that are the same on every platform.
#include "platform/files.h"

#include "platform/path.h"

namespace platform {

// Closes this file's own handle before taking the other's, and marks the other closed so that its
// destructor does not close the handle now owned here; the self-check keeps a self-move from
// closing the handle it would keep.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  File file;
  if (!file.Open(path, File::Mode::Read)) return false;
  int64_t size = file.Size();
  if (size < 0) return false;
  contents.resize(size_t(size));
  // A short read fails like an error, so `contents` never holds a partly read file.
  if (file.Read(&contents[0], size) != size) {
    contents.clear();
    return false;
  }
  return true;
}

bool CreateFolderPath(const std::string& folder, std::vector<std::string>& created, std::string& failed) {
  // Each level is the path up to a backslash, or the whole path; starting past the root never
  // creates the root itself.
  for (size_t pos = path::RootLength(folder) + 1; pos <= folder.size(); ++pos) {
    // Skips characters inside a name and any level ending in a backslash, so doubled or trailing
    // backslashes give no extra level.
    if ((pos < folder.size() && folder[pos] != '\\') || folder[pos - 1] == '\\') continue;
    const std::string level = folder.substr(0, pos);
    if (FolderExists(level)) continue;
    if (!CreateFolder(level)) {
      failed = level;
      return false;
    }
    created.push_back(level);
  }
  return true;
}

}  // namespace platform
