// The user's desktop and shell: the wallpaper in effect, and the shell's view of file types.
#pragma once
#include <string>

namespace platform {

// Makes the picture the session's desktop wallpaper and broadcasts the settings change; the
// stored setting is the caller's to write. False when the system refused it.
bool ApplyDesktopWallpaper(const std::string& picture);

// Tells the shell that file associations changed, so that it shows new types and icons at once.
void NotifyAssociationsChanged();

}  // namespace platform
