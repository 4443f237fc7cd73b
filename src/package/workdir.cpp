#include "package/workdir.h"

#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"

std::string WorkDir;
bool WorkDirCreated = false;

namespace {

uint32_t randomSeed = 0;

// A linear congruential generator, the classic one of Pascal runtimes.
int RandomDigit() {
  randomSeed = randomSeed * 134775813u + 1u;
  return int((uint64_t(randomSeed) * 10u) >> 32);
}

std::string DrawName() {
  std::string name = path::WithoutTrailingBackslash(platform::TempFolder()) + "\\ZXTMP";
  for (int i = 0; i < 3; ++i) name += char('0' + RandomDigit());
  return name;
}

constexpr int kDraws = 50;  // of 1,000 names

// Removes what a folder holds, its subfolders with all they hold, then the folder; failures
// are passed over. A link or junction is removed as itself: what lies behind it is somebody
// else's.
void RemoveTree(const std::string& folder) {
  for (const platform::FolderEntry& entry : platform::ListFolder(folder + "\\*")) {
    const std::string item = path::Join(folder, entry.name);
    const uint32_t attributes = platform::ReadAttributes(item);
    if (attributes == platform::kNoAttributes) continue;
    const bool link = attributes & platform::kAttrReparsePoint;
    if (attributes & platform::kAttrDirectory) {
      if (link)
        platform::RemoveFolder(item);
      else
        RemoveTree(item);
      continue;
    }
    // An extracted file may carry the read-only attribute; it is ours to delete all the same.
    if (!link && (attributes & platform::kAttrReadOnly))
      platform::WriteAttributes(item, attributes & ~platform::kAttrReadOnly);
    platform::RemoveFile(item);
  }
  platform::RemoveFolder(folder);
}

}  // namespace

void DrawWorkDir() {
  randomSeed = platform::ClockSeed();
  WorkDir = DrawName();
}

bool CreateWorkDir() {
  for (int draw = 0; draw < kDraws; ++draw, WorkDir = DrawName()) {
    if (platform::CreatePrivateFolder(WorkDir)) {
      WorkDirCreated = true;
      return true;
    }
    // Only a name that is taken is worth another draw; anything else fails every time.
    if (platform::ReadAttributes(WorkDir) == platform::kNoAttributes) break;
  }
  WorkDir.clear();
  return false;
}

void RemoveWorkDir() {
  if (!WorkDirCreated || WorkDir.empty()) return;
  // A work folder that has become a junction or link leads into somebody else's folder: only
  // the link itself goes.
  const uint32_t folder = platform::ReadAttributes(WorkDir);
  if (folder == platform::kNoAttributes) return;
  if (folder & platform::kAttrReparsePoint)
    platform::RemoveFolder(WorkDir);
  else
    RemoveTree(WorkDir);
}
