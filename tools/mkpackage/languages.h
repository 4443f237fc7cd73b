// The languages of a package: the project's own language files and the built-in ones it
// chooses, each with the code page its texts are written in.
//
// [Setup] Languages=English,German packs those built-in languages (names without regard to
// case); a project's own file of the same name takes the built-in one's place, and the
// project's other language files go in too. Without Languages, a project with language files
// of its own gets just those, one without any gets every built-in language.
#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace mkpackage {

struct LanguageFile {
  std::string name;      // "German.lng"
  std::string contents;  // in the language's code page
  int codePage = 0;      // of its [Info] id; 0 when the tool knows none
  bool builtIn = false;
  time_t mtime = 0;      // of the project's file
};

struct ProjectLanguageFile {
  std::string name, contents;
  time_t mtime;
};

// The language name of a file name: "German" for "German.lng".
std::string LanguageName(const std::string& fileName);

// The package's language files, sorted by name. `chosen` is the value of [Setup] Languages.
// A project's UTF-8 file is converted to its code page. Problems go to `errors`, what the tool
// supplied to `notes`.
std::vector<LanguageFile> ChooseLanguages(const std::vector<ProjectLanguageFile>& own, const std::string& chosen,
                                          std::vector<std::string>& errors, std::vector<std::string>& notes);

// The file DefaultLanguage selects (names compared without regard to case, as the setup finds
// files), or nullptr with a warning that names the nearest language.
const LanguageFile* FindDefaultLanguage(const std::vector<LanguageFile>& languages, const std::string& defaultLanguage,
                                        bool set, std::vector<std::string>& warnings);

// The names of the built-in languages, ", "-separated.
std::string BuiltInLanguageNames();

}  // namespace mkpackage
