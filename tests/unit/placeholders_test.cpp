// Placeholders against the simulated Windows: where each built-in value comes from, and the
// order of expansion and what it implies.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "form/form1.h"
#include "package/workdir.h"
#include "platform/sim/sim.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"
#include "script/variables.h"
#include "fresh_process.h"

using platform::RegistryRoot;

namespace {

// The key under the local machine root from which the test expects <ProgramFiles> and
// <CommonFiles> to be read, through its ProgramFilesDir and CommonFilesDir values.
const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class PlaceholderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProcess();
    // The default script sets only AppName and AppVersion; tests that need more sources call
    // UseScript or FurnishMachine.
    UseScript("[Setup]\r\nAppName=Demo\r\nAppVersion=2.5\r\n");
  }

  // Writes the script into the simulated file system and reloads SetupIni from it; calling it
  // mid-test replaces every [Setup] value, so entries not repeated lose their source.
  static void UseScript(const std::string& contents) {
    sim::WriteFile("C:\\work\\setup.ini", contents);
    SetupIni = IniFile("C:\\work\\setup.ini");
  }
};

// A machine on which every value has a source of its own, so that a value taken from the
// wrong source shows.
void FurnishMachine() {
  sim::State& machine = sim::Machine();
  // The Windows and system folders are on D: while every other path is on C:, so the expected
  // <SystemDrive> of D: shows it is taken from these.
  machine.windowsFolder = "D:\\WinNT";
  machine.systemFolder = "D:\\WinNT\\System32";
  // Given with a trailing backslash, which <TempDir> drops: the expected value is C:\Temp.
  machine.tempFolder = "C:\\Temp\\";
  // One path feeds two placeholders: <SetupExe> takes it whole and <CurrentDir> takes its folder,
  // E:\Media.
  machine.programPath = "E:\\Media\\setup.exe";
  machine.systemLanguageId = 1049;
  machine.shortDate = "11.12.2026";
  for (int csidl : {2, 5, 6, 7, 9, 11, 20, 21, 22, 23, 24, 26, 31})
    machine.shellFolders[csidl] = "C:\\Shell\\" + std::to_string(csidl);
  // Folders 0 and 25 get real-looking paths because the expected <UserProfile> and
  // <AllUserProfile> are the folders one level above them.
  machine.shellFolders[0] = "C:\\Users\\ann\\Desktop";
  machine.shellFolders[25] = "C:\\Users\\Public\\Desktop";
  sim::SetRegistryString(RegistryRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", "C:\\PF");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kCurrentVersion, "CommonFilesDir", "C:\\PF\\Common");
  sim::SetRegistryString(RegistryRoot::CurrentUser, kShellFolders, "Local Settings", "C:\\Users\\ann\\Local");
  // This AppData value is not what <AppData> expects (C:\Shell\26); only <QuickLaunch> builds on
  // it, appending Microsoft\Internet Explorer\Quick Launch.
  sim::SetRegistryString(RegistryRoot::CurrentUser, kShellFolders, "AppData", "C:\\Users\\ann\\Roaming");
  sim::SetRegistryString(RegistryRoot::CurrentUser, kShellFolders, "Local AppData", "C:\\Users\\ann\\LocalApp");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kShellFolders, "Common AppData", "C:\\ProgramData");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kShellFolders, "Common Documents", "C:\\Users\\Public\\Docs");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kShellFolders, "Common Templates", "C:\\ProgramData\\Tpl");
  Choices.installFolder = "C:\\PF\\Demo";
  Choices.programGroup = "Demo Group";
  Choices.userName = "Ann";
  Choices.userCompany = "Acme";
  Choices.customInfo = "K-1";
  Choices.language = "English";
  // The [Info] id and lng entries are the sources of <LngID> and <Lng>.
  sim::WriteFile("C:\\work\\English.lng", "[Info]\r\nid=1033\r\nlng=en\r\n");
  LangIni = IniFile("C:\\work\\English.lng");
  WorkDir = "C:\\Temp\\ZXTMP042";
}

TEST_F(PlaceholderTest, EveryNumberTakesItsValueFromItsOwnSource) {
  UseScript(
      "[Setup]\r\nAppName=Demo\r\nAppVersion=2.5\r\nCompanyName=Acme Soft\r\nWebSite=https://acme.example\r\n"
      "SupportLink=https://acme.example/help\r\nBuildDate=2026-12-01\r\n");
  FurnishMachine();
  const char* const expected[][2] = {
      {"<ProgramFiles>", "C:\\PF"},
      {"<CommonFiles>", "C:\\PF\\Common"},
      {"<WindowsDir>", "D:\\WinNT"},
      {"<SystemDir>", "D:\\WinNT\\System32"},
      {"<TempDir>", "C:\\Temp"},
      {"<FontsDir>", "C:\\Shell\\20"},
      {"<MyDocuments>", "C:\\Shell\\5"},
      {"<SystemDrive>", "D:"},
      {"<CurrentDir>", "E:\\Media"},
      {"<InstallDir>", "C:\\PF\\Demo"},
      {"<SentTo>", "C:\\Shell\\9"},
      {"<Favorites>", "C:\\Shell\\6"},
      {"<CommonFavorites>", "C:\\Shell\\31"},
      {"<Templates>", "C:\\Shell\\21"},
      {"<AppData>", "C:\\Shell\\26"},
      {"<LocalSettings>", "C:\\Users\\ann\\Local"},
      {"<UserProfile>", "C:\\Users\\ann"},
      {"<Desktop>", "C:\\Users\\ann\\Desktop"},
      {"<StartMenu>", "C:\\Shell\\11"},
      {"<ProgramsMenu>", "C:\\Shell\\2"},
      {"<StartUp>", "C:\\Shell\\7"},
      {"<CommonDesktop>", "C:\\Users\\Public\\Desktop"},
      {"<CommonStartMenu>", "C:\\Shell\\22"},
      {"<CommonProgramsMenu>", "C:\\Shell\\23"},
      {"<CommonStartUp>", "C:\\Shell\\24"},
      {"<ProgramGroup>", "C:\\Shell\\2\\Demo Group"},
      {"<QuickLaunch>", "C:\\Users\\ann\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"},
      {"<AppName>", "Demo"},
      {"<AppVersion>", "2.5"},
      {"<CompanyName>", "Acme Soft"},
      {"<WebSite>", "https://acme.example"},
      {"<SupportLink>", "https://acme.example/help"},
      {"<UserName>", "Ann"},
      {"<UserCompany>", "Acme"},
      {"<Date>", "11.12.2026"},
      {"<LocalAppData>", "C:\\Users\\ann\\LocalApp"},
      {"<CommonAppData>", "C:\\ProgramData"},
      {"<CommonMyDocuments>", "C:\\Users\\Public\\Docs"},
      {"<CommonTemplates>", "C:\\ProgramData\\Tpl"},
      {"<AllUserProfile>", "C:\\Users\\Public"},
      {"<CustomUserInfo>", "K-1"},
      {"<Language>", "English"},
      {"<Lng>", "en"},
      {"<LngID>", "1033"},
      {"<SetupTempDir>", "C:\\Temp\\ZXTMP042"},
      {"<SystemLngID>", "1049"},
      {"<BuildDate>", "2026-12-01"},
      {"<SetupExe>", "E:\\Media\\setup.exe"},
  };
  // Row number-1 of the table belongs to placeholder number, and the table length must equal
  // kPlaceholderCount, so a placeholder added without a row does not compile.
  static_assert(sizeof expected / sizeof expected[0] == kPlaceholderCount, "one row per placeholder");
  for (int number = 1; number <= kPlaceholderCount; ++number) {
    EXPECT_STREQ(PlaceholderName(number), expected[number - 1][0]) << number;
    EXPECT_EQ(PlaceholderValue(number), expected[number - 1][1]) << number;
    EXPECT_EQ(ExpandPlaceholders(std::string("[") + expected[number - 1][0] + "]"),
              std::string("[") + expected[number - 1][1] + "]")
        << number;
  }
  // Numbers run from 1 to 48, the table length; 0 and 49, one past each end, give empty strings.
  EXPECT_EQ(PlaceholderValue(0), "");
  EXPECT_EQ(PlaceholderValue(49), "");
}

TEST_F(PlaceholderTest, ValuesFollowTheirSourceOnEveryRequest) {
  FurnishMachine();
  Choices.installFolder = "C:\\One";
  EXPECT_EQ(ExpandPlaceholders("<InstallDir>"), "C:\\One");
  Choices.installFolder = "C:\\Two";
  EXPECT_EQ(ExpandPlaceholders("<InstallDir>"), "C:\\Two");
  // The new script drops AppName and AppVersion and sets only AllUsersMenu=1, which moves the
  // program group from folder 2 to folder 23 while Choices.programGroup stays Demo Group.
  UseScript("[Setup]\r\nAllUsersMenu=1\r\n");
  EXPECT_EQ(PlaceholderValue(26), "C:\\Shell\\23\\Demo Group");  // under the common programs menu
}

TEST_F(PlaceholderTest, MissingSourcesGiveEmptyValues) {
  // Nothing in the registry, no shell folders, no language file, empty fields.
  for (int number : {1, 2, 6, 16, 17, 18, 27, 36, 37, 40, 43, 44}) EXPECT_EQ(PlaceholderValue(number), "") << number;
  // With no AppData registry value the Quick Launch suffix is not added either: the placeholder
  // vanishes and only the following text stays.
  EXPECT_EQ(ExpandPlaceholders("<QuickLaunch>\\x"), "\\x");
}

TEST_F(PlaceholderTest, OneTrailingBackslashIsDropped) {
  sim::Machine().shellFolders[5] = "C:\\";
  sim::Machine().shellFolders[0] = "C:\\Desktop\\\\";
  sim::SetRegistryString(RegistryRoot::CurrentUser, kShellFolders, "AppData", "C:\\Roaming\\");
  Choices.installFolder = "C:\\Program Files\\Demo\\";
  EXPECT_EQ(PlaceholderValue(7), "C:");
  // The literal above holds two trailing backslashes; only the last is dropped.
  EXPECT_EQ(PlaceholderValue(18), "C:\\Desktop\\");
  // This test never sets the temp folder; the value comes from the machine as FreshProcess left
  // it.
  EXPECT_EQ(PlaceholderValue(5), "C:\\Temp");
  EXPECT_EQ(PlaceholderValue(10), "C:\\Program Files\\Demo");
  // The registry AppData value is trimmed before the suffix is joined, so no doubled backslash
  // appears.
  EXPECT_EQ(PlaceholderValue(27), "C:\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch");
}

TEST_F(PlaceholderTest, ExpansionIgnoresCaseAndTurnsLineMarksIntoBreaks) {
  EXPECT_EQ(ExpandPlaceholders("<appname> <APPVERSION> <AppName>"), "Demo 2.5 Demo");
  EXPECT_EQ(ExpandPlaceholders("a<#><#>b"), "a\r\n\r\nb");
  // Line marks are turned into breaks after values are substituted, so a mark inside a value
  // breaks as well.
  Choices.installFolder = "one<#>two";  // a value holding the mark breaks too
  EXPECT_EQ(ExpandPlaceholders("<InstallDir>"), "one\r\ntwo");
  EXPECT_EQ(ExpandPlaceholders("<Unknown> <AppName"), "<Unknown> <AppName");
}

TEST_F(PlaceholderTest, OrderOfExpansion) {
  // A value holding a placeholder of a higher number is expanded, one of a lower number is not.
  Choices.installFolder = "C:\\<AppName>";  // 10 holds 28
  // Built-ins expand in ascending number, each over the whole text: 10 puts in C:\<AppName>, and
  // 28 comes later and replaces it.
  EXPECT_EQ(ExpandPlaceholders("<InstallDir>"), "C:\\Demo");
  Choices.installFolder = "<SystemDir>\\x";  // 10 holds 4
  // Number 4 has already run when 10 inserts <SystemDir>, so it stays.
  EXPECT_EQ(ExpandPlaceholders("<InstallDir>"), "<SystemDir>\\x");
  // User variables come first, in their order: one named like a built-in replaces it, and
  // their values may hold built-ins, but not variables before them.
  Choices.installFolder = "C:\\Edit";
  // Each entry is name?value. Tracing the expected result: the first turns <installdir> into
  // D:\Mine; the second turns %TARGET% into <InstallDir>\<AppName>, which the first, already done,
  // no longer touches and the built-ins make C:\Edit\Demo; ?never has no name and changes nothing,
  // so the last ? stays; <empty>? removes <empty>.
  UserVariables = {"<InstallDir>?D:\\Mine", "%target%?<InstallDir>\\<AppName>", "?never", "<empty>?"};
  EXPECT_EQ(ExpandPlaceholders("<installdir>|%TARGET%|<empty>|?"), "D:\\Mine|C:\\Edit\\Demo||?");
}

TEST_F(PlaceholderTest, AValueThatCannotBeReadLeavesItsPlaceholder) {
  // A registry value of the wrong type cannot be read as a string; the text keeps the name.
  sim::SetRegistryDword(RegistryRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", 7);
  sim::SetRegistryString(RegistryRoot::LocalMachine, kCurrentVersion, "CommonFilesDir", "%X%\\Common",
                         platform::RegistryType::ExpandString);
  EXPECT_EQ(ExpandPlaceholders("<ProgramFiles>|<CommonFiles>|<AppName>"), "<ProgramFiles>|%X%\\Common|Demo");
  EXPECT_EQ(PlaceholderValue(1), "");
}

}  // namespace
