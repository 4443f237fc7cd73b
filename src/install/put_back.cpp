#include "install/put_back.h"

#include <cctype>
#include <optional>

#include "install/value_record.h"
#include "package/install_log.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "script/ini_file.h"
#include "script/list_entry.h"

namespace {

using platform::RegistryType;
using platform::RegistryValue;
using Records = std::vector<std::vector<std::string>>;

// A value the removal could not deal with: counted as failed, and logged with the reason.
void Failed(Removal& removal, const std::vector<std::string>& record, const char* why) {
  ++removal.failedItems;
  LogLine({"Left: ", record[0], "*?", record.size() > 1 ? record[1] : "", "*?", record.size() > 2 ? record[2] : "",
           " (", why, ")"});
}

// What became of a value: put back, or left as someone changed it since.
void Done(const std::vector<std::string>& record, bool stillWritten, const RegistryValue& earlier) {
  const char* what = !stillWritten ? "Left (changed since the installation): "
                     : earlier.type == RegistryType::Missing ? "Removed: " : "Put back: ";
  LogLine({what, record[0], "*?", record[1], "*?", record[2]});
}

bool Unescaped(const std::string& text, std::string& data) {
  data.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      data += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = text::HexDigit(text[i + 1]), low = text::HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    data += char(high << 4 | low);
    i += 2;
  }
  return true;
}

// The value a record's text names (value_record.h); false when the text is none of its forms.
bool ValueOfRecordText(const std::string& text, RegistryValue& value) {
  value = platform::RegistryValue();
  if (text == "NONE") return true;
  for (const ValueForm& form : kValueForms) {
    const std::string prefix = form.prefix;
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string data = text.substr(prefix.size());
    value.type = form.type;
    if (form.type == RegistryType::Dword) {
      if (data.empty() || data.size() > 10) return false;
      uint64_t number = 0;
      for (char digit : data) {
        if (digit < '0' || digit > '9') return false;
        number = number * 10 + uint64_t(digit - '0');
      }
      value.number = uint32_t(number);
      return number <= 0xFFFFFFFFu;
    }
    if (form.type == RegistryType::Binary) {
      if (data.size() % 2) return false;
      for (size_t i = 0; i < data.size(); i += 2) {
        const int high = text::HexDigit(data[i]), low = text::HexDigit(data[i + 1]);
        if (high < 0 || low < 0) return false;
        value.text += char(high << 4 | low);
      }
      return true;
    }
    return Unescaped(data, value.text);
  }
  return false;
}


bool SameValue(const RegistryValue& a, const RegistryValue& b) {
  if (a.type != b.type) return false;
  return a.type == RegistryType::Dword ? a.number == b.number : a.text == b.text;
}

// What the value is to become when it is still what the last of its records says was written.
// Each record's earlier value leads to the record before it as long as it is what that record
// wrote, or the product's own ("PRODUCT"); the first record's earlier value ends the chain, and
// one that ends in "PRODUCT" means no value.
std::string EarlierValueText(const Records& records) {
  size_t i = records.size() - 1;
  std::string earlier = records[i][4];
  while (i > 0 && (earlier == kProductValue || earlier == records[i - 1][3])) earlier = records[--i][4];
  return earlier == kProductValue ? "NONE" : earlier;
}

// The records of a section, by the value they name, in the order written. A damaged record
// counts as a failed item.
std::vector<Records> RecordsByValue(Removal& removal, const char* section, StringIndex& ids) {
  std::vector<Records> byValue;
  for (const std::string& entry : removal.log.ReadSectionValues(section)) {
    std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
    if (fields.size() != 5) {
      Failed(removal, fields.empty() ? std::vector<std::string>{entry} : fields, "damaged");
      continue;
    }
    const size_t number = size_t(ids.Add(ValueId(fields)));
    if (number == byValue.size()) byValue.emplace_back();
    byValue[number].push_back(std::move(fields));
  }
  return byValue;
}

bool WriteRegistryValue(platform::RegistryRoot root, const std::string& key, const std::string& name,
                        const RegistryValue& value) {
  if (value.type == RegistryType::Missing) return platform::DeleteRegistryValue(root, key, name);
  platform::WritableRegistryKey opened;
  if (!opened.Open(root, key)) return false;
  switch (value.type) {
    case RegistryType::ExpandString: return opened.WriteExpandString(name, value.text);
    case RegistryType::Dword: return opened.WriteDword(name, value.number);
    case RegistryType::Binary: return opened.WriteBinary(name, value.text);
    default: return opened.WriteString(name, value.text);
  }
}

// A text a reader would read changed (blanks around it, or a pair of quotes) goes back in
// quotes, which the reader removes.
std::string IniWritten(const std::string& value) {
  const bool quoted = !value.empty() && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  if (value.empty() || !(quoted || std::isspace(static_cast<unsigned char>(value.front())) ||
                         std::isspace(static_cast<unsigned char>(value.back()))))
    return value;
  return "\"" + value + "\"";
}

}  // namespace

std::string ValueId(const std::vector<std::string>& fields) {
  std::string id;
  for (size_t i = 0; i < 3; ++i) id += text::Lower(i < fields.size() ? fields[i] : "") + "*?";
  return id;
}

StringIndex PutBackRegistryValues(Removal& removal) {
  StringIndex ids;
  for (const Records& records : RecordsByValue(removal, kReplacedRegistryValues, ids)) {
    const std::vector<std::string>& last = records.back();
    const std::optional<platform::RegistryRoot> root = platform::RegistryRootNamed(last[0]);
    RegistryValue written, earlier;
    if (!root || last[1].empty() || !ValueOfRecordText(last[3], written) ||
        !ValueOfRecordText(EarlierValueText(records), earlier)) {
      Failed(removal, last, "damaged");
      continue;
    }
    const bool stillWritten = SameValue(platform::ReadRegistryValue(*root, last[1], last[2]), written);
    if (stillWritten && !WriteRegistryValue(*root, last[1], last[2], earlier)) Failed(removal, last, "refused");
    else Done(last, stillWritten, earlier);
  }
  return ids;
}

StringIndex PutBackIniValues(Removal& removal) {
  StringIndex ids;
  for (const Records& records : RecordsByValue(removal, kReplacedIniValues, ids)) {
    const std::vector<std::string>& last = records.back();
    RegistryValue written, earlier;
    if (!path::IsAbsolute(last[0]) || !ValueOfRecordText(last[3], written) ||
        !ValueOfRecordText(EarlierValueText(records), earlier)) {
      Failed(removal, last, "damaged");
      continue;
    }
    const IniFile file(last[0]);
    const bool stillWritten = file.ValueExists(last[1], last[2]) && file.ReadString(last[1], last[2], "") == written.text;
    const bool restored = !stillWritten || (earlier.type == RegistryType::Missing
                                                ? platform::DeleteProfileValue(last[0], last[1], last[2])
                                                : platform::WriteProfileValue(last[0], last[1], last[2], IniWritten(earlier.text)));
    if (!restored) Failed(removal, last, "refused");
    else Done(last, stillWritten, earlier);
  }
  return ids;
}
