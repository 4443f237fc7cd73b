// The destination and program-group pages on the simulated Windows: sizes for people, the
// space labels, Browse, both checks on Next, the group list and the no-group box.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "wizard/destination.h"
#include "wizard/page_flow.h"
#include "fresh_process.h"
#include "wizard_fixture.h"

namespace {

TEST(DestinationTest, FormatSizeGivesTwoDecimalsAboveAKilobyte) {
  const struct {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 Byte(s)"},
      {1023, "1023 Byte(s)"},
      {-5, "-5 Byte(s)"},
      {1024, "1.00 KB"},
      {1152, "1.13 KB"},  // 1.125: half away from zero
      {1048575, "1024.00 KB"},
      {1076258, "1.03 MB"},
      {int64_t(1) << 30, "1.00 GB"},
      {(int64_t(5) << 40) + (int64_t(1) << 29), "5120.50 GB"},
  };
  fixture::FreshProcess();
  // The unit follows the raw byte count before rounding: 1048575 / 1024 = 1023.999 stays in KB as
  // "1024.00 KB", 1076258 / 1048576 = 1.026 gives "1.03 MB", and GB is the largest unit, so 5 TB +
  // 512 MB shows as "5120.50 GB".
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
  // The decimal separator comes from the simulated regional setting, which the cases above leave
  // at ".".
  sim::Machine().decimalSeparator = ",";
  EXPECT_EQ(FormatSize(1076258), "1,03 MB");
}

TEST(DestinationTest, ThePageShowsRequiredAndAvailableSpace) {
  const struct {
    const char* folder;
    const char* available;
  } cases[] = {
      {"C:\\Wren", "Available free space: 2.00 GB"},
      {"d:\\Wren", "Available free space: 0 Byte(s)"},  // the system cannot tell
      {"\\\\server\\share", "Available free space: 0 Byte(s)"},
      {"C", "Available free space: 0 Byte(s)"},
  };
  for (const auto& c : cases) {
    // FilesSize=1076258 is the figure behind the "1.03 MB" in the required-space label.
    fixture::StartWizard("DialogDestinationFolder=1\nFilesSize=1076258\n");
    // Only drive C has a free-space figure, so a lowercase d, a UNC path and a bare "C" without a
    // colon all show 0 bytes.
    sim::Machine().diskSpaceAvailable = {{'C', int64_t(2) << 30}};
    // The folder is set before activation, because the labels are filled in when the page is
    // activated.
    Form1.Edit1.Text = c.folder;
    fixture::Activate();
    EXPECT_EQ(Form1.LSpaceRequired.Caption, "Required free space: 1.03 MB");
    EXPECT_EQ(Form1.LSpaceFree.Caption, c.available) << c.folder;
    EXPECT_EQ(Form1.Label10.Caption, "Setup will install Wren 1.0 here.");
    EXPECT_EQ(Form1.Label6.Caption, "Click Browse.");
    EXPECT_EQ(Form1.Button4.Caption, "Browse Wren");
  }
  // With Browse off (a folder taken over), the hint is not written.
  fixture::StartWizard("DialogDestinationFolder=1\n");
  // Browse is disabled before activation, and the hint label is then left empty.
  Form1.Button4.Enabled = false;
  fixture::Activate();
  EXPECT_EQ(Form1.Label6.Caption, "");
}

TEST(DestinationTest, BrowseReplacesTheFolderOnlyWithAChosenPath) {
  fixture::StartWizard("DialogDestinationFolder=1\n");
  // 2048 bytes on D is what the "2.00 KB" label shows after the second click.
  sim::Machine().diskSpaceAvailable['D'] = 2048;
  fixture::Activate();
  // Each click takes the next choice in order, and the first one is the cancelled dialog.
  sim::Machine().folderBrowserChoices = {"", "D:\\", "C:\\Apps\\Tool"};
  Form1.ActiveControl = nullptr;
  Form1.Button4.Click();  // cancelled
  EXPECT_EQ(Form1.Edit1.Text, "C:\\Wren");
  // A cancelled Browse leaves both the folder and the focus alone, while a chosen path moves the
  // focus to Next.
  EXPECT_EQ(Form1.ActiveControl, nullptr);
  Form1.Button4.Click();  // a bare drive loses its backslash
  EXPECT_EQ(Form1.Edit1.Text, "D:");
  EXPECT_EQ(Form1.LSpaceFree.Caption, "Available free space: 2.00 KB");
  EXPECT_EQ(Form1.ActiveControl, &Form1.BtnNext);
  Form1.Button4.Click();
  EXPECT_EQ(Form1.Edit1.Text, "C:\\Apps\\Tool");
  // The folder browser gets the same title on all three clicks, the cancelled one included.
  EXPECT_EQ(sim::Machine().folderBrowserTitles,
            std::vector<std::string>(3, "Select Application Folder:"));
}

TEST(DestinationTest, NextNeedsAnExistingDriveRootWithEnoughSpace) {
  const struct {
    const char* folder;
    int64_t freeOnC;
    const char* message;  // "" passes
    bool focusOnFolder;  // else on Browse
  } cases[] = {
      {"C:\\Not\\Yet\\There", 1000, "", false},
      {"C:\\Wren", 999, "Drive C: doesn't contain enough free space.", false},
      {"C:", 5000, "Choose a folder for Wren.", true},
      {"\\\\server\\share", 5000, "Choose a folder for Wren.", true},
      {"E:\\Wren", 5000, "Choose a folder for Wren.", true},  // no drive E
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // FilesSize=1000 sets the edge: 999 bytes free on C is refused, while 1000 passes, so free
    // space equal to the size is enough.
    fixture::StartWizard("DialogDestinationFolder=1\nDialogReady=1\nFilesSize=1000\n");
    sim::Machine().diskSpaceAvailable = {{'C', c.freeOnC}};
    fixture::Activate();
    // The folder is typed after activation, so only the checks run on Next can judge it.
    Form1.Edit1.Text = c.folder;
    const int page = fixture::PageAfterNext();
    if (!*c.message) {
      EXPECT_EQ(page, kReadyPage);
      EXPECT_TRUE(sim::Machine().messageBoxes.empty());
      continue;
    }
    EXPECT_EQ(page, kDestinationPage);
    ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
    const platform::MessageBoxRequest& box = sim::Machine().messageBoxes[0].request;
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "Wren Setup");
    EXPECT_EQ(box.icon, platform::Icon::Warning);
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    EXPECT_EQ(box.owner, platform::Owner::MainWindow);
    // A folder that names no existing drive root sends the focus to the folder field, and too
    // little space sends it to Browse.
    EXPECT_EQ(Form1.ActiveControl, c.focusOnFolder ? static_cast<Control*>(&Form1.Edit1) : &Form1.Button4);
  }
  // Too little space rewrites the available space.
  EXPECT_EQ(DriveFreeSpace('C'), 5000);
  Form1.Edit1.Text = "C:\\Wren";
  // The free space drops after the page was shown; the Next check reads it again, refuses 10 <
  // 1000 and rewrites the label with the new figure.
  sim::Machine().diskSpaceAvailable = {{'C', 10}};
  fixture::ClickNext();
  EXPECT_EQ(Form1.LSpaceFree.Caption, "Available free space: 10 Byte(s)");
}

TEST(DestinationTest, TheGroupListOffersTheGroupInsideEachProgramsMenuFolder) {
  for (bool allUsers : {false, true}) {
    fixture::WriteWizard(std::string("ProgramGroup=<AppName> Tools\nAllUsersMenu=") + (allUsers ? "1" : "0") + "\n");
    // Shell folder 2 is the user's Programs menu and 23 the common one; AllUsersMenu picks which
    // one is listed.
    sim::Machine().shellFolders = {{2, "C:\\Menu\\Programs"}, {23, "C:\\All\\Programs"}};
    const std::string menu = allUsers ? "C:\\All\\Programs" : "C:\\Menu\\Programs";
    ASSERT_TRUE(platform::CreateFolder(allUsers ? "C:\\All" : "C:\\Menu") && platform::CreateFolder(menu));
    for (const char* folder : {"Games", "Accessories"}) ASSERT_TRUE(platform::CreateFolder(menu + "\\" + folder));
    // A file in the menu folder is not offered; only its two subfolders are, which is why the list
    // has three entries.
    sim::WriteFile(menu + "\\Readme.lnk", "");
    fixture::StartUp();
    std::vector<std::string> expected = {"Wren Tools"};
    // The expected list follows ListFolder's order, so the combo box must keep the listing order
    // and not sort it.
    for (const platform::FolderEntry& entry : platform::ListFolder(menu + "\\*"))
      if (entry.isFolder) expected.push_back(entry.name + "\\Wren Tools");
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Form1.ComboBox1.Items, expected);
    // The <AppName> placeholder in ProgramGroup is replaced by the application name.
    EXPECT_EQ(Form1.ComboBox1.Text, "Wren Tools");
  }
  fixture::StartWizard("ProgramGroup=Wren\n");  // no Programs menu: the group alone
  EXPECT_EQ(Form1.ComboBox1.Items, std::vector<std::string>{"Wren"});
}

TEST(DestinationTest, TheNoGroupBoxKeepsTheGroupAndNextNeedsAGroupTextOnlyWithoutIt) {
  fixture::StartWizard("DialogProgramGroup=1\nDialogReady=1\n");
  fixture::Activate();
  ASSERT_EQ(CurrentPage, kGroupPage);
  EXPECT_EQ(Form1.CheckBox2.Caption, "No program group");
  Form1.ComboBox1.Text = "Typed";
  // Ticking the box disables the group field without clearing it, and unticking it restores the
  // typed text.
  Form1.CheckBox2.Click();
  EXPECT_FALSE(Form1.ComboBox1.Enabled);
  Form1.CheckBox2.Click();
  EXPECT_EQ(Form1.ComboBox1.Text, "Typed");
  EXPECT_TRUE(Form1.ComboBox1.Enabled);

  // An empty group is refused while a group is to be made.
  Form1.ComboBox1.Text = "";
  // With the box unticked, an empty group text is refused with a warning and the wizard stays on
  // the group page.
  EXPECT_EQ(fixture::PageAfterNext(), kGroupPage);
  ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
  EXPECT_EQ(sim::Machine().messageBoxes[0].request.text, "Select Programs Menu Folder");
  EXPECT_EQ(sim::Machine().messageBoxes[0].request.icon, platform::Icon::Warning);
  // A single blank passes, so only a completely empty text is refused.
  Form1.ComboBox1.Text = " ";
  EXPECT_EQ(fixture::PageAfterNext(), kReadyPage);
}

// With no default group the field starts empty: the box ticked, Next goes on, and the ready
// page names no group.
TEST(DestinationTest, NoGroupNeedsNoGroupText) {
  // An empty ProgramGroup leaves the field empty from the start.
  fixture::StartWizard("DialogProgramGroup=1\nDialogReady=1\nProgramGroup=\n");
  fixture::Activate();
  ASSERT_EQ(CurrentPage, kGroupPage);
  ASSERT_EQ(Form1.ComboBox1.Text, "");
  Form1.CheckBox2.Click();
  EXPECT_EQ(fixture::PageAfterNext(), kReadyPage);
  EXPECT_TRUE(sim::Machine().messageBoxes.empty());
  // The ready page's memo has three lines when no group is made.
  EXPECT_EQ(Form1.Memo1.Lines.size(), 3u);
  fixture::ClickBack();
  // Going back keeps the box ticked and the field disabled.
  EXPECT_TRUE(Form1.CheckBox2.Checked && !Form1.ComboBox1.Enabled);
  Form1.CheckBox2.Click();
  // Once the box is unticked, the empty field is refused again, which gives exactly one warning
  // box.
  EXPECT_EQ(fixture::PageAfterNext(), kGroupPage);
  EXPECT_EQ(sim::Machine().messageBoxes.size(), 1u);
}

}  // namespace
