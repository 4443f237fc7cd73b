// The languages of a package at start-up: the list, the choice by name or by the system's
// language, the texts put into the window, switching on the language page, and a package
// without any language file.
#include <gtest/gtest.h>

#include <functional>

#include "app/startup.h"
#include "form/form1.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "script/languages.h"
#include "wizard/language_page.h"
#include "wizard/page_flow.h"
#include "package_fixture.h"
#include "fresh_process.h"

namespace {

// Start returns this when FormCreate comes back normally. Any other value is the exit code carried
// by sim::ProcessEnded, so it must not collide with a real exit code such as 1.
constexpr int kNotEnded = -1;

// Every text is prefixed with the tag, so a caption shows which file supplied it. For example, tag
// "RU" gives [Title] 0 "RU Setup - <AppName> <AppVersion>", and that becomes "RU Setup - Demo 2.5"
// once the placeholders are expanded.
std::string LanguageFile(const std::string& id, const std::string& lng, const std::string& tag) {
  return "[Info]\r\nid=" + id + "\r\nlng=" + lng + "\r\n[Title]\r\n0=" + tag + " Setup - <AppName> <AppVersion>\r\n" +
         "[Language]\r\n0=" + tag + " Welcome to <AppName>\r\n1=" + tag + " Select:\r\n" +
         "[Buttons]\r\n0=" + tag + " < &Back\r\n1=" + tag + " &Next > <AppName>\r\n2=" + tag + " Cancel\r\n";
}

// The [Info] ids 1033 and 1049 are the values that the automatic-detection cases match against
// sim::Machine().systemLanguageId.
const std::string kEnglish = LanguageFile("1033", "en", "EN");
const std::string kRussian = LanguageFile("1049", "ru", "RU");

class LanguageChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProcess();
  }

  // Starts a package holding the given language files behind the script's [Setup] lines.
  static int Start(const std::string& setupLines, const fixture::Files& languages) {
    fixture::Files files;
    // Every .lng from the valid configuration is dropped, so the only language files in the
    // package are the ones the test passes in; otherwise a default English file would always be
    // present.
    for (const auto& file : fixture::ValidConfiguration("[Setup]\r\nAppName=Demo\r\nAppVersion=2.5\r\n" + setupLines))
      if (file.first.find(".lng") == std::string::npos) files.push_back(file);
    files.insert(files.end(), languages.begin(), languages.end());
    sim::WriteFile("C:\\setup.exe",
                   fixture::MakePackage(fixture::MakeCabinet(files), fixture::Placement::FixedOffset));
    // FormCreate ends the simulated process by throwing sim::ProcessEnded, for example for a
    // package with no language file, and its exit code becomes Start's result.
    try {
      FormCreate();
    } catch (const sim::ProcessEnded& end) {
      return end.exitCode;
    }
    return kNotEnded;
  }

  // A negative ItemIndex is shown as "(none)", so a missing selection stands out in failure
  // messages instead of reading as empty text.
  static std::string Selected() { return Form1.ComboLng.ItemIndex < 0 ? "(none)" : Form1.ComboLng.Text; }
};

TEST_F(LanguageChoiceTest, TheChoiceByNameAndBySystemLanguage) {
  struct Case {
    const char* setup;
    unsigned systemLanguage;
    fixture::Files languages;
    const char* selected;
  } cases[] = {
      {"DefaultLanguage=Russian\r\n", 1033, {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "Russian"},
      {"DefaultLanguage=Russian\r\nAutoDetectLanguage=1\r\n", 1033,
       {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "English"},
      {"", 1049, {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "English"},  // the default name
      {"DefaultLanguage=english\r\n", 1033, {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "English"},
      {"DefaultLanguage=RUSSIAN\r\n", 1031, {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "Russian"},
      // A name that matches no file, and no match by the system's language: the first one.
      {"", 1033, {{"Russian.lng", kRussian}}, "Russian"},
      {"DefaultLanguage=Polski\r\nAutoDetectLanguage=1\r\n", 1031,
       {{"Russian.lng", kRussian}, {"English.lng", kEnglish}}, "English"},
      {"AutoDetectLanguage=1\r\n", 1049, {{"Russian.lng", kRussian}}, "Russian"},
      {"AutoDetectLanguage=1\r\n", 1031, {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}, "English"},
      // Of two files with the system's id, the later one in the list wins.
      {"AutoDetectLanguage=1\r\n", 1049,
       {{"Russian.lng", kRussian}, {"English.lng", kEnglish}, {"Cyrillic.lng", kRussian}}, "Russian"},
  };
  // A TEST_F runs SetUp only once per test, so it is called again here to give each row a fresh
  // process.
  for (const Case& c : cases) {
    SetUp();
    // The system language must be set before Start, because the choice is made inside FormCreate.
    sim::Machine().systemLanguageId = c.systemLanguage;
    ASSERT_EQ(Start(c.setup, c.languages), kNotEnded) << c.setup;
    EXPECT_EQ(Selected(), c.selected) << c.setup << " system " << c.systemLanguage;
    // This checks that the loaded file is the one selected in the list: WorkDir plus the chosen
    // name plus ".lng".
    EXPECT_EQ(LangIni.Path(), WorkDir + "\\" + c.selected + ".lng");
  }
}

TEST_F(LanguageChoiceTest, TheListIsInNameOrderWithoutRegardToCase) {
  ASSERT_EQ(Start("", {{"polish.lng", kEnglish},
                       {"English.lng", kEnglish},
                       {"Russian.lng", kRussian},
                       {"Deutsch.lng", kEnglish},
                       {"notes.txt", "x"}}),
            kNotEnded);
  // Items are names without ".lng", sorted ignoring case, so "polish" falls between "English" and
  // "Russian". notes.txt is left out because it is not a .lng file.
  EXPECT_EQ(Form1.ComboLng.Items, (std::vector<std::string>{"Deutsch", "English", "polish", "Russian"}));
}

TEST_F(LanguageChoiceTest, TheChosenLanguageTitlesTheWindowAndItsButtons) {
  ASSERT_EQ(Start("DefaultLanguage=Russian\r\n", {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}), kNotEnded);
  EXPECT_EQ(Form1.Caption, "RU Setup - Demo 2.5");
  EXPECT_EQ(Application.Title, "RU Setup - Demo 2.5");
  EXPECT_EQ(Form1.Label1.Caption, "RU Welcome to Demo");
  EXPECT_EQ(Form1.Label2.Caption, "RU Select:");
  EXPECT_EQ(Form1.BtnBack.Caption, "RU < &Back");
  EXPECT_EQ(Form1.BtnNext.Caption, "RU &Next > <AppName>");  // button captions are not expanded
  EXPECT_EQ(Form1.BtnCancel.Caption, "RU Cancel");
  // [Info] holds only id and lng, so key 0 there reads as empty.
  EXPECT_EQ(LangText("Info", 0), "");
  EXPECT_EQ(LangText("Language", 1), "RU Select:");
  // A key the section lacks gives an empty string rather than an error.
  EXPECT_EQ(LangText("Language", 2), "");
}

// A package with only a Russian file and the default name "English": the window speaks
// Russian rather than showing blank buttons.
TEST_F(LanguageChoiceTest, APackageWithoutTheDefaultLanguageStartsInItsFirst) {
  ASSERT_EQ(Start("", {{"Russian.lng", kRussian}}), kNotEnded);
  // LangIni must name a file that exists in the work folder, not the missing default English.lng.
  EXPECT_TRUE(platform::FileExists(LangIni.Path()));
  EXPECT_EQ(Form1.Caption, "RU Setup - Demo 2.5");
  EXPECT_EQ(Form1.Label1.Caption, "RU Welcome to Demo");
  EXPECT_EQ(Form1.BtnNext.Caption, "RU &Next > <AppName>");
  EXPECT_EQ(LangText("Buttons", 2), "RU Cancel");
}

TEST_F(LanguageChoiceTest, SwitchingTheLanguageChangesTheWindowAtOnce) {
  ASSERT_EQ(Start("", {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}), kNotEnded);
  ASSERT_EQ(Form1.Caption, "EN Setup - Demo 2.5");
  // Selecting an item does not run the handler by itself; ComboLngChange is called as the change
  // event. Index 1 is Russian because the list is in name order.
  Form1.ComboLng.Select(1);
  ComboLngChange();
  EXPECT_EQ(Form1.Caption, "RU Setup - Demo 2.5");
  EXPECT_EQ(Application.Title, "RU Setup - Demo 2.5");
  EXPECT_EQ(Form1.Label1.Caption, "RU Welcome to Demo");
  EXPECT_EQ(Form1.Label2.Caption, "RU Select:");
  EXPECT_EQ(Form1.BtnBack.Caption, "RU < &Back");
  EXPECT_EQ(Form1.BtnNext.Caption, "RU &Next > <AppName>");
  EXPECT_EQ(Form1.BtnCancel.Caption, "RU Cancel");
  EXPECT_EQ(LangText("Info", 0), "");
  // LangIni has been reopened on Russian.lng, so its [Info] is read from the new file.
  EXPECT_EQ(LangIni.ReadString("Info", "lng", ""), "ru");
  // After the switch the focus is back on the language list.
  EXPECT_EQ(Form1.ActiveControl, &Form1.ComboLng);
}

TEST_F(LanguageChoiceTest, EnterInTheListActsAsNext) {
  // The counter is static so that the captureless lambda given to OnClick can reach it. It is
  // reset to 0 because a static keeps its value between runs.
  static int nextClicks;
  nextClicks = 0;
  Form1.BtnNext.OnClick = [] { ++nextClicks; };
  char key = 'a';
  // The key is passed by reference. Any key other than Enter is left unchanged and does not press
  // Next.
  ComboLngKeyPress(key);
  EXPECT_EQ(key, 'a');
  EXPECT_EQ(nextClicks, 0);
  key = '\r';
  ComboLngKeyPress(key);
  // Enter is cleared to 0 so the list does not handle it as well, and BtnNext's OnClick runs once.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(nextClicks, 1);
}

TEST_F(LanguageChoiceTest, APackageWithoutALanguageFileIsCorrupted) {
  // Exit code 1 after the "corrupted" box.
  EXPECT_EQ(Start("", {}), 1);
  const auto& boxes = sim::Machine().messageBoxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, "The setup file is corrupted.");
  EXPECT_EQ(boxes[0].request.caption, "Error");
  // No ZXTMP* folder is left in C:\Temp after this failure.
  EXPECT_TRUE(platform::ListFolder("C:\\Temp\\ZXTMP*").empty());
}

TEST_F(LanguageChoiceTest, AFolderNamedLikeALanguageFileIsNoLanguage) {
  // LoadLanguages is called directly on a hand-made work folder, without Start.
  WorkDir = "C:\\work";
  ASSERT_TRUE(platform::CreateFolder("C:\\work") && platform::CreateFolder("C:\\work\\English.lng"));
  // A folder named English.lng does not count as a language, so with no real file the load fails.
  EXPECT_FALSE(LoadLanguages());
  sim::WriteFile("C:\\work\\Russian.lng", kRussian);
  EXPECT_TRUE(LoadLanguages());
  // Only the real file is listed; the folder with the same kind of name is still left out.
  EXPECT_EQ(Form1.ComboLng.Items, std::vector<std::string>{"Russian"});
}

}  // namespace

// /LANG names the language in any case and takes the language page away; a name the package
// does not hold leaves the choice and the page as they were.
TEST_F(LanguageChoiceTest, TheCommandLineChoosesTheLanguage) {
  struct Case {
    const char* argument;
    const char* selected;
    bool languagePage;
  } cases[] = {
      {"/LANG=russian", "Russian", false},
      {"/lang=ENGLISH", "English", false},
      {"/LANG=Klingon", "English", true},
  };
  for (const Case& c : cases) {
    SetUp();
    sim::Machine().args = {c.argument};
    // DefaultLanguage=English is what stays chosen when /LANG names a language the package does
    // not have.
    ASSERT_EQ(Start("DefaultLanguage=English\r\n", {{"English.lng", kEnglish}, {"Russian.lng", kRussian}}), kNotEnded);
    EXPECT_EQ(Selected(), c.selected) << c.argument;
    EXPECT_EQ(LangIni.Path(), WorkDir + "\\" + c.selected + ".lng") << c.argument;
    // The language page is turned off only when /LANG matched a file in the package.
    EXPECT_EQ(PageEnabled[kLanguagePage], c.languagePage) << c.argument;
  }
}
