// Profile writes on both platforms: the text they leave in an INI file, keys and sections
// matched without regard to case, and the writes the system refuses.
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

}  // namespace
