#include "script/ini_file.h"

#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/profile.h"
#include "platform/string_index.h"
#include "platform/text.h"

// How the lines are read, as the system's profile functions read them:
//  - CR, LF and CR LF all end a line; blank lines are passed over; blanks (space, tab,
//    vertical tab, form feed and the old end-of-file mark Ctrl-Z) around a line, a name or a
//    value do not count;
//  - a line "[...]" starts a section named by what lies between "[" and the last "]", without
//    blanks around it (anything after the "]" is ignored); a "[" line without "]" is an
//    ordinary line of the section before it;
//  - lines before the first header form a section with an empty name;
//  - only the first section of a name counts, and in it the first line of a key; a line
//    without "=" is a key without a value, which reads as the default and is not listed;
//  - a line whose name begins with ";" is a comment for the list, though it can be read;
//  - a zero byte ends a name or a value;
//  - the list of a section stops at an empty name ("=value"), where the system's list of
//    names ends for its reader.
// A UTF-8 byte order mark at the start is passed over; the text stays 8-bit.

namespace {

struct Span {
  const char* begin;
  const char* end;

  void Trim() {
    while (begin < end && platform::IsProfileBlank(*begin)) ++begin;
    while (end > begin && platform::IsProfileBlank(end[-1])) --end;
  }
  // The text up to its first zero byte.
  std::string Text() const {
    const void* zero = std::memchr(begin, 0, size_t(end - begin));
    return std::string(begin, zero ? static_cast<const char*>(zero) : end);
  }
};

std::string TrimmedName(const std::string& name) {
  Span span{name.data(), name.data() + name.size()};
  span.Trim();
  return span.Text();
}

// A trimmed line that is a section header ("[" ... last "]"): its name, without blanks.
bool HeaderName(const Span& line, Span& name) {
  if (line.begin == line.end || *line.begin != '[') return false;
  const char* close = line.end - 1;
  while (close > line.begin && *close != ']') --close;
  if (close == line.begin) return false;
  name = Span{line.begin + 1, close};
  name.Trim();
  return true;
}

// A trimmed line of a section as a key: its name and, after "=", its value, both trimmed.
bool SplitKeyLine(const Span& line, Span& name, Span& value) {
  const void* equals = std::memchr(line.begin, '=', size_t(line.end - line.begin));
  name = line;
  value = Span{line.end, line.end};
  if (!equals) return false;
  name.end = static_cast<const char*>(equals);
  value.begin = name.end + 1;
  name.Trim();
  value.Trim();
  return true;
}

// Calls visit(name, hasValue, value) for each key line of the first section called `wanted`,
// in file order, until visit returns false.
template <class Visit>
void VisitSection(const std::string& contents, const std::string& wanted, Visit visit) {
  const char* p = contents.data();
  const char* const end = p + contents.size();
  if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0) p += 3;
  bool inSection = wanted.empty();
  while (p < end) {
    Span line{p, p};
    while (line.end < end && *line.end != '\r' && *line.end != '\n') ++line.end;
    p = line.end < end ? line.end + 1 : end;
    line.Trim();
    if (line.begin == line.end) continue;
    Span name, value;
    if (HeaderName(line, name)) {
      if (inSection) return;  // the section has ended; a later one of the same name is ignored
      inSection = text::SameText(name.Text(), wanted);
      continue;
    }
    if (!inSection) continue;
    const bool hasValue = SplitKeyLine(line, name, value);
    if (!visit(name.Text(), hasValue, value)) return;
  }
}

}  // namespace

namespace {
// A value as a reader gets it: one enclosing pair of quotes goes before the cut, so a long
// quoted value keeps 2,047 characters of its own.
std::string ValueText(const Span& value, size_t* fullLength = nullptr) {
  std::string result = value.Text();
  if (result.size() >= 2 && (result[0] == '"' || result[0] == '\'') && result.back() == result[0])
    result = result.substr(1, result.size() - 2);
  if (fullLength) *fullLength = result.size();
  if (result.size() > kIniValueLimit) result.resize(kIniValueLimit);
  return result;
}
}  // namespace

IniLine ReadIniLine(const std::string& text) {
  Span line{text.data(), text.data() + text.size()};
  line.Trim();
  IniLine read;
  Span name, value;
  if (line.begin == line.end) return read;
  if (HeaderName(line, name)) {
    read.kind = IniLine::Kind::Header;
  } else {
    read.kind = IniLine::Kind::Key;
    read.hasValue = SplitKeyLine(line, name, value);
    if (read.hasValue) read.value = ValueText(value, &read.valueLength);
  }
  read.name = name.Text();
  return read;
}

std::string IniText::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const std::string wanted = TrimmedName(key);
  std::string result = def;
  // Names passed for a value lose their blanks, as the system's lookup trims them (its list
  // of a section does not).
  VisitSection(contents_, TrimmedName(section), [&](const std::string& name, bool hasValue, const Span& value) {
    if (!text::SameText(name, wanted)) return true;
    if (hasValue) result = ValueText(value);
    return false;
  });
  return result;
}

namespace {
// The value of each name's first line, as ReadString reads it, by the name's number in
// `names` (in lower case); one pass over the section.
std::vector<std::string> FirstValues(const std::string& contents, const std::string& section, StringIndex& names) {
  std::vector<std::string> values;
  VisitSection(contents, TrimmedName(section), [&](const std::string& name, bool hasValue, const Span& value) {
    if (names.Add(text::Lower(name)) == int(values.size())) values.push_back(hasValue ? ValueText(value) : "");
    return true;
  });
  return values;
}
}  // namespace

std::vector<std::string> IniText::ReadSectionValues(const std::string& section) const {
  // One pass: each listed line takes the value of the first line of its name, as ReadString
  // finds it, looked up by the name's number instead of against every name before it.
  StringIndex names;
  std::vector<std::string> first;   // by the name's number
  std::vector<std::string> listed;  // the names as KeyNames lists them, as ReadString looks them up
  bool ended = false;
  VisitSection(contents_, TrimmedName(section), [&](const std::string& name, bool hasValue, const Span& value) {
    if (names.Add(text::Lower(name)) == int(first.size())) first.push_back(hasValue ? ValueText(value) : "");
    if (!hasValue || ended || (!name.empty() && name[0] == ';')) return true;
    if (name.empty()) ended = true;  // the list ends here; later lines still count as first lines
    else listed.push_back(text::Lower(TrimmedName(name)));
    return true;
  });
  // A name that loses blanks to the lookup's trimming (a blank before a zero byte that ends
  // it) reads what ReadString reads for it, which may be another line's value or none.
  std::vector<std::string> values;
  values.reserve(listed.size());
  for (const std::string& name : listed) {
    const int number = names.Find(name);
    values.push_back(number >= 0 ? first[size_t(number)] : "");
  }
  return values;
}

std::vector<std::pair<std::string, std::string>> IniText::ReadAllEntries(const std::string& section) const {
  StringIndex names, given;
  std::vector<std::string> first = FirstValues(contents_, section, names);
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& key : ReadAllKeys(section)) {
    const std::string lower = text::Lower(TrimmedName(key));
    const int name = names.Find(lower);
    // A name listed twice is given once.
    if (name < 0 || given.Contains(lower)) continue;
    given.Add(lower);
    entries.emplace_back(key, std::move(first[size_t(name)]));
  }
  return entries;
}

std::vector<std::pair<int, std::string>> IniText::ReadNumberedValues(const std::string& section, int count) const {
  std::vector<std::pair<int, std::string>> values;
  VisitSection(contents_, TrimmedName(section), [&](const std::string& name, bool hasValue, const Span& value) {
    // Only a number as text::FromInt writes it names a key ReadString would find for it.
    if (name.empty() || name.size() > 10 || (name[0] == '0' && name.size() > 1)) return true;
    int64_t number = 0;
    for (char c : name) {
      if (c < '0' || c > '9') return true;
      number = number * 10 + (c - '0');
    }
    if (number >= count) return true;
    // Into its place by number, after the lines of its number before it (scripts list their
    // keys in order, so each usually stays where it lands).
    size_t at = values.size();
    while (at > 0 && values[at - 1].first > number) --at;
    values.emplace(values.begin() + at, int(number), hasValue ? ValueText(value) : "");
    return true;
  });
  // The first line of a number decides, with or without a value.
  size_t kept = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (kept > 0 && values[kept - 1].first == values[i].first) continue;
    if (kept != i) values[kept] = std::move(values[i]);
    ++kept;
  }
  values.resize(kept);
  return values;
}

int32_t IniText::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  std::optional<int32_t> value = text::ParseInteger(ReadString(section, key, ""));
  return value ? *value : def;
}

bool IniText::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniText::ReadSection(const std::string& section) const {
  return KeyNames(section, kIniKeyListLimit);
}

std::vector<std::string> IniText::ReadAllKeys(const std::string& section) const {
  return KeyNames(section, SIZE_MAX);
}

std::vector<std::string> IniText::KeyNames(const std::string& section, size_t limit) const {
  std::vector<std::string> keys;
  // Every name takes its characters and a terminator; one more character ends the whole list.
  const size_t room = limit - 1;
  size_t used = 0;
  VisitSection(contents_, section, [&](const std::string& name, bool hasValue, const Span&) {
    if (!hasValue) return true;
    if (name.empty()) return false;
    if (name[0] == ';') return true;
    if (room - used <= 1) return false;
    size_t take = name.size() < room - used - 1 ? name.size() : room - used - 1;
    keys.push_back(name.substr(0, take));
    used += take + 1;
    return take == name.size();
  });
  return keys;
}

bool IniText::ValueExists(const std::string& section, const std::string& key) const {
  for (const std::string& name : ReadSection(section))
    if (text::SameText(name, key)) return true;
  return false;
}

// Writing, as the system's profile functions write.
void IniText::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  platform::WriteProfileLine(contents_, section, key, value);
}

namespace {
// The last few files read, each with the stamp it had when it was read. Every read still
// looks at the file, and a file whose stamp changed is read anew, so what another writer
// changed is seen; only an unchanged file is not read again (under Wine each reading is three
// calls into its server, and start-up reads the script some forty times). A file written
// shortly before it was read is never taken from here: a second change within the same tick
// of the file clock could leave its size and time as they were.
struct RecentFile {
  std::string path;
  platform::FileStamp stamp;
  std::string contents;
};
constexpr unsigned kRecentFiles = 4;
struct RecentFiles {
  RecentFile files[kRecentFiles];
  unsigned next = 0;  // the place the next file read takes, in turn
};
RecentFiles& Recent() {
  static RecentFiles recent;
  return recent;
}
constexpr uint64_t kSettledAge = 2 * 10000000;  // two seconds, the coarsest file clock (FAT)

std::string FileContents(const std::string& path) {
  platform::FileStamp stamp;
  const bool stamped = platform::ReadFileStamp(path, stamp);
  RecentFiles& recent = Recent();
  for (RecentFile& file : recent.files) {
    if (file.path != path) continue;
    if (stamped && file.stamp == stamp) return file.contents;
    file.path.clear();  // outdated
  }
  std::string contents;
  platform::ReadWholeFile(path, contents);
  const bool settled = stamped && stamp.writeTime + kSettledAge <= platform::CurrentFileTime();
  if (settled && int64_t(contents.size()) == stamp.size)
    recent.files[recent.next++ % kRecentFiles] = RecentFile{path, stamp, contents};
  return contents;
}
}  // namespace

void ForgetIniFileReads() { Recent() = RecentFiles(); }

IniText IniFile::Snapshot() const { return IniText(FileContents(path_)); }

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  return IniText(FileContents(path_)).ReadString(section, key, def);
}
int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  return IniText(FileContents(path_)).ReadInteger(section, key, def);
}
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return IniText(FileContents(path_)).ReadBool(section, key, def);
}
std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  return IniText(FileContents(path_)).ReadSection(section);
}
std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  return IniText(FileContents(path_)).ReadSectionValues(section);
}
bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return IniText(FileContents(path_)).ValueExists(section, key);
}
