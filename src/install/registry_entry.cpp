#include "install/registry_entry.h"

#include <vector>

#include "install/item_kit.h"
#include "install/replaced_values.h"
#include "install/uninstall_log.h"
#include "install/value_record.h"
#include "platform/registry.h"
#include "platform/string_index.h"
#include "platform/text.h"
#include "script/list_entry.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"

namespace {

constexpr size_t kBinaryLimit = 4096;  // bytes of one BINARY value

// A root the script does not name in full is the current user's.
platform::RegistryRoot RootNamed(const std::string& name) {
  return platform::RegistryRootNamed(name).value_or(platform::RegistryRoot::CurrentUser);
}

// "ROOT\key\path" in lower case: registry names compare without regard to case.
std::string KeyId(const std::string& rootName, const std::string& keyPath) {
  return text::Lower(text::FromInt(int(RootNamed(rootName))) + "\\" + keyPath);
}

// The keys into which, or below which, an entry of the step that stays at uninstallation
// writes: each such entry's key and every key above it.
StringIndex KeptKeys;

}  // namespace

void PrepareRegistryStep(const std::vector<std::string>& entries) {
  KeptKeys.Clear();
  for (const std::string& entry : entries) {
    const std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
    if (fields.size() != 7 || fields[6] == "Yes") continue;
    const std::string key = KeyId(fields[0], ExpandPlaceholders(fields[1]));
    for (size_t end = key.find('\\'); end != std::string::npos; end = key.find('\\', end + 1))
      KeptKeys.Add(key.substr(0, end));
    KeptKeys.Add(key);
  }
}

void ForgetRegistryStep() { KeptKeys.Clear(); }

namespace {

// A key this entry created is left to stay at uninstallation when an entry of the section that
// is not removed writes into it or below it.
bool KeptByAnotherEntry(const std::string& rootName, const std::string& key) {
  return KeptKeys.Contains(KeyId(rootName, key));
}

// BINARY data: while two characters remain, they give the next byte, and three characters are
// consumed (the third is the separator, whatever it is: "0A0B0C" gives 0A and B0).
bool ReadBinary(const std::string& data, std::string& bytes) {
  for (size_t i = 0; i + 2 <= data.size(); i += 3) {
    const int high = text::HexDigit(data[i]), low = text::HexDigit(data[i + 1]);
    if (high < 0 || low < 0 || bytes.size() == kBinaryLimit) return false;
    bytes += char(high << 4 | low);
  }
  return true;
}

bool WriteValue(platform::WritableRegistryKey& key, const std::string& name, const std::string& type,
                const std::string& data) {
  if (type == "STRING") return key.WriteString(name, data);
  if (type == "DWORD") {
    const std::optional<int32_t> number = ItemInteger(data);
    return number && key.WriteDword(name, uint32_t(*number));
  }
  if (type == "BINARY") {
    std::string bytes;
    return ReadBinary(data, bytes) && key.WriteBinary(name, bytes);
  }
  return true;  // another type writes nothing
}

}  // namespace

void WriteRegistryEntry(const std::string& entry) {
  const std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 7) return;
  const std::string& rootName = fields[0];
  const std::string keyPath = ExpandPlaceholders(fields[1]), valueName = ExpandPlaceholders(fields[2]);
  const std::string data = ExpandPlaceholders(fields[4]);
  const bool overwrite = fields[5] == "Yes", remove = fields[6] == "Yes";
  const platform::RegistryRoot root = RootNamed(rootName);

  // Every ancestor of the key, then the key itself, outermost first.
  const std::string key = keyPath + "\\";
  for (size_t end = key.find('\\'); end != std::string::npos; end = key.find('\\', end + 1)) {
    const std::string level = key.substr(0, end);
    if (platform::RegistryKeyExists(root, level)) continue;
    platform::WritableRegistryKey created;
    if (!created.Create(root, level)) return ReportItemFailure(Message::RegistryKeyError, rootName + "\\" + level);
    RecordMade("RegistryKeys", rootName + "*?" + level, remove && !KeptByAnotherEntry(rootName, level));
  }

  platform::WritableRegistryKey opened;
  opened.Open(root, keyPath);  // a key that does not open has no value, and its write fails
  const bool exists = opened.ValueExists(valueName);
  if (exists && !overwrite) return;
  // A value that was there comes back at uninstallation: what it was is recorded.
  const std::string id = rootName + "*?" + keyPath + "*?" + valueName;
  // The run's records keep every value it wrote, for undoing the run.
  const bool recorded = remove || RunRecords.IsOpen();
  const platform::RegistryValue before =
      recorded && exists ? platform::ReadRegistryValue(root, keyPath, valueName) : platform::RegistryValue();
  const std::string earlier = remove && exists ? EarlierValue("RegistryValues", id, before) : "";
  if (!WriteValue(opened, valueName, fields[3], data))
    return ReportItemFailure(Message::RegistryValueError, rootName + "\\" + key + ": " + valueName);
  const platform::RegistryValue written =
      (remove && exists) || RunRecords.IsOpen() ? platform::ReadRegistryValue(root, keyPath, valueName)
                                                : platform::RegistryValue();
  if (remove && (!exists || RecordReplacedValue(kReplacedRegistryValues, id, written, earlier)))
    LogUninstallItem("RegistryValues", id);
  RecordValueForRollback("RegistryValues", kReplacedRegistryValues, id, before, written);
  opened.Close();
  FinishItem();
}
