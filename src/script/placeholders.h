// Placeholders: names such as "<InstallDir>" in script values and language texts, replaced by
// their values on this computer just before a text is used. User variables from [Variables]
// are replaced first, then the built-in placeholders in number order, then "<#>" by a line
// break. Values are computed on every request, so those that follow the user's entries
// (`Choices`) follow what the user has typed or chosen so far.
#pragma once
#include <cstdint>
#include <string>

#include "platform/registry.h"

constexpr int kPlaceholderCount = 48;

// The built-in placeholders by number, each named as it is written without its brackets.
enum class Placeholder : int {
  ProgramFiles = 1, CommonFiles = 2, WindowsDir = 3, SystemDir = 4, TempDir = 5, FontsDir = 6,
  MyDocuments = 7, SystemDrive = 8, CurrentDir = 9, InstallDir = 10, SentTo = 11, Favorites = 12,
  CommonFavorites = 13, Templates = 14, AppData = 15, LocalSettings = 16, UserProfile = 17, Desktop = 18,
  StartMenu = 19, ProgramsMenu = 20, StartUp = 21, CommonDesktop = 22, CommonStartMenu = 23,
  CommonProgramsMenu = 24, CommonStartUp = 25, ProgramGroup = 26, QuickLaunch = 27, AppName = 28,
  AppVersion = 29, CompanyName = 30, WebSite = 31, SupportLink = 32, UserName = 33, UserCompany = 34,
  Date = 35, LocalAppData = 36, CommonAppData = 37, CommonMyDocuments = 38, CommonTemplates = 39,
  AllUserProfile = 40, CustomUserInfo = 41, Language = 42, Lng = 43, LngID = 44, SetupTempDir = 45,
  SystemLngID = 46, BuildDate = 47, SetupExe = 48,
};

// How a built-in placeholder's value is found: a special folder of the shell by its CSIDL, a
// string value of the registry, or by the setup itself (its folders, the script, the user's
// choices, the language).
enum class PlaceholderSource : uint8_t { ShellFolder, Registry, Setup };

struct RegistryPlace {
  platform::RegistryRoot root;
  const char* key;
  const char* value;
};

struct PlaceholderDef {
  const char* name;  // with its brackets, as written
  PlaceholderSource source;
  int8_t csidl = -1;                        // ShellFolder
  const RegistryPlace* registry = nullptr;  // Registry
};

// The built-in placeholders, the placeholder numbered n at n - 1: the one statement of their
// names and of where each value comes from, read by the setup and by the preview.
extern const PlaceholderDef kPlaceholders[kPlaceholderCount];

// The name of built-in placeholder `number` (1 to 48), such as "<ProgramFiles>"; "" outside.
const char* PlaceholderName(int number);

// The value of built-in placeholder `number`, without one trailing backslash; "" outside the
// table and where the value cannot be read.
std::string PlaceholderValue(int number);
inline std::string PlaceholderValue(Placeholder placeholder) { return PlaceholderValue(static_cast<int>(placeholder)); }

std::string ExpandPlaceholders(const std::string& text);
