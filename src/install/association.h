// [Extensions]: a file extension associated with a program. An entry is five fields separated
// by "*?": the extension (without its dot), the program, the type's description, the icon
// file ("" for the program's first icon) and the icon's index.
#pragma once
#include <string>

// Writes the association under HKEY_CLASSES_ROOT: "." + extension names the type extension +
// "file", which holds the description, the icon and the "open" command; records both keys. An
// entry of another field count is ignored; a key or value that cannot be written is reported
// with message 20 (keys written before it stay, nothing is recorded).
void CreateAssociation(const std::string& entry);

// After the associations step: tells the shell once when associations were written since the
// last call, so that Explorer shows the new types without a restart.
void NotifyNewAssociations();
