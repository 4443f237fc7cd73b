// The package's cabinets checked before anything is installed: damage in each part of a
// cabinet found, a block that keeps no checksum taken as it is. Cabinets made by gcab.
#include <gtest/gtest.h>

#include <functional>

#include "cabinet_fixture.h"
#include "fresh_process.h"
#include "package/package_check.h"
#include "package_fixture.h"
#include "platform/sim/sim.h"

namespace {

using cabtest::Get16;
using cabtest::Get32;
using cabtest::Put16;
using cabtest::Put32;

const char kPackage[] = "C:\\setup.exe";

// Two files in one MSZIP folder: noise, which deflate keeps in stored blocks, then a pattern it
// compresses. Blocks 0 and 1 hold the noise, the last one only the pattern.
std::string TwoFileCabinet() {
  return cabtest::MakeCabinet({{"noise.bin", fixture::Noise(40000, 3)}, {"pattern.bin", cabtest::PatternData(70000)}});
}

void FlipInBlock(std::string& cab, size_t block) { cabtest::CorruptDataBlock(cab, block); }

TEST(PackageCheckTest, DamageInEachPartOfACabinetIsFound) {
  const std::string intact = TwoFileCabinet();
  ASSERT_EQ(cabtest::ReadLayout(intact).blocks.size(), 4u);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    bool intact;
  } cases[] = {
      {"intact", [](std::string&) {}, true},
      {"signature", [](std::string& c) { c[1] = 'Z'; }, false},
      {"length in the header other than the package's", [](std::string& c) { Put32(c, 8, Get32(c, 8) + 1); }, false},
      {"version 2", [](std::string& c) { c[25] = 2; }, false},
      {"continued in a next cabinet", [](std::string& c) { Put16(c, 30, 0x0002); }, false},
      {"folder's blocks start past the end", [](std::string& c) { Put32(c, 36, uint32_t(c.size())); }, false},
      {"folder counts a block more", [](std::string& c) { Put16(c, 40, Get16(c, 40) + 1); }, false},
      {"unknown compression", [](std::string& c) { Put16(c, 42, 7); }, false},
      {"file records start past the end", [](std::string& c) { Put32(c, 16, uint32_t(c.size()) - 4); }, false},
      {"file in a folder that is not there",
       [](std::string& c) { Put16(c, cabtest::ReadLayout(c).files[1].record + 8, 1); }, false},
      {"file reaching past its folder's data",
       [](std::string& c) { Put32(c, cabtest::ReadLayout(c).files[1].record, 70001); }, false},
      {"stored block", [](std::string& c) { FlipInBlock(c, 0); }, false},
      {"compressed block", [](std::string& c) { FlipInBlock(c, 3); }, false},
      {"block's lengths", [](std::string& c) { Put16(c, cabtest::ReadLayout(c).blocks[3] + 6, 100); }, false},
      {"truncated block",
       [](std::string& c) {
         c.resize(c.size() - 10);
         Put32(c, 8, uint32_t(c.size()));
       },
       false},
      {"block without a checksum, damaged",
       [](std::string& c) {
         Put32(c, cabtest::ReadLayout(c).blocks[0], 0);
         FlipInBlock(c, 0);
       },
       true},
  };
  for (const Case& c : cases) {
    fixture::FreshProcess();
    // An intact cabinet ahead, the damaged one after it: each is read at its own place.
    std::string damaged = intact;
    c.damage(damaged);
    sim::WriteFile(kPackage, "stub" + intact + damaged + "tail");
    const std::vector<PackedCabinet> cabinets = {{4, int32_t(intact.size())},
                                                 {int64_t(4 + intact.size()), int32_t(damaged.size())}};
    EXPECT_EQ(PackageIntact(kPackage, cabinets), c.intact) << c.name;
  }
}

TEST(PackageCheckTest, ACabinetCutByTheEndOfThePackageIsDamaged) {
  fixture::FreshProcess();
  const std::string cab = TwoFileCabinet();
  sim::WriteFile(kPackage, cab.substr(0, cab.size() - 1));
  EXPECT_FALSE(PackageIntact(kPackage, {{0, int32_t(cab.size())}}));
  EXPECT_FALSE(PackageIntact("C:\\missing.exe", {}));
}

// The verdict of a check is what the check found, once it has run: set going on its thread, or
// run when the verdict is asked for first; without one prepared nothing holds the run back.
TEST(PackageCheckTest, TheVerdictWaitsForTheCheck) {
  for (const bool setGoing : {true, false}) {
    fixture::FreshProcess();
    EXPECT_TRUE(PackageCheckVerdict());
    std::string cab = TwoFileCabinet();
    FlipInBlock(cab, 2);
    sim::WriteFile(kPackage, cab);
    PreparePackageCheck(kPackage, {{0, int32_t(cab.size())}});
    EXPECT_FALSE(sim::Machine().pendingWork);  // nothing read while the first page is made
    if (setGoing) {
      StartPackageCheck();
      EXPECT_TRUE(sim::Machine().pendingWork);  // the pages are read meanwhile
    }
    EXPECT_FALSE(PackageCheckVerdict());
    EXPECT_FALSE(PackageCheckVerdict());
  }
}

}  // namespace
