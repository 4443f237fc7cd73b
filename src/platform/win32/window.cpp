// The program's window on Windows: plain Win32 controls made from the table of control
// descriptions, a window procedure that hands the user's input to the registered callbacks,
// and the message loop with the keyboard handling of a dialog.
//
// Panels are windows of their own ("ZXPanel") that draw their background and the pictures on
// it (window_paint.cpp); labels are drawn by their panel too, so they show the picture
// beneath them. Check boxes and option buttons cannot be transparent under visual styles:
// those marked white get a white brush for their colour message.
#include "platform/win32/window_state.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>

#include "platform/files.h"

namespace platform {
namespace win32 {

WindowState& Window() {
  static WindowState state;
  return state;
}

RECT ScaledRect(const ControlDesign& d) {
  return {Scaled(d.left), Scaled(d.top), Scaled(d.left + d.width), Scaled(d.top + d.height)};
}

bool DrawnByParent(ControlKind kind) { return kind >= ControlKind::Rectangle && kind <= ControlKind::Bevel; }

int ControlOf(HWND window) {
  WindowState& w = Window();
  if (!window || window == w.hwnd || !IsChild(w.hwnd, window)) return -1;
  int index = GetDlgCtrlID(window) - kFirstControlId;
  return index >= 0 && index < int(w.controls.size()) ? index : -1;
}

namespace {

const char kFormClass[] = "TForm1";
const char kPanelClass[] = "ZXPanel";
constexpr UINT kActivated = WM_APP;  // the activation, handed on once the activation is over

struct KindClass {
  const char* className;
  DWORD style, exStyle;
};
// By ControlKind; what the parent draws has no class.
const KindClass kClasses[] = {
    {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT},  // Panel
    {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT},  // GroupBox, its frame drawn by itself
    {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT},  // RadioGroup
    {"STATIC", SS_OWNERDRAW, 0},                          // Label
    {}, {}, {}, {}, {},                                   // drawn by the parent
    {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0},
    {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0},
    {"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},
    {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"RichEdit20A", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"EDIT", ES_MULTILINE | ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {PROGRESS_CLASSA, 0, 0},
};
static_assert(sizeof kClasses / sizeof kClasses[0] == int(ControlKind::ProgressBar) + 1, "a class for every kind");

bool IsContainer(ControlKind kind) { return kind <= ControlKind::RadioGroup; }
bool IsCombo(ControlKind kind) { return kind == ControlKind::ComboBox || kind == ControlKind::DropDownList; }

WindowControl* Live(int control) {
  WindowState& w = Window();
  if (!w.hwnd || w.closed || control < 0 || control >= int(w.controls.size())) return nullptr;
  return &w.controls[control];
}

// The control a window belongs to: itself, or the control it is part of (a combo box's edit).
int ControlAround(HWND window) {
  for (; window && window != Window().hwnd; window = GetParent(window)) {
    int control = ControlOf(window);
    if (control >= 0) return control;
  }
  return -1;
}

HWND Child(const char* className, const char* text, DWORD style, const RECT& r, HWND parent, int id,
           uint16_t fontStyle, DWORD exStyle = 0) {
  HWND hwnd = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd) SendMessageA(hwnd, WM_SETFONT, WPARAM(FontFor(fontStyle)), FALSE);
  return hwnd;
}

// A control's place among its siblings: by tab order, then by its row in the table (far fewer
// than 1024). The order of the windows is the order of the Tab key.
int TabPlace(int control) { return Window().controls[control].design.tabOrder * 1024 + control; }

// A parent's children in their tab order.
std::vector<int> ChildrenInTabOrder(int holder) {
  WindowState& w = Window();
  std::vector<int> order;
  for (int i = 0; i < int(w.controls.size()); ++i) {
    if (w.controls[i].design.parent != holder) continue;
    auto at = order.end();  // a handful of siblings: each goes in its place as it comes
    while (at != order.begin() && TabPlace(at[-1]) > TabPlace(i)) --at;
    order.insert(at, i);
  }
  return order;
}

bool MakeChildren(int holder, bool withTheirs);

// Makes the window of a shown control whose parent's controls are made, with the shown controls
// within it when asked; a hidden control is made when it is first shown. False when a window
// cannot be made.
bool Make(int control, bool withTheirs) {
  WindowState& w = Window();
  WindowControl& c = w.controls[control];
  const ControlDesign& d = c.design;
  if (c.hwnd || !c.visible || DrawnByParent(d.kind)) return true;
  HWND parent = d.parent == kNoParent ? w.hwnd : w.controls[d.parent].hwnd;
  if (d.parent != kNoParent && !w.controls[d.parent].filled) return true;
  if (d.kind == ControlKind::RichText) {
    // From the system folder only, never from the folder the setup was started from; loaded
    // when the first viewer is made.
    static HMODULE richEdit = LoadLibraryA(SystemFolderFile("riched20.dll").c_str());
    if (!richEdit) return false;
  }
  const KindClass& k = kClasses[int(d.kind)];
  RECT r = ScaledRect(d);
  if (IsCombo(d.kind)) r.bottom += Scaled(160);  // the height of the opened list
  DWORD style = k.style | WS_VISIBLE | (d.style & kDisabled ? WS_DISABLED : 0);
  c.hwnd = Child(k.className, d.text ? d.text : "", style, r, parent, kFirstControlId + control, d.style, k.exStyle);
  if (!c.hwnd) return false;
  // A new window comes last; one made after a sibling that follows it in the tab order is
  // moved behind the sibling that comes before it.
  HWND before = HWND_TOP;
  int beforePlace = -1;
  bool laterMade = false;
  for (int i = 0; i < int(w.controls.size()); ++i) {
    if (i == control || w.controls[i].design.parent != d.parent || !w.controls[i].hwnd) continue;
    if (TabPlace(i) > TabPlace(control))
      laterMade = true;
    else if (TabPlace(i) > beforePlace)
      before = w.controls[i].hwnd, beforePlace = TabPlace(i);
  }
  if (laterMade) SetWindowPos(c.hwnd, before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return !withTheirs || !IsContainer(d.kind) || MakeChildren(control, true);
}

// Makes the windows of a parent's shown children, with those of the containers among them when
// asked.
bool MakeChildren(int holder, bool withTheirs) {
  if (holder != kNoParent) Window().controls[holder].filled = true;
  for (int i : ChildrenInTabOrder(holder))
    if (!Make(i, withTheirs)) return false;
  return true;
}

// Makes a shown container's controls, the first time it is shown. True when it made them.
bool Fill(int control) {
  WindowControl& c = Window().controls[control];
  if (!c.hwnd || c.filled || !IsContainer(c.design.kind)) return false;
  MakeChildren(control, true);
  return true;
}

template <typename F, typename... Args>
void Raise(const F& callback, Args&&... args) {
  if (!callback || Window().closed) return;
  callback(args...);
  SyncWindow();
}

void Command(WPARAM wParam, LPARAM lParam) {
  WindowState& w = Window();
  HWND from = reinterpret_cast<HWND>(lParam);
  int control = ControlOf(from);
  if (control < 0 || w.quiet) return;
  WORD code = HIWORD(wParam);
  switch (w.controls[control].design.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioGroup:
      if (code == BN_CLICKED) Raise(w.events.click, control);
      break;
    case ControlKind::Edit:
      if (code == EN_CHANGE) Raise(w.events.change, control);
      break;
    case ControlKind::ComboBox:
      if (code == CBN_SELCHANGE) {
        // The edit gets the chosen item only after this notification: give it now, so that
        // the handler reads the new text.
        int item = int(SendMessageA(from, CB_GETCURSEL, 0, 0));
        if (item >= 0) {
          std::string text(SendMessageA(from, CB_GETLBTEXTLEN, item, 0) + 1, '\0');
          SendMessageA(from, CB_GETLBTEXT, item, LPARAM(&text[0]));
          w.quiet = true;
          SetWindowTextA(from, text.c_str());
          w.quiet = false;
        }
      }
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) Raise(w.events.change, control);
      break;
    case ControlKind::DropDownList:
      if (code == CBN_SELCHANGE) Raise(w.events.change, control);
      break;
    case ControlKind::ListBox:
      if (code == LBN_SELCHANGE) Raise(w.events.change, control);
      break;
    default:
      break;
  }
}

bool Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  WindowState& w = Window();
  bool form = hwnd == w.hwnd;
  int self = form ? -1 : ControlOf(hwnd);
  result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;  // WM_PAINT draws all of it
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      PaintBackground(dc, self);
      EndPaint(hwnd, &paint);
      return true;
    }
    case WM_PRINTCLIENT:  // a themed control asking for what lies beneath it
      PaintBackground(reinterpret_cast<HDC>(wParam), self);
      return true;
    case WM_DRAWITEM:
      DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      int control = ControlOf(reinterpret_cast<HWND>(lParam));
      bool white = (control >= 0 && (w.controls[control].design.style & kWhiteBackground)) ||
                   (self >= 0 && (w.controls[self].design.style & kWhiteBackground));
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, white ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
      result = LRESULT(white ? w.white : GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    case WM_COMMAND:
      if (!lParam) return false;
      Command(wParam, lParam);
      return true;
  }
  if (!form) return false;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) w.lastFocus = focus;
      } else {
        PostMessageA(hwnd, kActivated, 0, 0);
      }
      return false;
    case WM_SETFOCUS:
      // Back to the control that had the focus, not the window itself.
      if (!w.lastFocus || !IsWindow(w.lastFocus) || !IsWindowVisible(w.lastFocus) || !IsWindowEnabled(w.lastFocus))
        return false;
      SetFocus(w.lastFocus);
      return true;
    case kActivated:
      Raise(w.events.activate);
      return true;
    case WM_CLOSE:
      if (!w.closed && (!w.events.closeQuery || w.events.closeQuery())) {
        // Closed for good; the message loop ends and the window goes with it.
        w.closed = true;
        ShowWindow(hwnd, SW_HIDE);
        PostQuitMessage(0);
      }
      return true;
  }
  return false;
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LRESULT result;
  if (Handle(hwnd, message, wParam, lParam, result)) return result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The keys a dialog handles (Tab, arrows), and Enter: first offered to an edit or combo box
// as a key press, else it clicks the focused push button.
bool HandleKeys(MSG& msg) {
  WindowState& w = Window();
  if (!w.hwnd || w.closed || (msg.hwnd != w.hwnd && !IsChild(w.hwnd, msg.hwnd))) return false;
  bool enter = msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN;
  int control = enter || msg.message == WM_CHAR ? ControlAround(msg.hwnd) : -1;
  if (control >= 0) {
    ControlKind kind = w.controls[control].design.kind;
    HWND hwnd = w.controls[control].hwnd;
    if (kind == ControlKind::Edit || (IsCombo(kind) && !(enter && SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0)))) {
      char key = enter ? '\r' : char(msg.wParam);
      Raise(w.events.keyPress, control, key);
      if (!key) return true;
      if (!enter) msg.wParam = static_cast<unsigned char>(key);
    }
    if (enter && kind == ControlKind::Button) {
      SendMessageA(hwnd, BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageA(w.hwnd, &msg);
}


// Option buttons stacked in the group below its caption, each as high as the group allows.
void CreateOptions(int control, WindowControl& c, const std::vector<std::string>& items) {
  for (HWND option : c.options) DestroyWindow(option);
  c.options.clear();
  int count = int(items.size());
  int step = count ? (c.design.height - 18) / count : 0;
  bool enabled = IsWindowEnabled(c.hwnd);
  for (int i = 0; i < count; ++i) {
    ControlDesign at = {ControlKind::RadioGroup, 0, 8, int16_t(14 + i * step), int16_t(c.design.width - 10),
                        int16_t(step), 0, 0, nullptr};
    HWND option = Child("BUTTON", items[i].c_str(), WS_VISIBLE | BS_AUTORADIOBUTTON | (i ? 0 : WS_GROUP | WS_TABSTOP),
                        ScaledRect(at), c.hwnd, kFirstControlId + control, c.design.style);
    EnableWindow(option, enabled);
    c.options.push_back(option);
  }
}

// Shown as far as its own panels go: the window itself may still be hidden.
bool Showing(HWND hwnd) {
  for (; hwnd && hwnd != Window().hwnd; hwnd = GetParent(hwnd))
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)) return false;
  return hwnd != nullptr;
}

}  // namespace

void SyncWindow() noexcept {
  WindowState& w = Window();
  if (!w.hwnd || w.closed || !w.events.sync) return;
  w.events.sync();
}

void DispatchWindowMessage(MSG& msg) {
  if (HandleKeys(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace win32

using win32::Window;
using win32::WindowControl;

bool CreateMainWindow(const std::string& caption, int width, int height, const std::vector<ControlDesign>& controls,
                      const WindowEvents& events) {
  win32::WindowState& w = Window();
  if (w.hwnd) return false;
  // The common controls (the progress bar; visual styles through the manifest) by name, not
  // imported: the process searches only the system folder, and the manifest's side-by-side
  // version comes before it, so a comctl32.dll beside the setup is never the one loaded.
  using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  if (HMODULE common = LoadLibraryA("comctl32.dll")) {
    if (auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(common, "InitCommonControlsEx")))) {
      const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS};
      init(&classes);
    }
  }
  HDC screen = GetDC(nullptr);
  w.dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto font = [](int pixels, int weight) {
    return CreateFontA(-win32::Scaled(pixels), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  };
  w.font = font(11, FW_NORMAL);
  w.bold = font(11, FW_BOLD);
  w.title = font(13, FW_BOLD);
  w.white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  w.events = events;

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = win32::Procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.lpszClassName = win32::kFormClass;
  RegisterClassA(&windowClass);
  windowClass.lpszClassName = win32::kPanelClass;
  RegisterClassA(&windowClass);

  // A single border, the system menu and minimise only.
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, win32::Scaled(width), win32::Scaled(height)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  w.hwnd = CreateWindowExA(exStyle, win32::kFormClass, caption.c_str(), style,
                           (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth, outerHeight, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
  if (!w.hwnd) return false;
  for (const ControlDesign& d : controls) {
    w.controls.emplace_back();
    w.controls.back().design = d;
    w.controls.back().visible = !(d.style & kHidden);
  }
  if (!win32::MakeChildren(kNoParent, false)) return false;
  win32::MainWindow() = w.hwnd;
  return true;
}

void ShowMainWindow() {
  if (!MainWindowOpen()) return;
  bool made = false;
  for (int i = 0; i < int(Window().controls.size()); ++i)
    if (Window().controls[i].visible) made |= win32::Fill(i);
  if (made) win32::SyncWindow();  // what the program sent to them before they were made
  ShowWindow(Window().hwnd, SW_SHOW);
  UpdateWindow(Window().hwnd);
}

void RunMessageLoop() {
  win32::WindowState& w = Window();
  MSG msg;
  for (;;) {
    win32::SyncWindow();
    if (!w.hwnd || w.closed || GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
    win32::DispatchWindowMessage(msg);
  }
}

void CloseMainWindow() {
  if (MainWindowOpen()) SendMessageA(Window().hwnd, WM_CLOSE, 0, 0);
}

bool MainWindowOpen() { return Window().hwnd && !Window().closed; }

bool ControlMade(int control) {
  const win32::WindowControl* c = win32::Live(control);
  if (!c) return false;
  if (!win32::DrawnByParent(c->design.kind)) return c->hwnd != nullptr;
  for (int holder = c->design.parent; holder != kNoParent; holder = Window().controls[holder].design.parent)
    if (!Window().controls[holder].filled) return false;
  return true;
}

void SetWindowCaption(const std::string& caption) {
  if (MainWindowOpen()) SetWindowTextA(Window().hwnd, caption.c_str());
}

void SetControlText(int control, const std::string& text) {
  WindowControl* c = win32::Live(control);
  HWND target = c ? c->hwnd : nullptr;
  if (!target) return;
  Window().quiet = true;
  SetWindowTextA(target, text.c_str());
  Window().quiet = false;
  if (win32::IsContainer(c->design.kind)) win32::Repaint(control);  // the caption of its frame
  if (c->design.kind != ControlKind::Label) return;
  // An auto-size label takes its text's width; a wrapped one grows downwards when the font of
  // this display needs more lines or taller ones than the designed height holds. Neither ends
  // smaller than designed.
  const bool autoSize = c->design.style & kAutoSize, wrap = c->design.style & kWordWrap;
  if (autoSize || wrap) {
    RECT designed = win32::ScaledRect(c->design);
    LONG width = designed.right - designed.left, height = designed.bottom - designed.top;
    HDC dc = GetDC(target);
    HGDIOBJ old = SelectObject(dc, win32::FontFor(c->design.style));
    RECT needed = {0, 0, autoSize ? 0 : width, 0};
    DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (autoSize ? 0 : DT_WORDBREAK));
    SelectObject(dc, old);
    ReleaseDC(target, dc);
    SetWindowPos(target, nullptr, 0, 0, autoSize ? needed.right : width, std::max(needed.bottom, height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(target, nullptr, FALSE);
}

std::string ControlText(int control) {
  WindowControl* c = win32::Live(control);
  HWND source = c ? c->hwnd : nullptr;
  if (!source) return "";
  std::string text(GetWindowTextLengthA(source) + 1, '\0');
  text.resize(GetWindowTextA(source, &text[0], int(text.size())));
  return text;
}

void SetControlVisible(int control, bool visible) {
  WindowControl* c = win32::Live(control);
  if (!c || c->visible == visible) return;
  c->visible = visible;
  if (win32::DrawnByParent(c->design.kind)) {
    if (ControlMade(control)) win32::Repaint(c->design.parent);
  } else if (!c->hwnd) {
    if (visible) win32::Make(control, true);  // made now if its parent's controls are
  } else {
    if (visible) win32::Fill(control);
    ShowWindow(c->hwnd, visible ? SW_SHOWNA : SW_HIDE);
  }
}

void SetControlEnabled(int control, bool enabled) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return;
  EnableWindow(c->hwnd, enabled);
  for (HWND option : c->options) EnableWindow(option, enabled);
  if (win32::IsContainer(c->design.kind)) win32::Repaint(control);  // the caption of its frame
}

void SetControlChecked(int control, bool checked) {
  if (WindowControl* c = win32::Live(control))
    if (c->hwnd) SendMessageA(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool ControlChecked(int control) {
  WindowControl* c = win32::Live(control);
  return c && c->hwnd && SendMessageA(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetControlItems(int control, const std::vector<std::string>& items) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return;
  Window().quiet = true;
  if (c->design.kind == ControlKind::RadioGroup) {
    win32::CreateOptions(control, *c, items);
  } else {
    bool list = c->design.kind == ControlKind::ListBox;
    SendMessageA(c->hwnd, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessageA(c->hwnd, list ? LB_ADDSTRING : CB_ADDSTRING, 0, LPARAM(item.c_str()));
  }
  Window().quiet = false;
}

void SetControlSelection(int control, int index) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return;
  Window().quiet = true;
  if (c->design.kind == ControlKind::RadioGroup) {
    for (size_t i = 0; i < c->options.size(); ++i)
      SendMessageA(c->options[i], BM_SETCHECK, int(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
  } else {
    SendMessageA(c->hwnd, c->design.kind == ControlKind::ListBox ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(index), 0);
  }
  Window().quiet = false;
}

int ControlSelection(int control) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return -1;
  if (c->design.kind == ControlKind::RadioGroup) {
    for (size_t i = 0; i < c->options.size(); ++i)
      if (SendMessageA(c->options[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return int(i);
    return -1;
  }
  return int(SendMessageA(c->hwnd, c->design.kind == ControlKind::ListBox ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
}

void SetControlProgress(int control, int minimum, int maximum, int position) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return;
  SendMessageA(c->hwnd, PBM_SETRANGE32, minimum, maximum);
  SendMessageA(c->hwnd, PBM_SETPOS, position, 0);
}

void SetControlPicture(int control, const std::string& bitmapFile) {
  WindowControl* c = win32::Live(control);
  if (!c) return;
  c->picture = bitmapFile;
  win32::Repaint(c->design.parent);
}

namespace {
struct StreamSource {
  const std::string* text;
  size_t at;
};
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) noexcept {
  StreamSource* source = reinterpret_cast<StreamSource*>(cookie);
  size_t n = std::min(size_t(size), source->text->size() - source->at);
  std::copy_n(source->text->data() + source->at, n, buffer);
  source->at += n;
  *done = LONG(n);
  return 0;
}
}  // namespace

bool LoadControlRichText(int control, const std::string& path) {
  WindowControl* c = win32::Live(control);
  std::string contents;
  if (!c || !c->hwnd || !ReadWholeFile(path, contents)) return false;
  StreamSource source = {&contents, 0};
  EDITSTREAM stream = {DWORD_PTR(&source), 0, ReadStream};
  SendMessageA(c->hwnd, EM_STREAMIN, SF_RTF, LPARAM(&stream));
  return stream.dwError == 0;
}

void FocusControl(int control) {
  WindowControl* c = win32::Live(control);
  if (!c || !c->hwnd) return;
  HWND target = c->options.empty() ? c->hwnd : c->options[0];
  for (HWND option : c->options)
    if (SendMessageA(option, BM_GETCHECK, 0, 0) == BST_CHECKED) target = option;
  if (!win32::Showing(target) || !IsWindowEnabled(target)) return;
  Window().lastFocus = target;
  if (IsWindowVisible(Window().hwnd)) SetFocus(target);
}

int FocusedControl() {
  if (!MainWindowOpen()) return -1;
  HWND focus = GetFocus();
  return focus ? win32::ControlAround(focus) : -1;
}

}  // namespace platform
