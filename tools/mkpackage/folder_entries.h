// Folder entries of [Files]: a source with "*" in it stands for every file it matches, and the
// builder writes one plain entry for each, so the setup reads entries as it always has.
//
//   bin\*.dll       the files of bin whose names match ("*": any run of characters in a name)
//   lib\**          every file below lib, at any depth
//   lib\**\*.txt    every .txt file below lib, at any depth
//
// Matching is the host's: names with case. A file's path below the part of the pattern before
// its first "*" is what its target keeps below the entry's target folder. A link to a file is
// packed as the file; a link to a folder is not entered.
#pragma once
#include <string>
#include <vector>

namespace mkpackage {

bool IsFolderEntrySource(const std::string& source);

struct MatchedFile {
  std::string relative;  // below the pattern's fixed part, "/" between folders
  std::string hostPath;
};

// The files the pattern matches below the project folder, sorted by their relative paths
// (byte order); empty when none matches.
std::vector<MatchedFile> MatchSourcePattern(const std::string& projectDir, const std::string& pattern);

}  // namespace mkpackage
