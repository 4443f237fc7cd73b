/*
 * Assembles a package's language files: the project's own files, converted to the code page of
 * their [Info] id, and the built-in languages named in [Setup] Languages that the project does not
 * supply itself. When neither is given, every built-in language is packed and a note says so.
 * Names are compared without regard to case, on the file name without its four-character
 * extension, and the result is sorted by file name.
 */
#include "mkpackage/languages.h"

#include <algorithm>

#include "mkpackage/builtin_languages.h"
#include "mkpackage/checks.h"
#include "mkpackage/code_pages.h"
#include "mkpackage/project_script.h"
#include "mkpackage/strings.h"
#include "platform/text.h"

namespace mkpackage {

namespace {

// A missing or non-numeric id gives 0, as does an id that CodePageOfLanguage does not know.
int CodePageOf(const std::string& contents) {
  const std::optional<ProjectScript::Key> id = ProjectScript(contents).Find("Info", "id");
  const std::optional<int32_t> number = id ? text::ParseInteger(id->value) : std::nullopt;
  return number ? CodePageOfLanguage(*number) : 0;
}

std::vector<std::string> BuiltInNames() {
  std::vector<std::string> names;
  for (size_t i = 0; i < kBuiltinLanguageCount; ++i) names.push_back(LanguageName(kBuiltinLanguages[i].name));
  return names;
}

// Splits at commas, trims each name and drops the empty ones: " English,,German " gives
// {"English", "German"}.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos <= list.size()) {
    const size_t comma = std::min(list.find(',', pos), list.size());
    const std::string name = TrimText(list.substr(pos, comma - pos));
    if (!name.empty()) names.push_back(name);
    pos = comma + 1;
  }
  return names;
}

}  // namespace

// Drops the last four characters, ".lng" in "German.lng". A shorter name is returned whole,
// because the count wraps around and substr clamps it.
std::string LanguageName(const std::string& fileName) { return fileName.substr(0, fileName.size() - 4); }

std::string BuiltInLanguageNames() {
  std::string list;
  for (const std::string& name : BuiltInNames()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::vector<LanguageFile> ChooseLanguages(const std::vector<ProjectLanguageFile>& own, const std::string& chosen,
                                          std::vector<std::string>& errors, std::vector<std::string>& notes) {
  std::vector<LanguageFile> files;
  for (const ProjectLanguageFile& file : own) {
    LanguageFile language{file.name, "", CodePageOf(file.contents), false, file.mtime};
    std::string problem;
    // A file that fails conversion is reported but still kept, with empty contents, because
    // ToCodePage leaves `converted` unchanged.
    if (!ToCodePage(file.contents, language.codePage, language.contents, problem))
      errors.push_back(file.name + ": " + problem);
    files.push_back(std::move(language));
  }
  const auto ownFile = [&](const std::string& name) {
    return std::any_of(own.begin(), own.end(),
                       [&](const ProjectLanguageFile& f) { return text::SameText(LanguageName(f.name), name); });
  };
  std::vector<std::string> wanted = SplitNames(chosen);
  if (wanted.empty() && own.empty()) {
    wanted = BuiltInNames();
    notes.push_back("no language file (*.lng) in the project folder: packed the built-in languages (" +
                    BuiltInLanguageNames() + ")");
  }
  for (const std::string& name : wanted) {
    const EmbeddedFile* builtIn = nullptr;
    for (size_t i = 0; i < kBuiltinLanguageCount; ++i)
      if (text::SameText(LanguageName(kBuiltinLanguages[i].name), name)) builtIn = &kBuiltinLanguages[i];
    if (!builtIn) {
      errors.push_back("[Setup] Languages: \"" + name + "\" is no built-in language (nearest: " +
                       NearestName(name, BuiltInNames()) + "); the built-in languages: " + BuiltInLanguageNames());
      continue;
    }
    const bool packed = std::any_of(files.begin(), files.end(),
                                    [&](const LanguageFile& f) { return f.name == builtIn->name; });
    // Packed files are compared by exact file name, so a built-in language named twice in the list
    // is added once.
    if (ownFile(name) || packed) continue;  // the project's own file of that name, or named twice
    const std::string contents(reinterpret_cast<const char*>(builtIn->data), builtIn->size);
    files.push_back(LanguageFile{builtIn->name, contents, CodePageOf(contents), true, 0});
  }
  // Own and built-in files are mixed and ordered by the byte order of their file names.
  std::sort(files.begin(), files.end(), [](const LanguageFile& a, const LanguageFile& b) { return a.name < b.name; });
  return files;
}

const LanguageFile* FindDefaultLanguage(const std::vector<LanguageFile>& languages, const std::string& defaultLanguage,
                                        bool set, std::vector<std::string>& warnings) {
  std::vector<std::string> names;
  for (const LanguageFile& file : languages) {
    // Returns the first match without regard to case; a later file whose name differs only in case
    // is never reached.
    if (text::SameText(LanguageName(file.name), defaultLanguage)) return &file;
    names.push_back(LanguageName(file.name));
  }
  // With no language files at all there is nothing to suggest, so no warning is given.
  if (!names.empty())
    warnings.push_back("[Setup] DefaultLanguage: \"" + defaultLanguage + "\"" + (set ? "" : " (the default)") +
                       " names no language file of the package (nearest: " + NearestName(defaultLanguage, names) +
                       ")");
  return nullptr;
}

}  // namespace mkpackage
