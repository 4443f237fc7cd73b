// Profile writes on both platforms: the text they leave in an INI file, keys and sections
// matched without regard to case, and the writes the system refuses; an INI file's reader
// seeing every change another writer makes.
#include "contract.h"
#include "platform/profile.h"
#include "script/ini_file.h"

using namespace platform;

namespace {

TEST(ProfileContract, WritesCreateReplaceAndAppend) {
  const std::string file = ContractFolder() + "\\app.ini";
  ASSERT_TRUE(WriteProfileValue(file, "Main", "Path", "C:\\App"));
  EXPECT_TRUE(WriteProfileValue(file, "Main", "Empty", ""));
  EXPECT_TRUE(WriteProfileValue(file, "Other", "Key", "v"));
  EXPECT_TRUE(WriteProfileValue(file, "MAIN", "PATH", "D:\\App"));
  EXPECT_TRUE(WriteProfileValue(file, "main", "Added", "1"));
  const IniFile ini(file);
  EXPECT_EQ(ini.ReadSection("Main"), (std::vector<std::string>{"Path", "Empty", "Added"}));
  EXPECT_EQ(ini.ReadString("Main", "Path", "-"), "D:\\App");
  EXPECT_EQ(ini.ReadString("Main", "Empty", "-"), "");
  EXPECT_EQ(ini.ReadString("Other", "Key", "-"), "v");
}

TEST(ProfileContract, AnExistingFileKeepsItsOtherLines) {
  const std::string file = ContractFolder() + "\\keep.ini";
  WriteText(file, "; note\r\n[Main]\r\nA = 1\r\nB=2\r\n");
  ASSERT_TRUE(WriteProfileValue(file, "main", "a", "3"));
  const IniFile ini(file);
  EXPECT_EQ(ini.ReadString("Main", "A", "-"), "3");
  EXPECT_EQ(ini.ReadString("Main", "B", "-"), "2");
  EXPECT_EQ(ReadText(file).substr(0, 8), "; note\r\n");
}

TEST(ProfileContract, AFileInAMissingFolderIsRefused) {
  const std::string folder = ContractFolder();
  EXPECT_FALSE(WriteProfileValue(folder + "\\missing\\x.ini", "Main", "Key", "v"));
  EXPECT_FALSE(FileExists(folder + "\\missing\\x.ini"));
  ASSERT_TRUE(CreateFolder(folder + "\\taken.ini"));  // a folder where the file should be
  EXPECT_FALSE(WriteProfileValue(folder + "\\taken.ini", "Main", "Key", "v"));
}

// A reader keeps the text of a file it has read, so each case reads the file first and then
// changes it behind the reader's back.
TEST(ProfileContract, AReaderSeesEveryChangeOfTheFile) {
  const std::string file = ContractFolder() + "\\setup.ini";
  const IniFile ini(file);
  const uint16_t kDate2020 = (2020 - 1980) << 9 | 1 << 5 | 1, kNoon = 12 << 11;

  // Written just now: a second change within the same tick of the file clock keeps the size
  // and the time.
  WriteText(file, "[S]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "1");
  WriteText(file, "[S]\r\nk=2\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "2");

  // Written long ago, as extracted files are: the same size written again has a new time...
  ASSERT_TRUE(SetFileDosTime(file, kDate2020, kNoon));
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "2");
  WriteText(file, "[S]\r\nk=3\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "3");
  // ... and another size tells even with the old time put back.
  ASSERT_TRUE(SetFileDosTime(file, kDate2020, kNoon));
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "3");
  WriteText(file, "[S]\r\nk=44\r\n");
  ASSERT_TRUE(SetFileDosTime(file, kDate2020, kNoon));
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "44");

  // Gone: the default.
  ASSERT_TRUE(RemoveFile(file));
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "-");
}

}  // namespace
