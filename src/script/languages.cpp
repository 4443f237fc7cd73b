/*
 * Lists the work folder's .lng files, picks the start-up language among them and opens one as
 * LangIni, through which LangText reads every numbered text.
 */
#include "script/languages.h"

#include "package/workdir.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"

// Made without a path; OpenLanguage assigns the chosen file.
IniFile LangIni;

std::string LanguageFile(const std::string& language) { return WorkDir + "\\" + language + ".lng"; }

std::vector<std::string> ListLanguages() {
  std::vector<std::string> languages;
  // Each file's last four characters, its ".lng", are cut: "English.lng" gives "English".
  for (const platform::FolderEntry& entry : platform::ListFolder(WorkDir + "\\*.lng"))
    if (!entry.isFolder) languages.push_back(entry.name.substr(0, entry.name.size() - 4));
  // A handful of names: an insertion sort is all it takes.
  for (size_t i = 1; i < languages.size(); ++i)
    for (size_t j = i; j > 0 && text::Lower(languages[j]) < text::Lower(languages[j - 1]); --j)
      languages[j].swap(languages[j - 1]);
  return languages;
}

int ChosenLanguage(const std::vector<std::string>& languages) {
  const std::string preferred = SetupString("DefaultLanguage");
  int chosen = -1;
  // The loop stops at the first match, so a later duplicate name is never chosen.
  for (size_t i = 0; i < languages.size() && chosen < 0; ++i)
    if (text::SameText(languages[i], preferred)) chosen = static_cast<int>(i);
  if (SetupBool("AutoDetectLanguage")) {
    // The id is compared as exact decimal text, so a file's id "01033" does not match a system id
    // of 1033.
    std::string systemId = text::FromInt(platform::SystemDefaultLanguageId());
    for (size_t i = 0; i < languages.size(); ++i)
      if (IniFile(LanguageFile(languages[i])).ReadString("Info", "id", "") == systemId) chosen = static_cast<int>(i);
  }
  // Without a language every text of the window, its buttons and its boxes would be empty.
  return chosen < 0 && !languages.empty() ? 0 : chosen;
}

void OpenLanguage(const std::string& language) {
  LangIni = IniFile(LanguageFile(language));
  Choices.language = language;
}

// The key is the number as decimal text, so Message::FileExists reads [Messages] 12.
std::string LangText(const char* section, int key) { return LangIni.ReadString(section, text::FromInt(key), ""); }
