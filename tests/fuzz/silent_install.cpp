// The whole start-up and a silent installation from a fuzzed setup.ini in a valid package:
// the process always ends with one of its exit codes, never writes outside C:\, and removes
// its work folder. The cabinets are made in the process by the builder's writer: starting gcab
// for every input would cost most of the run.
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "fresh_process.h"
#include "fuzz.h"
#include "mkpackage/cab_writer.h"
#include "package_fixture.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "process_run.h"

namespace {

std::string Cabinet(const fixture::Files& files) {
  std::vector<cab::StoredFile> stored;
  for (const auto& file : files) stored.push_back({file.first, uint32_t(file.second.size())});
  std::string cabinet;
  cab::StringSink sink(cabinet);
  cab::Writer writer(sink, 1);
  bool written = writer.Begin(stored);
  for (const auto& file : files) written = written && writer.Write(file.second.data(), file.second.size());
  FUZZ_CHECK(written && writer.Finish());
  return cabinet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string cabinet = Cabinet({{"a.txt", "payload"}});
  fixture::FreshProcess();
  std::string ini = "[Setup]\nSilentInstall=1\nInstallationPath=C:\\App\n" +
                    std::string(reinterpret_cast<const char*>(data), size) + "\n[Files]\n0=<InstallDir>\\a.txt?" +
                    std::to_string(cabinet.size()) + "?Overwrite?Yes\n[Setup]\nFilesCount=1\n";
  sim::WriteFile("C:\\setup.exe", fixture::MakePackage(Cabinet(fixture::ValidConfiguration(ini)),
                                                       fixture::Placement::Trailer, 4096, cabinet));
  sim::Machine().processesStart = false;
  const int code = fixture::RunUntilEnd(FormCreate);
  FUZZ_CHECK(code >= 0 && code <= 6);
  FUZZ_CHECK(platform::ListFolder("C:\\Temp\\ZXTMP*").empty());
  // What the run left is released here, so that libFuzzer sees no more allocations than
  // releases and does not take the input for a leak (a second run and a scan of the memory).
  fixture::FreshProcess();
  return 0;
}
