#include "install/association.h"

#include <vector>

#include "install/item_kit.h"
#include "install/replaced_values.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "install/value_record.h"
#include "platform/desktop.h"
#include "platform/registry.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

void CreateAssociation(const std::string& entry) {
  using platform::RegistryRoot;
  const std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 5) return;
  const std::string& extension = fields[0];
  const std::string program = ExpandPlaceholders(fields[1]);
  const std::string description = ExpandPlaceholders(fields[2]);
  const std::string iconFile = ExpandPlaceholders(fields[3]);

  const std::string type = extension + "file";
  struct Value {
    std::string key, data;
    bool ownKey = false;      // made here or by an earlier installation: its values go with it
    bool keyExisted = false;
    std::string earlier = "";  // the log's text of the value replaced under a key taken over
    platform::RegistryValue before = {};  // and the value itself
  };
  Value values[] = {{"." + extension, type},
                    {type, description},
                    {type + "\\DefaultIcon", iconFile.empty() ? program + ",0" : iconFile + "," + fields[4]},
                    {type + "\\shell", ""},
                    {type + "\\shell\\open", ""},
                    {type + "\\shell\\open\\command", "\"" + program + "\" \"%1\""}};
  // A key that was there before (a system association taken over, such as txt and txtfile) is
  // not this product's to remove: only the keys made here are recorded, and the values replaced
  // under a key taken over are recorded with what they were, to come back at uninstallation.
  for (Value& value : values) {
    value.keyExisted = platform::RegistryKeyExists(RegistryRoot::ClassesRoot, value.key);
    const bool top = &value - values < 2;
    value.ownKey = top ? !value.keyExisted || UninstallIni.Holds("RegistryKeys", "HKEY_CLASSES_ROOT*?" + value.key)
                       : values[1].ownKey;
    if (value.ownKey || value.data.empty()) continue;
    value.before = platform::ReadRegistryValue(RegistryRoot::ClassesRoot, value.key, "");
    value.earlier = EarlierValue("", "", value.before);
  }
  bool written = true;
  for (const Value& value : values)
    if (written && !value.data.empty()) {
      platform::WritableRegistryKey opened;
      written = opened.Create(RegistryRoot::ClassesRoot, value.key) && opened.WriteString("", value.data);
    }
  if (!written) {
    ReportItemFailure(Message::AssociationError, "." + extension);
    return;
  }
  AssociationsWritten = true;
  for (const Value& value : values) {
    const std::string recorded = "HKEY_CLASSES_ROOT*?" + value.key;
    if (!value.keyExisted && (&value - values < 2 || !values[1].ownKey)) RecordMade("RegistryKeys", recorded);
    if (value.ownKey || value.data.empty()) continue;
    const platform::RegistryValue now = platform::ReadRegistryValue(RegistryRoot::ClassesRoot, value.key, "");
    RecordReplacedValue(kReplacedRegistryValues, recorded + "*?", now, value.earlier);
    RecordValueForRollback("", kReplacedRegistryValues, recorded + "*?", value.before, now);
  }
  FinishItem();
}

void NotifyNewAssociations() {
  if (AssociationsWritten) platform::NotifyAssociationsChanged();
  AssociationsWritten = false;
}
