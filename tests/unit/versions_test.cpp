// Version texts compared as numbers, part by part.
#include <gtest/gtest.h>

#include "sysinfo/versions.h"

namespace {

TEST(Versions, AtLeast) {
  struct Case {
    const char* installed;
    const char* required;
    bool met;
  } cases[] = {
      // The first digit before and after the full stop, as before.
      {"4.0", "3.5", true}, {"2.0", "3.5", false}, {"0.0", "3.5", false}, {"4.0", "4.5", false},
      {"5.0", "5.0", true}, {"1.0", "1.2", false}, {"8.0.6001.18702", "3.0", true},
      // Short texts are met, either way round.
      {"", "3.0", true}, {"8", "9.0", true}, {"4.0", "", true}, {"1.0", "2", true},
      // Two digits compare as numbers.
      {"1.6", "1.10", false}, {"1.10", "1.6", true}, {"17.0", "1.8", true}, {"10.0", "9.0", true},
      {"4.8.1", "10.0", false}, {"10.0", "10.0", true}, {"11.0.9600.19596", "10.0", true},
      // Parts beyond the shorter text count as 0; leading zeros and long numbers are numbers.
      {"4.5", "4.5.0", true}, {"4.5.0", "4.5.1", false}, {"4.5.1", "4.5", true}, {"8.00", "8.0", true},
      {"123456789012345678901.0", "99999999999999999999.9", true},
      // Texts whose parts are not numbers are not met.
      {"1.x", "1.0", false}, {"4.0", "v4.0", false}, {"1.6.0_20", "1.6", false}, {"4..0", "4.0", false},
      {"4.0.", "4.0", false}, {" 4.0", "4.0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VersionAtLeast(c.installed, c.required), c.met) << c.installed << " for " << c.required;
}

}  // namespace
