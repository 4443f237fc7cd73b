// What the window draws itself: the backgrounds of the window and its panels with the
// pictures, white areas, bevel lines and the two folder pictures on them, and the labels,
// which show that background through their text.
#include <cstring>

#include "platform/win32/window_state.h"

namespace platform {
namespace win32 {

namespace {

// A Windows bitmap file, stretched with the system's smoothing (HALFTONE) to the rectangle.
void DrawPicture(HDC dc, const RECT& r, const std::string& file) {
  if (file.size() < 14 + sizeof(BITMAPCOREHEADER)) return;
  uint32_t bitsAt;
  memcpy(&bitsAt, file.data() + 10, 4);
  if (bitsAt >= file.size()) return;
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
  LONG width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
  if (info->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
    const BITMAPCOREHEADER* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
    width = core->bcWidth;
    height = core->bcHeight;
  }
  // Smoothing only where there is something to smooth: at its own size a picture is copied.
  const bool ownSize = r.right - r.left == width && r.bottom - r.top == (height < 0 ? -height : height);
  SetStretchBltMode(dc, ownSize ? COLORONCOLOR : HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);  // as HALFTONE asks after the mode is set
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, width, height < 0 ? -height : height,
                file.data() + bitsAt, info, DIB_RGB_COLORS, SRCCOPY);
}

// A lowered line along the bottom edge: shadow above, highlight below.
void DrawBottomLine(HDC dc, const RECT& r) {
  RECT shadow = {r.left, r.bottom - Scaled(2), r.right, r.bottom - Scaled(1)};
  RECT light = {r.left, shadow.bottom, r.right, r.bottom};
  FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
  FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

// A yellow folder, seen from the front with its flap open; with a program's window in front
// of it. Drawn on a grid of 37 x 37 (45 x 39 with the window) stretched to the rectangle; what
// is not drawn stays the background.
void DrawFolder(HDC dc, const RECT& r, bool withProgram) {
  int gridWidth = withProgram ? 45 : 37, gridHeight = withProgram ? 39 : 37;
  auto shape = [&](std::initializer_list<POINT> grid, COLORREF fill) {
    POINT points[8];
    int n = 0;
    for (POINT p : grid)
      points[n++] = {r.left + MulDiv(p.x, r.right - r.left, gridWidth), r.top + MulDiv(p.y, r.bottom - r.top, gridHeight)};
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old = SelectObject(dc, brush);
    Polygon(dc, points, n);
    SelectObject(dc, old);
    DeleteObject(brush);
  };
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  shape({{2, 8}, {14, 8}, {17, 11}, {34, 11}, {34, 31}, {2, 31}}, RGB(224, 176, 40));  // back and tab
  shape({{2, 31}, {6, 15}, {36, 15}, {34, 31}}, RGB(255, 216, 80));                     // front flap
  if (withProgram) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    shape({{22, 17}, {44, 17}, {44, 38}, {22, 38}}, RGB(255, 255, 255));  // the window
    shape({{22, 17}, {44, 17}, {44, 22}, {22, 22}}, RGB(0, 64, 160));     // its title bar
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

HFONT FontFor(uint16_t style) {
  WindowState& w = Window();
  return style & kTitleFont ? w.title : style & kBold ? w.bold : w.font;
}

namespace {

// The frame of a group box or radio group, with its caption at the top left.
void DrawGroupFrame(HDC dc, RECT box, HWND group, HBRUSH background) {
  std::string text(GetWindowTextLengthA(group) + 1, '\0');
  text.resize(GetWindowTextA(group, &text[0], int(text.size())));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  box.top += metrics.tmHeight / 2;
  DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT caption = {Scaled(8), 0, box.right, metrics.tmHeight};
  DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_CALCRECT);
  caption.right += Scaled(2);
  FillRect(dc, &caption, background);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(group) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE);
}

void Compose(HDC dc, int holder, const RECT& all) {
  WindowState& w = Window();
  const WindowControl* self = holder >= 0 ? &w.controls[holder] : nullptr;
  HBRUSH background = self && (self->design.style & kWhiteBackground) ? w.white : GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &all, background);
  if (self && self->design.kind != ControlKind::Panel) {
    HGDIOBJ old = SelectObject(dc, FontFor(self->design.style));
    DrawGroupFrame(dc, all, self->hwnd, background);
    SelectObject(dc, old);
  }
  for (const WindowControl& c : w.controls) {
    if (c.design.parent != holder || !c.visible || !DrawnByParent(c.design.kind)) continue;
    RECT r = ScaledRect(c.design);
    switch (c.design.kind) {
      case ControlKind::Rectangle: FillRect(dc, &r, w.white); break;
      case ControlKind::Bevel: DrawBottomLine(dc, r); break;
      case ControlKind::Picture: DrawPicture(dc, r, c.picture); break;
      default: DrawFolder(dc, r, c.design.kind == ControlKind::ProgramFolderPicture);
    }
  }
}

HBITMAP& BackgroundOf(int holder) {
  return holder < 0 ? Window().background : Window().controls[holder].background;
}

HWND WindowOf(int holder) { return holder < 0 ? Window().hwnd : Window().controls[holder].hwnd; }

}  // namespace

// Drawn once into a bitmap and copied from there: labels copy the part beneath them, and a
// picture is never stretched to coordinates outside the bitmap.
void PaintBackground(HDC dc, int holder, int x, int y) {
  RECT all;
  GetClientRect(WindowOf(holder), &all);
  HBITMAP& background = BackgroundOf(holder);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  bool fresh = !background;
  if (fresh) background = CreateCompatibleBitmap(screen, all.right, all.bottom);
  HGDIOBJ old = SelectObject(memory, background);
  if (fresh) Compose(memory, holder, all);
  BitBlt(dc, 0, 0, all.right - x, all.bottom - y, memory, x, y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

void Repaint(int holder) {
  HBITMAP& background = BackgroundOf(holder);
  if (background) DeleteObject(background);
  background = nullptr;
  RedrawWindow(WindowOf(holder), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Labels are drawn by their parent (owner-drawn statics): first what lies beneath them, then
// the text, in memory, so that a new text never flickers.
void DrawLabel(const DRAWITEMSTRUCT& item) {
  int index = ControlOf(item.hwndItem);
  if (index < 0) return;
  const ControlDesign& design = Window().controls[index].design;
  int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
  HDC dc = CreateCompatibleDC(item.hDC);
  HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  POINT at = {0, 0};
  MapWindowPoints(item.hwndItem, GetParent(item.hwndItem), &at, 1);
  PaintBackground(dc, design.parent, at.x, at.y);

  std::string text(GetWindowTextLengthA(item.hwndItem) + 1, '\0');
  text.resize(GetWindowTextA(item.hwndItem, &text[0], int(text.size())));
  HGDIOBJ oldFont = SelectObject(dc, FontFor(design.style));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS | (design.style & kWordWrap ? DT_WORDBREAK : 0);
  RECT box = {0, 0, width, height};
  if (design.style & kCenterVertically) {
    RECT needed = box;
    DrawTextA(dc, text.c_str(), -1, &needed, flags | DT_CALCRECT);
    if (needed.bottom < height) box.top = (height - needed.bottom) / 2;
  }
  DrawTextA(dc, text.c_str(), -1, &box, flags);
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, dc, 0, 0, SRCCOPY);

  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace win32
}  // namespace platform
