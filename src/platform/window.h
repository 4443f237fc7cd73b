// The program's one window: made once from a table of control descriptions, then driven by
// control number (the control's place in the table). The layer above keeps the state that
// matters and mirrors it here; the user's input comes back through the callbacks of
// WindowEvents. Positions are given in pixels at 96 dpi; the window scales them to the
// display's DPI.
//
// Setters never raise an event: only the user does (a program's change is no click). Every
// call after the window has closed does nothing and reads back empty values.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind : uint8_t {
  Panel,         // holds other controls; button-face background (white with kWhiteBackground)
  GroupBox,      // a panel with a frame and its text as caption
  RadioGroup,    // a group box with one option button per item, stacked from the top
  Label,         // text drawn over whatever lies beneath it
  Rectangle,     // a white area (drawn by its parent, no window of its own)
  Picture,       // a bitmap stretched smoothly to the rectangle (drawn by its parent)
  FolderPicture,         // a yellow folder (drawn by its parent)
  ProgramFolderPicture,  // a yellow folder with a program window in front (drawn by its parent)
  Bevel,         // a lowered line along the bottom edge (drawn by its parent)
  Button,
  CheckBox,
  Edit,          // one line
  ComboBox,      // editable text with a drop-down list
  DropDownList,  // a drop-down list without typing
  ListBox,
  RichText,      // read-only viewer of rich text, vertical scroll bar
  Memo,          // read-only lines, wrapped, button-face background, no scroll bars
  ProgressBar,
};

// Style flags of a control description.
enum : uint16_t {
  kHidden = 1 << 0,
  kDisabled = 1 << 1,
  kWordWrap = 1 << 2,          // labels
  kBold = 1 << 3,              // bold at the normal height (11 px)
  kTitleFont = 1 << 4,         // bold, 13 px
  kCenterVertically = 1 << 5,  // labels: the text block centred in the height
  kAutoSize = 1 << 6,          // labels: the width follows the text
  kWhiteBackground = 1 << 7,   // panels, check boxes, radio groups
};

constexpr int kNoParent = -1;  // the window itself
constexpr int kNoTabOrder = 255;
// On Windows, control number n is the child window with the control id kFirstControlId + n.
constexpr int kFirstControlId = 100;

struct ControlDesign {
  ControlKind kind;
  int16_t parent;  // control number of a Panel, GroupBox or RadioGroup, or kNoParent
  int16_t left, top, width, height;  // within the parent, 96-dpi pixels
  uint16_t style;
  uint8_t tabOrder;  // among the siblings, from 0; kNoTabOrder: after them, in table order
  const char* text;  // caption at design time
};

struct WindowEvents {
  std::function<void(int control)> click;   // button; check box or option button clicked by the user
  std::function<void(int control)> change;  // typing in an edit or combo box; a list's new selection
  // Enter (13) and the characters typed into an edit or combo box; a key set to 0 is swallowed.
  std::function<void(int control, char& key)> keyPress;
  std::function<void()> activate;    // every activation of the window
  std::function<bool()> closeQuery;  // close box, Alt+F4, CloseMainWindow: true lets it close
  // After every event, and before the window handles waiting messages (its loop,
  // ProcessMessages) or shows a message box: the layer above mirrors its state into the
  // controls here, so that long work and boxes show what it set.
  std::function<void()> sync;
};

// Makes the window (hidden) with its client area of width x height at 96 dpi, centred on the
// screen, and the table's shown controls outside panels. The controls of a panel are made when
// it is first shown (the window with it), and a hidden control when it is first shown, so that
// a page makes only what it shows. False when the window cannot be made.
bool CreateMainWindow(const std::string& caption, int width, int height, const std::vector<ControlDesign>& controls,
                      const WindowEvents& events);
void ShowMainWindow();
// Handles the window's messages until it has closed.
void RunMessageLoop();
// Asks closeQuery, as the close box does, and closes the window when it agrees.
void CloseMainWindow();
bool MainWindowOpen();

// Whether the control has been made. Until it is, what is sent to it is dropped (it is made
// enabled and empty), but for whether it is shown, which decides when it is made.
bool ControlMade(int control);
void SetWindowCaption(const std::string& caption);
void SetControlText(int control, const std::string& text);  // caption, or the text of an edit
std::string ControlText(int control);
void SetControlVisible(int control, bool visible);
void SetControlEnabled(int control, bool enabled);
void SetControlChecked(int control, bool checked);
bool ControlChecked(int control);
// The items of a list, combo box or radio group; the selection becomes none.
void SetControlItems(int control, const std::vector<std::string>& items);
void SetControlSelection(int control, int index);  // -1: none
int ControlSelection(int control);
void SetControlProgress(int control, int minimum, int maximum, int position);
// A Windows bitmap file as read from disk (any depth the system draws); empty: no picture.
void SetControlPicture(int control, const std::string& bitmapFile);
// Replaces a rich-text viewer's content with the rich text of the file; false (the content
// unchanged) when the file cannot be read.
bool LoadControlRichText(int control, const std::string& path);
void FocusControl(int control);  // ignored when the control cannot take the focus
int FocusedControl();             // -1: none of the table's controls

}  // namespace platform
