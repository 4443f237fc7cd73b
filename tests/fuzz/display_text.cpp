// Placeholder expansion, FormatMessage and ShortenPath on any text and argument.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "platform/sim/sim.h"
#include "script/display_text.h"
#include "script/placeholders.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (sim::Reset(), true);
  (void)ready;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string text = input.substr(0, cut), argument = cut == std::string::npos ? "" : input.substr(cut + 1);
  UserVariables.clear();
  DefineVariable(argument);
  const std::string expanded = ExpandPlaceholders(text);
  // FormatMessage puts the argument in once at most: what it adds is the argument.
  const std::string formatted = FormatMessage(text, argument);
  FUZZ_CHECK(formatted.size() <= text.size() * 2 + argument.size());
  const std::string shortened = ShortenPath(text);
  FUZZ_CHECK(shortened.size() <= text.size() + 4);
  (void)expanded;
  return 0;
}
