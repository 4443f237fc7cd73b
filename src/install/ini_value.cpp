#include "install/ini_value.h"

#include <vector>

#include "install/item_kit.h"
#include "install/replaced_values.h"
#include "install/rollback.h"
#include "install/uninstall_log.h"
#include "install/value_record.h"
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

  // A path that is not absolute once expanded (an empty placeholder before "\\x.ini") would
  // write relative to the current folder or drive.
  if (!path::IsAbsolute(file)) return ReportItemFailure(Message::IniValueError, file + "<#>" + key);

  const bool newFile = !platform::FileExists(file);
  const IniFile ini(file);
  const bool exists = ini.ValueExists(section, key);
  if (exists && !overwrite) return;
  // A value that was there comes back at uninstallation: what it was is recorded. One a reader
  // may have got cut (2,047 characters) cannot be put back.
  const std::string id = file + "*?" + section + "*?" + key;
  platform::RegistryValue before;  // as the run's records keep it: none, or the string
  if (exists && (remove || RunRecords.IsOpen())) {
    before.type = platform::RegistryType::String;
    before.text = ini.ReadString(section, key, "");
  }
  const std::string earlier =
      remove && exists && before.text.size() < kIniValueLimit ? EarlierValue("INIValues", id, before) : "";
  if (!platform::WriteProfileValue(file, section, key, value)) {
    ReportItemFailure(Message::IniValueError, file + "<#>" + key);
  } else {
    // Only a file this write made is the installation's to delete.
    if (newFile) {
      if (remove) LogUninstallItem("Files", file);
      FileMade(file, Aside());
    }
    platform::RegistryValue written;
    written.type = platform::RegistryType::String;
    if (remove || RunRecords.IsOpen()) written.text = ini.ReadString(section, key, "");
    if (remove && (!exists || RecordReplacedValue(kReplacedIniValues, id, written, earlier)))
      LogUninstallItem("INIValues", id);
    // One a reader may have got cut cannot be put back: its record would be too long.
    RecordValueForRollback("INIValues", kReplacedIniValues, id, before, written);
  }
  FinishItem();
}
