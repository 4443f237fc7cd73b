/*
 * Turns one [Variables] entry into a "name?value" string in UserVariables. Its fields are name,
 * registry root, key, value name, type and default. A registry value of the expected type replaces
 * the default, which is placeholder-expanded.
 */
#include "script/variables.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

using platform::RegistryRoot;
using platform::RegistryType;

std::vector<std::string> UserVariables;

void DefineVariable(const std::string& entry) {
  std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() < 5) return;
  // A missing sixth field is treated as an empty default.
  if (fields.size() == 5) fields.emplace_back();
  std::string value = ExpandPlaceholders(fields[5]);
  platform::RegistryValue stored = platform::ReadRegistryValue(
      platform::RegistryRootNamed(fields[1]).value_or(RegistryRoot::CurrentUser), ExpandPlaceholders(fields[2]), ExpandPlaceholders(fields[3]));
  if (fields[4] == "STRING") {
    if (stored.type == RegistryType::String || stored.type == RegistryType::ExpandString) value = stored.text;
  } else if (stored.type == RegistryType::Dword) {
    value = text::FromInt(static_cast<int32_t>(stored.number));
  }
  UserVariables.push_back(fields[0] + "?" + value);
}
