#include "form/form_window.h"

#include "form/form1.h"
#include "platform/window.h"

WindowMirror SentToWindow;

namespace {

using K = ControlKind;
using W = platform::ControlKind;

// The window's kind of each row; images become one of the three pictures by their style.
W WindowKind(const ControlDef& def) {
  static const W kKinds[] = {W::Panel,    W::Rectangle, W::Bevel,    W::Picture,  W::Label,
                             W::GroupBox, W::Button,    W::Edit,     W::ComboBox, W::CheckBox,
                             W::RadioGroup, W::ListBox, W::Memo,     W::RichText, W::ProgressBar};
  if (def.style & style::kFolderPicture) return W::FolderPicture;
  if (def.style & style::kProgramFolderPicture) return W::ProgramFolderPicture;
  if (def.kind == K::ComboBox && (def.style & style::kDropDownList)) return W::DropDownList;
  return kKinds[int(def.kind)];
}

uint16_t WindowStyle(uint16_t s) {
  static const uint16_t kPairs[][2] = {{style::kWordWrap, platform::kWordWrap},
                                       {style::kBold, platform::kBold},
                                       {style::kTitleFont, platform::kTitleFont},
                                       {style::kWhite, platform::kWhiteBackground},
                                       {style::kCentreVertically, platform::kCenterVertically},
                                       {style::kAutoSize, platform::kAutoSize}};
  uint16_t out = 0;
  for (const auto& pair : kPairs)
    if (s & pair[0]) out |= pair[1];
  return out;
}

Control& ModelOf(int control) { return *kControls[control].model; }

// The model's state of a control, in the window's terms.
ControlView ViewOf(int control) {
  const Control& c = ModelOf(control);
  ControlView v;
  v.visible = c.Visible;
  v.enabled = c.Enabled;
  switch (kControls[control].kind) {
    case K::Label: v.text = static_cast<const Label&>(c).Caption; break;
    case K::GroupBox: v.text = static_cast<const GroupBox&>(c).Caption; break;
    case K::Button: v.text = static_cast<const Button&>(c).Caption; break;
    case K::Edit: v.text = static_cast<const Edit&>(c).Text; break;
    case K::CheckBox:
      v.text = static_cast<const CheckBox&>(c).Caption;
      v.checked = static_cast<const CheckBox&>(c).Checked;
      break;
    case K::RadioGroup: {
      const RadioGroup& r = static_cast<const RadioGroup&>(c);
      v.text = r.Caption, v.items = r.Items, v.selection = r.ItemIndex;
      break;
    }
    case K::ComboBox: {
      const ComboBox& b = static_cast<const ComboBox&>(c);
      v.items = b.Items, v.selection = b.ItemIndex;
      if (!(kControls[control].style & style::kDropDownList)) v.text = b.Text;  // a list shows its item
      break;
    }
    case K::ListBox: v.items = static_cast<const ListBox&>(c).Items; break;
    case K::Memo:
      for (const std::string& line : static_cast<const Memo&>(c).Lines) v.text += (v.text.empty() ? "" : "\r\n") + line;
      break;
    case K::RichEdit: v.content = static_cast<const RichEdit&>(c).FileName; break;
    case K::ProgressBar: {
      const ProgressBar& p = static_cast<const ProgressBar&>(c);
      v.minimum = p.Min, v.maximum = p.Max, v.position = p.Position;
      break;
    }
    default: break;
  }
  return v;
}

// Sends what changed in the model since the window was last told.
void SyncWindow() {
  if (SentToWindow.caption != Form1.Caption) platform::SetWindowCaption(SentToWindow.caption = Form1.Caption);
  for (int i = 0; i < kControlCount; ++i) {
    ControlView& sent = SentToWindow.controls[i];
    if (!platform::ControlMade(i)) {
      sent = ControlView();  // how it will be made: all of its state is sent then
      // A control is made when it is first shown, so it is told whether it is (perhaps made now).
      platform::SetControlVisible(i, ModelOf(i).Visible);
      if (!platform::ControlMade(i)) continue;
    }
    ControlView now = ViewOf(i);
    const bool newItems = now.items != sent.items;  // a new list has no selection, nor a combo box text
    if (newItems) platform::SetControlItems(i, now.items);
    if (newItems || now.selection != sent.selection) platform::SetControlSelection(i, now.selection);
    if (newItems || now.text != sent.text) platform::SetControlText(i, now.text);
    if (now.checked != sent.checked) platform::SetControlChecked(i, now.checked);
    if (now.minimum != sent.minimum || now.maximum != sent.maximum || now.position != sent.position)
      platform::SetControlProgress(i, now.minimum, now.maximum, now.position);
    if (kControls[i].kind == K::Image) {
      // Compared where it is (a picture is large), copied only when it changed.
      const std::string& picture = static_cast<const Image&>(ModelOf(i)).Picture.data;
      if (picture != sent.content) platform::SetControlPicture(i, sent.content = picture);
      now.content = std::move(sent.content);
    } else if (now.content != sent.content && !now.content.empty()) {
      platform::LoadControlRichText(i, now.content);  // a file it cannot load leaves the viewer as it was
    }
    if (now.enabled != sent.enabled) platform::SetControlEnabled(i, now.enabled);
    if (now.visible != sent.visible) platform::SetControlVisible(i, now.visible);
    sent = std::move(now);
  }
  const ControlDef* active = Form1.ActiveControl ? FindControlDef(*Form1.ActiveControl) : nullptr;
  // A control not made yet cannot take the focus: it is sent again once the control is made
  // (a first page's field is made when the window first shows).
  if (active && active->id != SentToWindow.focus && platform::ControlMade(active->id))
    platform::FocusControl(SentToWindow.focus = active->id);
  if (Form1.Closed) platform::CloseMainWindow();
}

// The user's focus is the model's before any of its handlers runs.
void ReadFocus() {
  SentToWindow.focus = platform::FocusedControl();
  Form1.ActiveControl = SentToWindow.focus >= 0 ? &ModelOf(SentToWindow.focus) : nullptr;
}

void OnClick(int control) {
  ReadFocus();
  Control& c = ModelOf(control);
  ControlView& sent = SentToWindow.controls[control];
  switch (kControls[control].kind) {
    case K::Button: static_cast<Button&>(c).Click(); break;
    case K::CheckBox: static_cast<CheckBox&>(c).SetChecked(sent.checked = platform::ControlChecked(control)); break;
    case K::RadioGroup: static_cast<RadioGroup&>(c).Select(sent.selection = platform::ControlSelection(control)); break;
    default: break;
  }
}

void OnChange(int control) {
  ReadFocus();
  Control& c = ModelOf(control);
  ControlView& sent = SentToWindow.controls[control];
  if (kControls[control].kind == K::Edit) {
    static_cast<Edit&>(c).Text = sent.text = platform::ControlText(control);
  } else if (kControls[control].kind == K::ComboBox) {
    ComboBox& box = static_cast<ComboBox&>(c);
    box.Select(sent.selection = platform::ControlSelection(control));
    if (!(kControls[control].style & style::kDropDownList)) box.Text = sent.text = platform::ControlText(control);
    if (box.OnChange) box.OnChange();
  }
}

void OnKeyPress(int control, char& key) {
  ReadFocus();
  Control& c = ModelOf(control);
  if (kControls[control].kind == K::Edit) static_cast<Edit&>(c).KeyPress(key);
  if (kControls[control].kind == K::ComboBox) static_cast<ComboBox&>(c).KeyPress(key);
}

void OnActivate() {
  ReadFocus();
  Form1.Activate();
}

bool OnCloseQuery() {
  ReadFocus();
  Form1.Close();
  return Form1.Closed;
}

}  // namespace

void ShowFormWindow() {
  // Made as the model shows it now, so that a control hidden from the start is not made.
  std::vector<platform::ControlDesign> designs;
  for (const ControlDef& def : kControls)
    designs.push_back({WindowKind(def), def.parent, def.left, def.top, def.width, def.height,
                       uint16_t(WindowStyle(def.style) | (def.model->Visible ? 0 : platform::kHidden)),
                       uint8_t(def.tabOrder == kNoTabStop ? platform::kNoTabOrder : def.tabOrder), nullptr});
  platform::WindowEvents events;
  events.click = OnClick;
  events.change = OnChange;
  events.keyPress = OnKeyPress;
  events.activate = OnActivate;
  events.closeQuery = OnCloseQuery;
  events.sync = SyncWindow;
  SentToWindow = {Form1.Caption, -1, std::vector<ControlView>(kControlCount)};
  if (!platform::CreateMainWindow(Form1.Caption, kFormClientWidth, kFormClientHeight, designs, events)) return;
  SyncWindow();  // the first page's state before the window is first drawn
  platform::ShowMainWindow();
  platform::RunMessageLoop();
}
