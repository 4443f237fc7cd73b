// Shell links (.lnk files), made through the system's shell-link object.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct ShellLink {
  std::string target;         // the program, document or folder the link starts
  std::string arguments;
  std::string description;
  std::string workingFolder;  // "": no working folder is stored
  std::string iconFile;       // "": no icon location is stored
  uint16_t iconIndex = 0;
  int showCommand = 1;        // a window show code (1 normal, 2 minimized, 3 maximized, 0 hidden)
};

// Saves `link` as the file `linkFile`, whose folder must exist. False when the shell-link
// object cannot be made or the file cannot be saved; an existing file is replaced.
bool SaveShellLink(const ShellLink& link, const std::string& linkFile);

}  // namespace platform
