// User interface: the window system's start, message boxes, pending window messages, pauses.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Starting the window system costs tens of milliseconds that are mostly waiting (on Windows
// its display driver; under Wine the X server and the wineserver), so it may overlap with
// start-up work that needs no window. StartWindowSystem sets it going on a thread of its own
// and returns at once; until WindowSystemStarted has returned, the caller may only do such work
// (files, cabinets, the registry): no window, message box or COM. WindowSystemStarted waits for
// the start, if one was set going, and readies the calling thread for windows and COM; every
// program calls it before its first window, box or COM object, and further calls do nothing.
void StartWindowSystem();
void WindowSystemStarted();

enum class Icon { None, Error, Warning, Question, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class Owner { None, MainWindow };

struct MessageBoxRequest {
  Owner owner = Owner::None;
  std::string text;
  std::string caption;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  int defaultButton = 1;  // 1 to 3, counted from the left
};

// Shows the box and waits for the user's answer. Answer::None when no box could be shown.
Answer ShowMessageBox(const MessageBoxRequest& request);

// Handles the window messages waiting in the queue, then returns.
void ProcessMessages();

// Milliseconds on a clock that only moves forward, read without a call into the system (on
// Windows the tick count, which the system keeps in memory every process can read): cheap
// enough to ask after every block of long work. It wraps after 49.7 days, so only the
// difference of two readings means anything.
uint32_t TickCount();

// Waits the given time without processing messages.
void Pause(unsigned milliseconds);

}  // namespace platform
