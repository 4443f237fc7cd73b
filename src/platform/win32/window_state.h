// The Win32 window's state, shared by its files (window.cpp: making it and driving it;
// window_paint.cpp: what the window draws itself).
#pragma once
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/window.h"

namespace platform {
namespace win32 {

struct WindowControl {
  ControlDesign design{};
  HWND hwnd = nullptr;  // none for what its parent draws (pictures, rectangles, bevels)
  std::vector<HWND> options;  // radio groups: one option button per item
  bool visible = true;
  bool filled = false;  // containers: their controls have been made
  std::string picture;  // pictures: the bitmap file
  HBITMAP background = nullptr;  // panels: their background as last drawn, until it changes
};

struct WindowState {
  HWND hwnd = nullptr;
  bool closed = false;
  bool quiet = false;  // a change made by the program: no event
  int dpi = 96;
  HFONT font = nullptr, bold = nullptr, title = nullptr;
  HBRUSH white = nullptr;
  HWND lastFocus = nullptr;  // given back when the window is activated again
  HBITMAP background = nullptr;  // as a panel's
  std::vector<WindowControl> controls;
  WindowEvents events;
};

WindowState& Window();

inline int Scaled(int pixels) { return MulDiv(pixels, Window().dpi, 96); }
// The control's rectangle in its parent's client area at the display's DPI; both edges are
// scaled, so that controls that touch at 96 dpi still touch.
RECT ScaledRect(const ControlDesign& design);
bool DrawnByParent(ControlKind kind);
// The control number of the window (a control, its frame or an option): -1 for the window
// itself and for windows of no control.
int ControlOf(HWND window);

HFONT FontFor(uint16_t style);
// Draws what a panel (or the window, -1) shows beneath its child windows, its background and
// what it draws itself, with the point x, y of the panel at the origin of the DC.
void PaintBackground(HDC dc, int holder, int x = 0, int y = 0);
// Forgets a panel's background and draws it anew, with what lies on it.
void Repaint(int holder);
void DrawLabel(const DRAWITEMSTRUCT& item);

}  // namespace win32
}  // namespace platform
