// Cabinet extraction on the simulated Windows: whatever the cabinet holds, nothing is written
// outside the target folder, and a part of a multi-part set (its header's flags say a cabinet
// precedes or follows it) is refused with nothing written at all. The seeds include such parts
// and a cabinet with reserve fields.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "package/cabinet.h"
#include "platform/files.h"
#include "platform/sim/sim.h"

namespace {

size_t CountEntries(const std::string& folder) {
  size_t count = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(folder + "\\*")) {
    ++count;
    if (entry.isFolder) count += CountEntries(folder + "\\" + entry.name);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::Reset();
  sim::WriteFile("C:\\in\\file.cab", std::string(reinterpret_cast<const char*>(data), size));
  platform::CreateFolder("C:\\out");
  platform::CreateFolder("C:\\out\\target");
  const size_t before = CountEntries("C:");
  const bool extracted = ExtractCabinet("C:\\in\\file.cab", "C:\\out\\target");
  FUZZ_CHECK(CountEntries("C:") == before + CountEntries("C:\\out\\target"));
  const bool partOfSet = size >= 32 && (data[30] & 0x03) != 0;
  if (partOfSet) FUZZ_CHECK(!extracted && CountEntries("C:\\out\\target") == 0);
  return 0;
}
