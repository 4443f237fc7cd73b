// Fonts of the running session: adding a font file to the system's font table and telling the
// top-level windows that the table changed.
#pragma once
#include <string>

namespace platform {

// Adds the fonts of a file to the session's font table. False when no font was added.
bool AddFontFile(const std::string& path);

// Removes the fonts of a file from the session's font table. False when none was removed.
bool RemoveFontFile(const std::string& path);

// Sends the font-change message to every top-level window. A window that does not answer
// within a few seconds is given up on, so that a hung program cannot hang the caller.
void BroadcastFontChange();

}  // namespace platform
