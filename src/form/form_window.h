// Form1 on the screen.
#pragma once
#include <string>
#include <vector>

#include "form/control_table.h"

// A control's state as the window shows it, in the window's terms.
struct ControlView {
  bool visible = true, enabled = true, checked = false;
  std::string text;  // caption, an edit's text, a memo's lines
  std::vector<std::string> items;
  int selection = -1;
  int minimum = 0, maximum = 100, position = 0;
  std::string content;  // a picture's bitmap file, or the rich-text file's name
};

// What the window was last told (or has told us the user did): only differences are sent.
// Filled when the window is made (zero-initialised until then, so it costs the stub no data).
struct WindowMirror {
  std::string caption;
  int focus;  // control number; -1: none
  std::vector<ControlView> controls;
};
extern WindowMirror SentToWindow;

// Shows Form1 as the application's main window, created from the control table, and hands
// the user's input to the model until the window has closed (Form1.Closed).
void ShowFormWindow();
