#include "install/uninstall_log.h"

#include <algorithm>

#include "install/run_state.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"

UninstallLog UninstallIni;
UninstallLog RunRecords;

void UninstallLog::Open(const std::string& path) {
  std::string contents;
  platform::ReadWholeFile(path, contents);
  text_ = IniText(std::move(contents));
  path_ = path;
  open_ = true;
  lists_.clear();
}

namespace {

// A value as the log keeps it: every line break, CR LF or a lone CR or LF, written as "%n".
std::string LogText(const std::string& value) {
  std::string written;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\r' && value[i] != '\n') {
      written += value[i];
      continue;
    }
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    written += "%n";
  }
  return written;
}

}  // namespace

void UninstallLog::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Text();
  text_.WriteString(section, key, LogText(value));
  // A list section read before is read again when next needed.
  for (auto list = lists_.begin(); list != lists_.end(); ++list)
    if (text::SameText(list->name, section)) {
      lists_.erase(list);
      break;
    }
}

bool UninstallLog::SaveAs(const std::string& path) {
  platform::File file;
  const std::string& contents = Text().Contents();
  return file.Open(path, platform::File::Mode::Create) && file.Write(contents.data(), int64_t(contents.size()));
}

void UninstallLog::Release() {
  open_ = false;
  path_.clear();
  text_ = IniText();
  lists_.clear();
}

UninstallLog::ListSection& UninstallLog::List(const std::string& section) {
  for (ListSection& list : lists_)
    if (text::SameText(list.name, section)) return list;
  ListSection list;
  list.name = section;
  // Every key, not only those the section's key list carries: beyond its 16,384 characters (some
  // 3,500 numbered keys) a computed number would otherwise replace a recorded value.
  for (auto& [key, value] : Text().ReadAllEntries(section)) {
    list.keys.Add(text::Lower(key));
    list.values.Add(value);
  }
  lists_.push_back(std::move(list));
  return lists_.back();
}

bool UninstallLog::HeldAmongFirst(const std::string& section, const std::string& value, size_t count) {
  const int number = List(section).values.Find(LogText(value));
  return number >= 0 && size_t(number) < count;
}

size_t UninstallLog::ValueCount(const std::string& section) { return List(section).values.Size(); }

size_t UninstallLog::KeyCount(const std::string& section) { return List(section).keys.Size(); }

size_t UninstallLog::AddNumbered(const std::string& section, size_t from, const std::string& value) {
  ListSection& list = List(section);
  size_t number = from;
  while (list.keys.Contains(text::FromInt(int64_t(number)))) ++number;
  const std::string key = text::FromInt(int64_t(number)), written = LogText(value);
  list.keys.Add(key);
  // As a reader reads the line back: blanks around it and one pair of quotes do not count.
  list.values.Add(IniText("[s]\r\n" + key + "=" + written).ReadString("s", key, ""));
  if (list.pending.empty()) list.pendingSince = ++additions_;
  list.pending += key + "=" + written + "\r\n";
  return number;
}

const IniText& UninstallLog::Text() {
  std::vector<ListSection*> pending;
  for (ListSection& list : lists_)
    if (!list.pending.empty()) pending.push_back(&list);
  if (pending.empty()) return text_;
  // A section new to the log goes at its end, in the order of the sections' first additions.
  for (size_t i = 1; i < pending.size(); ++i)  // a handful: an insertion sort is all it takes
    for (size_t j = i; j > 0 && pending[j]->pendingSince < pending[j - 1]->pendingSince; --j)
      std::swap(pending[j], pending[j - 1]);
  std::string contents = text_.Contents();
  for (ListSection* list : pending) {
    platform::AppendProfileLines(contents, list->name, list->pending);
    list->pending.clear();
  }
  text_ = IniText(std::move(contents));
  return text_;
}

void AddRecord(UninstallLog& log, const std::string& section, const std::string& value) {
  if (!log.Holds(section, value)) log.AddNumbered(section, log.KeyCount(section), value);
}

void RecordMade(const std::string& section, const std::string& value, bool forUninstall) {
  if (forUninstall) LogUninstallItem(section, value);
  if (RunRecords.IsOpen()) AddRecord(RunRecords, section, value);
}

// Each compares only with what was recorded before the batch: two equal paths in one list are
// both written.
void LogCreatedFolders(const std::vector<std::string>& folders) {
  const size_t n = UninstallIni.KeyCount("Folders"), before = UninstallIni.ValueCount("Folders");
  for (size_t j = 0; j < folders.size(); ++j)
    if (!UninstallIni.HeldAmongFirst("Folders", folders[j], before)) UninstallIni.AddNumbered("Folders", n + j, folders[j]);
}

void LogInstalledFiles(const std::vector<std::string>& files) {
  size_t next = UninstallIni.KeyCount("Files");
  const size_t before = UninstallIni.ValueCount("Files");
  for (const std::string& file : files)
    if (!UninstallIni.HeldAmongFirst("Files", file, before)) next = UninstallIni.AddNumbered("Files", next, file) + 1;
}

void WriteLogHeader(const std::string& installFolder) {
  for (int key = 0; key <= 6; ++key)
    UninstallIni.WriteString("Messages", text::FromInt(key), ExpandPlaceholders(LangText("Uninstall", key)));
  for (int key = 0; key <= 8; ++key)
    UninstallIni.WriteString("Updater", text::FromInt(key), ExpandPlaceholders(LangText("Updater", key)));
  auto flag = [](const char* key) { return std::string(SetupBool(key) ? "1" : "0"); };
  UninstallIni.WriteString("General", "AppName", PlaceholderValue(Placeholder::AppName));
  UninstallIni.WriteString("General", "AppVersion", PlaceholderValue(Placeholder::AppVersion));
  UninstallIni.WriteString("General", "Admin", flag("Admin"));
  const std::string mainExecutable = SetupString("MainExecutable");
  if (!mainExecutable.empty())
    UninstallIni.WriteString("General", "MainExecutable", ExpandPlaceholders(mainExecutable));
  UninstallIni.WriteString("General", "InstallDir", installFolder);
  UninstallIni.WriteString("General", "ProgramGroupDir", PlaceholderValue(Placeholder::ProgramGroup));
  if (UninstallEnabled) {
    UninstallIni.WriteString("General", "UninstallURL",
                             SetupBool("VisitUninstallPage") ? ExpandPlaceholders(SetupString("UninstallURL")) : "");
    UninstallIni.WriteString("General", "UninstallForce", flag("UninstallForce"));
    UninstallIni.WriteString("General", "UninstallRestart", flag("UninstallRestart"));
  }
  if (SetupBool("Updater")) UninstallIni.WriteString("General", "UpdateURL", ExpandPlaceholders(SetupString("UpdateURL")));
}
