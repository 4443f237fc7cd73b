// Putting back what an installation replaced (its log's [ReplacedRegistryValues] and
// [ReplacedINIValues]): the earlier value is written back, or the value deleted when there was
// none, but only while the value is still what the installation wrote; a value someone changed
// since is left as it is.
#pragma once
#include <string>
#include <vector>

#include "platform/string_index.h"
#include "install/removal.h"

// A value's place as the records name it (root or file, key or section, name or key), in lower
// case: the same value whatever the spelling.
std::string ValueId(const std::vector<std::string>& fields);

// Each returns the places of the values it dealt with, which are then not deleted.
StringIndex PutBackRegistryValues(Removal& removal);
StringIndex PutBackIniValues(Removal& removal);
