// The work folder on the simulated Windows: made private, and removed whole without following a
// link.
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

// The work folder goes whole: a configuration with subfolders (a read-only file among them)
// leaves nothing behind; links inside it go as links, and what they lead to stays.
TEST(WorkFolderTest, GoesWithItsSubfoldersButNeverThroughALink) {
  fixture::FreshProcess();
  fixture::Files config = fixture::ValidConfiguration();
  config.push_back({"docs\\deep\\notes.txt", "notes"});
  sim::WriteFile("C:\\setup.exe", fixture::MakePackage(fixture::MakeCabinet(config), fixture::Placement::Trailer));
  ASSERT_EQ(fixture::RunUntilEnd(FormCreate), fixture::kNotEnded);
  ASSERT_EQ(sim::ReadFile(WorkDir + "\\docs\\deep\\notes.txt"), "notes");
  platform::WriteAttributes(WorkDir + "\\docs\\deep\\notes.txt", platform::kAttrReadOnly);

  sim::WriteFile("C:\\Theirs\\keep.txt", "keep");
  sim::WriteFile("C:\\Theirs\\sub\\kept.txt", "kept");
  const auto link = [](const std::string& target, const std::string& at) {
    return std::system(("ln -s '" + sim::HostPath(target) + "' '" + sim::HostPath(at) + "'").c_str());
  };
  ASSERT_EQ(link("C:\\Theirs", WorkDir + "\\docs\\theirs"), 0);
  ASSERT_EQ(link("C:\\Theirs\\keep.txt", WorkDir + "\\keep.txt"), 0);
  ASSERT_EQ(platform::ReadAttributes(WorkDir + "\\docs\\theirs") & platform::kAttrReparsePoint,
            platform::kAttrReparsePoint);

  EXPECT_EQ(fixture::RunUntilEnd([] { EndSetup(ExitCode::Completed); }), 0);
  EXPECT_EQ(platform::ReadAttributes(WorkDir), platform::kNoAttributes);
  EXPECT_EQ(sim::ReadFile("C:\\Theirs\\keep.txt"), "keep");
  EXPECT_EQ(sim::ReadFile("C:\\Theirs\\sub\\kept.txt"), "kept");
}

}  // namespace
