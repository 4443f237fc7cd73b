// INI files through the system's profile functions: writing creates the file and the section
// when they are missing and replaces the line of an existing key (names compared without
// regard to case). A file name without a folder names a file of the Windows folder.
#pragma once
#include <string>

namespace platform {

// Writes `value` as `key` of `section`. False when the file cannot be written (read-only, a
// folder that is missing or refused).
bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value);

// Removes the line of `key` in `section`. False when the file cannot be written.
bool DeleteProfileValue(const std::string& file, const std::string& section, const std::string& key);

// The same write on the text of an INI file held in memory, as the profile functions make it:
// the first line of the key in the first section of the name is replaced in place, the name
// keeping the spelling it has there (blanks around it dropped); a new key
// goes after the last line of its section, a new section at the end of the text; lines end
// with CR LF.
void WriteProfileLine(std::string& contents, const std::string& section, const std::string& key,
                      const std::string& value);

// Lines "key=value\r\n" put where WriteProfileLine puts a new key of the section, all at once.
void AppendProfileLines(std::string& contents, const std::string& section, const std::string& lines);

// The same removal on the text of an INI file held in memory: the first line of the key in
// the first section of the name goes with its line break.
void DeleteProfileLine(std::string& contents, const std::string& section, const std::string& key);

// The blanks the profile functions pass over around lines, names and values: space, tab,
// vertical tab, form feed and the old end-of-file mark Ctrl-Z.
inline bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

}  // namespace platform
