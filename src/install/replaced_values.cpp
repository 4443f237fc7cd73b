#include "install/replaced_values.h"

#include "install/uninstall_log.h"
#include "install/value_record.h"

namespace {

// The record of a replacement; "" when it cannot be recorded (no earlier text, a written value
// of a type the record cannot hold, or a record longer than a log's value can be read back).
std::string ReplacedRecord(const std::string& id, const platform::RegistryValue& written, const std::string& earlier) {
  std::string writtenText;
  if (earlier.empty() || !ValueRecordText(written, writtenText)) return "";
  const std::string record = id + "*?" + writtenText + "*?" + earlier;
  return record.size() > kIniValueLimit ? "" : record;
}

}  // namespace

std::string EarlierValue(const char* recordedIn, const std::string& id, const platform::RegistryValue& earlier) {
  if (*recordedIn && UninstallIni.Holds(recordedIn, id)) return kProductValue;
  std::string text;
  return ValueRecordText(earlier, text) ? text : std::string();
}

bool RecordReplacedValue(const char* section, const std::string& id, const platform::RegistryValue& written,
                         const std::string& earlier) {
  const std::string record = ReplacedRecord(id, written, earlier);
  if (!record.empty()) LogUninstallItem(section, record);
  return !record.empty();
}

void RecordValueForRollback(const char* valuesSection, const char* replacedSection, const std::string& id,
                            const platform::RegistryValue& before, const platform::RegistryValue& written) {
  if (!RunRecords.IsOpen()) return;
  if (before.type != platform::RegistryType::Missing) {
    std::string earlier;
    const std::string record = ValueRecordText(before, earlier) ? ReplacedRecord(id, written, earlier) : "";
    if (record.empty()) return;
    AddRecord(RunRecords, replacedSection, record);
  }
  if (*valuesSection) AddRecord(RunRecords, valuesSection, id);
}
