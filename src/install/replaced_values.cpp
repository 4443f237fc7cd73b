#include "install/replaced_values.h"

#include "install/uninstall_log.h"
#include "install/value_record.h"

std::string EarlierValue(const char* recordedIn, const std::string& id, const platform::RegistryValue& earlier) {
  if (*recordedIn && UninstallIni.Holds(recordedIn, id)) return kProductValue;
  std::string text;
  return ValueRecordText(earlier, text) ? text : std::string();
}

bool RecordReplacedValue(const char* section, const std::string& id, const platform::RegistryValue& written,
                         const std::string& earlier) {
  std::string writtenText;
  if (earlier.empty() || !ValueRecordText(written, writtenText)) return false;
  const std::string record = id + "*?" + writtenText + "*?" + earlier;
  if (record.size() > kIniValueLimit) return false;
  LogUninstallItem(section, record);
  return true;
}
