// [INI]: values written as the profile functions write them, the file and the value recorded
// for removal, the overwrite rule, a refused write and the pause after each value.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "install/ini_value.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "script/user_choices.h"
#include "install_fixture.h"

namespace {

// Each test starts from a fresh installer process in which C:\App and C:\Windows exist, and
// C:\Windows is where a bare file name is written.
class IniValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::HandlerProcess();
    platform::CreateFolder("C:\\App");
    platform::CreateFolder("C:\\Windows");
  }
  // The uninstall log's values of one section, in the order they were recorded.
  static std::vector<std::string> Logged(const char* section) { return UninstallIni.ReadSectionValues(section); }
};

// An entry reads file*?section*?key*?value*?overwrite*?record. The third entry's last field is No,
// so its key stays out of INIValues. The file, new at the first write, is listed once under Files.
TEST_F(IniValueTest, ANewFileIsRecordedOnceThenEachValue) {
  Choices.installFolder = "C:\\App";
  WriteIniValue("<InstallDir>\\app.ini*?Main*?Path*?<InstallDir>*?No*?Yes");
  WriteIniValue("<InstallDir>\\app.ini*?Main*?Empty*?*?No*?Yes");
  WriteIniValue("<InstallDir>\\app.ini*?Other*?Key*?v*?No*?No");
  EXPECT_EQ(sim::ReadFile("C:\\App\\app.ini"), "[Main]\r\nPath=C:\\App\r\nEmpty=\r\n[Other]\r\nKey=v\r\n");
  EXPECT_EQ(Logged("Files"), std::vector<std::string>{"C:\\App\\app.ini"});
  EXPECT_EQ(Logged("INIValues"),
            (std::vector<std::string>{"C:\\App\\app.ini*?Main*?Path", "C:\\App\\app.ini*?Main*?Empty"}));
  // The total pause expected after these three writes.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 300u);
  EXPECT_FALSE(InstallErrors);
}

// Only "Yes" replaces a key, while "yes" in lower case keeps the old value. A file that was there
// before is never listed under Files.
TEST_F(IniValueTest, AnExistingKeyInAnyCaseIsReplacedOnlyWhenTheEntrySaysSo) {
  sim::WriteFile("C:\\App\\app.ini", "; settings\r\n[main]\r\nPATH = old\r\nOther=1\r\n");
  WriteIniValue("C:\\App\\app.ini*?Main*?Path*?new*?No*?Yes");
  WriteIniValue("C:\\App\\app.ini*?Main*?Path*?new*?yes*?Yes");
  EXPECT_EQ(sim::ReadFile("C:\\App\\app.ini"), "; settings\r\n[main]\r\nPATH = old\r\nOther=1\r\n");
  EXPECT_TRUE(Logged("INIValues").empty());
  EXPECT_TRUE(Logged("Files").empty());  // the file was there
  // Writes that changed nothing add no pause.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);
  WriteIniValue("C:\\App\\app.ini*?Main*?Path*?new*?Yes*?Yes");
  // The replaced line loses the blanks around "=", but the name keeps the file's spelling.
  EXPECT_EQ(sim::ReadFile("C:\\App\\app.ini"), "; settings\r\n[main]\r\nPATH=new\r\nOther=1\r\n");  // the name keeps its spelling
  EXPECT_EQ(Logged("INIValues"), std::vector<std::string>{"C:\\App\\app.ini*?Main*?Path"});
}

// A name without a folder resolves below C:\Windows, and the log records that full path.
TEST_F(IniValueTest, AFileWithoutAFolderIsTheWindowsFoldersAndIsRecordedByThatPath) {
  sim::WriteFile("C:\\Windows\\win.ini", "[Desktop]\r\nWallpaper=x\r\n");
  // The existing win.ini stays out of Files, but its new value is still recorded under INIValues.
  WriteIniValue("win.ini*?Wren*?Seen*?1*?No*?Yes");  // there already: not recorded for removal
  WriteIniValue("wren.ini*?Wren*?Seen*?1*?No*?Yes");
  EXPECT_EQ(sim::ReadFile("C:\\Windows\\win.ini"), "[Desktop]\r\nWallpaper=x\r\n[Wren]\r\nSeen=1\r\n");
  EXPECT_EQ(sim::ReadFile("C:\\Windows\\wren.ini"), "[Wren]\r\nSeen=1\r\n");
  EXPECT_EQ(Logged("Files"), std::vector<std::string>{"C:\\Windows\\wren.ini"});
  EXPECT_EQ(Logged("INIValues"), (std::vector<std::string>{"C:\\Windows\\win.ini*?Wren*?Seen",
                                                             "C:\\Windows\\wren.ini*?Wren*?Seen"}));
}

// There are four failures: a read-only file, a refused write, a missing folder, and an empty
// placeholder. Each one shows a box with the path and key.
TEST_F(IniValueTest, ARefusedWriteIsReportedWithFileAndKeyAndStillPauses) {
  sim::WriteFile("C:\\App\\locked.ini", "[Main]\r\n");
  platform::WriteAttributes("C:\\App\\locked.ini", platform::kAttrReadOnly);
  WriteIniValue("C:\\App\\locked.ini*?Main*?Key*?v*?No*?Yes");
  sim::Machine().refusedWrites = {"C:\\App\\new.ini"};
  WriteIniValue("C:\\App\\new.ini*?Main*?Key*?v*?No*?Yes");
  // The last field is No, yet the failure is still reported.
  WriteIniValue("C:\\Missing\\x.ini*?Main*?Key*?v*?No*?No");
  // A placeholder that expands to nothing leaves a path relative to the current drive.
  Choices.installFolder.clear();
  // The path becomes "\x.ini", which resolves on drive C:, so the check below looks for C:\x.ini.
  WriteIniValue("<InstallDir>\\x.ini*?Main*?Key*?v*?No*?Yes");
  EXPECT_EQ(fixture::BoxTexts(), (std::vector<std::string>{"Error writing INI value:\r\nC:\\App\\locked.ini\r\nKey",
                                                           "Error writing INI value:\r\nC:\\App\\new.ini\r\nKey",
                                                           "Error writing INI value:\r\nC:\\Missing\\x.ini\r\nKey",
                                                           "Error writing INI value:\r\n\\x.ini\r\nKey"}));
  EXPECT_TRUE(InstallErrors);
  // A new file is recorded only once a write made it: the uninstaller would delete whatever
  // another program put there later.
  EXPECT_TRUE(Logged("Files").empty());
  EXPECT_FALSE(platform::FileExists("C:\\x.ini"));
  EXPECT_TRUE(Logged("INIValues").empty());
  EXPECT_EQ(sim::ReadFile("C:\\App\\locked.ini"), "[Main]\r\n");
  EXPECT_FALSE(platform::FileExists("C:\\App\\new.ini"));
  // Failed writes still add up to the same pause as the three successful values above.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 300u);
}

}  // namespace
