// File associations in silent installations on the simulated Windows: the four keys under
// HKEY_CLASSES_ROOT, the log's two keys, message 20, the pause per association and the one
// notification of the shell.
#include <gtest/gtest.h>

#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"

namespace {

using platform::RegistryRoot;

// C:\App is the install folder whose Uninstall.ini RunInstallation reads back, so its
// [RegistryKeys] can be checked.
const char kSetup[] = "InstallationPath=C:\\App\nUninstall=1";

// A missing key and a non-string value both give "(none)", which no expected text equals, so
// either fails the comparison.
std::string ClassesDefault(const std::string& key) {
  const platform::RegistryValue value = platform::ReadRegistryValue(RegistryRoot::ClassesRoot, key, "");
  return value.type == platform::RegistryType::String ? value.text : "(none)";
}

TEST(AssociationsTest, EachEntryWritesItsFourKeysAndRecordsTwo) {
  struct Case {
    const char* entry;
    const char* extensionKey;
    const char* typeKey;
    const char* description;
    const char* icon;
    const char* command;
  };
  // Fields are extension, program, description, icon and icon index. In the first case the icon
  // field is empty, so the program is the icon at index 0 even though 7 is given. In the second,
  // the icon file keeps its own index 2. <InstallDir> becomes C:\App and <AppName> becomes Wren.
  const Case cases[] = {
      {"abc*?<InstallDir>\\app.exe*?ABC <AppName> document*?*?7", ".abc", "abcfile", "ABC Wren document",
       "C:\\App\\app.exe,0", "\"C:\\App\\app.exe\" \"%1\""},
      {"abc*?C:\\Prog Files\\app.exe*?ABC*?<InstallDir>\\doc.ico*?2", ".abc", "abcfile", "ABC", "C:\\App\\doc.ico,2",
       "\"C:\\Prog Files\\app.exe\" \"%1\""},
      // Written with its dot, the extension doubles it: the script's text is taken as it stands.
      {".abc*?C:\\app.exe*?ABC*?*?0", "..abc", ".abcfile", "ABC", "C:\\app.exe,0", "\"C:\\app.exe\" \"%1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Each case installs on a fresh process, so the registry, the log and the counters start over.
    const fixture::InstallOutcome outcome =
        fixture::SilentInstall(kSetup, std::string("[Extensions]\n0=") + c.entry + "\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(ClassesDefault(c.extensionKey), c.typeKey);
    EXPECT_EQ(ClassesDefault(c.typeKey), c.description);
    EXPECT_EQ(ClassesDefault(std::string(c.typeKey) + "\\DefaultIcon"), c.icon);
    EXPECT_EQ(ClassesDefault(std::string(c.typeKey) + "\\shell\\open\\command"), c.command);
    // Only the extension and type keys are logged; DefaultIcon and the command key are not
    // recorded.
    EXPECT_EQ(outcome.LogSection("RegistryKeys"),
              std::string("0=HKEY_CLASSES_ROOT*?") + c.extensionKey + "\r\n1=HKEY_CLASSES_ROOT*?" + c.typeKey + "\r\n");
    EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);  // a silent installation shows no item to read
    // Each case holds a single entry, yet the count also checks that the shell is told once per
    // installation.
    EXPECT_EQ(sim::Machine().associationNotifications, 1);
  }
}

TEST(AssociationsTest, AnExistingTypeIsTakenOver) {
  fixture::FreshProcess();
  // The existing type and its command are set before the package is written, to check that the
  // installation overwrites them.
  sim::SetRegistryString(RegistryRoot::ClassesRoot, "txtfile", "", "Text Document");
  sim::SetRegistryString(RegistryRoot::ClassesRoot, "txtfile\\shell\\open\\command", "", "notepad.exe %1");
  fixture::WriteInstallPackage(kSetup, {}, "[Extensions]\n0=txt*?C:\\App\\ed.exe*?Wren text*?*?0\n");
  EXPECT_EQ(fixture::RunInstallation().exitCode, 0);
  EXPECT_EQ(ClassesDefault("txtfile"), "Wren text");
  EXPECT_EQ(ClassesDefault("txtfile\\shell\\open\\command"), "\"C:\\App\\ed.exe\" \"%1\"");
}

TEST(AssociationsTest, AKeyOrValueThatCannotBeWrittenIsReportedAndNotRecorded) {
  fixture::FreshProcess();
  // Refuses only the command key's value of the first entry, so that entry fails after writing its
  // DefaultIcon, and the second entry still runs.
  sim::Machine().refusedValueWrites = {"HKEY_CLASSES_ROOT\\abcfile\\shell\\open\\command\\"};
  fixture::WriteInstallPackage(kSetup, {},
                               "[Extensions]\n0=abc*?C:\\app.exe*?ABC*?*?0\n1=def*?C:\\app.exe*?DEF*?*?0\n");
  const fixture::InstallOutcome refusedValue = fixture::RunInstallation();
  EXPECT_EQ(refusedValue.exitCode, 6);
  // The box names the extension with its dot, and "<#>" in message 20 becomes CRLF.
  EXPECT_EQ(refusedValue.BoxTexts(), std::vector<std::string>{"Error creating association for:\r\n.abc"});
  EXPECT_EQ(refusedValue.boxes[0].request.caption, "Setup");
  EXPECT_EQ(refusedValue.boxes[0].request.icon, platform::Icon::Error);
  EXPECT_EQ(refusedValue.boxes[0].request.owner, platform::Owner::MainWindow);
  EXPECT_EQ(ClassesDefault("abcfile\\DefaultIcon"), "C:\\app.exe,0");  // written before the failure: stays
  // The failed entry records neither key, so the second entry's keys take indexes 0 and 1.
  EXPECT_EQ(refusedValue.LogSection("RegistryKeys"), "0=HKEY_CLASSES_ROOT*?.def\r\n1=HKEY_CLASSES_ROOT*?deffile\r\n");
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);  // silent: no pause after any entry
  // The shell is still told once, because the second entry was written.
  EXPECT_EQ(sim::Machine().associationNotifications, 1);

  fixture::FreshProcess();
  // With the whole root refused, the first key already fails, so there is nothing to announce.
  sim::Machine().refusedRegistryRoots = {RegistryRoot::ClassesRoot};
  fixture::WriteInstallPackage(kSetup, {}, "[Extensions]\n0=abc*?C:\\app.exe*?ABC*?*?0\n");
  const fixture::InstallOutcome refusedRoot = fixture::RunInstallation();
  EXPECT_EQ(refusedRoot.BoxTexts(), std::vector<std::string>{"Error creating association for:\r\n.abc"});
  EXPECT_EQ(sim::Machine().associationNotifications, 0);  // nothing was written
}

}  // namespace
