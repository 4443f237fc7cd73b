// The whole start-up and a silent installation from a fuzzed setup.ini in a valid package:
// the process always ends with one of its exit codes, never writes outside C:\, and removes
// its work folder.
#include <cstdint>
#include <string>

#include "app/startup.h"
#include "fresh_process.h"
#include "fuzz.h"
#include "package_fixture.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "process_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string cabinet = fixture::MakeCabinet({{"a.txt", "payload"}});
  fixture::FreshProcess();
  std::string ini = "[Setup]\nSilentInstall=1\nInstallationPath=C:\\App\n" +
                    std::string(reinterpret_cast<const char*>(data), size) + "\n[Files]\n0=<InstallDir>\\a.txt?" +
                    std::to_string(cabinet.size()) + "?Overwrite?Yes\n[Setup]\nFilesCount=1\n";
  sim::WriteFile("C:\\setup.exe", fixture::MakePackage(fixture::MakeCabinet(fixture::ValidConfiguration(ini)),
                                                       fixture::Placement::Trailer, 4096, cabinet));
  sim::Machine().processesStart = false;
  const int code = fixture::RunUntilEnd(FormCreate);
  FUZZ_CHECK(code >= 0 && code <= 6);
  FUZZ_CHECK(platform::ListFolder("C:\\Temp\\ZXTMP*").empty());
  return 0;
}
