// The package locator on any file: a package it reports lies inside the file, and its
// configuration ends where a 32-bit position still reaches.
#include <climits>
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "package/locator.h"
#include "platform/sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (sim::Reset(), true);
  (void)ready;
  // Small inputs reach the fixed offset too: the input is put there as well as at the start.
  std::string file(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == 'F') file = std::string(size_t(kFixedPackageOffset), 'x') + file.substr(1);
  sim::WriteFile("C:\\setup.exe", file);
  platform::File stub;
  FUZZ_CHECK(stub.Open("C:\\setup.exe", platform::File::Mode::Read));
  PackageLocation location;
  if (LocatePackage(stub, location)) {
    const int64_t end = int64_t(location.offset) + kSizeFieldLength + location.configLength;
    FUZZ_CHECK(location.offset >= 0 && location.configLength >= 0);
    FUZZ_CHECK(end <= int64_t(file.size()) && end <= INT32_MAX);
  }
  return 0;
}
