// Reading INI files: the setup script, the language files and uninstall logs all follow the
// same rules, those of the Windows profile functions that the format comes from:
//  - section and key names match without regard to case; a missing one yields the default;
//  - a string is the text after "=", blanks around it removed, one enclosing pair of double or
//    single quotes removed, then cut to 2,047 characters;
//  - an integer is that string as a signed 32-bit number: decimal, hexadecimal after "$", or
//    after "0x"/"0X" when the text is longer than two characters; anything else the default;
//  - a Boolean is an integer read with default 1 for true and 0 for false, non-zero is true;
//  - a section's keys list in file order, cut so that the names with one terminator each fit
//    in 16,384 characters;
//  - a key exists when the section's list holds it.
// An IniFile looks at the file on every call and reads it anew whenever it changed, so what
// another writer changed is always seen; a file that cannot be read reads as empty. An IniText
// holds the contents in memory and can also be written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr size_t kIniValueLimit = 2047;
constexpr size_t kIniKeyListLimit = 16384;

// One line of an INI text as every reader here sees it (the rules above), for a writer that
// keeps the text line by line: a blank line, a section header with its name, or a key line
// with its name and, when it holds "=", its value as ReadString gives it.
struct IniLine {
  enum class Kind { Blank, Header, Key };
  Kind kind = Kind::Blank;
  std::string name;
  bool hasValue = false;
  std::string value;
  size_t valueLength = 0;  // before the cut to kIniValueLimit
};
IniLine ReadIniLine(const std::string& line);

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string contents) : contents_(std::move(contents)) {}

  const std::string& Contents() const { return contents_; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // key names, file order
  // The names ReadSection lists, without the limit of the list: every key a write could replace.
  std::vector<std::string> ReadAllKeys(const std::string& section) const;
  // The values of the keys ReadAllKeys lists, each as ReadString reads it (default ""): a list
  // section read whole, in one pass. Every list is read this way (a script's list sections, an
  // uninstall log's item sections), never through the cut key list.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  // Every key ReadAllKeys lists, once, with its value as ReadString reads it: one pass.
  std::vector<std::pair<std::string, std::string>> ReadAllEntries(const std::string& section) const;
  // The keys "0", "1", ... below `count` that the section has, in the order of their numbers,
  // each with its value as ReadString reads it: one pass over the section, where a ReadString
  // for each number would pass over it as often (a package of 10,000 files lists each in [Files]).
  std::vector<std::pair<int, std::string>> ReadNumberedValues(const std::string& section, int count) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  // Sets a value: an existing key is replaced in place, a new key goes at the end of its
  // section, a new section at the end of the text. Lines end with CR LF.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::vector<std::string> KeyNames(const std::string& section, size_t limit) const;
  std::string contents_;
};

// IniFile keeps the text of the last few files it read, each checked against its file on every
// read; this forgets them, as a new process starts.
void ForgetIniFileReads();

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // The file as it reads now, for a run of reads that nothing writes in between: one read
  // of the file instead of one for each value.
  IniText Snapshot() const;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // key names, file order
  // The values of every key, in file order: a list section's raw entries, read whole.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

 private:
  std::string path_;
};
