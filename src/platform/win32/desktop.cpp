#include <shlobj.h>

#include "platform/desktop.h"
#include "platform/win32/win32.h"

namespace platform {

bool ApplyDesktopWallpaper(const std::string& picture) {
  // The picture itself, not a null pointer: since Windows 7 a null one puts back the default
  // wallpaper instead of the one just stored.
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(picture.c_str()), SPIF_SENDCHANGE) != 0;
}

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace platform
