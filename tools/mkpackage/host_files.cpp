// The one platform function the script reader needs, over the host's files: the tool reads
// project files by their host paths.
#include "host_file.h"
#include "platform/files.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  if (host::ReadFile(path, contents)) return true;
  contents.clear();
  return false;
}

}  // namespace platform
