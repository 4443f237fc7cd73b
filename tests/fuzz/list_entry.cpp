// Splitting list entries: the fields joined again give the entry back, less the one empty last
// field that the split drops, as long as no line break splits it further.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "script/list_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string entry(reinterpret_cast<const char*>(data), size);
  for (const char* separator : {kFilesSeparator, kListSeparator}) {
    const auto fields = SplitEntry(entry, separator);
    if (entry.find_first_of("\r\n") != std::string::npos) continue;
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) joined += (i ? separator : "") + fields[i];
    FUZZ_CHECK(joined == entry || joined + separator == entry);
  }
  return 0;
}
