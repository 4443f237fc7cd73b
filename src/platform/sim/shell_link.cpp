// Shell links on the simulated Windows: each save is recorded and leaves a file at the link's
// path, written like any other file, so refused writes and read-only files refuse it.
#include "platform/files.h"
#include "platform/shell_link.h"
#include "platform/sim/sim.h"

namespace platform {

bool SaveShellLink(const ShellLink& link, const std::string& linkFile) {
  if (sim::Machine().windowSystemStarting) ++sim::Machine().usedWhileWindowSystemStarts;
  File file;
  static const char kHeader[] = "L\0\0\0";  // the first bytes of a real link file
  if (!file.Open(linkFile, File::Mode::Create) || !file.Write(kHeader, 4)) return false;
  sim::Machine().shellLinks.push_back({linkFile, link});
  return true;
}

}  // namespace platform
