// [Others]: installed files that need one more step to take effect. An entry is three fields
// separated by "*?": the kind ("Font", "ActiveX", "Type Library", "ScreenSaver", "Wallpaper",
// with case), the file, and "Yes" to keep a font, server or type library out of the
// uninstall log.
#pragma once
#include <string>

// Checks that the file exists ("File not found" box otherwise, without the pause), hands it to
// the handler of its kind and pauses. An entry of another field count is ignored; a kind that
// matches none does nothing but the pause. A font, server or type library that fails (a
// library or type library that does not even load included) is reported with message 21, 22
// or 23 and not recorded; a wallpaper that cannot be stored is passed over silently.
void InstallOtherItem(const std::string& entry);
