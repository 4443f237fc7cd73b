// The platform functions the script reader needs, over the host's files: the tool reads
// project files by their host paths, each anew (it gives no stamp to keep a reading by).
#include "host_file.h"
#include "platform/files.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  if (host::ReadFile(path, contents)) return true;
  contents.clear();
  return false;
}

bool ReadFileStamp(const std::string&, FileStamp&) { return false; }
uint64_t CurrentFileTime() { return 0; }

}  // namespace platform
