#include <shlobj.h>

#include "platform/folder_browser.h"
#include "platform/win32/win32.h"

namespace platform {

bool BrowseForFolder(const std::string& title, std::string& folder) {
  BROWSEINFOA info = {};
  info.hwndOwner = win32::MainWindow();
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST item = SHBrowseForFolderA(&info);
  if (!item) return false;
  char path[MAX_PATH] = "";
  const bool found = SHGetPathFromIDListA(item, path) != FALSE;
  CoTaskMemFree(item);  // the item list is ours to release, with or without a path
  if (found) folder = path;
  return found;
}

}  // namespace platform
