// Language files: "<Language>.lng" INI files in the work folder, one per language, holding
// every text the setup shows. Start-up lists them, chooses one and opens it as LangIni; the
// language page can switch to another.
#pragma once
#include <string>
#include <vector>

#include "script/ini_file.h"

extern IniFile LangIni;

// The numbered texts of a language's [Messages].
enum class Message : int {
  ExitSetup = 0, ConfirmAbort = 1, Needs64Bit = 2, NeedsWindows = 3, NeedsAdministrator = 4,
  NeedsInternet = 5, CloseApplication = 6, NeedsDotNet = 7, NeedsInternetExplorer = 8,
  NeedsAcrobatReader = 9, NeedsJava = 10, AlreadyInstalled = 11, FileExists = 12, FolderError = 13,
  FileError = 14, UninstallEntryError = 15, ShortcutError = 16, RegistryKeyError = 17,
  RegistryValueError = 18, IniValueError = 19, AssociationError = 20, FontError = 21,
  ServerRegistrationError = 22, TypeLibraryError = 23, PerUserAsSystem = 24,
};

// The text of a section's numbered key in the chosen language; "" when it is missing.
std::string LangText(const char* section, int key);
inline std::string LangText(Message message) { return LangText("Messages", static_cast<int>(message)); }

// The work folder's languages, the names of its ".lng" files without the extension, sorted
// without regard to case (a file system may list them in any order).
std::vector<std::string> ListLanguages();

// Which of `languages` start-up selects: with AutoDetectLanguage the last language whose
// [Info] id is the system's, else [Setup] DefaultLanguage (without regard to case), else the
// first; -1 only for an empty list.
int ChosenLanguage(const std::vector<std::string>& languages);

// Opens the language's file as LangIni and makes it the user's choice.
void OpenLanguage(const std::string& language);
