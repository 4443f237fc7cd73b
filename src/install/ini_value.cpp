#include "install/ini_value.h"

#include <vector>

#include "install/item_kit.h"
#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "script/ini_file.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

void WriteIniValue(const std::string& entry) {
  std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 6) return;
  for (size_t i = 0; i < 4; ++i) fields[i] = ExpandPlaceholders(fields[i]);
  const std::string &section = fields[1], &key = fields[2], &value = fields[3];
  const bool overwrite = fields[4] == "Yes", remove = fields[5] == "Yes";
  // The profile functions put a file named without a folder into the Windows folder. The test
  // for a new file and the log name that file, not one in whatever folder is current: otherwise
  // an existing system file could be recorded as this installation's to remove.
  std::string file = fields[0];
  if (file.find_first_of("\\/") == std::string::npos) file = path::Join(platform::WindowsFolder(), file);

  if (remove && !platform::FileExists(file)) LogUninstallItem("Files", file);
  if (IniFile(file).ValueExists(section, key) && !overwrite) return;
  if (!platform::WriteProfileValue(file, section, key, value)) ReportItemFailure(Message::IniValueError, file + "<#>" + key);
  else if (remove) LogUninstallItem("INIValues", file + "*?" + section + "*?" + key);
  FinishItem();
}
