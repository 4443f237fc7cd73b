/*
 * Defines the wizard window's design table, one row for each control of Form1, and the lookup from
 * a control back to its row. Each ROW pastes the member's name three times: as the address of the
 * model in Form1, as its ControlId constant (k##member) and as the ControlDef field order the
 * struct expects, so a control added to Form1 needs a matching enum constant. Rows are grouped the
 * way the window is built: the white panel for pages 1, 2 and 10, the header panel with one inner
 * panel per page from 3 to 9, then the controls below the pages.
 */
#include "form/control_table.h"

#include "form/form1.h"

namespace {

using K = ControlKind;
using namespace style;

// Rows point at the controls of the one form: addresses the linker fills in, no code.
#define ROW(member, kind, parent, left, top, width, height, flags, tab) \
  {&Form1.member, left, top, width, height, flags, k##member, K::kind, parent, tab}

// Combo boxes take the height of their edit field in the window's font: 21 at 96 dpi.
constexpr int16_t kComboHeight = 21;

}  // namespace

// Keep the rows in the order of ControlId, with each parent before its children. Tab positions
// count among one parent's children only. For the client area, Panel1 is 0, BtnBack 1, BtnNext 2,
// BtnCancel 3 and Panel2 4, so Tab runs from the pages to the buttons. The inner panels P1 to P7
// take 0 to 6 within Panel2, and the header controls are skipped with kNoTabStop. Labels with
// kAutoSize give width and height 0, and combo boxes take kComboHeight rather than a size of their
// own.
const ControlDef kControls[kControlCount] = {
    // Pages 1, 2 and 10.
    ROW(Panel1, Panel, kNoParent, 0, 0, 500, 314, kWhite, 0),
    ROW(Image1, Image, kPanel1, 0, 0, 500, 314, kStretch, kNoTabStop),
    ROW(Label1, Label, kPanel1, 178, 18, 308, 55, kTitleFont | kWordWrap | kTransparent, kNoTabStop),
    ROW(Label2, Label, kPanel1, 178, 80, 308, 217, kWordWrap | kTransparent, kNoTabStop),
    ROW(ComboLng, ComboBox, kPanel1, 178, 102, 308, kComboHeight, kDropDownList, 0),
    ROW(CheckLaunchFile, CheckBox, kPanel1, 178, 184, 308, 17, kWhite, 1),
    ROW(CheckViewReadme, CheckBox, kPanel1, 178, 208, 308, 17, kWhite, 2),
    ROW(CheckCustomRun, CheckBox, kPanel1, 178, 232, 308, 17, kWhite, 3),
    ROW(RadioGroup1, RadioGroup, kPanel1, 178, 184, 308, 73, kWhite, 4),
    // Pages 3 to 9: the header and one panel per page.
    ROW(Panel2, Panel, kNoParent, 0, 0, 500, 314, 0, 4),
    ROW(HeaderBand, Shape, kPanel2, 0, 0, 500, 58, kWhite, kNoTabStop),
    ROW(HeaderLine, Bevel, kPanel2, 0, 58, 500, 2, 0, kNoTabStop),
    ROW(Image2, Image, kPanel2, 1, 1, 498, 55, kStretch | kTransparent, kNoTabStop),
    ROW(Text1, Label, kPanel2, 24, 10, 409, 13, kBold | kTransparent, kNoTabStop),
    ROW(Text2, Label, kPanel2, 40, 26, 393, 27, kWordWrap | kTransparent, kNoTabStop),
    // Licence.
    ROW(P1, Panel, kPanel2, 0, 65, 500, 240, 0, 0),
    ROW(Label4, Label, kP1, 40, 8, 420, 33, kWordWrap, kNoTabStop),
    ROW(RichEdit1, RichEdit, kP1, 40, 48, 420, 161, kReadOnly | kVerticalScroll, 0),
    ROW(Label11, Label, kP1, 40, 213, 420, 26, kWordWrap | kCentreVertically, kNoTabStop),
    ROW(CheckBox1, CheckBox, kP1, 40, 220, 420, 18, 0, 1),
    // Readme.
    ROW(P2, Panel, kPanel2, 0, 65, 500, 240, 0, 1),
    ROW(Label18, Label, kP2, 40, 8, 420, 25, kWordWrap, kNoTabStop),
    ROW(RichEdit2, RichEdit, kP2, 40, 40, 420, 193, kReadOnly | kVerticalScroll, 0),
    // User information.
    ROW(P3, Panel, kPanel2, 0, 65, 500, 240, 0, 2),
    ROW(Label5, Label, kP3, 40, 8, 420, 27, kWordWrap, kNoTabStop),
    ROW(LUser, Label, kP3, 40, 40, 0, 0, kAutoSize, kNoTabStop),
    ROW(EUser, Edit, kP3, 40, 56, 420, 21, 0, 0),
    ROW(LCompany, Label, kP3, 40, 88, 0, 0, kAutoSize, kNoTabStop),
    ROW(ECompany, Edit, kP3, 40, 104, 420, 21, 0, 1),
    ROW(LCustomInfo, Label, kP3, 40, 136, 0, 0, kAutoSize, kNoTabStop),
    ROW(ECustomInfo, Edit, kP3, 40, 152, 420, 21, 0, 2),
    // Destination.
    ROW(P4, Panel, kPanel2, 0, 65, 500, 240, 0, 3),
    ROW(Image5, Image, kP4, 40, 8, 37, 37, kFolderPicture | kTransparent, kNoTabStop),
    ROW(Label10, Label, kP4, 96, 10, 361, 39, kWordWrap | kCentreVertically | kTransparent, kNoTabStop),
    ROW(Label6, Label, kP4, 40, 56, 420, 33, kWordWrap, kNoTabStop),
    ROW(GroupBox1, GroupBox, kP4, 40, 96, 420, 63, 0, 0),
    ROW(Edit1, Edit, kGroupBox1, 15, 24, 304, 21, 0, 0),
    ROW(Button4, Button, kGroupBox1, 331, 23, 75, 23, 0, 1),
    ROW(LSpaceRequired, Label, kP4, 40, 200, 420, 13, 0, kNoTabStop),
    ROW(LSpaceFree, Label, kP4, 40, 224, 420, 13, 0, kNoTabStop),
    // Program group.
    ROW(P5, Panel, kPanel2, 0, 65, 500, 240, 0, 4),
    ROW(Image3, Image, kP5, 40, 8, 45, 39, kProgramFolderPicture | kTransparent, kNoTabStop),
    ROW(Label3, Label, kP5, 96, 5, 361, 44, kWordWrap | kCentreVertically, kNoTabStop),
    ROW(ComboBox1, ComboBox, kP5, 40, 64, 420, kComboHeight, 0, 0),
    ROW(CheckBox2, CheckBox, kP5, 40, 96, 420, 17, 0, 1),
    ROW(CheckBox3, CheckBox, kP5, 40, 144, 420, 17, 0, 2),
    ROW(CheckBox4, CheckBox, kP5, 40, 176, 420, 17, 0, 3),
    // Ready.
    ROW(P6, Panel, kPanel2, 0, 65, 500, 240, 0, 5),
    ROW(Label7, Label, kP6, 40, 8, 420, 25, kWordWrap | kCentreVertically, kNoTabStop),
    ROW(Memo1, Memo, kP6, 40, 48, 420, 185, kReadOnly | kButtonFace | kWordWrap, 0),
    // Install.
    ROW(P7, Panel, kPanel2, 0, 65, 500, 240, 0, 6),
    ROW(Label8, Label, kP7, 40, 8, 420, 13, 0, kNoTabStop),
    ROW(Label14, Label, kP7, 40, 32, 420, 13, 0, kNoTabStop),
    ROW(ProgressBar1, ProgressBar, kP7, 40, 56, 420, 17, 0, kNoTabStop),
    // The buttons below the pages.
    ROW(Bevel1, Bevel, kNoParent, 0, 314, 500, 2, 0, kNoTabStop),
    ROW(BtnBack, Button, kNoParent, 256, 328, 75, 23, 0, 1),
    ROW(BtnNext, Button, kNoParent, 331, 328, 75, 23, 0, 2),
    ROW(BtnCancel, Button, kNoParent, 415, 328, 75, 23, 0, 3),
    ROW(ListBox1, ListBox, kNoParent, 112, 328, 41, 25, 0, kNoTabStop),
};

// Walks all kControlCount rows in order, so a lookup costs up to one comparison per control.
const ControlDef* FindControlDef(const Control& control) {
  // Matches by address only, so a Control that is not a member of the one Form1, such as a copy of
  // one, finds no row.
  for (const ControlDef& def : kControls)
    if (def.model == &control) return &def;
  // Reached for any control without a row in the table.
  return nullptr;
}
