// The builder reads a project's script as the setup does: every key the setup lists in a
// section has, for the builder, the value the setup reads.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "mkpackage/project_script.h"
#include "script/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const mkpackage::ProjectScript project(text);
  const IniText ini(text);
  for (const char* section : {"Setup", "Files"}) {
    FUZZ_CHECK(project.HasSection(section) || ini.ReadSection(section).empty());
    for (const std::string& key : ini.ReadSection(section)) {
      // A key the builder does not find reads as empty, as the setup reads a name it cannot
      // look up again (a blank before a zero byte stays in the listed name).
      const auto found = project.Find(section, key);
      FUZZ_CHECK((found ? found->value : std::string()) == ini.ReadString(section, key, ""));
    }
  }
  FUZZ_CHECK(project.Text() == text || text.compare(0, 3, "\xEF\xBB\xBF") == 0);
  return 0;
}
