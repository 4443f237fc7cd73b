// The project's setup.ini as the author wrote it, kept line by line so that the package's copy
// differs from it only in the lines the builder sets. Values read as the setup reads them:
// names without regard to case and blanks, only the first section of a name and in it the
// first line of a key, a value trimmed, one pair of enclosing quotes removed, cut to 2,047
// characters.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mkpackage {

class ProjectScript {
 public:
  explicit ProjectScript(std::string text);

  struct Key {
    std::string name;   // trimmed, as written
    std::string value;  // as the setup reads it
    bool hasValue;      // the line holds "="
    size_t line;        // index into the lines
    size_t valueLength;  // of the value before the setup cuts it
  };

  // The keys of the first section of the name, in file order (the setup's key list: names
  // starting with ";" left out, the list ending at an empty name). Empty for a missing section.
  std::vector<Key> Keys(const std::string& section) const;
  // Every key line of the first section of the name, in file order, as a reader by name sees
  // them (comments and lines after an empty name included; a later line of a name repeats it).
  std::vector<Key> KeyLines(const std::string& section) const;
  std::optional<Key> Find(const std::string& section, const std::string& key) const;
  bool HasSection(const std::string& section) const;

  // Replaces the second "?"-separated field of the value of a key's line (the line must
  // hold at least two separators); the rest of the line stays as written. `valueLength` is
  // then the value's length before the setup cuts it.
  bool ReplaceSecondField(const Key& key, const std::string& field, size_t& valueLength);
  // Sets a key of a section: the key's line is rewritten when it exists, else a line is added
  // after the last line of the section, or a new section at the end of the text.
  void Set(const std::string& section, const std::string& key, const std::string& value);

  // Replaces every key line of the first section of the name with the given keys, in their
  // order, where its first key line stood (else at the section's end); the other lines stay.
  void ReplaceKeys(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys);

  std::string Text() const;

 private:
  struct Line {
    std::string text;  // without the line break
    std::string end;   // the line break as written ("" for a last line without one)
  };
  // Lines [first, last) of the first section of the name, its header not included; false
  // when there is no such section.
  bool SectionRange(const std::string& section, size_t& first, size_t& last) const;
  // A key's line within [first, last), scanning as the setup does.
  std::vector<Key> ScanKeys(size_t first, size_t last, bool asList) const;

  std::vector<Line> lines_;
  std::string lineBreak_;  // used for added lines: the first one the text uses
  bool bom_ = false;
};

}  // namespace mkpackage
