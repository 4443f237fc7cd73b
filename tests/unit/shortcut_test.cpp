// [Shortcuts]: which entries the wizard's choices leave out, the fields of the link, the folders
// made for it, what the log records, the failures and the pause after each shortcut.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "install/run_state.h"
#include "install/shortcut.h"
#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "script/user_choices.h"
#include "wizard/run_binding.h"
#include "install_fixture.h"

namespace {

// An entry of eight fields; `description` carries the wizard placeholders of a case.
std::string Entry(const std::string& link, const std::string& description = "", const std::string& tail = "0*?Normal") {
  // The tail fills the last two of the eight fields, the icon index and the show mode. The fields
  // before it are the link, target, description, arguments, working folder and icon file, joined
  // by "*?".
  return link + "*?C:\\App\\app.exe*?" + description + "*?/x*?C:\\Work*?C:\\App\\app.exe*?" + tail;
}

// Each case writes into the simulated machine and reads back its saved shell links, the created
// folders and the uninstall log.
class ShortcutTest : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again, so each case starts without the links, folders and
  // log entries of the one before. C:\Menu is the existing root under which every link here is
  // placed.
  void SetUp() override {
    fixture::HandlerProcess();
    platform::CreateFolder("C:\\Menu");
  }
  // Each successful CreateShortcut adds one entry. A link written twice is listed twice, as the
  // three entries at the end of the folder test show.
  static const std::vector<sim::State::SavedLink>& Links() { return sim::Machine().shellLinks; }
};

// An entry is left out when its description holds a placeholder the user declined. Example:
// <ProgramGroup> with CheckBox2 ticked is dropped. <Desktop> or <QuickLaunch> is dropped only when
// its box is shown and unticked. With two placeholders, one declined box is enough to drop the
// entry.
TEST_F(ShortcutTest, TheWizardChoicesAreTestedOnTheRawTextWithCase) {
  struct Case {
    std::string placeholders;
    bool noGroup, desktopShown, desktopTicked, quickShown, quickTicked;
    bool made;
  } cases[] = {
      {"<ProgramGroup>", true, false, false, false, false, false},
      {"<ProgramGroup>", false, false, false, false, false, true},
      {"<programgroup>", true, false, false, false, false, true},  // another case is no match
      {"<Desktop>", true, true, false, false, false, false},
      {"<Desktop>", true, true, true, false, false, true},
      {"<Desktop>", false, false, false, false, false, true},  // a hidden box stops nothing
      {"<DESKTOP>", false, true, false, false, false, true},
      {"<QuickLaunch>", false, false, false, true, false, false},
      {"<QuickLaunch>", false, false, false, true, true, true},
      {"<QuickLaunch>", false, false, false, false, false, true},
      {"<Desktop><QuickLaunch>", false, true, true, true, false, false},
      {"<ProgramGroup><Desktop>", false, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    // The per-case reset runs here, because the fixture's own SetUp runs only once per test.
    SetUp();
    Form1.CheckBox2.Checked = c.noGroup;
    Form1.CheckBox3.Visible = c.desktopShown;
    Form1.CheckBox3.Checked = c.desktopTicked;
    Form1.CheckBox4.Visible = c.quickShown;
    Form1.CheckBox4.Checked = c.quickTicked;
    // This runs after the boxes are set, since the run works from the choices taken here and not
    // from the form.
    TakeChoicesFromForm();
    // The link lies one folder below C:\Menu, so the folder check below tells whether the entry
    // got as far as making folders.
    CreateShortcut(Entry("C:\\Menu\\Group\\x.lnk", c.placeholders));
    EXPECT_EQ(Links().size(), c.made ? 1u : 0u) << c.placeholders;
    // A left-out entry makes no folder and records nothing.
    EXPECT_EQ(platform::FolderExists("C:\\Menu\\Group"), c.made) << c.placeholders;
    // Files holds one entry per recorded link.
    EXPECT_EQ(UninstallIni.ReadSection("Files").size(), c.made ? 1u : 0u) << c.placeholders;
  }
}

// The index keeps its low 16 bits: -1 reads as 65535, 65537 as 1 and -65535 as 1. Empty text, or
// text that does not parse in full, gives 0. A leading space and the $ or 0x hex prefixes are
// accepted. Show modes are matched with case: "maximize" and unknown words give 1, the normal show
// command, and Hide gives 0.
TEST_F(ShortcutTest, IconIndexAndShowModeAreReadAsTheLinkStoresThem) {
  struct Case {
    std::string iconIndex, showMode;
    uint16_t index;
    int show;
  } cases[] = {
      {"0", "Normal", 0, 1},         {"7", "Maximize", 7, 3},   {"-1", "Minimize", 65535, 2},
      {"65536", "Hide", 0, 0},       {"65537", "maximize", 1, 1}, {"abc", "Other", 0, 1},
      {"", "Normal", 0, 1},          {" 12", "Normal", 12, 1},  {"$10", "Normal", 16, 1},
      {"0x10", "Normal", 16, 1},     {"12a", "Normal", 0, 1},   {"-65535", "Normal", 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    // The description is empty, so no wizard choice can leave the entry out.
    CreateShortcut(Entry("C:\\Menu\\x.lnk", "", c.iconIndex + "*?" + c.showMode));
    ASSERT_EQ(Links().size(), 1u) << c.iconIndex;
    EXPECT_EQ(Links()[0].link.iconIndex, c.index) << c.iconIndex;
    EXPECT_EQ(Links()[0].link.showCommand, c.show) << c.showMode;
  }
}

TEST_F(ShortcutTest, TheFieldsGoIntoTheLinkExpanded) {
  // This folder is what <InstallDir> expands to in every field.
  Choices.installFolder = "C:\\App";
  CreateShortcut("C:\\Menu\\<AppName>x.lnk*?<InstallDir>\\app.exe*?Runs <InstallDir>*?-a <InstallDir>*?<InstallDir>\\w*?"
                 "<InstallDir>\\i.ico*?3*?Maximize");
  ASSERT_EQ(Links().size(), 1u);
  const sim::State::SavedLink& saved = Links()[0];
  EXPECT_EQ(saved.file, "C:\\Menu\\x.lnk");  // no AppName without a script
  EXPECT_EQ(saved.link.target, "C:\\App\\app.exe");
  EXPECT_EQ(saved.link.description, "Runs C:\\App");
  EXPECT_EQ(saved.link.arguments, "-a C:\\App");
  EXPECT_EQ(saved.link.workingFolder, "C:\\App\\w");
  EXPECT_EQ(saved.link.iconFile, "C:\\App\\i.ico");
  EXPECT_TRUE(platform::FileExists("C:\\Menu\\x.lnk"));
}

TEST_F(ShortcutTest, WithoutAWorkingFolderAnExistingTargetGivesItsFolder) {
  // Only this target exists, so only it can lend its folder to the link.
  sim::WriteFile("C:\\App\\bin\\app.exe", "MZ");
  struct Case {
    std::string workingDir, target, expected;
  } cases[] = {
      {"D:\\Work", "C:\\App\\bin\\app.exe", "D:\\Work"},
      {"", "C:\\App\\bin\\app.exe", "C:\\App\\bin"},
      {"", "C:\\App\\bin\\later.exe", ""},  // not (yet) there
      {"", "C:\\App\\bin", ""},             // a folder is no file
  };
  for (const Case& c : cases) {
    // The links are cleared without SetUp so that the file written above survives across the
    // cases.
    Links().empty() ? void() : sim::Machine().shellLinks.clear();
    // The description, arguments and icon file are empty. The icon index of 5 is given without a
    // file.
    CreateShortcut("C:\\Menu\\x.lnk*?" + c.target + "*?*?*?" + c.workingDir + "*?*?5*?Normal");
    ASSERT_EQ(Links().size(), 1u) << c.target;
    EXPECT_EQ(Links()[0].link.workingFolder, c.expected) << c.target;
    EXPECT_EQ(Links()[0].link.iconFile, "") << "no icon file, no icon location";
  }
}

TEST_F(ShortcutTest, FoldersAreMadeAndRecordedOutermostFirstThenTheLinkAndAPause) {
  CreateShortcut(Entry("C:\\Menu\\Group\\Sub\\x.lnk"));
  CreateShortcut(Entry("C:\\Menu\\Group\\Sub\\y.lnk"));
  CreateShortcut(Entry("C:\\Menu\\Group\\Sub\\y.lnk"));  // written again, recorded once
  EXPECT_EQ(UninstallIni.ReadSectionValues("Folders"),
            (std::vector<std::string>{"C:\\Menu\\Group", "C:\\Menu\\Group\\Sub"}));
  EXPECT_EQ(UninstallIni.ReadSectionValues("Files"),
            (std::vector<std::string>{"C:\\Menu\\Group\\Sub\\x.lnk", "C:\\Menu\\Group\\Sub\\y.lnk"}));
  EXPECT_EQ(Links().size(), 3u);
  // Three shortcuts were saved, so this is 200 ms per saved shortcut.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 600u);
  // Messages are processed at least once per saved shortcut.
  EXPECT_GE(sim::Machine().processMessagesCalls, 3);
  EXPECT_FALSE(InstallErrors);

  const std::string longLink = "C:\\Menu\\A very long program group name\\And a long subfolder\\Third\\Program.lnk";
  // After this call the label on the install page shows the link being made.
  ShowProgressOnInstallPage();
  CreateShortcut(Entry(longLink));
  // The middle folders, "And a long subfolder\Third", are replaced by "..", while the drive, the
  // first folders and the file name stay.
  EXPECT_EQ(Form1.Label14.Caption, "C:\\Menu\\A very long program group name\\..\\Program.lnk");
}

TEST_F(ShortcutTest, ARefusedFolderOrLinkIsReportedAndTheRunGoesOn) {
  sim::Machine().refusedFolders = {"C:\\Menu\\Group\\Sub"};
  // C:\Menu\Group is made and recorded before Sub is refused, and the link is not attempted.
  CreateShortcut(Entry("C:\\Menu\\Group\\Sub\\x.lnk"));
  sim::Machine().refusedWrites = {"C:\\Menu\\Other\\y.lnk"};
  // The folder C:\Menu\Other is made, then the link write is refused.
  CreateShortcut(Entry("C:\\Menu\\Other\\y.lnk"));
  EXPECT_EQ(fixture::BoxTexts(),
            (std::vector<std::string>{"Error creating directory:\r\nC:\\Menu\\Group\\Sub",
                                      "Error creating shortcut:\r\nC:\\Menu\\Other\\y.lnk"}));
  EXPECT_TRUE(InstallErrors);
  // The folders made before a failure stay recorded; no shortcut is, and neither item pauses.
  EXPECT_EQ(UninstallIni.ReadSectionValues("Folders"), (std::vector<std::string>{"C:\\Menu\\Group", "C:\\Menu\\Other"}));
  EXPECT_TRUE(UninstallIni.ReadSection("Files").empty());
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);
  // A read-only link file in the way is refused the same way.
  sim::Machine().refusedWrites.clear();
  sim::WriteFile("C:\\Menu\\z.lnk", "old");
  platform::WriteAttributes("C:\\Menu\\z.lnk", platform::kAttrReadOnly);
  CreateShortcut(Entry("C:\\Menu\\z.lnk"));
  // The read-only file gives a third box, the same as a refused write.
  EXPECT_EQ(sim::Machine().messageBoxes.size(), 3u);
  // A path a placeholder left relative makes no folder at the root of the current drive.
  CreateShortcut(Entry("<UserName>\\Group\\x.lnk"));
  // The box shows the path as expanded, with <UserName> gone, and the folder count below stays at
  // two.
  EXPECT_EQ(fixture::BoxTexts().back(), "Error creating shortcut:\r\n\\Group\\x.lnk");
  EXPECT_EQ(UninstallIni.ReadSectionValues("Folders").size(), 2u);
}

}  // namespace
