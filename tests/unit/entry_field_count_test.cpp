// Every item handler takes only entries of its own number of fields: one field short (also
// where an empty last field is lost in the split), one too many, or an empty entry is ignored
// in a silent installation, without a box, a pause or anything installed or recorded. A new
// handler gets the check with one row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fresh_process.h"
#include "install_fixture.h"
#include "platform/sim/sim.h"

namespace {

const char kSetup[] = "InstallationPath=C:\\App\nUninstall=1";
const std::vector<fixture::PackagedFile> kFiles = {{"<InstallDir>\\a.txt", "a"}};

// Everything an installation can leave on the simulated machine: files with their contents
// (the uninstall log among them; the package aside), the registry, and the records of the
// system's services.
std::string Footprint() {
  const sim::State& machine = sim::Machine();
  std::ostringstream out;
  std::set<std::filesystem::path> paths;  // in name order: the folders' own order varies
  for (const auto& entry : std::filesystem::recursive_directory_iterator(machine.hostRoot)) paths.insert(entry.path());
  paths.erase(sim::HostPath(machine.programPath));
  for (const auto& path : paths) {
    out << std::filesystem::relative(path, machine.hostRoot).string();
    if (std::filesystem::is_regular_file(path)) out << " = " << std::ifstream(path, std::ios::binary).rdbuf();
    out << "\n";
  }
  for (const auto* view : {&machine.registry, &machine.registry64})
    for (const auto& key : *view) {
      out << key.first << "\n";
      for (const auto& value : key.second)
        out << "  " << value.first << " " << int(value.second.type) << " " << value.second.text << " "
            << value.second.number << "\n";
    }
  for (const auto& link : machine.shellLinks) out << "link " << link.file << "\n";
  for (const auto& write : machine.profileWrites) out << "profile " << write.file << " " << write.key << "\n";
  for (const auto& process : machine.processes) out << "process " << process.commandLine << "\n";
  for (const auto& open : machine.shellOpens) out << "open " << open.file << "\n";
  for (const auto& font : machine.fontsAdded) out << "font " << font << "\n";
  for (const auto& call : machine.exportCalls) out << "call " << call << "\n";
  for (const auto& library : machine.registeredTypeLibraries) out << "type library " << library << "\n";
  for (const auto& wallpaper : machine.wallpapers) out << "wallpaper " << wallpaper << "\n";
  out << "font broadcasts " << machine.fontChangeBroadcasts << ", association notifications "
      << machine.associationNotifications << ", paused " << machine.pausedMilliseconds << " ms\n";
  return out.str();
}

struct Installed {
  fixture::InstallOutcome outcome;
  std::string footprint;
};

Installed Install(const std::string& sections) {
  fixture::FreshProcess();
  sim::Machine().anyFileLoads = true;  // so that a font, server or type library entry would act
  fixture::WriteInstallPackage(kSetup, kFiles, sections);
  Installed installed;
  installed.outcome = fixture::RunInstallation();
  installed.footprint = Footprint();
  return installed;
}

TEST(EntryFieldCountTest, AnEntryOfAnotherFieldCountIsIgnoredByEveryHandler) {
  struct Row {
    const char* section;
    const char* entry;  // of the handler's own number of fields, installing something
  } const rows[] = {
      {"Shortcuts", "C:\\Menu\\a.lnk*?<InstallDir>\\a.txt*?*?*?*?*?0*?Normal"},
      {"Registry", "HKEY_CURRENT_USER*?Software\\Wren*?Path*?STRING*?<InstallDir>*?No*?Yes"},
      {"INI", "<InstallDir>\\a.ini*?Main*?Path*?<InstallDir>*?No*?Yes"},
      {"Extensions", "abc*?<InstallDir>\\a.txt*?ABC document*?*?0"},
      {"Others", "Wallpaper*?<InstallDir>\\a.txt*?No"},
  };
  const Installed before = Install("");
  ASSERT_EQ(before.outcome.exitCode, 0);
  ASSERT_TRUE(before.outcome.boxes.empty());

  for (const Row& row : rows) {
    const std::string header = std::string("[") + row.section + "]\n0=";
    const std::string entry = row.entry;
    const std::string lastFieldDropped = entry.substr(0, entry.rfind("*?"));
    const Installed wellFormed = Install(header + entry + "\n");
    SCOPED_TRACE(row.section);
    // The row's entry itself is taken, so that what follows tests the count alone.
    ASSERT_EQ(wellFormed.outcome.exitCode, 0);
    ASSERT_EQ(wellFormed.outcome.BoxTexts(), std::vector<std::string>{});
    ASSERT_NE(wellFormed.footprint, before.footprint);

    // One field short, its last field empty (lost in the split), one field too many, nothing.
    for (const std::string& wrong : {lastFieldDropped, lastFieldDropped + "*?", entry + "*?x", std::string()}) {
      SCOPED_TRACE(wrong);
      const Installed ignored = Install(header + wrong + "\n");
      EXPECT_EQ(ignored.outcome.exitCode, before.outcome.exitCode);
      EXPECT_EQ(ignored.outcome.BoxTexts(), std::vector<std::string>{});
      EXPECT_EQ(ignored.outcome.log, before.outcome.log);
      EXPECT_EQ(ignored.footprint, before.footprint);
    }
  }
}

}  // namespace
