// The system's folder browser.
#pragma once
#include <string>

namespace platform {

// Opens the folder browser owned by the wizard window, with `title` above the folder tree,
// offering file-system folders only, from the top of the shell's namespace, nothing
// preselected. True with the chosen folder's path; false (`folder` untouched) when the user
// cancelled or chose an item that has no file-system path.
bool BrowseForFolder(const std::string& title, std::string& folder);

}  // namespace platform
