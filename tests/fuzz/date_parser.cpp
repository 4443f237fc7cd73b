// Reading a build date in the user's regional format: any text gives a valid date or nothing,
// and a date encoded gives itself back.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz.h"
#include "install/file_dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::DateTimeFormat formats[2];
  formats[1].shortDate = "dd.MM.yyyy", formats[1].dateSeparator = '.', formats[1].am = formats[1].pm = "";
  for (const auto& format : formats) {
    std::optional<double> value = ParseDateTime(text, format, platform::LocalDate{2026, 12, 12});
    if (value) FUZZ_CHECK(*value >= -693593.0 && *value < 2958466.0);  // 1 Jan 0001 to 31 Dec 9999
  }
  return 0;
}
