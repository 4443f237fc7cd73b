// Shared by the Win32 side of the platform layer only.
#pragma once
#include <windows.h>

#include <string>

namespace platform {
namespace win32 {

// The wizard window once it exists; message boxes owned by the window use it.
HWND& MainWindow();

// Hands one message of the queue to its window, with the window's keyboard handling (Tab,
// Enter) when it is meant for the program's window.
void DispatchWindowMessage(MSG& msg);
// Lets the layer above mirror its state into the window (WindowEvents::sync).
void SyncWindow() noexcept;

// Full path of a file in the system folder, for loading system libraries from there only.
std::string SystemFolderFile(const char* name);

}  // namespace win32
}  // namespace platform
