// What the platform layer reports of the real system, held against what the system itself
// says through other calls: its version, its bitness, the running processes, the user's groups
// and the code page's capitals.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/system.h"
#include "platform/token.h"

namespace {

TEST(SystemProbe, TheVersionIsTheOneTheSystemReports) {
  platform::OsVersion version;
  ASSERT_TRUE(platform::ReadOsVersion(version));
  DWORD packed = GetVersion();  // major in the low byte, minor in the next; bit 31 clear on NT
  EXPECT_EQ(version.major, LOBYTE(LOWORD(packed)));
  EXPECT_EQ(version.minor, HIBYTE(LOWORD(packed)));
  EXPECT_EQ(version.platformId, (packed & 0x80000000u) ? 1u : platform::kPlatformNt);
}

// The kernel tells its version whatever the program's manifest names: never an older one than
// the version reported to the program, and with its build.
TEST(SystemProbe, TheKernelsVersionHasItsBuild) {
  platform::OsVersion reported;
  platform::KernelVersion kernel;
  ASSERT_TRUE(platform::ReadOsVersion(reported));
  ASSERT_TRUE(platform::ReadKernelVersion(kernel));
  EXPECT_GE(kernel.major * 100 + kernel.minor, reported.major * 100 + reported.minor);
  EXPECT_GT(kernel.build, 0u);
}

// The tests run as an ordinary user, not as LocalSystem.
TEST(SystemProbe, AUserIsNotTheSystemAccount) { EXPECT_FALSE(platform::RunsAsSystemAccount()); }

TEST(SystemProbe, TheBitnessOfTheSystem) {
#ifdef _WIN64
  EXPECT_EQ(platform::QueryWow64(), platform::Wow64Answer::Yes);
#else
  BOOL wow64 = FALSE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
  EXPECT_EQ(platform::QueryWow64(), wow64 ? platform::Wow64Answer::Yes : platform::Wow64Answer::No);
#endif
}

std::map<uint32_t, std::string> SnapshotOfProcesses() {
  std::map<uint32_t, std::string> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    names[entry.th32ProcessID] = entry.szExeFile;
  CloseHandle(snapshot);
  return names;
}

// The list is the one the system's process snapshot gives: the same identifiers with the same
// names (a process that starts or ends in between aside).
TEST(SystemProbe, TheListIsTheSnapshots) {
  const std::map<uint32_t, std::string> before = SnapshotOfProcesses();
  std::vector<platform::RunningProcess> processes;
  ASSERT_TRUE(platform::ListRunningProcesses(processes));
  const std::map<uint32_t, std::string> after = SnapshotOfProcesses();
  std::map<uint32_t, std::string> listed;
  for (const auto& process : processes) listed[process.id] = process.exeFile;
  ASSERT_GE(before.size(), 2u);
  for (const auto& [id, name] : before) {
    if (!after.count(id) || after.at(id) != name) continue;
    EXPECT_EQ(listed.count(id) ? listed[id] : "<missing>", name) << "process " << id;
  }
  for (const auto& [id, name] : listed)
    EXPECT_TRUE(before.count(id) || after.count(id)) << name << " (" << id << ") is in no snapshot";
}

// This program is among the running processes, under its file name.
TEST(SystemProbe, TheSnapshotListsThisProcess) {
  std::vector<platform::RunningProcess> processes;
  ASSERT_TRUE(platform::ListRunningProcesses(processes));
  std::string own;
  for (const auto& process : processes)
    if (process.id == GetCurrentProcessId()) own = process.exeFile;
  char path[MAX_PATH + 1];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string file = path;
  file = file.substr(file.find_last_of('\\') + 1);
  EXPECT_EQ(platform::UpperCaseAnsi(own), platform::UpperCaseAnsi(file));
}

// Both ways of asking give the same answer for each built-in group.
TEST(SystemProbe, GroupMembershipBothWays) {
  std::vector<platform::TokenGroup> groups;
  ASSERT_TRUE(platform::ReadTokenGroups(groups));
  EXPECT_FALSE(groups.empty());
  for (uint32_t rid : {544u, 545u, 547u}) {
    bool inToken = false;
    for (const auto& group : groups)
      if (group.builtinRid == rid && (group.attributes & platform::kGroupEnabled) &&
          !(group.attributes & platform::kGroupUseForDenyOnly))
        inToken = true;
    platform::Membership membership = platform::CheckBuiltinGroupMembership(rid);
    ASSERT_NE(membership, platform::Membership::Unavailable) << rid;
    EXPECT_EQ(membership == platform::Membership::Member, inToken) << rid;
  }
}

TEST(SystemProbe, CapitalsOfTheAnsiCodePage) {
  EXPECT_EQ(platform::UpperCaseAnsi("setup.exe 1.0"), "SETUP.EXE 1.0");
  if (GetACP() == 1252) {
    EXPECT_EQ(platform::UpperCaseAnsi("\xE9t\xE9 \xFF\x9A"), "\xC9T\xC9 \x9F\x8A");
  }
}

}  // namespace
