// The simulated window: the controls' state kept as the program set it, and the user's
// actions (sim.h) raising the events the real window raises.
#include "platform/files.h"
#include "platform/sim/sim.h"
#include "platform/window.h"

namespace platform {

namespace {

sim::SimWindow& Win() { return sim::Machine().window; }

// The control's record whether or not it is made; null when the window is closed or the index is
// out of range.
sim::SimControl* Record(int control) {
  sim::SimWindow& w = Win();
  return w.open && control >= 0 && control < int(w.controls.size()) ? &w.controls[control] : nullptr;
}

// A made control; what is sent to one not made yet is dropped.
sim::SimControl* Live(int control) {
  sim::SimControl* c = Record(control);
  return c && c->made ? c : nullptr;
}

// Relies on the order of ControlKind: every kind up to RadioGroup holds controls.
bool IsContainer(const sim::SimControl& c) { return c.design.kind <= ControlKind::RadioGroup; }

// Declared ahead because Make and MakeChildren call each other.
void MakeChildren(int holder, bool withTheirs);

// As the real window makes them: a shown control whose parent's controls are made, with the
// shown controls within it when asked; a hidden one when it is first shown.
void Make(int control, bool withTheirs) {
  sim::SimControl& c = Win().controls[control];
  int parent = c.design.parent;
  // A parent counts as ready only once it is filled; a hidden control stays unmade until
  // SetControlVisible shows it.
  if (c.made || !c.visible || (parent != kNoParent && !Win().controls[parent].filled)) return;
  c.made = true;
  if (withTheirs && IsContainer(c)) MakeChildren(control, true);
}

void MakeChildren(int holder, bool withTheirs) {
  // Marked filled before the loop, so that each child's Make finds its parent ready; top-level
  // controls have no holder to mark.
  if (holder != kNoParent) Win().controls[holder].filled = true;
  for (int i = 0; i < int(Win().controls.size()); ++i)
    if (Win().controls[i].design.parent == holder) Make(i, withTheirs);
}

// A shown container's controls are made the first time it is shown. True when it made them.
bool Fill(int control) {
  sim::SimControl* c = Live(control);
  if (!c || c->filled || !IsContainer(*c)) return false;
  MakeChildren(control, true);
  return true;
}

// Arguments go to the callback as lvalues; after it returns, the sync event runs so the program's
// view follows what the handler changed.
template <typename F, typename... Args>
void Raise(const F& callback, Args&&... args) {
  if (!callback || !Win().open) return;
  callback(args...);
  sim::SyncWindow();
}

void HandOnActivation() {
  // Activation is raised once per showing, from the message loop rather than from ShowMainWindow.
  if (!Win().activationPending) return;
  Win().activationPending = false;
  Raise(Win().events.activate);
}

}  // namespace

bool CreateMainWindow(const std::string& caption, int width, int height, const std::vector<ControlDesign>& controls,
                      const WindowEvents& events) {
  sim::SimWindow& w = Win();
  if (sim::Machine().windowSystemStarting) ++sim::Machine().usedWhileWindowSystemStarts;
  // A second creation fails and leaves the first window as it is.
  if (w.created) return false;
  w.created = w.open = true;
  w.caption = caption;
  w.width = width;
  w.height = height;
  w.events = events;
  for (const ControlDesign& design : controls) {
    sim::SimControl c;
    c.design = design;
    c.text = design.text ? design.text : "";
    c.visible = !(design.style & kHidden);
    c.enabled = !(design.style & kDisabled);
    w.controls.push_back(c);
  }
  // Only the shown top-level controls are made here; a container's own controls wait until
  // ShowMainWindow fills it.
  MakeChildren(kNoParent, false);
  return true;
}

void ShowMainWindow() {
  if (!Win().open || Win().shown) return;
  bool made = false;
  for (int i = 0; i < int(Win().controls.size()); ++i)
    if (Win().controls[i].visible) made |= Fill(i);
  if (made) sim::SyncWindow();
  // A copy of the controls as they were when first drawn.
  Win().firstDrawn = Win().controls;
  Win().shown = true;
  Win().activationPending = true;
}

void RunMessageLoop() {
  sim::State& machine = sim::Machine();
  sim::SyncWindow();
  HandOnActivation();
  // Runs queued user actions until the window closes or the queue runs dry, handing on activation
  // after each.
  while (Win().open && !machine.userActions.empty()) {
    std::function<void()> action = machine.userActions.front();
    machine.userActions.pop_front();
    action();
    sim::SyncWindow();
    HandOnActivation();
  }
  // The window is still open with no action left, so a real loop would wait for ever; the flag
  // records that.
  if (Win().open) machine.loopStarved = true;
}

// Goes through the close box, so the closeQuery event can refuse.
void CloseMainWindow() { sim::PressCloseBox(); }

bool MainWindowOpen() { return Win().open; }

bool ControlMade(int control) { return Live(control) != nullptr; }

void SetWindowCaption(const std::string& caption) {
  if (Win().open) Win().caption = caption;
}

void SetControlText(int control, const std::string& text) {
  if (sim::SimControl* c = Live(control)) c->text = text;
}

std::string ControlText(int control) {
  sim::SimControl* c = Live(control);
  return c ? c->text : "";
}

// Uses Record rather than Live, so an unmade hidden control can be shown and made; hiding does not
// unmake it.
void SetControlVisible(int control, bool visible) {
  sim::SimControl* c = Record(control);
  if (!c) return;
  c->visible = visible;
  if (visible) {
    Make(control, true);
    Fill(control);
  }
}

void SetControlEnabled(int control, bool enabled) {
  if (sim::SimControl* c = Live(control)) c->enabled = enabled;
}

void SetControlChecked(int control, bool checked) {
  if (sim::SimControl* c = Live(control)) c->checked = checked;
}

bool ControlChecked(int control) {
  sim::SimControl* c = Live(control);
  return c && c->checked;
}

void SetControlItems(int control, const std::vector<std::string>& items) {
  if (sim::SimControl* c = Live(control)) {
    c->items = items;
    // New items clear the selection.
    c->selection = -1;
  }
}

void SetControlSelection(int control, int index) {
  sim::SimControl* c = Live(control);
  if (!c) return;
  // An out-of-range index clears the selection; for combo kinds the text follows, e.g. items
  // {"a","b"} with index 1 gives text "b", index 5 gives selection -1 and text "".
  c->selection = index >= 0 && index < int(c->items.size()) ? index : -1;
  bool combo = c->design.kind == ControlKind::ComboBox || c->design.kind == ControlKind::DropDownList;
  if (combo) c->text = c->selection >= 0 ? c->items[c->selection] : "";
}

int ControlSelection(int control) {
  sim::SimControl* c = Live(control);
  return c ? c->selection : -1;
}

void SetControlProgress(int control, int minimum, int maximum, int position) {
  if (sim::SimControl* c = Live(control)) {
    c->minimum = minimum;
    c->maximum = maximum;
    c->position = position;
    // Every position set is kept in order, besides the current one.
    c->positionsSet.push_back(position);
  }
}

void SetControlPicture(int control, const std::string& bitmapFile) {
  if (sim::SimControl* c = Live(control)) c->picture = bitmapFile;
}

bool LoadControlRichText(int control, const std::string& path) {
  sim::SimControl* c = Live(control);
  std::string contents;
  // False when the control is not made or the file cannot be read; the rich text then stays as it
  // was.
  if (!c || !ReadWholeFile(path, contents)) return false;
  c->richText = contents;
  return true;
}

void FocusControl(int control) {
  if (Live(control) && sim::Reachable(control)) Win().focus = control;  // as the real window: made ones only
}

// -1 while the window is closed, whatever focus was last held.
int FocusedControl() { return Win().open ? Win().focus : -1; }

}  // namespace platform

namespace sim {

using platform::ControlKind;

void SyncWindow() {
  SimWindow& w = Machine().window;
  if (w.open && w.events.sync) w.events.sync();
}

bool Reachable(int control) {
  SimWindow& w = Machine().window;
  if (!w.open) return false;
  // Walks from the control up through its parents; the control and every ancestor must be visible
  // and enabled, and an index out of range ends the walk with false.
  for (int at = control; at != platform::kNoParent; at = w.controls[at].design.parent) {
    if (at < 0 || at >= int(w.controls.size())) return false;
    if (!w.controls[at].visible || !w.controls[at].enabled) return false;
  }
  return true;
}

bool ClickControl(int control) {
  if (!Reachable(control)) return false;
  SimControl& c = Machine().window.controls[control];
  // The check box toggles before the click is raised, so the handler sees the new state.
  if (c.design.kind == ControlKind::CheckBox) c.checked = !c.checked;
  platform::Raise(Machine().window.events.click, control);
  return true;
}

bool ChooseItem(int control, int index) {
  if (!Reachable(control)) return false;
  SimControl& c = Machine().window.controls[control];
  // The index is checked here, so SetControlSelection never falls back to -1; a radio group raises
  // a click, any other control a change.
  if (index < 0 || index >= int(c.items.size())) return false;
  platform::SetControlSelection(control, index);
  if (c.design.kind == ControlKind::RadioGroup)
    platform::Raise(Machine().window.events.click, control);
  else
    platform::Raise(Machine().window.events.change, control);
  return true;
}

bool TypeText(int control, const std::string& text) {
  if (!Reachable(control)) return false;
  // Typing replaces the whole text rather than appending.
  Machine().window.controls[control].text = text;
  platform::Raise(Machine().window.events.change, control);
  return true;
}

bool PressKey(int control, char key) {
  if (!Reachable(control)) return false;
  // The key press is raised first; NUL and carriage return add nothing and raise no change, while
  // e.g. 'a' on "x" gives "xa".
  platform::Raise(Machine().window.events.keyPress, control, key);
  if (key && key != '\r') {
    Machine().window.controls[control].text += key;
    platform::Raise(Machine().window.events.change, control);
  }
  return true;
}

void PressCloseBox() {
  SimWindow& w = Machine().window;
  // Without a closeQuery handler the window always closes; with one, only when it returns true.
  if (w.open && (!w.events.closeQuery || w.events.closeQuery())) w.open = false;
}

}  // namespace sim
