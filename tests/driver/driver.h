// Shared by the driver's files: its output lines and what it reads of windows.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One line of the driver's output.
void Line(const std::string& text);
// TEXT in quotes, with \\, \", \n, \r and \t for those characters.
std::string Quoted(const std::string& text);
std::string WindowText(HWND window);  // through WM_GETTEXT, which crosses processes
std::string ClassName(HWND window);

enum class StepResult { Waiting, Done, Failed };
// Runs one step on the program's window (window_steps.cpp); Waiting while its condition does
// not hold yet (the window not there yet, the control not shown...).
StepResult RunStep(DWORD processId, const std::string& windowClass, const std::string& step, int number);

struct Pixels {
  int width = 0, height = 0;
  std::vector<DWORD> data;  // top-down, 0x00RRGGBB
};
Pixels CaptureScreen(const RECT& rect);  // what the screen shows there
