#include <cstring>

#include "platform/profile.h"
#include "platform/text.h"

namespace platform {

namespace {
// [begin, end) of `text` without the blanks around it, up to its first zero byte (a zero ends
// a name for the profile functions).
std::string Trimmed(const char* begin, const char* end) {
  while (begin < end && IsProfileBlank(*begin)) ++begin;
  while (end > begin && IsProfileBlank(end[-1])) --end;
  const void* zero = std::memchr(begin, 0, size_t(end - begin));
  return std::string(begin, zero ? static_cast<const char*>(zero) : end);
}

// Writes the key's line, or with no value removes it; with no key, `value` is lines that go
// where a new key of the section would.
void ChangeProfileLine(std::string& contents, const std::string& section, const std::string* key,
                       const std::string* value) {
  const std::string wantedSection = Trimmed(section.data(), section.data() + section.size());
  const std::string wantedKey = key ? Trimmed(key->data(), key->data() + key->size()) : std::string();
  const std::string line = key ? wantedKey + "=" + (value ? *value : "") + "\r\n" : *value;  // the new lines
  size_t pos = contents.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool inSection = wantedSection.empty();
  size_t sectionEnd = inSection ? pos : std::string::npos;  // where a new key of the section goes
  while (pos < contents.size()) {
    size_t end = pos;
    while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n') ++end;
    size_t next = end;
    if (next < contents.size() && contents[next] == '\r') ++next;
    if (next < contents.size() && contents[next] == '\n') ++next;
    const char* begin = contents.data() + pos;
    const char* stop = contents.data() + end;
    while (begin < stop && IsProfileBlank(*begin)) ++begin;
    while (stop > begin && IsProfileBlank(stop[-1])) --stop;
    if (begin != stop) {
      if (*begin == '[' && std::memchr(begin, ']', size_t(stop - begin))) {
        if (inSection) break;
        const char* close = stop - 1;
        while (*close != ']') --close;
        inSection = text::SameText(Trimmed(begin + 1, close), wantedSection);
        if (inSection) sectionEnd = next;
      } else if (inSection) {
        const void* equals = std::memchr(begin, '=', size_t(stop - begin));
        const std::string name = Trimmed(begin, equals ? static_cast<const char*>(equals) : stop);
        if (key && text::SameText(name, wantedKey)) {
          if (!value) contents.erase(pos, next - pos);
          else contents.replace(pos, end - pos, name + "=" + *value);  // the name keeps its spelling
          return;
        }
        sectionEnd = next;
      }
    }
    pos = next;
  }
  if (!value) return;
  if (sectionEnd == std::string::npos) {
    if (!contents.empty() && contents.back() != '\n' && contents.back() != '\r') contents += "\r\n";
    contents += "[" + wantedSection + "]\r\n" + line;
    return;
  }
  std::string insertion = line;
  // After a last line without its line break the break goes before the new lines instead.
  if (sectionEnd > 0 && contents[sectionEnd - 1] != '\n' && contents[sectionEnd - 1] != '\r')
    insertion = "\r\n" + line.substr(0, line.size() - 2);
  contents.insert(sectionEnd, insertion);
}

}  // namespace

void WriteProfileLine(std::string& contents, const std::string& section, const std::string& key,
                      const std::string& value) {
  ChangeProfileLine(contents, section, &key, &value);
}

void AppendProfileLines(std::string& contents, const std::string& section, const std::string& lines) {
  ChangeProfileLine(contents, section, nullptr, &lines);
}

void DeleteProfileLine(std::string& contents, const std::string& section, const std::string& key) {
  ChangeProfileLine(contents, section, &key, nullptr);
}

}  // namespace platform
