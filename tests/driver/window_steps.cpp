// The driver's steps on the program's main window (--window CLASS --do STEP): a user's clicks,
// typing and keys, and what a test reads back (controls, pixels, screenshots).
//
// A STEP is a verb, then a control and arguments, separated by blanks. A control is #ID (its
// control id; a panel before the frame and options inside it that share its id) or 'TEXT' (a
// control whose text is TEXT, with or without its "&"; a shown one first).
//
//   wait CONTROL [visible|hidden|enabled|disabled|checked|unchecked|focused|text=TEXT]
//                            waits until the control exists and the condition holds (visible)
//   click CONTROL            a click (BM_CLICK) on a shown, enabled button or check box
//   type CONTROL TEXT        selects the text of an edit (or a combo box's edit) and types TEXT
//   enter CONTROL            the Enter key in the control
//   choose CONTROL INDEX     chooses an item of a combo box or list as a user does
//   close                    the window's close box
//   dump                     prints the window and every control:
//                              window caption="..." client=W,H dpi-scale=S
//                              control ID CLASS X,Y,W,H visible=0|1 enabled=0|1 checked=0|1|- "TEXT"
//                              focus ID (-1: none of the controls)
//                            with X,Y relative to the window's client area
//   pixel X Y                prints "pixel X Y RRGGBB", the colour at that client point
//   shot FILE                saves the client area as a 24-bit bitmap
//   sleep MS
// Every action waits for the window to handle what it posted before the next step.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"

namespace {

struct Found {
  DWORD processId;
  const std::string* className;
  HWND window;
};

BOOL CALLBACK FindMain(HWND window, LPARAM param) {
  Found* found = reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != found->processId || ClassName(window) != *found->className || !IsWindowVisible(window)) return TRUE;
  found->window = window;
  return FALSE;
}

BOOL CALLBACK Collect(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
  return TRUE;
}

std::vector<HWND> Descendants(HWND main) {
  std::vector<HWND> all;
  EnumChildWindows(main, Collect, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::string WithoutAmpersand(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Splits "verb 'a text' rest of it": the verb, the control (quotes removed), the rest.
void Split(const std::string& step, std::string& verb, std::string& control, std::string& rest) {
  size_t at = step.find(' ');
  verb = step.substr(0, at);
  if (at == std::string::npos) return;
  ++at;
  size_t end;
  if (step[at] == '\'') {
    end = step.find('\'', at + 1);
    control = step.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    end = end == std::string::npos ? end : end + 1;
  } else {
    end = step.find(' ', at);
    control = step.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  if (end != std::string::npos && end + 1 <= step.size()) rest = step.substr(end + 1);
}

HWND FindControl(HWND main, const std::string& control) {
  std::vector<HWND> all = Descendants(main);
  if (!control.empty() && control[0] == '#') {
    int id = atoi(control.c_str() + 1);
    for (HWND child : all)
      if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
  }
  std::string text = control.size() >= 2 ? control.substr(1, control.size() - 2) : control;
  HWND hidden = nullptr;
  for (HWND child : all) {
    std::string own = WindowText(child);
    if (own != text && WithoutAmpersand(own) != WithoutAmpersand(text)) continue;
    if (IsWindowVisible(child)) return child;
    if (!hidden) hidden = child;
  }
  return hidden;
}

HWND FocusOf(HWND main) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
  return info.hwndFocus;
}

// The id of the table control a window is or belongs to (a combo box's edit: the combo box).
int ControlId(HWND main, HWND window) {
  for (; window && window != main; window = GetParent(window))
    if (GetDlgCtrlID(window) >= 100 && GetDlgCtrlID(window) < 1000) return GetDlgCtrlID(window);
  return -1;
}

bool Checked(HWND window) { return SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Holds(HWND main, HWND window, const std::string& condition) {
  if (condition.empty() || condition == "visible") return IsWindowVisible(window);
  if (condition == "hidden") return !IsWindowVisible(window);
  if (condition == "enabled") return IsWindowEnabled(window);
  if (condition == "disabled") return !IsWindowEnabled(window);
  if (condition == "checked") return Checked(window);
  if (condition == "unchecked") return !Checked(window);
  if (condition == "focused") return ControlId(main, FocusOf(main)) == GetDlgCtrlID(window);
  if (condition.compare(0, 5, "text=") == 0) return WindowText(window) == condition.substr(5);
  return false;
}

// Lets the window handle what was posted to it: it answers a sent message only between the
// messages it takes from its queue.
void Settle(HWND main) {
  for (int i = 0; i < 2; ++i) {
    Sleep(100);
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, nullptr);
  }
}

RECT ClientOnScreen(HWND main) {
  RECT client;
  GetClientRect(main, &client);
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

void Dump(HWND main) {
  RECT client;
  GetClientRect(main, &client);
  HDC screen = GetDC(main);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(main, screen);
  Line("window caption=" + Quoted(WindowText(main)) + " client=" + std::to_string(client.right) + "," +
       std::to_string(client.bottom) + " dpi=" + std::to_string(dpi));
  for (HWND child : Descendants(main)) {
    int id = GetDlgCtrlID(child);
    if (id < 100 || id >= 1000) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    std::string className = ClassName(child);
    char line[200];
    snprintf(line, sizeof line, "control %d %s %ld,%ld,%ld,%ld visible=%d enabled=%d checked=%s ", id,
             className.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top, IsWindowVisible(child) ? 1 : 0,
             IsWindowEnabled(child) ? 1 : 0, className == "Button" ? (Checked(child) ? "1" : "0") : "-");
    Line(line + Quoted(WindowText(child)));
  }
  Line("focus " + std::to_string(ControlId(main, FocusOf(main))));
}

bool SaveShot(HWND main, const std::string& file) {
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle(main);
  Pixels pixels = CaptureScreen(ClientOnScreen(main));
  int row = (pixels.width * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER header = {};
  BITMAPINFOHEADER info = {};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + row * pixels.height;
  info.biSize = sizeof info;
  info.biWidth = pixels.width;
  info.biHeight = pixels.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  FILE* out = fopen(file.c_str(), "wb");
  if (!out) return false;
  fwrite(&header, sizeof header, 1, out);
  fwrite(&info, sizeof info, 1, out);
  std::vector<unsigned char> line(row, 0);
  for (int y = pixels.height - 1; y >= 0; --y) {
    for (int x = 0; x < pixels.width; ++x) {
      DWORD p = pixels.data[size_t(y) * pixels.width + x];
      line[x * 3] = p & 0xFF;
      line[x * 3 + 1] = (p >> 8) & 0xFF;
      line[x * 3 + 2] = (p >> 16) & 0xFF;
    }
    fwrite(line.data(), 1, line.size(), out);
  }
  return fclose(out) == 0;
}

// Where typing goes: the edit itself, or the edit of a combo box.
HWND TypingTarget(HWND control) {
  HWND edit = FindWindowExA(control, nullptr, "Edit", nullptr);
  return edit ? edit : control;
}

}  // namespace

StepResult RunStep(DWORD processId, const std::string& windowClass, const std::string& step, int number) {
  Found found = {processId, &windowClass, nullptr};
  EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
  HWND main = found.window;
  if (!main) return StepResult::Waiting;
  std::string verb, target, rest;
  Split(step, verb, target, rest);
  auto fail = [&](const std::string& why) {
    Line("error step " + std::to_string(number) + " " + Quoted(step) + ": " + why);
    return StepResult::Failed;
  };
  if (verb == "sleep") {
    Sleep(atoi(target.c_str()));
    return StepResult::Done;
  }
  if (verb == "close") {
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle(main);
    return StepResult::Done;
  }
  if (verb == "dump") {
    Dump(main);
    return StepResult::Done;
  }
  if (verb == "shot") return SaveShot(main, target) ? StepResult::Done : fail("cannot write the file");
  if (verb == "pixel") {
    RECT client = ClientOnScreen(main);
    int x = atoi(target.c_str()), y = atoi(rest.c_str());
    RECT one = {client.left + x, client.top + y, client.left + x + 1, client.top + y + 1};
    char line[80];
    snprintf(line, sizeof line, "pixel %d %d %06lX", x, y, CaptureScreen(one).data[0]);
    Line(line);
    return StepResult::Done;
  }

  HWND control = FindControl(main, target);
  if (!control) return StepResult::Waiting;
  if (verb == "wait") return Holds(main, control, rest) ? StepResult::Done : StepResult::Waiting;
  // A user reaches only what is shown and enabled: wait for it (the step times out if never).
  if (!IsWindowVisible(control) || !IsWindowEnabled(control)) return StepResult::Waiting;
  if (verb == "click") {
    PostMessageA(control, BM_CLICK, 0, 0);
  } else if (verb == "type") {
    HWND edit = TypingTarget(control);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : rest) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
  } else if (verb == "enter") {
    PostMessageA(TypingTarget(control), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(TypingTarget(control), WM_KEYUP, VK_RETURN, 0xC01C0001);
  } else if (verb == "choose") {
    bool list = ClassName(control) == "ListBox";
    SendMessageA(control, list ? LB_SETCURSEL : CB_SETCURSEL, atoi(rest.c_str()), 0);
    PostMessageA(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control), list ? LBN_SELCHANGE : CBN_SELCHANGE), LPARAM(control));
  } else {
    return fail("unknown step");
  }
  Settle(main);
  return StepResult::Done;
}
