// The wizard's controls as objects that hold their state and raise their events. The logic
// reads and writes only these; the Win32 window mirrors them into real controls and turns the
// user's input back into changes and events, so everything runs unchanged without a window.
// Where and how each control is drawn is in form/control_table.h. Events are plain function
// pointers: every handler is a free function, and the stub pays for no std::function.
#pragma once
#include <string>
#include <vector>

#include "form/bitmap.h"

struct Control {
  bool Visible = true;
  bool Enabled = true;
};

// Panels, the bevel lines and the white header band: containers and decoration.
struct Panel : Control {};

struct Label : Control {
  std::string Caption;
};

struct GroupBox : Control {
  std::string Caption;
};

struct Button : Control {
  std::string Caption;
  void (*OnClick)() = nullptr;
  void Click() {
    if (OnClick) OnClick();
  }
};

struct Edit : Control {
  std::string Text;
  void (*OnKeyPress)(char& key) = nullptr;  // may turn the key into 0 (no key)
  // A key typed into the field; false when a handler swallowed it.
  bool KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(key);
    return key != 0;
  }
};

// A check box runs its click handler on every change of its state, whether the user or the
// program changed it.
struct CheckBox : Control {
  std::string Caption;
  bool Checked = false;
  void (*OnClick)() = nullptr;
  void SetChecked(bool checked) {
    if (checked == Checked) return;
    Checked = checked;
    if (OnClick) OnClick();
  }
  void Click() { SetChecked(!Checked); }  // the user's click
};

// Option buttons in a group with a caption; exactly one item is selected (-1: none).
struct RadioGroup : Control {
  std::string Caption;
  std::vector<std::string> Items;
  int ItemIndex = -1;
  void (*OnClick)() = nullptr;
  void Select(int index) {  // the user's click, or the program's choice
    if (index == ItemIndex) return;
    ItemIndex = index;
    if (OnClick) OnClick();
  }
};

struct ListBox : Control {
  std::vector<std::string> Items;
};

struct ComboBox : Control {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  std::string Text;
  void (*OnChange)() = nullptr;
  void (*OnKeyPress)(char& key) = nullptr;
  // Selects an item (-1: none); the text of a drop-down list is its selected item's.
  void Select(int index) {
    ItemIndex = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    Text = ItemIndex >= 0 ? Items[ItemIndex] : std::string();
  }
  bool KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(key);
    return key != 0;
  }
};

// A read-only multi-line text, line by line.
struct Memo : Control {
  std::vector<std::string> Lines;
};

// A read-only rich-text viewer. The model names the RTF file to show; the window loads it
// whenever the name changes, and a file it cannot load leaves the viewer as it was.
struct RichEdit : Control {
  std::string FileName;  // "" shows nothing
};

struct ProgressBar : Control {
  int Min = 0, Max = 100;
  int Position = 0;
};

struct Image : Control {
  Bitmap Picture;  // shown stretched to the control; empty: the control's own drawing
};
