#include "wizard/destination.h"

#include "form/form1.h"
#include "platform/files.h"
#include "platform/folder_browser.h"
#include "platform/path.h"
#include "platform/system.h"
#include "platform/text.h"
#include "package/message_box.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"

namespace {

const char kDestination[] = "DestinationFolder";
const char kGroup[] = "ShortcutsFolder";

std::string Say(const char* section, int key) { return ExpandPlaceholders(LangText(section, key)); }

// A language text with one argument put in, then expanded.
std::string SayWith(const char* section, int key, const std::string& argument) {
  return ExpandPlaceholders(FormatMessage(LangText(section, key), argument));
}

// The wizard's checks on Next: the window's caption, a warning, OK.
void Warn(const std::string& text) {
  platform::MessageBoxRequest box;
  box.owner = platform::Owner::MainWindow;
  box.text = text;
  box.caption = Form1.Caption;
  box.icon = platform::Icon::Warning;
  ShowBox(BoxKind::Notice, box);
}

void ShowFreeSpace(int64_t bytes) { Form1.LSpaceFree.Caption = SayWith(kDestination, 6, FormatSize(bytes)); }

// The free space of the drive a folder text starts with; 0 for a text too short to name one.
int64_t FreeSpaceFor(const std::string& folder) { return folder.size() < 2 ? 0 : DriveFreeSpace(folder[0]); }

void ShowPage(Panel& page) {
  Form1.Panel2.Visible = true;
  page.Visible = true;
  Form1.FocusControl(Form1.BtnNext);
}

}  // namespace

std::string FormatSize(int64_t bytes) {
  static const struct {
    int64_t unit;
    const char* name;
  } kUnits[] = {{int64_t(1) << 30, " GB"}, {int64_t(1) << 20, " MB"}, {int64_t(1) << 10, " KB"}};
  for (const auto& unit : kUnits) {
    int64_t whole = bytes / unit.unit;
    if (whole <= 0) continue;
    // Two decimals without floating point: the remainder times 100 stays far inside 64 bits.
    int64_t hundredths = ((bytes % unit.unit) * 100 + unit.unit / 2) / unit.unit;
    if (hundredths == 100) ++whole, hundredths = 0;
    return text::FromInt(whole) + platform::UserDecimalSeparator() + (hundredths < 10 ? "0" : "") +
           text::FromInt(hundredths) + unit.name;
  }
  return text::FromInt(bytes) + " Byte(s)";
}

int64_t DriveFreeSpace(char drive) {
  int64_t bytes = 0;
  return platform::DiskSpaceAvailable(std::string(1, drive) + ":\\", bytes) ? bytes : 0;
}

void SetUpDestinationPage() {
  Form1.Text1.Caption = Say(kDestination, 0);
  Form1.Text2.Caption = Say(kDestination, 1);
  Form1.Label10.Caption = Say(kDestination, 2);
  // A folder taken over from an earlier installation cannot be changed: no hint about Browse.
  if (Form1.Button4.Enabled) Form1.Label6.Caption = Say(kDestination, 3);
  Form1.GroupBox1.Caption = Say(kDestination, 4);
  Form1.Button4.Caption = Say("Buttons", 7);
  Form1.LSpaceRequired.Caption = SayWith(kDestination, 5, FormatSize(SetupInteger("FilesSize")));
  ShowFreeSpace(FreeSpaceFor(Form1.Edit1.Text));
  ShowPage(Form1.P4);
}

void Button4Click() {
  std::string folder;
  if (!platform::BrowseForFolder(Form1.Text1.Caption + ":", folder) || folder.size() <= 1) return;
  Form1.Edit1.Text = path::WithoutTrailingBackslash(folder);
  ShowFreeSpace(FreeSpaceFor(Form1.Edit1.Text));
  Form1.FocusControl(Form1.BtnNext);
}

bool DestinationCheck() {
  const std::string folder = Form1.Edit1.Text;
  if (folder.size() < 3 || !platform::FolderExists(folder.substr(0, 3))) {
    Warn(Say(kDestination, 1));
    Form1.FocusControl(Form1.Edit1);
    return false;
  }
  const int64_t free = DriveFreeSpace(folder[0]);
  if (free < SetupInteger("FilesSize")) {
    ShowFreeSpace(free);
    Warn(SayWith(kDestination, 7, folder.substr(0, 2)));
    Form1.FocusControl(Form1.Button4);
    return false;
  }
  return true;
}

void FillGroupList() {
  const std::string group = ExpandPlaceholders(SetupString("ProgramGroup"));
  ComboBox& list = Form1.ComboBox1;
  list.Items = {group};
  const std::string menu = PlaceholderValue(GroupMenu());
  // A Programs menu the system does not name is not looked for in the current folder.
  if (!menu.empty())
    for (const platform::FolderEntry& entry : platform::ListFolder(path::Join(menu, "*")))
      if (entry.isFolder) list.Items.push_back(entry.name + "\\" + group);
  list.Select(0);
}

void SetUpGroupPage() {
  Form1.Text1.Caption = Say(kGroup, 0);
  Form1.Text2.Caption = Say(kGroup, 1);
  Form1.Label3.Caption = Say(kGroup, 2);
  Form1.CheckBox2.Caption = Say(kGroup, 3);
  Form1.CheckBox3.Caption = Say(kGroup, 4);
  Form1.CheckBox4.Caption = Say(kGroup, 5);
  ShowPage(Form1.P5);
}

// The group stays in the field, greyed, so that unticking gives back what the user chose.
void CheckBox2Click() { Form1.ComboBox1.Enabled = !Form1.CheckBox2.Checked; }

bool GroupCheck() {
  if (Form1.CheckBox2.Checked || !Form1.ComboBox1.Text.empty()) return true;
  Warn(Say(kGroup, 0));
  Form1.FocusControl(Form1.ComboBox1);
  return false;
}
