// The name under which Windows lists an installed font in its Fonts registry key.
#pragma once
#include <string>

// The full font name from the file's name table (English Windows name first, then any Windows
// name, then the Macintosh Roman one) followed by " (TrueType)", which Windows writes for
// TrueType and OpenType outlines alike; the names of a collection's fonts are joined by " & ".
// "" when the file is no such font or its names cannot be read.
std::string FontListName(const std::string& path);

// The value of a font file in the Fonts key of HKEY_LOCAL_MACHINE: named from its name table
// (or, for a font that is no outline font, its file name without the extension), holding the
// bare file name when the file lies in the fonts folder, where Windows finds it, else its path.
extern const char kFontsKey[];  // "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
struct FontsKeyValue {
  std::string name, data;
};
FontsKeyValue FontsKeyValueOf(const std::string& path);
