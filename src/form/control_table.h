// The design of the wizard window: one row per control of Form1, saying what kind of control
// it is, which control holds it, where it lies at 96 dpi, how it is drawn and where it comes in
// the tab order. The window creates its real controls from these rows (scaling every position
// by dpi/96) and finds each row's state in Form1 through `model`.
#pragma once
#include <cstdint>

struct Control;

// The client area of the window at 96 dpi.
constexpr int kFormClientWidth = 500;
constexpr int kFormClientHeight = 362;

// Each kind names the model type that holds the control's state.
enum class ControlKind : uint8_t {
  Panel,        // Panel: a container without a bevel
  Shape,        // Panel: a filled rectangle (the header band)
  Bevel,        // Panel: a sunken line along the bottom of its rectangle
  Image,        // Image
  Label,        // Label
  GroupBox,     // GroupBox: a frame with a caption, holding controls
  Button,       // Button: a push button
  Edit,         // Edit: a one-line edit
  ComboBox,     // ComboBox
  CheckBox,     // CheckBox
  RadioGroup,   // RadioGroup: a captioned frame with one option button per item
  ListBox,      // ListBox
  Memo,         // Memo: a multi-line edit
  RichEdit,     // RichEdit: a rich-text viewer
  ProgressBar,  // ProgressBar
};

// How a control is drawn, beyond its kind.
namespace style {
constexpr uint16_t kWordWrap = 1 << 0;          // label, memo: lines wrap at the right edge
constexpr uint16_t kTransparent = 1 << 1;       // label, image: what lies below shows through
constexpr uint16_t kBold = 1 << 2;              // bold, in the regular size (11 px)
constexpr uint16_t kTitleFont = 1 << 3;         // bold, 13 px
constexpr uint16_t kWhite = 1 << 4;             // white background
constexpr uint16_t kCentreVertically = 1 << 5;  // label: the text centred between top and bottom
constexpr uint16_t kAutoSize = 1 << 6;          // label: as large as its text; width and height are 0
constexpr uint16_t kStretch = 1 << 7;           // image: the picture stretched to the rectangle
constexpr uint16_t kReadOnly = 1 << 8;          // memo, rich edit
constexpr uint16_t kVerticalScroll = 1 << 9;    // a vertical scroll bar
constexpr uint16_t kButtonFace = 1 << 10;       // background in the system's button-face colour
constexpr uint16_t kDropDownList = 1 << 11;     // combo box: pick from the list only, no typing
constexpr uint16_t kFolderPicture = 1 << 12;    // image: the window's own drawing of a yellow folder
constexpr uint16_t kProgramFolderPicture = 1 << 13;  // a folder with a program window in front
}  // namespace style

// Rows in the order of the table; a row's parent comes before it.
enum ControlId : int8_t {
  kNoParent = -1,  // the window's client area
  kPanel1, kImage1, kLabel1, kLabel2, kComboLng, kCheckLaunchFile, kCheckViewReadme, kCheckCustomRun,
  kRadioGroup1,
  kPanel2, kHeaderBand, kHeaderLine, kImage2, kText1, kText2,
  kP1, kLabel4, kRichEdit1, kLabel11, kCheckBox1,
  kP2, kLabel18, kRichEdit2,
  kP3, kLabel5, kLUser, kEUser, kLCompany, kECompany, kLCustomInfo, kECustomInfo,
  kP4, kImage5, kLabel10, kLabel6, kGroupBox1, kEdit1, kButton4, kLSpaceRequired, kLSpaceFree,
  kP5, kImage3, kLabel3, kComboBox1, kCheckBox2, kCheckBox3, kCheckBox4,
  kP6, kLabel7, kMemo1,
  kP7, kLabel8, kLabel14, kProgressBar1,
  kBevel1, kBtnBack, kBtnNext, kBtnCancel, kListBox1,
  kControlCount
};

constexpr int8_t kNoTabStop = -1;

// A row, its fields ordered so that it packs into 20 bytes (the stub carries one per control).
struct ControlDef {
  Control* model;                    // the control of Form1
  int16_t left, top, width, height;  // 96-dpi pixels within the parent's client area
  uint16_t style;
  ControlId id;
  ControlKind kind;
  ControlId parent;
  int8_t tabOrder;  // position among the parent's controls that the Tab key visits; kNoTabStop
};

extern const ControlDef kControls[kControlCount];

// The row of a control of Form1; nullptr when it is none of them.
const ControlDef* FindControlDef(const Control& control);
