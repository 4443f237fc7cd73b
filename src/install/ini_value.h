// [INI]: one INI value per entry. An entry is six fields separated by "*?": file, section, key,
// value, overwrite, remove on uninstall.
#pragma once
#include <string>

// Writes the value of one raw entry through the system's profile functions. A file name
// without a folder is a file of the Windows folder, as for those functions, and is recorded by
// that full path. With "Yes" to remove, a file that does not exist yet is recorded in [Files]
// (whatever the write then does) and the value written in [INIValues] as file, section and key.
// An existing key (in any case) stays unless the entry says "Yes" to overwrite: then nothing
// is written or recorded and there is no pause. A refused write shows message 19 with the
// file and, on the next line, the key. An entry without exactly six fields is ignored.
void WriteIniValue(const std::string& entry);
