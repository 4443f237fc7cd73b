// A plain-text licence or readme as the rich text the setup's viewer loads: the lines of a
// paragraph joined with one blank (the viewer wraps them to its width), every empty line kept
// as a paragraph break, and characters outside ASCII as escapes of the code page's bytes.
#pragma once
#include <string>

namespace mkpackage {

// `text` is in the code page already (code_pages.h converts a UTF-8 text).
std::string PlainTextToRtf(const std::string& text, int codePage);

}  // namespace mkpackage
