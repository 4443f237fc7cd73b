// Recording what an installation replaces, so that the uninstaller can put it back: before a
// value marked for removal is replaced, what was there; after the write, what was written (the
// format is in value_record.h).
#pragma once
#include <string>

#include "platform/registry.h"

// The log's text of the value about to be replaced: "PRODUCT" when the log already records the
// value as the product's (`id` in `recordedIn`; "" looks in no section), else the value itself;
// "" when it cannot be recorded (a type the log cannot hold).
std::string EarlierValue(const char* recordedIn, const std::string& id, const platform::RegistryValue& earlier);

// Records the replacement of the value `id` (its first three fields): `written` as it reads
// after the write, and the earlier value's text. False when it was not recorded (no earlier
// text, or a record longer than a log's value can be read back): the value is then the
// product's to leave as it is at uninstallation, neither deleted nor put back.
bool RecordReplacedValue(const char* section, const std::string& id, const platform::RegistryValue& written,
                         const std::string& earlier);

// The run's own record of a value it wrote, for undoing the run (nothing unless RunRecords is
// open): `id` in `valuesSection` ("": none), and, when a value was there `before`, the
// replacement with what it really was (never "PRODUCT"). A value that was there and cannot be
// recorded is left out altogether: undoing the run then leaves it as the run wrote it, rather
// than deleting a value that was there before.
void RecordValueForRollback(const char* valuesSection, const char* replacedSection, const std::string& id,
                            const platform::RegistryValue& before, const platform::RegistryValue& written);
