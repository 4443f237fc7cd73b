#include "install/uninstall_entry.h"

#include "install/item_kit.h"
#include "install/uninstall_log.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "script/display_text.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"

namespace {

// "yyyymmdd".
std::string DateStamp(const platform::LocalDate& date) {
  std::string stamp;
  for (int value : {date.year / 1000, date.year / 100, date.year / 10, date.year, date.month / 10, date.month,
                    date.day / 10, date.day})
    stamp += char('0' + value % 10);
  return stamp;
}

enum class ValueKind { String, StringIfSet, Dword };

struct EntryValue {
  const char* name;
  ValueKind kind;
  std::string text;
  uint32_t number = 0;
};

bool WriteEntryValue(platform::WritableRegistryKey& key, const EntryValue& value) {
  switch (value.kind) {
    case ValueKind::Dword: return key.WriteDword(value.name, value.number);
    case ValueKind::StringIfSet: return value.text.empty() || key.WriteString(value.name, value.text);
    case ValueKind::String: break;
  }
  return key.WriteString(value.name, value.text);
}

// The values in the order they are written; the first refusal stops the writing.
bool WriteEntryValues(platform::WritableRegistryKey& key, const std::string& installFolder,
                      const std::string& uninstaller) {
  using K = ValueKind;
  const EntryValue values[] = {
      {"DisplayName", K::String, AppTitle},
      {"DisplayVersion", K::String, PlaceholderValue(Placeholder::AppVersion)},
      {"DisplayIcon", K::StringIfSet, UninstallIni.ReadString("General", "MainExecutable")},
      {"InstallLocation", K::String, installFolder},
      {"EstimatedSize", K::Dword, "", uint32_t(SetupInteger("FilesSize") / 1024)},
      {"InstallDate", K::String, DateStamp(platform::Today())},
      {"HelpLink", K::String, ExpandPlaceholders(PlaceholderValue(Placeholder::SupportLink))},
      {"Publisher", K::String, PlaceholderValue(Placeholder::CompanyName)},
      {"UninstallString", K::String, uninstaller},
      {"URLInfoAbout", K::String, ExpandPlaceholders(PlaceholderValue(Placeholder::WebSite))},
      // What package managers and the Settings app read: the silent command, and that the
      // product can only be removed.
      // In quotes: a path with blanks, unquoted, could start another program on its way.
      {"QuietUninstallString", K::String, "\"" + uninstaller + "\" /s"},
      {"NoModify", K::Dword, "", 1},
      {"NoRepair", K::Dword, "", 1},
  };
  for (const EntryValue& value : values)
    if (!WriteEntryValue(key, value)) return false;
  return true;
}

}  // namespace

std::string UninstallKeyPath() { return kUninstallKeyPrefix + PlaceholderValue(Placeholder::AppName); }

void RegisterUninstallEntry(const std::string& installFolder) {
  // An entry naming an uninstaller that is not there would offer a removal that cannot run.
  const std::string uninstaller = ExpandPlaceholders("<InstallDir>\\Uninstall.exe");
  if (!platform::FileExists(uninstaller)) return;
  const std::string keyPath = UninstallKeyPath();
  // An entry there before this run (an earlier installation's) is not this run's to undo.
  const bool existed = platform::RegistryKeyExists(InstalledProgramsRoot(), keyPath);
  platform::WritableRegistryKey key;
  if (!key.Create(InstalledProgramsRoot(), keyPath) || !WriteEntryValues(key, installFolder, uninstaller) ||
      !key.Close())
    ReportItemFailure(Message::UninstallEntryError, InstalledProgramsRootName() + ("\\" + keyPath));
  const std::string record = InstalledProgramsRootName() + ("*?" + keyPath);
  LogUninstallItem("RegistryKeys", record);
  if (!existed) RecordMade("RegistryKeys", record, false);
}
