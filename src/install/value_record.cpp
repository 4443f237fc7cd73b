#include "install/value_record.h"

#include "platform/text.h"

namespace {

using platform::RegistryType;

const char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned char byte) {
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// What a log's line could not carry as it is: the separator's "*", the escape "%", line breaks
// and other control characters, and the blanks at the end that a reader drops.
std::string Escaped(const std::string& data) {
  size_t kept = data.size();
  while (kept > 0 && (data[kept - 1] == ' ' || data[kept - 1] == '\t')) --kept;
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '%' || c == '*' || c < 0x20 || c == 0x7F || i >= kept) {
      out += '%';
      AppendHex(out, c);
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

bool ValueRecordText(const platform::RegistryValue& value, std::string& text) {
  text.clear();
  if (value.type == RegistryType::Missing) {
    text = "NONE";
    return true;
  }
  for (const ValueForm& form : kValueForms) {
    if (form.type != value.type) continue;
    text = form.prefix;
    if (value.type == RegistryType::Dword) {
      text += text::FromInt(value.number);
    } else if (value.type == RegistryType::Binary) {
      for (char byte : value.text) AppendHex(text, static_cast<unsigned char>(byte));
    } else {
      text += Escaped(value.text);
    }
    return true;
  }
  return false;
}
