// Faults and records of the simulated Windows that the Windows side has no counterpart for
// (what both share is held to Windows in tests/contract).
#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"

using platform::RegistryRoot;

namespace {

TEST(SimRegistry, CreatedKeysExistWithEveryParentAndARefusedRootOpensNone) {
  sim::Reset();
  // Refusing a root makes Create fail, and the key then neither opens nor writes nor closes.
  sim::Machine().refusedRegistryRoots = {RegistryRoot::LocalMachine};
  platform::WritableRegistryKey refused;
  EXPECT_FALSE(refused.Create(RegistryRoot::LocalMachine, "Software\\Acme\\Demo"));
  EXPECT_FALSE(refused.IsOpen());
  EXPECT_FALSE(refused.WriteString("Path", "C:\\Acme"));
  EXPECT_FALSE(refused.Close());

  platform::WritableRegistryKey key;
  // A trailing backslash is accepted, and Create adds an entry for the root and for each parent,
  // all without values.
  ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Acme\\Demo\\"));
  const auto& registry = sim::Machine().registry;
  // The lowercase software in the third path still finds the key, so lookups in the simulated
  // registry ignore case.
  for (const char* path : {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\software\\Acme",
                           "HKEY_CURRENT_USER\\Software\\Acme\\Demo"}) {
    auto found = registry.find(path);
    ASSERT_NE(found, registry.end()) << path;
    EXPECT_TRUE(found->second.empty()) << path;
  }
  // The root plus three keys below it; the refused local machine root added none.
  EXPECT_EQ(registry.size(), 4u);  // nothing below the refused root
}

TEST(SimRegistry, OpenKeysHaveHandlesOfTheirOwn) {
  sim::Reset();
  platform::WritableRegistryKey first, second;
  ASSERT_TRUE(first.Create(RegistryRoot::CurrentUser, "Software\\First"));
  ASSERT_TRUE(second.Create(RegistryRoot::LocalMachine, "Software\\Second"));
  EXPECT_TRUE(first.Close());
  // Closing the first frees its handle; the checks below show that second and third still write
  // only into their own keys.
  platform::WritableRegistryKey third;  // may take the slot the first left
  ASSERT_TRUE(third.Create(RegistryRoot::CurrentUser, "Software\\Third"));
  EXPECT_TRUE(second.WriteString("Name", "second"));
  EXPECT_TRUE(third.WriteString("Name", "third"));
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::LocalMachine, "Software\\Second", "Name").text, "second");
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Third", "Name").text, "third");
  // The first was closed before any write, so its key holds no Name.
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\First", "Name").type,
            platform::RegistryType::Missing);
}

TEST(SimProcesses, AProgramRunsBeforeTheWaitReturnsUnlessStartsAreRefused) {
  for (bool starts : {true, false}) {
    sim::Reset();
    sim::Machine().processesStart = starts;
    std::vector<std::string> ran;
    // The callback runs inside StartProcessAndWait, before it returns, and only when starts are
    // allowed.
    sim::Machine().onProcess = [&](const sim::ProcessRecord& process) {
      ran.push_back(process.commandLine + "|" + process.currentFolder);
    };
    // The result follows processesStart; the third argument ends up as the recorded show value.
    EXPECT_EQ(platform::StartProcessAndWait("\"C:\\Tools\\run.exe\" /q", "C:\\Work", 5), starts);
    EXPECT_EQ(ran, starts ? std::vector<std::string>{"\"C:\\Tools\\run.exe\" /q|C:\\Work"}
                          : std::vector<std::string>()) << starts;
    ASSERT_EQ(sim::Machine().processes.size(), starts ? 1u : 0u) << starts;
    if (starts) {
      EXPECT_EQ(sim::Machine().processes[0].show, 5);
    }
  }
}

TEST(SimRegistry, ARefusedValueWriteFailsAndLeavesTheValueAsItWas) {
  sim::Reset();
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Wren", "Kept", "old");
  // The refused path is given in lowercase and still matches; it blocks the string and the DWORD
  // write alike, while other values of the key are written.
  sim::Machine().refusedValueWrites = {"HKEY_CURRENT_USER\\software\\wren\\kept"};
  platform::WritableRegistryKey key;
  ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Wren"));
  EXPECT_FALSE(key.WriteString("Kept", "new"));
  EXPECT_FALSE(key.WriteDword("Kept", 1));
  EXPECT_TRUE(key.WriteString("Other", "written"));
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren", "Kept").text, "old");
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren", "Other").text, "written");
}

}  // namespace
