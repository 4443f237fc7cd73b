#include "install/shortcut.h"

#include <vector>

#include "install/run_progress.h"
#include "install/item_kit.h"
#include "install/rollback.h"
#include "install/start_command.h"
#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/shell_link.h"
#include "script/display_text.h"
#include "script/list_entry.h"
#include "script/placeholders.h"
#include "script/user_choices.h"

namespace {

// The user's choices, tested on the raw entry text, with case.
bool LeftOutByWizard(const std::string& entry) {
  auto names = [&](const char* placeholder) { return entry.find(placeholder) != std::string::npos; };
  if (names("<ProgramGroup>") && !Choices.createProgramGroup) return true;
  if (names("<Desktop>") && !Choices.desktopShortcuts) return true;
  return names("<QuickLaunch>") && !Choices.quickLaunchShortcuts;
}

}  // namespace

void CreateShortcut(const std::string& entry) {
  if (LeftOutByWizard(entry)) return;
  std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 8) return;
  for (size_t i = 0; i < 6; ++i) fields[i] = ExpandPlaceholders(fields[i]);
  const std::string& linkFile = fields[0];
  platform::ShellLink link;
  link.target = fields[1];
  link.description = fields[2];
  link.arguments = fields[3];
  link.iconFile = fields[5];
  link.iconIndex = uint16_t(ItemInteger(fields[6]).value_or(0));  // the low 16 bits: -1 is 65535
  link.showCommand = ShowCommandOf(fields[7]);
  // Without a working folder of its own, a link to an existing file starts in the file's folder.
  if (!fields[4].empty()) link.workingFolder = fields[4];
  else if (platform::FileExists(link.target)) link.workingFolder = path::FolderOf(link.target);

  ReportItem(ShortenPath(linkFile));
  // A link path that is not absolute once expanded (a placeholder that gave nothing before
  // "\\Group\\x.lnk") would make its folders at the root of the current drive.
  if (!path::IsAbsolute(linkFile)) return ReportItemFailure(Message::ShortcutError, linkFile);
  std::vector<std::string> created;
  std::string failed;
  const bool foldersMade = platform::CreateFolderPath(path::FolderOf(linkFile), created, failed);
  for (const std::string& folder : created) LogUninstallItem("Folders", folder);
  FoldersMade(created);
  if (!foldersMade) return ReportItemFailure(Message::FolderError, failed);
  const Aside aside = KeepAside(linkFile);
  if (!platform::SaveShellLink(link, linkFile)) {
    PutAsideBack(linkFile, aside);
    return ReportItemFailure(Message::ShortcutError, linkFile);
  }
  FileMade(linkFile, aside);
  LogUninstallItem("Files", linkFile);
  FinishItem(200);
}
