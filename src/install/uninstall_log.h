// The uninstall log "Uninstall.ini": everything an installation created, and the texts and
// settings the separate uninstaller needs. The run holds it open from its header to its end;
// every handler records into the one open log. It is kept in memory while open, so that a
// record costs no rewrite of the file, and written out when it is saved. The numbered
// additions of a list section are kept apart until the text is next read or saved, and then
// go after the section's last line in one pass: each costs the same however long the log is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/string_index.h"
#include "script/ini_file.h"

class UninstallLog {
 public:
  // Opens the log at `path`: its contents when the file exists, else an empty log that the
  // first save creates.
  void Open(const std::string& path);
  bool IsOpen() const { return open_; }
  const std::string& Path() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key) {
    return Text().ReadString(section, key, "");
  }
  std::vector<std::string> ReadSection(const std::string& section) { return Text().ReadSection(section); }
  std::vector<std::string> ReadAllKeys(const std::string& section) { return Text().ReadAllKeys(section); }
  std::vector<std::string> ReadSectionValues(const std::string& section) { return Text().ReadSectionValues(section); }
  // A line break inside the value is written as "%n", the log's own notation for one, so that
  // no value can start a line, and with it a section, of its own.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  // A list section's numbered records: whether it holds a value (compared exactly, with case,
  // as a reader reads it) among the first `count` different values recorded, how many different
  // values and keys it has, and a new record under the first number from `from` on that no key
  // uses (a recorded value is never replaced), which it returns.
  bool HeldAmongFirst(const std::string& section, const std::string& value, size_t count);
  bool Holds(const std::string& section, const std::string& value) { return HeldAmongFirst(section, value, SIZE_MAX); }
  size_t ValueCount(const std::string& section);
  size_t KeyCount(const std::string& section);
  size_t AddNumbered(const std::string& section, size_t from, const std::string& value);

  // From now on the log is saved at `path` (a first installation's log, built in the work
  // folder, moves into the installation folder once that exists).
  void MoveTo(const std::string& path) { path_ = path; }
  bool Save() { return SaveAs(path_); }
  IniText Snapshot() { return Text(); }  // the text as a reader would read it now  // writes the file; false when it cannot be written
  bool SaveAs(const std::string& path);
  void Release();  // closes without saving

 private:
  // What a list section holds, read from the text once, then kept up to date by Add.
  struct ListSection {
    std::string name;
    StringIndex keys;    // every name in use, in lower case
    StringIndex values;  // every recorded value, as a reader reads it
    std::string pending;                     // lines added since the text was last made whole
    size_t pendingSince = 0;                 // the order of its first pending line among all
  };
  ListSection& List(const std::string& section);
  const IniText& Text();  // the text with every pending addition in its place

  bool open_ = false;
  std::string path_;
  IniText text_;
  std::vector<ListSection> lists_;  // a handful of sections
  size_t additions_ = 0;
};

extern UninstallLog UninstallIni;
// What this run made, in the log's sections, for undoing the run (see rollback.h): every item
// the handlers made, those that stay at uninstallation too, and every value they replaced with
// what it was. Open, in memory only, while a rollback is wanted.
extern UninstallLog RunRecords;

// The header at the start of a run: the uninstaller's texts ([Messages] from the language's
// [Uninstall], [Updater] from its [Updater], expanded) and the [General] values. Values of an
// earlier log are replaced in place.
void WriteLogHeader(const std::string& installFolder);

// Records a value in a section of a log unless the section already holds it (compared exactly,
// with case), under the next free number.
void AddRecord(UninstallLog& log, const std::string& section, const std::string& value);
inline void LogUninstallItem(const std::string& section, const std::string& value) {
  AddRecord(UninstallIni, section, value);
}
// An item the run made: in the uninstall log when it goes at uninstallation, and among the
// run's records while they are kept.
void RecordMade(const std::string& section, const std::string& value, bool forUninstall = true);

// The run's batch additions at its end. Each compares only with the values recorded before the
// batch began, so two equal paths in one list are both written. A folder already recorded
// leaves its number free ([Folders] can get a gap); the file numbers stay contiguous.
void LogCreatedFolders(const std::vector<std::string>& folders);
void LogInstalledFiles(const std::vector<std::string>& files);
