// zxwindow: a window of every kind of control, made through the platform's window API the way
// the setup makes its own, for the Wine test (tests/e2e/window.sh) to drive with zxdriver.
//
//   zxwindow.exe EVENTS RICHTEXT
//
// Writes one line per event it gets into the file EVENTS and reacts as a small wizard would:
// Next and Back move between three pages, Enter in the folder field is swallowed and clicks
// Next, '*' typed there is swallowed, Browse disables the field and rewrites a label, the first
// close query is refused and the second agreed to. RICHTEXT is loaded into the viewer on
// page 3; a missing file must leave it as it was. Ends with exit code 0 once the window closed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window.h"

using platform::ControlKind;
namespace pw = platform;

namespace {

// Each enumerator is the index of its row in kDesign, so the two must stay in the same order row
// for row. The events file logs controls by these numbers; for example, Next is 27 and the folder
// field is 15.
enum {
  kPanel1, kImage1, kLabel1, kLabel2, kCheck, kRadio,
  kPanel2, kBand, kImage2, kText1, kHeaderLine, kP4, kFolder, kLabel10, kGroup, kEdit, kBrowse, kProgramFolder, kGroupCombo,
  kP6, kMemo, kRich, kProgress, kLanguages, kList,
  kBevel, kBack, kNext, kCancel,
};

const uint16_t kWhite = pw::kWhiteBackground;
// Each row gives the kind, the parent's index, then x, y, width and height, then flags and text.
// kP4 and kP6 both sit inside kPanel2 at the same place, so ShowPage decides which of them shows.
// kPanel2, kP6 and Back start hidden.
const std::vector<pw::ControlDesign> kDesign = {
    {ControlKind::Panel, pw::kNoParent, 0, 0, 500, 314, kWhite, 0, nullptr},
    {ControlKind::Picture, kPanel1, 0, 0, 500, 314, 0, 255, nullptr},
    {ControlKind::Label, kPanel1, 178, 18, 308, 55, pw::kTitleFont | pw::kWordWrap, 255,
     "Welcome to the window test, a title long enough to wrap"},
    {ControlKind::Label, kPanel1, 178, 80, 308, 60, pw::kWordWrap, 255, "Short text."},
    {ControlKind::CheckBox, kPanel1, 178, 184, 308, 17, kWhite, 1, "&Launch the program"},
    {ControlKind::RadioGroup, kPanel1, 178, 210, 308, 73, kWhite, 2, "Restart the computer"},

    {ControlKind::Panel, pw::kNoParent, 0, 0, 500, 314, pw::kHidden, 4, nullptr},
    {ControlKind::Rectangle, kPanel2, 0, 0, 500, 58, 0, 255, nullptr},
    {ControlKind::Picture, kPanel2, 1, 1, 498, 55, 0, 255, nullptr},
    {ControlKind::Label, kPanel2, 24, 10, 409, 13, pw::kBold, 255, "Select Application Folder"},
    {ControlKind::Bevel, kPanel2, 0, 58, 500, 2, 0, 255, nullptr},
    {ControlKind::Panel, kPanel2, 0, 65, 500, 240, 0, 0, nullptr},
    {ControlKind::FolderPicture, kP4, 40, 8, 37, 37, 0, 255, nullptr},
    {ControlKind::Label, kP4, 96, 10, 361, 39, pw::kWordWrap | pw::kCenterVertically, 255,
     "Setup will install the test in the folder shown below."},
    {ControlKind::GroupBox, kP4, 40, 96, 420, 63, 0, 0, "Destination folder"},
    {ControlKind::Edit, kGroup, 15, 24, 304, 21, 0, 0, "C:\\Program Files\\Tool"},
    {ControlKind::Button, kGroup, 331, 23, 75, 23, 0, 1, "B&rowse..."},
    {ControlKind::ProgramFolderPicture, kP4, 40, 170, 45, 39, 0, 255, nullptr},
    {ControlKind::ComboBox, kP4, 96, 176, 364, 21, 0, 1, nullptr},

    {ControlKind::Panel, kPanel2, 0, 65, 500, 240, pw::kHidden, 1, nullptr},
    {ControlKind::Memo, kP6, 40, 8, 420, 60, 0, 0, nullptr},
    {ControlKind::RichText, kP6, 40, 72, 420, 100, 0, 1, nullptr},
    {ControlKind::ProgressBar, kP6, 40, 180, 420, 17, 0, 255, nullptr},
    {ControlKind::DropDownList, kP6, 40, 205, 200, 21, 0, 2, nullptr},
    {ControlKind::ListBox, kP6, 260, 205, 200, 30, 0, 3, nullptr},

    {ControlKind::Bevel, pw::kNoParent, 0, 314, 500, 2, 0, 255, nullptr},
    {ControlKind::Button, pw::kNoParent, 256, 328, 75, 23, pw::kHidden, 1, "< &Back"},
    {ControlKind::Button, pw::kNoParent, 331, 328, 75, 23, 0, 2, "&Next >"},
    {ControlKind::Button, pw::kNoParent, 415, 328, 75, 23, 0, 3, "&Cancel"},
};

// Opened in WinMain before any handler can run. Log writes to it without a null check.
FILE* events = nullptr;
std::string richTextFile;
// Stays from 1 to 3 only because Back is hidden on page 1 and Next is disabled on page 3.
int page = 1;
int closeQueries = 0;
// Browse flips this, so a second Browse click enables the field again.
bool editEnabled = true;

// Flushes every line so the test can read the file while the window is still open.
void Log(const std::string& line) {
  fprintf(events, "%s\n", line.c_str());
  fflush(events);
}

// A 24-bit bitmap file: the left half one colour, the right half another.
std::string TwoColourBitmap(int width, int height, COLORREF left, COLORREF right) {
  // Each pixel row is padded to a multiple of 4 bytes. For a width of 250: 750 bytes, then (750 +
  // 3) / 4 * 4 = 752.
  int row = (width * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + row * height;
  info.biSize = sizeof info;
  info.biWidth = width;
  // A positive height stores rows bottom-up. Every row here is the same, so the order does not
  // matter.
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::string data(reinterpret_cast<const char*>(&file), sizeof file);
  data.append(reinterpret_cast<const char*>(&info), sizeof info);
  for (int y = 0; y < height; ++y) {
    std::string line(row, '\0');
    for (int x = 0; x < width; ++x) {
      // For a width of 250, columns 0 to 124 take `left` and 125 to 249 take `right`. For an odd
      // width such as 5, the right half is the larger (2 to 4).
      COLORREF c = x < width / 2 ? left : right;
      // Pixels are stored blue, green, red.
      line[x * 3] = char(GetBValue(c));
      line[x * 3 + 1] = char(GetGValue(c));
      line[x * 3 + 2] = char(GetRValue(c));
    }
    data += line;
  }
  return data;
}

// Each control's contents once it has been made (a panel's controls are made when the panel is
// first shown).
void SendContents() {
  // sync may be called many times, so `sent` makes sure each control is filled only once. madeNow
  // is true only on the first call after the control exists.
  static std::vector<bool> sent(kDesign.size());
  auto madeNow = [](int control) {
    const bool now = !sent[control] && pw::ControlMade(control);
    if (now) sent[control] = true;
    return now;
  };
  if (madeNow(kImage1)) pw::SetControlPicture(kImage1, TwoColourBitmap(250, 157, RGB(0, 128, 192), RGB(192, 224, 255)));
  if (madeNow(kImage2)) pw::SetControlPicture(kImage2, TwoColourBitmap(498, 55, RGB(255, 255, 255), RGB(255, 240, 200)));
  if (madeNow(kRadio)) {
    pw::SetControlItems(kRadio, {"Yes, restart now.", "No, later."});
    pw::SetControlSelection(kRadio, 0);
  }
  if (madeNow(kGroupCombo)) {
    pw::SetControlItems(kGroupCombo, {"Tool", "Accessories\\Tool", "Games\\Tool"});
    pw::SetControlSelection(kGroupCombo, 0);
  }
  if (madeNow(kLanguages)) {
    pw::SetControlItems(kLanguages, {"English", "French", "German"});
    pw::SetControlSelection(kLanguages, 0);
  }
  if (madeNow(kList)) pw::SetControlItems(kList, {"one", "two"});
}

void ShowPage(int to) {
  page = to;
  pw::SetControlVisible(kPanel1, page == 1);
  pw::SetControlVisible(kPanel2, page > 1);
  pw::SetControlVisible(kP4, page == 2);
  pw::SetControlVisible(kP6, page == 3);
  pw::SetControlVisible(kBack, page > 1);
  pw::SetControlEnabled(kNext, page < 3);
  if (page == 3) {
    pw::SetControlText(kMemo, "Destination directory:\r\n\tC:\\Program Files\\Tool\r\n\r\nStart Menu folder:\r\n\tTool");
    pw::SetControlProgress(kProgress, 0, 100, 40);
    // Both results are logged as 1 or 0. The second load names a file that does not exist, after
    // the real one, so the test can check that the first file's text is still there.
    bool loaded = pw::LoadControlRichText(kRich, richTextFile);
    bool missing = pw::LoadControlRichText(kRich, richTextFile + ".missing");
    Log("rich loaded=" + std::to_string(loaded) + " missing=" + std::to_string(missing));
  }
  // The folder field takes focus on page 2 so typed keys reach KeyPress with kEdit.
  pw::FocusControl(page == 2 ? kEdit : kNext);
  Log("page " + std::to_string(page));
}

// The click is logged before acting on it, so "click 27" comes before the "page N" line that
// ShowPage writes.
void Click(int control) {
  std::string line = "click " + std::to_string(control);
  if (control == kCheck) line += " checked=" + std::to_string(pw::ControlChecked(kCheck));
  if (control == kRadio) line += " selection=" + std::to_string(pw::ControlSelection(kRadio));
  Log(line);
  if (control == kNext) ShowPage(page + 1);
  if (control == kBack) ShowPage(page - 1);
  if (control == kCancel) pw::CloseMainWindow();
  if (control == kBrowse) {
    editEnabled = !editEnabled;
    pw::SetControlEnabled(kEdit, editEnabled);
    pw::SetControlText(kLabel10, "Browse was clicked.");
  }
}

void Change(int control) {
  std::string line = "change " + std::to_string(control) + " text=" + pw::ControlText(control);
  if (control == kLanguages || control == kList) line += " selection=" + std::to_string(pw::ControlSelection(control));
  Log(line);
}

// `key` is passed by reference, and setting it to 0 swallows it. It is logged as an unsigned byte,
// so Enter appears as "key 15 13", followed by "click 27" and the next page.
void KeyPress(int control, char& key) {
  Log("key " + std::to_string(control) + " " + std::to_string(int(static_cast<unsigned char>(key))));
  if (control == kEdit && key == '*') key = 0;
  if (control == kEdit && key == '\r') {
    key = 0;
    Click(kNext);
  }
}

// Returns false on the first query, which refuses the close, and true from the second on.
bool CloseQuery() {
  ++closeQueries;
  Log("close query " + std::to_string(closeQueries));
  return closeQueries > 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Exit code 2 means too few arguments or an events file that cannot be opened. Exit code 3 means
  // the window could not be made.
  if (__argc < 3) return 2;
  events = fopen(__argv[1], "w");
  if (!events) return 2;
  richTextFile = __argv[2];
  pw::WindowEvents handlers;
  handlers.click = Click;
  handlers.change = Change;
  handlers.keyPress = KeyPress;
  handlers.activate = [] { Log("activate"); };
  handlers.closeQuery = CloseQuery;
  handlers.sync = SendContents;
  // A height of 362 leaves room for the button row, which ends at 328 + 23 = 351.
  if (!pw::CreateMainWindow("Window test", 500, 362, kDesign, handlers)) return 3;
  // Called before the window shows, so visibility and focus are set first and "page 1" is the
  // first line logged.
  ShowPage(1);
  pw::ShowMainWindow();
  pw::RunMessageLoop();
  // Written only after the message loop returns, that is, once the window has closed.
  Log("closed");
  fclose(events);
  return 0;
}
