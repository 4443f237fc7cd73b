#include "platform/fonts.h"
#include "platform/win32/win32.h"

namespace platform {

bool AddFontFile(const std::string& path) { return AddFontResourceA(path.c_str()) > 0; }

bool RemoveFontFile(const std::string& path) { return RemoveFontResourceA(path.c_str()) != 0; }

void BroadcastFontChange() {
  // A plain send to HWND_BROADCAST waits for every window, a hung one for ever.
  DWORD_PTR ignored;
  SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 3000, &ignored);
}

}  // namespace platform
