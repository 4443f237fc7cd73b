// [Registry]: one registry value per entry, with the keys on its path. An entry is seven fields
// separated by "*?": root, key path, value name, type, data, overwrite, remove on uninstall.
#pragma once
#include <string>
#include <vector>

// Writes the value of one raw entry. The root is named exactly ("HKEY_CLASSES_ROOT",
// "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"; anything else is the current
// user's). Missing keys are created outermost first; with "Yes" to remove, each created key is
// recorded in [RegistryKeys] unless an entry of the section that is not removed ("Yes" exactly
// marks removal) writes into that key or below it, and the value in [RegistryValues], with the root as written. An existing value stays unless the entry
// says "Yes" to overwrite. Types: "STRING", "DWORD" (a 32-bit number, decimal or hexadecimal
// after "$", "x" or "0x"), "BINARY" (two hexadecimal digits per byte, each pair followed by one
// separator, at most 4,096 bytes); any other type writes nothing, yet records the value. A key
// that cannot be created shows message 17, a value that cannot be written (or whose data does
// not read) message 18; either ends the entry without the pause. An entry without exactly
// seven fields is ignored.
void WriteRegistryEntry(const std::string& entry);

// The step's entries, read once before its first entry: which keys stay at uninstallation,
// so that each key an entry creates is looked up rather than tested against every entry.
// Forgotten once the step is done.
void PrepareRegistryStep(const std::vector<std::string>& entries);
void ForgetRegistryStep();
