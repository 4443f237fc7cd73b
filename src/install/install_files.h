// The packaged files: one [Files] entry "Target?PackedSize?ExistMode?RemoveOnUninstall" after
// the other, each file's cabinet copied out of the package into the work copy "file.cab" and
// extracted to its target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ui.h"

struct FileEntry {
  std::string target;  // expanded
  int32_t packedSize = 0;
  std::string existMode;
  bool removeOnUninstall = false;
};

// False when the entry has fewer than four fields or its second is no whole decimal number.
bool ParseFileEntry(const std::string& value, FileEntry& entry);
// The entry's cabinet length alone, without expanding its target; false as above.
bool ReadPackedSize(const std::string& value, int32_t& size);

// Whether a file at the target is kept: one exists and its mode says so ("Skip", "Ask" answered
// No, "Overwrite only if newer" with a file not older than the build date). Every other mode
// installs over it without looking (under Wine, looking for a missing file reads its folder).
bool KeepsExistingFile(const FileEntry& entry);

// The bar after a block of file `index` of `count`: R(index * 100 / count) +
// R(copied * R(100 / count) / (packedSize + 1)), R rounding halves to the even neighbour.
int FileProgress(int index, int count, int64_t copied, int64_t packedSize);

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);

enum class FileOutcome {
  Done,     // installed, skipped, passed over, or failed with the user going on
  Fatal,    // the message was shown; the run must end
  Aborted,  // the user confirmed cancelling while the cabinet was copied
};

// What the file loop carries from one file to the next.
struct FileRun {
  int64_t packageOffset = 0;  // where the next file's cabinet lies in the package
  std::vector<std::string> createdFolders;  // for files recorded for removal, in creation order
  std::vector<std::string> installedFiles;  // recorded for removal, in extraction order
  uint32_t messagesHandledAt = platform::TickCount();
};

// Installs the [Files] entry `value`, file `index` of `count`, from the open package, advancing
// the run's package offset; an empty value is no file.
FileOutcome InstallPackagedFile(platform::File& package, const std::string& value, int index, int count,
                                FileRun& run);
