// Fonts, self-registering files and the desktop of the simulated Windows: each call recorded,
// each refusable through the machine's faults.
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/libraries.h"
#include "platform/sim/sim.h"
#include "platform/text.h"

namespace {
// Case-insensitive match of a Windows path against a list; an empty list never matches.
bool Listed(const std::vector<std::string>& list, const std::string& path) {
  for (const std::string& entry : list)
    if (text::SameText(entry, path)) return true;
  return false;
}
}  // namespace

namespace platform {

bool AddFontFile(const std::string& path) {
  // A font is added only from an existing file that is not in refusedFonts; adding one file twice
  // records it twice.
  if (!FileExists(path) || Listed(sim::Machine().refusedFonts, path)) return false;
  sim::Machine().fontsAdded.push_back(path);
  return true;
}

bool RemoveFontFile(const std::string& path) {
  auto& added = sim::Machine().fontsAdded;
  // Only the first case-insensitive match is erased, so two additions of one file need two
  // removals.
  for (auto font = added.begin(); font != added.end(); ++font)
    if (text::SameText(*font, path)) {
      added.erase(font);
      sim::Machine().fontsRemoved.push_back(path);
      return true;
    }
  // A file never added returns false and is not recorded in fontsRemoved.
  return false;
}

void BroadcastFontChange() { ++sim::Machine().fontChangeBroadcasts; }

ExportCall CallLibraryExport(const std::string& path, const char* name, int32_t& result) {
  sim::State& machine = sim::Machine();
  auto library = machine.libraries.find(path);
  // With anyFileLoads, an existing file not listed in libraries answers every export with 0; a
  // listed library still answers only from its own exports.
  if (machine.anyFileLoads && library == machine.libraries.end() && FileExists(path)) {
    machine.exportCalls.push_back(path + ":" + name);
    result = 0;
    return ExportCall::Called;
  }
  // A listed library whose file no longer exists does not load.
  if (library == machine.libraries.end() || !FileExists(path)) return ExportCall::NotLoaded;
  auto entry = library->second.find(name);
  if (entry == library->second.end()) return ExportCall::NoExport;
  // Only successful calls are recorded, as path:name.
  machine.exportCalls.push_back(path + ":" + name);
  result = entry->second;
  return ExportCall::Called;
}

TypeLibraryRegistration RegisterTypeLibraryFile(const std::string& path, const std::string& helpFolder) {
  sim::State& machine = sim::Machine();
  // The file must exist, and load either through anyFileLoads or by being listed; a refused file
  // that is missing reports NotLoaded, not Refused.
  if (!(machine.anyFileLoads || Listed(machine.typeLibraries, path)) || !FileExists(path))
    return TypeLibraryRegistration::NotLoaded;
  if (Listed(machine.refusedTypeLibraries, path)) return TypeLibraryRegistration::Refused;
  // Recorded as path|helpFolder, e.g. C:\a.tlb|C:\Help.
  machine.registeredTypeLibraries.push_back(path + "|" + helpFolder);
  return TypeLibraryRegistration::Registered;
}

TypeLibraryRegistration UnregisterTypeLibraryFile(const std::string& path) {
  sim::State& machine = sim::Machine();
  if (!(machine.anyFileLoads || Listed(machine.typeLibraries, path)) || !FileExists(path))
    return TypeLibraryRegistration::NotLoaded;
  if (Listed(machine.refusedTypeLibraries, path)) return TypeLibraryRegistration::Refused;
  machine.unregisteredTypeLibraries.push_back(path);
  // Success is reported as Registered here too.
  return TypeLibraryRegistration::Registered;
}

bool ApplyDesktopWallpaper(const std::string& picture) {
  // The picture is recorded before the refusal is checked, so refused pictures are listed as well.
  sim::Machine().wallpapers.push_back(picture);
  return !sim::Machine().wallpaperRefused;
}

void NotifyAssociationsChanged() { ++sim::Machine().associationNotifications; }

}  // namespace platform
