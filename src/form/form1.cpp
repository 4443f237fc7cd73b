/*
 * Defines the one Form1 and Application objects and gives Form1 its design-time state. CanFocus
 * and Close are the two checks the window relies on: whether the focus may move to a control, and
 * whether a close goes through.
 */
#include "form/form1.h"

#include "form/control_table.h"

TForm1 Form1;
TApplication Application;

TForm1::TForm1() {
  BtnBack.Caption = "< &Back";
  BtnBack.Visible = false;
  BtnNext.Caption = "&Next >";
  BtnCancel.Caption = "&Cancel";
  ListBox1.Visible = false;
  CheckBox3.Visible = false;
  CheckBox4.Visible = false;
  GroupBox1.Caption = "Destination folder";
  Button4.Caption = "Browse...";
  RadioGroup1.Items = {"", ""};
  RadioGroup1.ItemIndex = 0;  // restart now
  // Until the first page is shown, no page is.
  for (Panel* page : {&Panel2, &P1, &P2, &P3, &P4, &P5, &P6, &P7}) page->Visible = false;
}

// Starts at the control's own row and then walks up through each parent row until kNoParent. If
// any row on the way is hidden or disabled, the answer is false.
bool TForm1::CanFocus(const Control& control) {
  for (const ControlDef* def = FindControlDef(control); def;
       def = def->parent == kNoParent ? nullptr : &kControls[def->parent])
    if (!def->model->Visible || !def->model->Enabled) return false;
  return true;
}

// Runs the query at most once per close, because a closed form returns at once. With no handler,
// canClose stays true and the form closes.
void TForm1::Close() {
  if (Closed) return;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (canClose) Closed = true;
}
