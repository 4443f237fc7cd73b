// The system probes against the simulated Windows: the Windows family by version, bitness,
// the registered owner, group membership on both ways of asking, and finding running programs
// as each family names them.
#include <gtest/gtest.h>

#include "platform/sim/sim.h"
#include "sysinfo/system_info.h"

using platform::RegistryRoot;

namespace {

// Platform ids handed to SetVersion: the 9x family is given as the literal 1, NT by the platform's
// own constant.
constexpr unsigned k9x = 1, kNt = platform::kPlatformNt;

// Only the version fields change, so callers reset the simulation first when a case must not
// inherit anything else from the one before.
void SetVersion(unsigned major, unsigned minor, unsigned platformId) {
  sim::Machine().osVersion = platform::OsVersion{major, minor, platformId};
}

// Field order is rid, then attributes, as the aggregate initialiser of TokenGroup takes them.
platform::TokenGroup Builtin(uint32_t rid, uint32_t attributes) { return {rid, attributes}; }

// Each case pins the exact string GetOSName returns. The major and minor version both count, and
// so does the platform id: 4.0 gives Win9x on platform 1 but WinNT on NT.
TEST(SystemInfo, NamesTheWindowsFamilyFromTheVersion) {
  struct Case {
    unsigned major, minor, platformId;
    const char* name;
  } cases[] = {
      {4, 0, k9x, "Win9x"},       {4, 0, kNt, "WinNT"},        {4, 10, k9x, "Win9x"},      {4, 90, k9x, "Win9x"},
      {4, 1, k9x, "WinUnknow"},   {5, 0, kNt, "Win2000"},      {5, 1, kNt, "WinXP"},       {5, 2, kNt, "WinSrv2003"},
      {5, 3, kNt, "WinUnknow"},   {6, 0, kNt, "WinVista"},     {6, 1, kNt, "Win7"},        {6, 2, kNt, "WinUnknow"},
      {6, 3, kNt, "WinUnknow"},   {7, 5, kNt, "Win7"},         {10, 0, kNt, "WinUnknow"},  {3, 51, kNt, "WinUnknow"},
  };
  // Resetting before every case means a case's answer comes from its own version alone. The
  // streamed text names the failing version, for example "5.3 platform ..." for the 5.3 case.
  for (const Case& c : cases) {
    sim::Reset();
    SetVersion(c.major, c.minor, c.platformId);
    EXPECT_EQ(GetOSName(), c.name) << c.major << "." << c.minor << " platform " << c.platformId;
  }
  // A version that cannot be read at all falls back to the same "WinUnknow" as an unrecognised
  // one.
  sim::Reset();
  sim::Machine().osVersionReadable = false;
  EXPECT_EQ(GetOSName(), "WinUnknow");
}

TEST(SystemInfo, RunsOn64BitWindowsOnlyWhenTheQuerySaysSo) {
  sim::Reset();
  // Only an explicit Yes counts as 64-bit; a query that fails is treated like No.
  for (auto answer : {platform::Wow64Answer::No, platform::Wow64Answer::Yes, platform::Wow64Answer::Failed}) {
    sim::Machine().wow64 = answer;
    EXPECT_EQ(IsWow64(), answer == platform::Wow64Answer::Yes) << int(answer);
  }
}

// Both family keys are filled with different values, so each answer shows which key was read. The
// reset machine belongs to the NT family, since the first four checks get the NT values before any
// version is set.
TEST(SystemInfo, RegisteredOwnerAndOrganizationComeFromTheFamilysKey) {
  sim::Reset();
  const char kNtKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  const char k9xKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  sim::SetRegistryString(RegistryRoot::LocalMachine, kNtKey, "RegisteredOwner", "Ann NT");
  // An expandable string is still accepted as the organisation's name.
  sim::SetRegistryString(RegistryRoot::LocalMachine, kNtKey, "RegisteredOrganization", "Acme NT",
                         platform::RegistryType::ExpandString);
  sim::SetRegistryString(RegistryRoot::LocalMachine, k9xKey, "RegisteredOwner", "Ann 9x");
  sim::SetRegistryDword(RegistryRoot::LocalMachine, k9xKey, "RegisteredOrganization", 7);

  EXPECT_EQ(GetRegisteredInfo("user"), "Ann NT");
  EXPECT_EQ(GetRegisteredInfo("company"), "Acme NT");
  EXPECT_EQ(GetRegisteredInfo("User"), "");  // the selector is exact
  EXPECT_EQ(GetRegisteredInfo("owner"), "");

  // Version 4.10 on platform 1 is the 9x family, so the lookups switch to the key without "NT".
  SetVersion(4, 10, k9x);
  EXPECT_EQ(GetRegisteredInfo("user"), "Ann 9x");
  EXPECT_EQ(GetRegisteredInfo("company"), "");  // a number is no name
  // With no values at all the answer is an empty string, the same as for an unknown selector.
  sim::Machine().registry.clear();
  EXPECT_EQ(GetRegisteredInfo("user"), "");
}

// Each way of asking answers differently from the other where the test can tell which one was
// taken: CheckTokenMembership from Windows 2000 on when the system has it, the token's own
// groups before that or without it.
TEST(SystemInfo, GroupMembershipOnBothWaysOfAsking) {
  // A group is only usable in these cases when it carries kEnabled; kDenyOnly marks a group that
  // must not count.
  const uint32_t kEnabled = platform::kGroupEnabled, kDenyOnly = platform::kGroupUseForDenyOnly;
  // The flags steer the simulated Windows. checkPresent and checkFails describe
  // CheckTokenMembership, groupsReadable says whether the token's group list can be read, and the
  // last two fields are the expected answers.
  struct Case {
    const char* what;
    unsigned major, platformId;
    bool checkPresent, checkFails, groupsReadable;
    std::vector<platform::TokenGroup> groups;
    bool administrator, powerUser;
  } cases[] = {
      {"9x: everyone is a member", 4, k9x, false, false, false, {}, true, true},
      {"XP, CheckTokenMembership: administrator", 5, kNt, true, false, false, {Builtin(544, kEnabled)}, true, false},
      {"XP, CheckTokenMembership: power user", 5, kNt, true, false, false, {Builtin(547, 7)}, false, true},
      {"XP, CheckTokenMembership fails", 5, kNt, true, true, true, {Builtin(544, kEnabled)}, false, false},
      {"XP without CheckTokenMembership: the token's groups", 5, kNt, false, false, true,
       {Builtin(544, kEnabled), Builtin(547, kEnabled)}, true, true},
      {"NT 4: the token's groups, even with CheckTokenMembership", 4, kNt, true, true, true,
       {Builtin(544, kEnabled)}, true, false},
      {"NT 4: a group for denying only does not count", 4, kNt, false, false, true,
       {Builtin(544, kEnabled | kDenyOnly), Builtin(547, 0)}, false, false},
      {"NT 4: other groups do not count", 4, kNt, false, false, true,
       {Builtin(0, kEnabled), Builtin(545, kEnabled)}, false, false},
      {"NT 4: the groups cannot be read", 4, kNt, false, false, false, {Builtin(544, kEnabled)}, false, false},
  };
  // Two cases show which way was taken. "XP, CheckTokenMembership fails" has readable groups with
  // 544 enabled, yet both answers are false, so on 5.x a failing call does not fall back to the
  // group list. "NT 4 ... even with CheckTokenMembership" has the call present and failing, yet
  // still answers administrator, so before version 5 only the group list is read.
  for (const Case& c : cases) {
    sim::Reset();
    SetVersion(c.major, 0, c.platformId);
    sim::State& machine = sim::Machine();
    machine.checkTokenMembershipPresent = c.checkPresent;
    machine.checkTokenMembershipFails = c.checkFails;
    machine.tokenGroupsReadable = c.groupsReadable;
    machine.tokenGroups = c.groups;
    EXPECT_EQ(IsAdministrator(), c.administrator) << c.what;
    EXPECT_EQ(IsPowerUser(), c.powerUser) << c.what;
    // The combined probe is expected to equal the OR of the two single ones in every case.
    EXPECT_EQ(IsAdminOrPowerUser(), c.administrator || c.powerUser) << c.what;
  }
}

// NT lists bare process names and is searched by the file-name part of the given name, without
// case. The 9x list holds full paths and is matched against the whole given name.
TEST(SystemInfo, FindsProgramsAsEachFamilyNamesThem) {
  struct Case {
    const char* what;
    unsigned platformId;
    std::string name;
    int64_t id;
  } cases[] = {
      {"NT: the file-name part of a path", kNt, "C:\\Program Files\\App\\app.exe", 20},
      {"NT: a bare name, any case", kNt, "aPp.ExE", 20},
      {"NT: letters beyond ASCII by the code page", kNt, "C:\\x\\\xE9t\xE9.exe", 30},
      {"NT: another name", kNt, "C:\\App\\other.exe", kNoProcess},
      {"NT: no name", kNt, "", kNoProcess},
      {"9x: the full path, any case", k9x, "c:\\program files\\app\\APP.EXE", 21},
      {"9x: a bare name is no path", k9x, "app.exe", kNoProcess},
  };
  for (const Case& c : cases) {
    sim::Reset();
    // NT cases run as 5.1 and 9x cases as 4.10, so each case exercises its family's listing.
    SetVersion(c.platformId == kNt ? 5 : 4, c.platformId == kNt ? 1 : 10, c.platformId);
    // Processes 20 and 25 both match "app.exe" without case, and the expected id is 20, so the
    // first match in list order wins. Process 30 differs from the searched name only in the case
    // of bytes beyond ASCII, and it is found through the code page's folding.
    sim::Machine().runningProcesses =
        c.platformId == kNt
            ? std::vector<platform::RunningProcess>{{4, "System"}, {20, "APP.EXE"}, {25, "app.exe"}, {30, "\xC9T\xC9.EXE"}}
            : std::vector<platform::RunningProcess>{{1, "C:\\WINDOWS\\KERNEL32.DLL"}, {21, "C:\\Program Files\\App\\app.exe"}};
    EXPECT_EQ(FindProcess(c.name), c.id) << c.what;
    // IsProcessRunning must agree with FindProcess: true exactly when an id other than kNoProcess
    // comes back.
    EXPECT_EQ(IsProcessRunning(c.name), c.id != kNoProcess) << c.what;
  }
  // When the process snapshot cannot be taken, a running app.exe is still reported as not found.
  sim::Reset();
  sim::Machine().runningProcesses = {{20, "app.exe"}};
  sim::Machine().processSnapshotWorks = false;
  EXPECT_EQ(FindProcess("app.exe"), kNoProcess);
}

}  // namespace
