// The name under which Windows lists an installed font in its Fonts registry key.
#pragma once
#include <string>

#include "platform/registry.h"

// The full font name from the file's name table (English Windows name first, then any Windows
// name, then the Macintosh Roman one) followed by " (TrueType)", which Windows writes for
// TrueType and OpenType outlines alike; the names of a collection's fonts are joined by " & ".
// "" when the file is no such font or its names cannot be read.
std::string FontListName(const std::string& path);

// The value of a font file in the Fonts key: named from its name table (or, for a font that is
// no outline font, its file name without the extension). For the machine, in HKEY_LOCAL_MACHINE,
// holding the bare file name when the file lies in the fonts folder, where Windows finds it, else
// its path; for the user, in HKEY_CURRENT_USER, always its path.
extern const char kFontsKey[];  // "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
struct FontsKeyValue {
  platform::RegistryRoot root;
  std::string name, data;
};
FontsKeyValue FontsKeyValueOf(const std::string& path, bool forUser);

// Whether Windows loads a user's own fonts, those of HKEY_CURRENT_USER's Fonts key, at sign-in:
// from Windows 10 1809 on.
bool PerUserFontsSupported();
