// Profile writes on the simulated Windows: the file is read, changed as the system's profile
// functions change it, and written back like any other file, so refused writes, read-only
// files and missing folders refuse it.
#include "platform/files.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace platform {

namespace {
// The file read, changed and written back.
template <typename Change>
bool ChangeProfile(const std::string& file, Change change) {
  const std::string path =
      file.find_first_of("\\/") == std::string::npos ? path::Join(WindowsFolder(), file) : file;
  std::string contents;
  ReadWholeFile(path, contents);
  change(contents);
  File out;
  return out.Open(path, File::Mode::Create) && out.Write(contents.data(), int64_t(contents.size()));
}
}  // namespace

bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
  if (!ChangeProfile(file, [&](std::string& contents) { WriteProfileLine(contents, section, key, value); }))
    return false;
  sim::Machine().profileWrites.push_back({file, section, key, value});
  return true;
}

bool DeleteProfileValue(const std::string& file, const std::string& section, const std::string& key) {
  return ChangeProfile(file, [&](std::string& contents) { DeleteProfileLine(contents, section, key); });
}

}  // namespace platform
