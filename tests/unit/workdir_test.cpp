// The work folder on the simulated Windows: made private, and removed without following a link.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/startup.h"
#include "package/shutdown.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "package_fixture.h"
#include "process_run.h"
#include "fresh_process.h"

namespace {

// The work folder is made private, and one that has become a link into another folder is
// removed as a link: what lies behind it stays.
TEST(WorkFolderTest, IsPrivateAndALinkInItsPlaceIsNeverFollowed) {
  fixture::FreshProcess();
  fixture::Files config = fixture::ValidConfiguration();
  sim::WriteFile("C:\\setup.exe", fixture::MakePackage(fixture::MakeCabinet(config), fixture::Placement::Trailer));
  ASSERT_EQ(fixture::RunUntilEnd(FormCreate), fixture::kNotEnded);
  EXPECT_EQ(sim::Machine().privateFolders, std::vector<std::string>{WorkDir});

  sim::WriteFile("C:\\Theirs\\keep.txt", "keep");
  const std::string host = sim::HostPath(WorkDir);
  ASSERT_EQ(std::system(("rm -rf '" + host + "' && ln -s '" + sim::HostPath("C:\\Theirs") + "' '" + host + "'").c_str()), 0);
  EXPECT_EQ(fixture::RunUntilEnd([] { EndSetup(ExitCode::Completed); }), 0);
  EXPECT_EQ(sim::ReadFile("C:\\Theirs\\keep.txt"), "keep");
  EXPECT_FALSE(platform::FolderExists(WorkDir));
}

}  // namespace
