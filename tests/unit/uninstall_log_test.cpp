// The uninstall log: how values are written into the INI text, how items are recorded
// without repeats and without ever replacing a recorded value, and a recorded line break.
#include <gtest/gtest.h>

#include <algorithm>

#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "script/ini_file.h"
#include "install_fixture.h"
#include "fresh_process.h"

namespace {

TEST(IniTextTest, WritesInPlaceAtTheEndOfTheSectionOrInANewSection) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"[S]\r\nk=old\r\nj=2\r\n", "s", "K", "new", "[S]\r\nk=new\r\nj=2\r\n"},  // names without case; the name stays
      {"[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "c", "3", "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n"},
      {"[S]\r\na=1", "S", "b", "2", "[S]\r\na=1\r\nb=2"},  // a last line without its line break
      {"[S]", "S", "b", "2", "[S]\r\nb=2"},
      {"[S]\r\na=1", "T", "b", "2", "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
      {"[S]\r\n  a  =  1  \r\n", "S", "a", "2", "[S]\r\na=2\r\n"},
      {"[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "b", "3", "[S]\r\na=1\r\nb=3\r\n[S]\r\nb=2\r\n"},  // the first [S] counts
      {"[S]\r\n;a=1\r\n", "S", "z", "0", "[S]\r\n;a=1\r\nz=0\r\n"},
      {"x=1\r\n[S]\r\n", "", "y", "2", "x=1\r\ny=2\r\n[S]\r\n"},  // the nameless section before the first header
  };
  for (const Case& c : cases) {
    IniText text(c.before);
    text.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(text.Contents(), c.after) << c.before << " + " << c.key;
    EXPECT_EQ(text.ReadString(c.section, c.key, "DEF"), c.value) << c.before;
  }
}

class UninstallLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProcess();
    UninstallIni.Open("C:\\App\\Uninstall.ini");
  }
  void TearDown() override { UninstallIni.Release(); }

  static void Record(const std::string& section, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) UninstallIni.WriteString(section, std::to_string(i), values[i]);
  }
  // key=value pairs of a section, in file order.
  static std::string Listing(const std::string& section) {
    std::string listing;
    for (const std::string& key : UninstallIni.ReadSection(section))
      listing += key + "=" + UninstallIni.ReadString(section, key) + ";";
    return listing;
  }
};

TEST_F(UninstallLogTest, AnItemIsRecordedOnceUnderTheNextNumber) {
  LogUninstallItem("Files", "C:\\App\\a.exe");
  LogUninstallItem("Files", "C:\\App\\b.exe");
  LogUninstallItem("Files", "C:\\App\\a.exe");
  LogUninstallItem("Files", "C:\\APP\\A.EXE");  // another value: the comparison is exact
  EXPECT_EQ(Listing("Files"), "0=C:\\App\\a.exe;1=C:\\App\\b.exe;2=C:\\APP\\A.EXE;");
}

TEST_F(UninstallLogTest, CreatedFoldersLeaveTheNumberOfARecordedOneFree) {
  Record("Folders", {"C:\\A", "C:\\B", "C:\\C"});
  LogCreatedFolders({"C:\\D", "C:\\B", "C:\\E"});
  EXPECT_EQ(Listing("Folders"), "0=C:\\A;1=C:\\B;2=C:\\C;3=C:\\D;5=C:\\E;");
}

TEST_F(UninstallLogTest, InstalledFilesStayContiguous) {
  Record("Files", {"f0", "f1", "f2", "f3", "f4"});
  LogInstalledFiles({"f0", "f5", "f6", "f5"});  // a repeat within one batch is written again
  EXPECT_EQ(Listing("Files"), "0=f0;1=f1;2=f2;3=f3;4=f4;5=f5;6=f6;7=f5;");
}

// Once [Folders] has a gap, the count of its keys names a key in use, and the highest recorded
// value lies beyond the count: neither may be overwritten or recorded again.
TEST_F(UninstallLogTest, AGapNeverCostsARecordedValueOrRepeatsOne) {
  UninstallIni.WriteString("Folders", "0", "C:\\A");
  UninstallIni.WriteString("Folders", "1", "C:\\B");
  UninstallIni.WriteString("Folders", "3", "C:\\D");
  LogCreatedFolders({"C:\\D", "C:\\E"});  // count 3: "C:\E" would go to 4
  LogUninstallItem("Folders", "C:\\F");   // count 4: key "4" is taken now
  LogInstalledFiles({});
  EXPECT_EQ(Listing("Folders"), "0=C:\\A;1=C:\\B;3=C:\\D;4=C:\\E;5=C:\\F;");
}

// A section longer than its key list carries (16,384 characters, some 3,500 numbered keys), as an
// earlier installation of many files leaves it: each addition goes after all of its keys.
TEST_F(UninstallLogTest, NoRecordedValueIsReplacedBeyondTheKeyList) {
  std::string earlier, kept;
  for (const char* section : {"Files", "Folders"}) {
    earlier += std::string("[") + section + "]\r\n";
    for (int i = 0; i < 4000; ++i) earlier += std::to_string(i) + "=C:\\App\\" + section + std::to_string(i) + "\r\n";
  }
  sim::WriteFile("C:\\App\\Uninstall.ini", earlier);
  UninstallIni.Open("C:\\App\\Uninstall.ini");
  ASSERT_LT(UninstallIni.ReadSection("Files").size(), 4000u);
  LogInstalledFiles({"C:\\App\\new1", "C:\\App\\new2"});
  LogUninstallItem("Files", "C:\\App\\new3");
  LogCreatedFolders({"C:\\App\\new"});
  ASSERT_TRUE(UninstallIni.Save());
  const std::string after = sim::ReadFile("C:\\App\\Uninstall.ini");
  // Every earlier line as it was, in its place; the additions after the last of their section.
  const size_t folders = earlier.find("[Folders]");
  const std::string expected = earlier.substr(0, folders) +
                               "4000=C:\\App\\new1\r\n4001=C:\\App\\new2\r\n4002=C:\\App\\new3\r\n" +
                               earlier.substr(folders) + "4000=C:\\App\\new\r\n";
  const size_t differs = std::mismatch(after.begin(), after.end(), expected.begin(), expected.end()).first - after.begin();
  EXPECT_EQ(after.size(), expected.size());
  EXPECT_EQ(after.substr(differs, 60), expected.substr(differs, 60)) << "from byte " << differs;
}

TEST_F(UninstallLogTest, IsWrittenOnlyWhenSavedAndReadBackAsAnInstalledLog) {
  LogUninstallItem("Files", "C:\\App\\a.exe");
  EXPECT_FALSE(platform::FileExists("C:\\App\\Uninstall.ini"));
  sim::WriteFile("C:\\App\\keep.txt", "");
  ASSERT_TRUE(UninstallIni.Save());
  EXPECT_EQ(sim::ReadFile("C:\\App\\Uninstall.ini"), "[Files]\r\n0=C:\\App\\a.exe\r\n");
  UninstallIni.Release();
  UninstallIni.Open("C:\\App\\Uninstall.ini");
  LogUninstallItem("Files", "C:\\App\\a.exe");
  LogUninstallItem("Files", "C:\\App\\b.exe");
  EXPECT_EQ(Listing("Files"), "0=C:\\App\\a.exe;1=C:\\App\\b.exe;");
  sim::Machine().refusedWrites.push_back("C:\\App\\Uninstall.ini");
  EXPECT_FALSE(UninstallIni.Save());
}

// A line break inside a value (here a command's program built with "<#>") must not start a
// section of the log's own: the uninstaller would remove a folder nobody installed.
TEST(UninstallLogLineBreakTest, ALineBreakInARecordedValueIsWrittenAsPercentN) {
  const std::string sections = "[Commands]\n0=x.exe<#>[Folders]<#>0=C:\\Windows\\System32*?*?Hide*?Before Uninstallation*?No\n";
  for (int run = 0; run < 2; ++run) {  // the second installation finds the value recorded
    fixture::InstallOutcome outcome =
        run == 0 ? fixture::SilentInstall("InstallationPath=C:\\App\nUninstall=1\n", sections, {{"<InstallDir>\\a.txt", "a"}})
                 : fixture::RunInstallation();
    ASSERT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.log.find("[ExecBeforeUninstall]\r\n0=x.exe%n[Folders]%n0=C:\\Windows\\System32*?*?Hide*?No\r\n["),
              std::string::npos)
        << outcome.log;
    EXPECT_EQ(outcome.log.find("\r\n0=C:\\Windows\\System32"), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("1=x.exe"), std::string::npos) << outcome.log;
    if (run == 0) {
      // The same package again, over the first installation.
      const std::string package = sim::ReadFile("C:\\setup.exe"), log = outcome.log;
      fixture::FreshProcess();
      sim::WriteFile("C:\\setup.exe", package);
      sim::WriteFile("C:\\App\\Uninstall.ini", log);
    }
  }
}

}  // namespace
