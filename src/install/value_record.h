// The uninstall log's records of values an installation replaced, read by the installation
// that writes them and by the uninstaller that puts the earlier values back:
//   [ReplacedRegistryValues]  root*?key*?value name*?written*?earlier
//   [ReplacedINIValues]       file*?section*?key*?written*?earlier
// where written is what the installation left there and earlier what was there before it:
// "STRING:", "EXPAND:", "DWORD:" or "BINARY:" followed by the data (INI values are strings),
// "NONE" for no value, or "PRODUCT" for a value an earlier installation of the product wrote
// (what comes back is what the earlier records of the value say, or none). In the data "%",
// "*", control characters and trailing blanks are written as "%" and two hexadecimal digits,
// BINARY data as two hexadecimal digits a byte, so that a record reads back exactly.
#pragma once
#include <string>
#include <vector>

#include "platform/registry.h"

inline constexpr char kReplacedRegistryValues[] = "ReplacedRegistryValues";
inline constexpr char kReplacedIniValues[] = "ReplacedINIValues";
inline constexpr char kProductValue[] = "PRODUCT";

// The forms of a value with data: the text before the data, and the value's type.
struct ValueForm {
  const char* prefix;
  platform::RegistryType type;
};
inline constexpr ValueForm kValueForms[] = {{"STRING:", platform::RegistryType::String},
                                            {"EXPAND:", platform::RegistryType::ExpandString},
                                            {"DWORD:", platform::RegistryType::Dword},
                                            {"BINARY:", platform::RegistryType::Binary}};

// The record's text of a value (Missing gives "NONE"). False for a value of a type the record
// cannot hold (a multi-string, a 64-bit number), which cannot be put back.
bool ValueRecordText(const platform::RegistryValue& value, std::string& text);
