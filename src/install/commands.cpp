/*
 * Splits an entry on the list separator and then acts on its "when" field according to the phase.
 * Start-up starts the before-installation entries. The run starts the after-installation entries
 * and logs the uninstallation ones. Placeholders are expanded only in the program and parameters;
 * the show mode and wait fields stay as written.
 */
#include "install/commands.h"

#include <vector>

#include "install/start_command.h"
#include "install/uninstall_log.h"
#include "platform/ui.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

void RunCommand(CommandPhase phase, const std::string& entry) {
  std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.empty()) return;
  if (fields.size() >= 5) {
    const std::string program = ExpandPlaceholders(fields[0]), parameters = ExpandPlaceholders(fields[1]);
    const std::string &showMode = fields[2], &when = fields[3], &wait = fields[4];
    if (phase == CommandPhase::StartUp) {
      if (when == "Before Installation") StartCommand(program, parameters, wait, ShowCommandOf(showMode));
    } else if (when == "After Installation") {
      StartCommand(program, parameters, wait, ShowCommandOf(showMode));
    } else if (when == "Before Uninstallation" || when == "After Uninstallation") {
      // The uninstall record rejoins the four fields with "*?" and leaves out "when", which is
      // already carried by the item's name. Any fields past the fifth are dropped.
      LogUninstallItem(when == "Before Uninstallation" ? "ExecBeforeUninstall" : "ExecAfterUninstall",
                       program + "*?" + parameters + "*?" + showMode + "*?" + wait);
    }
  }
  // Also reached for entries of fewer than five fields, so messages are processed for every
  // non-empty entry.
  platform::ProcessMessages();
}
