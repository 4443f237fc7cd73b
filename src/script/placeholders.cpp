/*
 * Resolves the built-in placeholders and expands them, together with user variables, inside a
 * text. kPlaceholders gives each placeholder, at number - 1, the source of its value. ComputeValue
 * turns that source into a shell folder, a registry string or a SetupValue result, and
 * TryPlaceholderValue then drops one trailing backslash. Several setup values are built from other
 * placeholders through PlaceholderValue, and nothing is cached, so each call reflects the current
 * Choices and system state. ExpandPlaceholders replaces user variables first, then only the
 * placeholders that occur in the text, then line-break marks.
 */
#include "script/placeholders.h"

#include "package/workdir.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text.h"
#include "script/install_scope.h"
#include "script/languages.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"
#include "script/variables.h"

using platform::RegistryRoot;

namespace {

// Short aliases that keep each row of the table below on one line.
constexpr auto kShell = PlaceholderSource::ShellFolder;
constexpr auto kRegistry = PlaceholderSource::Registry;
constexpr auto kSetup = PlaceholderSource::Setup;
constexpr auto kMachine = RegistryRoot::LocalMachine;
constexpr auto kUser = RegistryRoot::CurrentUser;

const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kCommonShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Program and common folders are read from LocalMachine; the current user's shell folders are read
// from CurrentUser.
const RegistryPlace kProgramFiles{kMachine, kCurrentVersion, "ProgramFilesDir"};
const RegistryPlace kCommonFiles{kMachine, kCurrentVersion, "CommonFilesDir"};
const RegistryPlace kLocalSettings{kUser, kUserShellFolders, "Local Settings"};
const RegistryPlace kAppData{kUser, kUserShellFolders, "AppData"};
const RegistryPlace kLocalAppData{kUser, kUserShellFolders, "Local AppData"};
const RegistryPlace kCommonAppData{kMachine, kCommonShellFolders, "Common AppData"};
const RegistryPlace kCommonDocuments{kMachine, kCommonShellFolders, "Common Documents"};
const RegistryPlace kCommonTemplates{kMachine, kCommonShellFolders, "Common Templates"};

}  // namespace

// Rows must stay in the numeric order of the Placeholder enum, because lookup uses number - 1 and
// Setup rows are dispatched by casting the number back to Placeholder. A misplaced row would
// silently yield another placeholder's value. ShellFolder rows carry a CSIDL, Registry rows carry
// -1 and a RegistryPlace, and Setup rows carry neither.
const PlaceholderDef kPlaceholders[kPlaceholderCount] = {
    {"<ProgramFiles>", kRegistry, -1, &kProgramFiles},
    {"<CommonFiles>", kRegistry, -1, &kCommonFiles},
    {"<WindowsDir>", kSetup},
    {"<SystemDir>", kSetup},
    {"<TempDir>", kSetup},
    {"<FontsDir>", kShell, 20},  // CSIDL_FONTS
    {"<MyDocuments>", kShell, 5},  // CSIDL_PERSONAL
    {"<SystemDrive>", kSetup},
    {"<CurrentDir>", kSetup},
    {"<InstallDir>", kSetup},
    {"<SentTo>", kShell, 9},  // CSIDL_SENDTO
    {"<Favorites>", kShell, 6},  // CSIDL_FAVORITES
    {"<CommonFavorites>", kShell, 31},  // CSIDL_COMMON_FAVORITES
    {"<Templates>", kShell, 21},  // CSIDL_TEMPLATES
    {"<AppData>", kShell, 26},  // CSIDL_APPDATA
    {"<LocalSettings>", kRegistry, -1, &kLocalSettings},
    {"<UserProfile>", kSetup},
    {"<Desktop>", kShell, 0},  // CSIDL_DESKTOP
    {"<StartMenu>", kShell, 11},  // CSIDL_STARTMENU
    {"<ProgramsMenu>", kShell, 2},  // CSIDL_PROGRAMS
    {"<StartUp>", kShell, 7},  // CSIDL_STARTUP
    {"<CommonDesktop>", kShell, 25},  // CSIDL_COMMON_DESKTOPDIRECTORY
    {"<CommonStartMenu>", kShell, 22},  // CSIDL_COMMON_STARTMENU
    {"<CommonProgramsMenu>", kShell, 23},  // CSIDL_COMMON_PROGRAMS
    {"<CommonStartUp>", kShell, 24},  // CSIDL_COMMON_STARTUP
    {"<ProgramGroup>", kSetup},
    // Below the registry's AppData, not the shell's.
    {"<QuickLaunch>", kRegistry, -1, &kAppData},
    {"<AppName>", kSetup},
    {"<AppVersion>", kSetup},
    {"<CompanyName>", kSetup},
    {"<WebSite>", kSetup},
    {"<SupportLink>", kSetup},
    {"<UserName>", kSetup},
    {"<UserCompany>", kSetup},
    {"<Date>", kSetup},
    {"<LocalAppData>", kRegistry, -1, &kLocalAppData},
    {"<CommonAppData>", kRegistry, -1, &kCommonAppData},
    {"<CommonMyDocuments>", kRegistry, -1, &kCommonDocuments},
    {"<CommonTemplates>", kRegistry, -1, &kCommonTemplates},
    {"<AllUserProfile>", kSetup},
    {"<CustomUserInfo>", kSetup},
    {"<Language>", kSetup},
    {"<Lng>", kSetup},
    {"<LngID>", kSetup},
    {"<SetupTempDir>", kSetup},
    {"<SystemLngID>", kSetup},
    {"<BuildDate>", kSetup},
    {"<SetupExe>", kSetup},
};

namespace {

// A registry string: "" when the key or value is missing; a value of another type is an error.
bool RegistryString(const PlaceholderDef& def, std::string& value) {
  // Only Registry rows reach this function, and each of them points to a RegistryPlace, so the
  // dereference has a target.
  const RegistryPlace& place = *def.registry;
  platform::RegistryValue stored = platform::ReadRegistryValue(place.root, place.key, place.value);
  value = stored.text;
  return stored.type == platform::RegistryType::Missing || stored.IsText();
}

// What the setup knows itself.
bool SetupValue(Placeholder placeholder, std::string& value) {
  using P = Placeholder;
  switch (placeholder) {
    case P::WindowsDir: value = platform::WindowsFolder(); break;
    case P::SystemDir: value = platform::SystemFolder(); break;
    case P::TempDir: value = platform::TempFolder(); break;
    // The drive letter and colon of the Windows folder, e.g. "C:\Windows" gives "C:".
    case P::SystemDrive: value = PlaceholderValue(P::WindowsDir).substr(0, 2); break;
    case P::CurrentDir: value = path::FolderOf(platform::ProgramPath()); break;
    case P::InstallDir: value = Choices.installFolder; break;
    case P::UserProfile: value = path::FolderOf(PlaceholderValue(P::Desktop)); break;
    case P::ProgramGroup:
      // The programs menu folder chosen by GroupMenu(), a backslash, then the group name the user
      // typed.
      value = PlaceholderValue(GroupMenu()) + "\\" + Choices.programGroup;
      break;
    case P::AppName: value = SetupString("AppName"); break;
    case P::AppVersion: value = SetupString("AppVersion"); break;
    case P::CompanyName: value = SetupString("CompanyName"); break;
    case P::WebSite: value = SetupString("WebSite"); break;
    case P::SupportLink: value = SetupString("SupportLink"); break;
    case P::UserName: value = Choices.userName; break;
    case P::UserCompany: value = Choices.userCompany; break;
    case P::Date: value = platform::ShortDateToday(); break;
    case P::AllUserProfile: value = path::FolderOf(PlaceholderValue(P::CommonDesktop)); break;
    case P::CustomUserInfo: value = Choices.customInfo; break;
    case P::Language: value = Choices.language; break;
    // Read from the [Info] section of the loaded language file; empty when the key is absent.
    case P::Lng: value = LangIni.ReadString("Info", "lng", ""); break;
    case P::LngID: value = LangIni.ReadString("Info", "id", ""); break;
    case P::SetupTempDir: value = WorkDir; break;
    // The system default language id written as decimal text.
    case P::SystemLngID: value = text::FromInt(platform::SystemDefaultLanguageId()); break;
    case P::BuildDate: value = SetupString("BuildDate"); break;
    case P::SetupExe: value = platform::ProgramPath(); break;
    default: return false;
  }
  return true;
}

// The value before the trailing backslash is dropped; false when it cannot be computed.
bool ComputeValue(int number, std::string& value) {
  const PlaceholderDef& def = kPlaceholders[number - 1];
  // The switch has no default, so a source outside the enum falls through to the final false.
  switch (def.source) {
    case PlaceholderSource::ShellFolder: value = platform::ShellFolder(def.csidl); return true;
    case PlaceholderSource::Registry:
      // A value stored as a non-text type fails here, which leaves the placeholder unexpanded in
      // ExpandPlaceholders; a missing value succeeds and yields empty text.
      if (!RegistryString(def, value)) return false;
      // The suffix is appended only to a non-empty AppData, so a missing value stays empty instead
      // of becoming a relative path.
      if (number == int(Placeholder::QuickLaunch) && !value.empty())
        value = path::Join(value, "Microsoft\\Internet Explorer\\Quick Launch");
      return true;
    case PlaceholderSource::Setup: return SetupValue(Placeholder(number), value);
  }
  return false;
}

bool TryPlaceholderValue(int number, std::string& value) {
  // The range check comes first, so ComputeValue never indexes outside the table.
  if (number < 1 || number > kPlaceholderCount || !ComputeValue(number, value)) return false;
  // E.g. "C:\Temp\" becomes "C:\Temp".
  value = path::WithoutTrailingBackslash(value);
  return true;
}

}  // namespace

const char* PlaceholderName(int number) {
  // E.g. 1 gives "<ProgramFiles>", while 0 and 49 give "".
  return number >= 1 && number <= kPlaceholderCount ? kPlaceholders[number - 1].name : "";
}

std::string PlaceholderValue(int number) {
  std::string value;
  // Any failure, whether out of range or unreadable, collapses to an empty string.
  return TryPlaceholderValue(number, value) ? value : std::string();
}

std::string ExpandPlaceholders(const std::string& text) {
  std::string result = text;
  // Each entry has the form "name?value" and is split at its first '?'. Entries without a '?' or
  // with an empty name are skipped. E.g. "MyVar?1.2" turns "myvar" and "MYVAR" alike into "1.2".
  for (const std::string& variable : UserVariables) {
    size_t mark = variable.find('?');
    std::string name = variable.substr(0, mark);
    if (!name.empty() && mark != std::string::npos)
      result = text::ReplaceAllIgnoringCase(result, name, variable.substr(mark + 1));
  }
  // The folded text is made again only when a replacement changed it.
  std::string folded = text::Lower(result);
  for (int number = 1; number <= kPlaceholderCount; ++number) {
    std::string value;
    // The cheap substring test on the lowercased text runs before any registry or shell read, so
    // values are computed only for placeholders that are present. A placeholder whose value cannot
    // be computed is left in the text as written.
    if (folded.find(text::Lower(kPlaceholders[number - 1].name)) == std::string::npos || !TryPlaceholderValue(number, value))
      continue;
    // Because the folded text is rebuilt after each replacement, a placeholder name that a value
    // brings in is still expanded, provided its number is higher than the current one.
    result = text::ReplaceAllIgnoringCase(result, kPlaceholders[number - 1].name, value);
    folded = text::Lower(result);
  }
  // This runs last and is case-sensitive, so "<#>" coming from variables or placeholder values
  // also becomes a line break.
  return text::ReplaceAll(result, "<#>", "\r\n");
}
