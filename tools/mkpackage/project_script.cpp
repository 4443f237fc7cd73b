/*
 * Holds a setup script as a list of lines, each with its text and its own line ending, so that it
 * can be changed by section and key and written back unchanged apart from the edits. Sections and
 * keys are read with ReadIniLine, as the setup reads them, and their names are compared without
 * regard to case. Edits rewrite one line, insert lines, or rebuild a section's keys in one pass.
 * Text joins the lines again, with the byte order mark in front if one was read.
 */
#include "mkpackage/project_script.h"

#include "platform/text.h"
#include "script/ini_file.h"

namespace mkpackage {

namespace {

// \x1a (Ctrl-Z) counts as blank too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

bool IsEmptyLine(const std::string& line) {
  for (char c : line)
    if (!IsBlank(c)) return false;
  return true;
}

// The section name of a header line, read as the setup reads it, or false for another line.
bool HeaderName(const std::string& line, std::string& name) {
  IniLine read = ReadIniLine(line);
  if (read.kind != IniLine::Kind::Header) return false;
  name = std::move(read.name);
  return true;
}

}  // namespace

ProjectScript::ProjectScript(std::string text) {
  size_t pos = 0;
  // The UTF-8 byte order mark is kept out of the lines and remembered, so Text writes it back.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) bom_ = true, pos = 3;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    Line line;
    if (end == std::string::npos) {
      line.text = text.substr(pos);
      pos = text.size();
    } else {
      line.text = text.substr(pos, end - pos);
      size_t next = end + 1;
      // CR followed by LF is one ending, and a lone CR or LF is an ending of its own. The last
      // line has an empty ending when the text ends without a line break.
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
      line.end = text.substr(end, next - end);
      pos = next;
      // Added lines use the first ending found, or CRLF when the text has none.
      if (lineBreak_.empty()) lineBreak_ = line.end;
    }
    lines_.push_back(std::move(line));
  }
  if (lineBreak_.empty()) lineBreak_ = "\r\n";
}

bool ProjectScript::SectionRange(const std::string& section, size_t& first, size_t& last) const {
  // The wanted name goes through ReadIniLine too, so it is read the same way as the header lines.
  const std::string wanted = ReadIniLine("[" + section + "]").name;
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // The first matching header wins. The section ends at the next header line of any name, or at
    // the end of the text.
    if (!HeaderName(lines_[i].text, name) || !text::SameText(name, wanted)) continue;
    first = i + 1;
    last = first;
    while (last < lines_.size() && !HeaderName(lines_[last].text, name)) ++last;
    return true;
  }
  return false;
}

bool ProjectScript::HasSection(const std::string& section) const {
  size_t first, last;
  return SectionRange(section, first, last);
}

std::vector<ProjectScript::Key> ProjectScript::ScanKeys(size_t first, size_t last, bool asList) const {
  std::vector<Key> keys;
  for (size_t i = first; i < last; ++i) {
    IniLine read = ReadIniLine(lines_[i].text);
    if (read.kind != IniLine::Kind::Key) continue;
    Key key{std::move(read.name), std::move(read.value), read.hasValue, i, read.valueLength};
    if (asList) {
      // In list mode, a line without "=" is skipped, a key with an empty name ends the list, and a
      // name that starts with ";" is skipped.
      if (!key.hasValue) continue;
      if (key.name.empty()) break;  // the system's list of names ends here
      if (key.name[0] == ';') continue;
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<ProjectScript::Key> ProjectScript::Keys(const std::string& section) const {
  size_t first, last;
  if (!SectionRange(section, first, last)) return {};
  return ScanKeys(first, last, true);
}

std::vector<ProjectScript::Key> ProjectScript::KeyLines(const std::string& section) const {
  size_t first, last;
  if (!SectionRange(section, first, last)) return {};
  return ScanKeys(first, last, false);
}

std::optional<ProjectScript::Key> ProjectScript::Find(const std::string& section, const std::string& key) const {
  size_t first, last;
  if (!SectionRange(section, first, last)) return std::nullopt;
  const std::string wanted = ReadIniLine(key).name;
  for (Key& k : ScanKeys(first, last, false))
    if (text::SameText(k.name, wanted)) return std::move(k);
  return std::nullopt;
}

bool ProjectScript::ReplaceSecondField(const Key& key, const std::string& field, size_t& valueLength) {
  if (key.line >= lines_.size()) return false;
  std::string& t = lines_[key.line].text;
  const size_t equals = t.find('=');
  if (equals == std::string::npos) return false;
  const size_t first = t.find('?', equals + 1);
  // Fields are separated by "?" after the first "=", and the text between the first and second "?"
  // is replaced. Field "1234" turns "0=a?bin/app.exe?Overwrite" into "0=a?1234?Overwrite".
  const size_t second = first == std::string::npos ? first : t.find('?', first + 1);
  if (second == std::string::npos) return false;
  t.replace(first + 1, second - first - 1, field);
  valueLength = ReadIniLine(t).valueLength;
  return true;
}

void ProjectScript::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (std::optional<Key> found = Find(section, key)) {
    // The line is rewritten as the key's name as read, "=" and the value, so anything else the
    // line held is dropped.
    lines_[found->line].text = found->name + "=" + value;
    return;
  }
  size_t first, last;
  if (SectionRange(section, first, last)) {
    size_t at = first;
    // The new key goes after the last non-blank line of the section, so blank lines at its end
    // stay before the next header. In an empty section it goes right after the header.
    for (size_t i = first; i < last; ++i)
      if (!IsEmptyLine(lines_[i].text)) at = i + 1;
    // A line without an ending gets one first, so the inserted line does not run into it.
    if (lines_[at - 1].end.empty()) lines_[at - 1].end = lineBreak_;
    lines_.insert(lines_.begin() + long(at), Line{key + "=" + value, lineBreak_});
    return;
  }
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = lineBreak_;
  lines_.push_back(Line{"[" + section + "]", lineBreak_});
  lines_.push_back(Line{key + "=" + value, lineBreak_});
}

void ProjectScript::ReplaceKeys(const std::string& section,
                                const std::vector<std::pair<std::string, std::string>>& keys) {
  size_t first, last;
  if (!SectionRange(section, first, last)) {
    for (const auto& [name, value] : keys) Set(section, name, value);
    return;
  }
  const std::vector<Key> old = ScanKeys(first, last, false);
  // The new keys go where the first old key stood, or at the section's end when it had none. Every
  // old key line is dropped and the other lines stay.
  const size_t at = old.empty() ? last : old.front().line;
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = lineBreak_;
  // One pass, so that a section of thousands of entries costs no more than reading it.
  std::vector<Line> lines;
  lines.reserve(lines_.size() - old.size() + keys.size());
  auto next = old.begin();
  for (size_t i = 0; i <= lines_.size(); ++i) {
    if (i == at)
      for (const auto& [name, value] : keys) lines.push_back(Line{name + "=" + value, lineBreak_});
    if (i == lines_.size()) break;
    if (next != old.end() && next->line == i) {
      ++next;
      continue;
    }
    lines.push_back(std::move(lines_[i]));
  }
  lines_.swap(lines);
}

std::string ProjectScript::Text() const {
  std::string out = bom_ ? "\xEF\xBB\xBF" : "";
  for (const Line& line : lines_) out.append(line.text).append(line.end);
  return out;
}

}  // namespace mkpackage
