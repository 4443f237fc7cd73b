// Profile writes on the simulated Windows: the file is read, changed as the system's profile
// functions change it, and written back like any other file, so refused writes, read-only
// files and missing folders refuse it.
#include "platform/files.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace platform {

bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
  const std::string path =
      file.find_first_of("\\/") == std::string::npos ? path::Join(WindowsFolder(), file) : file;
  std::string contents;
  ReadWholeFile(path, contents);
  WriteProfileLine(contents, section, key, value);
  File out;
  return out.Open(path, File::Mode::Create) && out.Write(contents.data(), int64_t(contents.size()));
}

}  // namespace platform
