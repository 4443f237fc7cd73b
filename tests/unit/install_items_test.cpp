// Shortcuts, registry values and INI values in a silent installation: the steps of the run hand
// each handler its section's entries (and the registry handler the key names), and the
// uninstall log holds exactly what the handlers recorded.
#include <gtest/gtest.h>

#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/files.h"
#include "platform/sim/sim.h"

namespace {

using platform::RegistryRoot;

TEST(InstallItemsTest, APackageInstallsItsShortcutsRegistryAndIniValues) {
  fixture::FreshProcess();
  sim::Machine().shellFolders[0] = "C:\\Users\\ann\\Desktop";
  sim::Machine().shellFolders[2] = "C:\\Users\\ann\\Programs";
  std::vector<std::string> made;
  std::string failed;
  platform::CreateFolderPath("C:\\Users\\ann\\Desktop", made, failed);
  platform::CreateFolder("C:\\Users\\ann\\Programs");
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software", "", "");
  fixture::WriteInstallPackage(
      "InstallationPath=C:\\Wren\nUninstall=1", {{"<InstallDir>\\wren.exe", "MZ"}},
      "[Shortcuts]\n"
      "0=<ProgramsMenu>\\Wren\\<AppName>.lnk*?<InstallDir>\\wren.exe*?Runs Wren*?*?*?<InstallDir>\\wren.exe*?0*?Normal\n"
      "1=<Desktop>\\<AppName>.lnk*?<InstallDir>\\wren.exe*?*?/d*?*?*?-1*?Minimize\n"
      "[Registry]\n"
      "r1=HKEY_CURRENT_USER*?Software\\Wren\\Settings*?Path*?STRING*?<InstallDir>*?No*?Yes\n"
      "r2=HKEY_CURRENT_USER*?Software\\Wren\\Shared*?Count*?DWORD*?$10*?No*?No\n"
      "r3=HKEY_CURRENT_USER*?Software\\Wren\\Settings*?Blob*?BINARY*?01 02*?No*?Yes\n"
      "[INI]\n"
      "i1=<InstallDir>\\wren.ini*?Main*?Home*?<InstallDir>*?No*?Yes\n"
      "i2=<InstallDir>\\wren.ini*?Main*?Lang*?en*?No*?Yes\n");
  const fixture::InstallOutcome outcome = fixture::RunInstallation();
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.boxes.empty());

  // The desktop box, shown and ticked by start-up, lets the desktop shortcut through.
  ASSERT_EQ(sim::Machine().shellLinks.size(), 2u);
  EXPECT_EQ(sim::Machine().shellLinks[0].file, "C:\\Users\\ann\\Programs\\Wren\\Wren.lnk");
  EXPECT_EQ(sim::Machine().shellLinks[0].link.workingFolder, "C:\\Wren");  // the file was installed first
  EXPECT_EQ(sim::Machine().shellLinks[1].file, "C:\\Users\\ann\\Desktop\\Wren.lnk");
  EXPECT_EQ(sim::Machine().shellLinks[1].link.iconIndex, 65535);
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren\\Settings", "Path").text,
            "C:\\Wren");
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren\\Shared", "Count").number, 16u);
  EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren\\Settings", "Blob").text,
            std::string("\x01\x02", 2));
  EXPECT_EQ(sim::ReadFile("C:\\Wren\\wren.ini"), "[Main]\r\nHome=C:\\Wren\r\nLang=en\r\n");

  // Software\Wren is named by the entry that stays (r2): it is left out of the keys to remove.
  EXPECT_EQ(fixture::LogSection(outcome.log, "RegistryKeys"),
            std::vector<std::string>{"0=HKEY_CURRENT_USER*?Software\\Wren\\Settings"});
  EXPECT_EQ(fixture::LogSection(outcome.log, "RegistryValues"),
            (std::vector<std::string>{"0=HKEY_CURRENT_USER*?Software\\Wren\\Settings*?Path",
                                      "1=HKEY_CURRENT_USER*?Software\\Wren\\Settings*?Blob"}));
  EXPECT_EQ(fixture::LogSection(outcome.log, "INIValues"),
            (std::vector<std::string>{"0=C:\\Wren\\wren.ini*?Main*?Home", "1=C:\\Wren\\wren.ini*?Main*?Lang"}));
  EXPECT_EQ(fixture::LogSection(outcome.log, "Folders"),
            (std::vector<std::string>{"0=C:\\Users\\ann\\Programs\\Wren", "1=C:\\Wren"}));
  EXPECT_EQ(fixture::LogSection(outcome.log, "Files"),
            (std::vector<std::string>{"0=C:\\Wren\\Uninstall.ini", "1=C:\\Users\\ann\\Programs\\Wren\\Wren.lnk",
                                      "2=C:\\Users\\ann\\Desktop\\Wren.lnk", "3=C:\\Wren\\wren.ini",
                                      "4=C:\\Wren\\wren.exe"}));
  // The pauses after items (900 ms here) are for a user reading the item line; a silent
  // installation shows none.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);
}

}  // namespace
