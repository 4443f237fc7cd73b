// The wizard window Form1: every control of the ten pages with its state and its design-time
// values. How each control is placed and drawn is the table in form/control_table.h.
#pragma once
#include <string>

#include "form/controls.h"

class TForm1 {
 public:
  TForm1();

  std::string Caption = "Setup";

  // The frame.
  Panel Panel1;      // pages 1, 2 and 10, white under its picture
  Image Image1;      // the large picture
  Label Label1;      // page title on Panel1
  Label Label2;      // page text on Panel1
  Panel Panel2;      // pages 3 to 9
  Panel HeaderBand;  // the white band behind the header picture
  Panel HeaderLine;  // the line below it
  Image Image2;      // the header picture
  Label Text1;       // page title on Panel2
  Label Text2;       // page subtitle on Panel2
  Panel P1, P2, P3, P4, P5, P6, P7;
  Panel Bevel1;      // the line above the buttons
  Button BtnBack;
  Button BtnNext;    // also Install, I Agree and Finish
  Button BtnCancel;
  ListBox ListBox1;  // never visible: the scratch list for a section's key names

  // Page 1, language, and page 10, finish (on Panel1).
  ComboBox ComboLng;
  CheckBox CheckLaunchFile;
  CheckBox CheckViewReadme;
  CheckBox CheckCustomRun;
  RadioGroup RadioGroup1;  // restart now or later

  // Page 3, licence (P1).
  Label Label4;
  RichEdit RichEdit1;
  Label Label11;
  CheckBox CheckBox1;  // the licence accepted

  // Page 4, readme (P2).
  Label Label18;
  RichEdit RichEdit2;

  // Page 5, user information (P3).
  Label Label5;
  Label LUser, LCompany, LCustomInfo;
  Edit EUser, ECompany, ECustomInfo;

  // Page 6, destination (P4).
  Image Image5;  // a yellow folder, drawn by the window
  Label Label10;
  Label Label6;  // the hint about Browse
  GroupBox GroupBox1;
  Edit Edit1;      // installation folder
  Button Button4;  // its Browse button
  Label LSpaceRequired;
  Label LSpaceFree;

  // Page 7, program group (P5).
  Image Image3;  // a yellow folder with a program window, drawn by the window
  Label Label3;
  ComboBox ComboBox1;  // program group
  CheckBox CheckBox2;  // no program group
  CheckBox CheckBox3;  // shortcuts on the desktop
  CheckBox CheckBox4;  // shortcuts on the Quick Launch bar

  // Page 8, ready (P6).
  Label Label7;
  Memo Memo1;

  // Page 9, install (P7).
  Label Label8;              // the status line
  Label Label14;             // the item being installed
  ProgressBar ProgressBar1;  // 0 to 100

  // The control with the keyboard focus; nullptr: none.
  Control* ActiveControl = nullptr;
  // Whether the control could take the focus: it and every control that holds it visible and
  // enabled. (The controls of Form1, the one window, are the ones the table knows.)
  bool CanFocus(const Control& control);
  // Moves the focus to the control when it can take it; otherwise nothing changes.
  void FocusControl(Control& control) {
    if (CanFocus(control)) ActiveControl = &control;
  }

  // The first activation of the window, and every later one.
  void (*OnActivate)() = nullptr;
  void Activate() {
    if (OnActivate) OnActivate();
  }

  // The window's close query; `canClose` is true on entry.
  void (*OnCloseQuery)(bool& canClose) = nullptr;
  bool Closed = false;  // the window has closed: the program ends when its caller returns
  // Closes the window unless the close query refuses: Cancel, the close box, Alt+F4, Finish.
  void Close();
};

struct TApplication {
  std::string Title;
};

extern TForm1 Form1;
extern TApplication Application;
