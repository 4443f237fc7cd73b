// The name under which Windows lists an installed font in its Fonts registry key.
#pragma once
#include <string>

// The full font name from the file's name table (English Windows name first, then any Windows
// name, then the Macintosh Roman one) followed by " (TrueType)", which Windows writes for
// TrueType and OpenType outlines alike; the names of a collection's fonts are joined by " & ".
// "" when the file is no such font or its names cannot be read.
std::string FontListName(const std::string& path);
