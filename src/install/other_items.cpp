#include "install/other_items.h"

#include <cstdint>
#include <vector>

#include "install/run_progress.h"
#include "install/font_name.h"
#include "install/item_kit.h"
#include "install/uninstall_log.h"
#include "package/install_log.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/libraries.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text.h"
#include "script/install_scope.h"
#include "script/list_entry.h"
#include "script/placeholders.h"

namespace {

// The font is added to the running session, which forgets it at the next sign-in; its value
// in the Fonts key has Windows load it at every start. A per-user installation registers it in
// the user's Fonts key, which Windows before 10 1809 never reads.
void RegisterFont(const std::string& file, bool keep) {
  const bool forUser = PerUserInstall();
  if (forUser && !PerUserFontsSupported()) return ReportItemFailure(Message::FontError, file);
  if (!platform::AddFontFile(file)) return ReportItemFailure(Message::FontError, file);
  platform::BroadcastFontChange();
  const FontsKeyValue value = FontsKeyValueOf(file, forUser);
  platform::WritableRegistryKey key;
  if (!key.Create(value.root, kFontsKey) || !key.WriteString(value.name, value.data))
    return ReportItemFailure(Message::FontError, file);
  RecordMade("Fonts", file, !keep);
}

// A library that does not load (no library at all, a dependency missing) is registered no
// more than one that refuses: both are failures.
void RegisterActiveX(const std::string& file, bool keep) {
  int32_t result = 0;
  if (platform::CallLibraryExport(file, "DllRegisterServer", result) != platform::ExportCall::Called ||
      result < 0 /* a COM failure code */)
    return ReportItemFailure(Message::ServerRegistrationError, file);
  RecordMade("ActiveX", file, !keep);
}

void RegisterTypeLibrary(const std::string& file, bool keep) {
  if (platform::RegisterTypeLibraryFile(file, path::FolderOf(file)) != platform::TypeLibraryRegistration::Registered)
    return ReportItemFailure(Message::TypeLibraryError, file);
  RecordMade("TypeLibrary", file, !keep);
}

void InstallScreenSaver(const std::string& file, bool) {
  // By its full path: whatever rundll32.exe the search path would find first is not run.
  platform::ShellOpen(path::Join(platform::SystemFolder(), "rundll32.exe"), "desk.cpl,InstallScreenSaver " + file,
                      "", 1 /* SW_SHOWNORMAL */);
  RecordMade("ScreenSaver", file);
}

// A wallpaper that cannot be stored is passed over without a box; the install log tells.
void SetWallpaper(const std::string& file, bool) {
  {
    platform::WritableRegistryKey key;
    if (!key.Create(platform::RegistryRoot::CurrentUser, "Control Panel\\Desktop") ||
        !key.WriteString("Wallpaper", file) || !key.WriteString("TileWallpaper", "0"))
      return LogLine({"Wallpaper settings could not be written: ", file});
  }
  platform::ApplyDesktopWallpaper(file);  // the stored setting holds whatever the session does
  RecordMade("Wallpaper", file);
}

struct OtherKind {
  const char* name;  // compared with case
  int status;        // [Install] text of the status line; 0: unchanged
  void (*handler)(const std::string& file, bool keepOnUninstall);
};

const OtherKind kOtherKinds[] = {
    {"Font", 7, RegisterFont},           {"ActiveX", 8, RegisterActiveX},      {"Type Library", 9, RegisterTypeLibrary},
    {"ScreenSaver", 0, InstallScreenSaver}, {"Wallpaper", 0, SetWallpaper},
};

}  // namespace

void InstallOtherItem(const std::string& entry) {
  const std::vector<std::string> fields = SplitEntry(entry, kListSeparator);
  if (fields.size() != 3) return;
  const std::string file = ExpandPlaceholders(fields[1]);
  // A path that is not absolute once expanded names no file of the installation.
  if (!path::IsAbsolute(file) || !platform::FileExists(file)) return ReportItemFailure("File not found:<#>%s", file);
  for (const OtherKind& kind : kOtherKinds) {
    if (fields[0] != kind.name) continue;
    if (kind.status) ReportStatus(LangText("Install", kind.status));
    kind.handler(file, fields[2] == "Yes");
    break;
  }
  FinishItem();
}
