#include "install/association.h"

#include <vector>

#include "install/item_kit.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "platform/desktop.h"
#include "platform/registry.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

namespace {

// A key's default value below HKEY_CLASSES_ROOT, the key created when missing.
bool WriteDefaultValue(const std::string& key, const std::string& value) {
  platform::WritableRegistryKey opened;
  return opened.Create(platform::RegistryRoot::ClassesRoot, key) && opened.WriteString("", value);
}

}  // namespace

void CreateAssociation(const std::string& entry) {
  const std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 5) return;
  const std::string& extension = fields[0];
  const std::string program = ExpandPlaceholders(fields[1]);
  const std::string description = ExpandPlaceholders(fields[2]);
  const std::string iconFile = ExpandPlaceholders(fields[3]);

  const std::string type = extension + "file";
  // A key that was there before (a system association taken over, such as txt and txtfile) is
  // not this product's to remove: only the keys made here are recorded.
  const bool extensionIsNew = !platform::RegistryKeyExists(platform::RegistryRoot::ClassesRoot, "." + extension);
  const bool typeIsNew = !platform::RegistryKeyExists(platform::RegistryRoot::ClassesRoot, type);
  const bool written = WriteDefaultValue("." + extension, type) && WriteDefaultValue(type, description) &&
                       WriteDefaultValue(type + "\\DefaultIcon",
                                         iconFile.empty() ? program + ",0" : iconFile + "," + fields[4]) &&
                       WriteDefaultValue(type + "\\shell\\open\\command", "\"" + program + "\" \"%1\"");
  if (!written) {
    ReportItemFailure(Message::AssociationError, "." + extension);
    return;
  }
  AssociationsWritten = true;
  if (extensionIsNew) LogUninstallItem("RegistryKeys", "HKEY_CLASSES_ROOT*?." + extension);
  if (typeIsNew) LogUninstallItem("RegistryKeys", "HKEY_CLASSES_ROOT*?" + type);
  FinishItem();
}

void NotifyNewAssociations() {
  if (AssociationsWritten) platform::NotifyAssociationsChanged();
  AssociationsWritten = false;
}
