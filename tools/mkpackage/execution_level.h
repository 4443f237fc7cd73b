// The execution level a Windows program's manifest asks for. The stub and the uninstaller carry
// the manifest of src/platform/win32/entry/setup.manifest, which asks for administrator rights
// (level="requireAdministrator"); a per-user package's copies ask for none: the level's text is
// replaced by level="asInvoker" padded with blanks to the same length, so nothing else in the
// program moves and it can still be signed afterwards.
#pragma once
#include <string>

namespace mkpackage {

enum class LevelChange {
  AsInvoker,  // the program now asks for no rights (or already asked for none)
  NotFound,   // no level this tool knows, or more than one: the program is unchanged
};

LevelChange AskForNoRights(std::string& program);

}  // namespace mkpackage
