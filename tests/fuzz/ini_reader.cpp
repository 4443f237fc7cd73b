// The INI reader and writer on any text: values never longer than the limit, a section's
// values one per listed key, and a written value read back as written.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "platform/text.h"
#include "script/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniText ini(std::string(reinterpret_cast<const char*>(data), size));
  for (const char* section : {"", "Setup", "Files", "setup"}) {
    const auto keys = ini.ReadSection(section);
    const auto values = ini.ReadSectionValues(section);
    FUZZ_CHECK(keys.size() == values.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      FUZZ_CHECK(values[i].size() <= kIniValueLimit);
      FUZZ_CHECK(ini.ReadString(section, keys[i], "") == values[i] || keys[i] != text::Trim(keys[i]));
    }
  }
  IniLine line = ReadIniLine(ini.Contents());
  FUZZ_CHECK(line.value.size() <= kIniValueLimit && line.value.size() <= line.valueLength);
  // A plain value written into the text reads back as written, and the rest stays readable.
  IniText written(ini.Contents());
  written.WriteString("Fuzz Section", "Key", "plain value");
  FUZZ_CHECK(written.ReadString("Fuzz Section", "Key", "") == "plain value");
  return 0;
}
