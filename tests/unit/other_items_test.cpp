// [Others] in silent installations on the simulated Windows: fonts (with their value in the
// Fonts key and the name read from the font file), COM servers, type libraries, the screen
// saver and the wallpaper; the kinds by exact name, every failure row with its box, the log's
// sections as recorded, and the pause per entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "form/form1.h"
#include "fresh_process.h"
#include "install/font_name.h"
#include "install_fixture.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "wizard/run_binding.h"

namespace {

using platform::RegistryRoot;

// Every run installs to C:\App, which is what <InstallDir> in the entries becomes in the expected
// paths and log sections.
const char kSetup[] = "InstallationPath=C:\\App\nUninstall=1";
// Font values are written under this key in HKEY_LOCAL_MACHINE, with the font's list name as the
// value name.
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// --- font files ---------------------------------------------------------------------------

std::string Big16(uint32_t value) { return {char(value >> 8), char(value)}; }
// Big-endian, high half first; for example 0x00010000 gives the bytes 00 01 00 00.
std::string Big32(uint32_t value) { return Big16(value >> 16) + Big16(value & 0xFFFF); }

// One name record. Platform 3 is Windows and platform 1 is Macintosh; nameId 4 is the full name
// and 1 is the family name.
struct FontName {
  uint32_t platformId, encoding, language, nameId;
  std::string text;  // Windows names as UTF-16BE from these 8-bit characters
};

// A font's table directory and name table (with a "head" entry before "name", so that the
// directory is searched), laid out for a font starting at `base` in its file.
std::string Font(uint32_t version, const std::vector<FontName>& names, uint32_t base = 0) {
  std::string records, strings;
  for (const FontName& name : names) {
    std::string bytes = name.text;
    // Windows names are stored as UTF-16BE, each 8-bit character widened with a zero high byte;
    // other platforms keep the bytes as given.
    if (name.platformId == 3) {
      bytes.clear();
      for (char c : name.text) bytes += Big16(uint8_t(c));
    }
    // Each record's offset is the length of the string storage before this name is appended, so
    // offsets count from the start of the storage.
    records += Big16(name.platformId) + Big16(name.encoding) + Big16(name.language) + Big16(name.nameId) +
               Big16(uint32_t(bytes.size())) + Big16(uint32_t(strings.size()));
    strings += bytes;
  }
  // The name table header is format 0, the record count, and the storage offset: 6 header bytes
  // plus 12 bytes per record.
  const std::string table = Big16(0) + Big16(uint32_t(names.size())) + Big16(uint32_t(6 + records.size())) + records + strings;
  // The table follows a 12-byte directory header and two 16-byte entries. base is added because
  // table offsets count from the start of the file, which matters inside a collection.
  const uint32_t tableAt = base + 12 + 2 * 16;
  // After the version come a table count of 2 and six zero bytes. Then come the "head" and "name"
  // entries, each with a zero checksum, the same offset, and lengths 0 and the name table's size.
  return Big32(version) + Big16(2) + std::string(6, '\0') + "head" + Big32(0) + Big32(tableAt) + Big32(0) + "name" +
         Big32(0) + Big32(tableAt) + Big32(uint32_t(table.size())) + table;
}

std::string Collection(const std::vector<std::vector<FontName>>& fonts) {
  std::string offsets, body;
  // The collection header is 12 bytes plus one 4-byte offset per font. With two fonts the first
  // font starts at byte 20.
  const uint32_t start = uint32_t(12 + 4 * fonts.size());
  for (const auto& names : fonts) {
    offsets += Big32(start + uint32_t(body.size()));
    // Each font is built with its absolute position as base, so its name table offsets point into
    // the whole file.
    body += Font(0x00010000, names, start + uint32_t(body.size()));
  }
  return "ttcf" + Big32(0x00010000) + Big32(uint32_t(fonts.size())) + offsets + body;
}

// kEnglish is the English Windows full name, kGerman a Windows full name in another language, kMac
// a Macintosh full name, and kFamily only a family name, never a full name.
const FontName kEnglish{3, 1, 0x409, 4, "Wren Sans Bold"};
const FontName kGerman{3, 1, 0x407, 4, "Wren Sans Fett"};
const FontName kMac{1, 0, 0, 4, "Wren Sans Mac"};
const FontName kFamily{3, 1, 0x409, 1, "Wren Sans"};

TEST(FontListNameTest, TheFullNameFromTheNameTable) {
  struct Case {
    const char* what;
    std::string file;
    std::string name;
  };
  // Cutting 4 bytes off the end makes the name table's strings run past the end of the file.
  const std::string truncated = Font(0x00010000, {kEnglish});
  const Case cases[] = {
      {"English Windows name first", Font(0x00010000, {kMac, kGerman, kFamily, kEnglish}), "Wren Sans Bold (TrueType)"},
      {"then any Windows name", Font(0x00010000, {kMac, kGerman}), "Wren Sans Fett (TrueType)"},
      {"then the Macintosh one", Font(0x74727565, {kFamily, kMac}), "Wren Sans Mac (TrueType)"},
      {"OpenType outlines", Font(0x4F54544F, {kEnglish}), "Wren Sans Bold (TrueType)"},
      {"a collection", Collection({{kEnglish}, {kGerman}}), "Wren Sans Bold & Wren Sans Fett (TrueType)"},
      {"no full name", Font(0x00010000, {kFamily}), ""},
      {"no font", "MZ not a font at all", ""},
      {"another outline format", Font(0x00020000, {kEnglish}), ""},
      {"name table cut by the file's end", truncated.substr(0, truncated.size() - 4), ""},
      {"a collection with a font without its name", Collection({{kEnglish}, {kFamily}}), ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh machine, so f.ttf is written on a clean disk.
    fixture::FreshProcess();
    sim::WriteFile("C:\\f.ttf", c.file);
    EXPECT_EQ(FontListName("C:\\f.ttf"), c.name) << c.what;
  }
  // A file that does not exist gives an empty name rather than an error.
  EXPECT_EQ(FontListName("C:\\missing.ttf"), "");
}

// --- installations --------------------------------------------------------------------------

struct ItemsRun {
  fixture::InstallOutcome outcome;
  // One caption is recorded each time messages are processed, so the test can see which status
  // lines appeared at all.
  std::vector<std::string> statusLines;  // Label8 at each processing of messages
};

// Installs [Others] with the files placed (as the [Files] step would) after `prepare` set up the machine.
ItemsRun Install(const std::string& others, const std::vector<std::pair<std::string, std::string>>& files,
            const std::function<void()>& prepare = {}) {
  fixture::FreshProcess();
  ShowProgressOnInstallPage();
  // 0x14 is the shell's fonts folder, mapped to C:\Windows\Fonts so that <FontsDir> expands to it.
  sim::Machine().shellFolders[0x14] = "C:\\Windows\\Fonts";
  // The files are written before prepare runs, so prepare can register or refuse them as it likes.
  for (const auto& file : files) sim::WriteFile(file.first, file.second);
  if (prepare) prepare();
  fixture::WriteInstallPackage(kSetup, {}, "[Others]\n" + others);
  ItemsRun run;
  // The hook captures run by reference; it is only used during RunInstallation, while run is still
  // alive.
  sim::Machine().onProcessMessages = [&run] { run.statusLines.push_back(Form1.Label8.Caption); };
  run.outcome = fixture::RunInstallation();
  return run;
}

std::string Value(RegistryRoot root, const std::string& key, const std::string& name) {
  const platform::RegistryValue value = platform::ReadRegistryValue(root, key, name);
  // A value that is missing or not a string reads as "(none)", so its absence shows up in the
  // comparison.
  return value.type == platform::RegistryType::String ? value.text : "(none)";
}

bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST(OtherItemsTest, AFontIsAddedBroadcastKeptInTheFontsKeyAndRecorded) {
  const std::string font = Font(0x00010000, {kEnglish});
  const ItemsRun run = Install("0=Font*?<FontsDir>\\wren.ttf*?No\n1=Font*?<InstallDir>\\wren2.ttf*?Yes\n2=Font*?C:\\App\\raster.fon*?No\n",
                          {{"C:\\Windows\\Fonts\\wren.ttf", font},
                           {"C:\\App\\wren2.ttf", Font(0x00010000, {kGerman})},
                           {"C:\\App\\raster.fon", "MZ bitmap font"}});
  EXPECT_EQ(run.outcome.exitCode, 0);
  EXPECT_TRUE(run.outcome.boxes.empty());
  EXPECT_EQ(sim::Machine().fontsAdded,
            (std::vector<std::string>{"C:\\Windows\\Fonts\\wren.ttf", "C:\\App\\wren2.ttf", "C:\\App\\raster.fon"}));
  // One font-change broadcast is made for each font added.
  EXPECT_EQ(sim::Machine().fontChangeBroadcasts, 3);
  // The bare file name in the fonts folder, the full path elsewhere; the file's name where it has no name table.
  EXPECT_EQ(Value(RegistryRoot::LocalMachine, kFontsKey, "Wren Sans Bold (TrueType)"), "wren.ttf");
  EXPECT_EQ(Value(RegistryRoot::LocalMachine, kFontsKey, "Wren Sans Fett (TrueType)"), "C:\\App\\wren2.ttf");
  // raster.fon has no name table, so its value name is its file name without the extension.
  EXPECT_EQ(Value(RegistryRoot::LocalMachine, kFontsKey, "raster"), "C:\\App\\raster.fon");
  // Kept on uninstallation ("Yes"): not recorded.
  EXPECT_EQ(run.outcome.LogSection("Fonts"), "0=C:\\Windows\\Fonts\\wren.ttf\r\n1=C:\\App\\raster.fon\r\n");
  EXPECT_TRUE(Contains(run.statusLines, "Registering fonts..."));
  // Each processed entry pauses 100 ms: three entries give 300.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 300u);
}

TEST(OtherItemsTest, ServersAndTypeLibrariesAreRegisteredAndRecordedUnlessKept) {
  const ItemsRun run = Install(
      "0=ActiveX*?<InstallDir>\\server.dll*?No\n1=ActiveX*?<InstallDir>\\kept.ocx*?Yes\n"
      "2=Type Library*?<InstallDir>\\types.tlb*?No\n3=Type Library*?<InstallDir>\\kept.tlb*?Yes\n",
      {{"C:\\App\\server.dll", "MZ"}, {"C:\\App\\kept.ocx", "MZ"}, {"C:\\App\\types.tlb", "MSFT"}, {"C:\\App\\kept.tlb", "MSFT"}},
      [] {
        sim::Machine().libraries["C:\\App\\server.dll"]["DllRegisterServer"] = 0;
        sim::Machine().libraries["C:\\App\\kept.ocx"]["DllRegisterServer"] = 1;  // S_FALSE is success
        sim::Machine().typeLibraries = {"C:\\App\\types.tlb", "C:\\App\\kept.tlb"};
      });
  EXPECT_EQ(run.outcome.exitCode, 0);
  EXPECT_TRUE(run.outcome.boxes.empty());
  // One call each: no second call, no rundll32.exe.
  EXPECT_EQ(sim::Machine().exportCalls,
            (std::vector<std::string>{"C:\\App\\server.dll:DllRegisterServer", "C:\\App\\kept.ocx:DllRegisterServer"}));
  // No shell opens took place, so rundll32.exe was never run for the servers.
  EXPECT_TRUE(sim::Machine().shellOpens.empty());
  EXPECT_EQ(sim::Machine().registeredTypeLibraries,
            (std::vector<std::string>{"C:\\App\\types.tlb|C:\\App", "C:\\App\\kept.tlb|C:\\App"}));
  EXPECT_EQ(run.outcome.LogSection("ActiveX"), "0=C:\\App\\server.dll\r\n");
  EXPECT_EQ(run.outcome.LogSection("TypeLibrary"), "0=C:\\App\\types.tlb\r\n");
  EXPECT_TRUE(Contains(run.statusLines, "Registering servers..."));
  EXPECT_TRUE(Contains(run.statusLines, "Registering type libraries..."));
  // Four entries give 400 ms.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 400u);
}

TEST(OtherItemsTest, EachFailureShowsItsBoxAndRecordsNothing) {
  struct Case {
    const char* what;
    std::string entry;
    std::function<void()> fault;
    std::string box;  // "" for none
    unsigned pause;
  };
  const std::string font = Font(0x00010000, {kEnglish});
  const Case cases[] = {
      {"font refused", "Font*?C:\\App\\f.ttf*?No", [] { sim::Machine().refusedFonts = {"c:\\app\\F.TTF"}; },
       "Error registering font:\r\nC:\\App\\f.ttf", 100},
      {"font's value refused",
       "Font*?C:\\App\\f.ttf*?No",
       [] { sim::Machine().refusedValueWrites = {"HKEY_LOCAL_MACHINE\\" + std::string(kFontsKey) + "\\Wren Sans Bold (TrueType)"}; },
       "Error registering font:\r\nC:\\App\\f.ttf", 100},
      {"library without the export", "ActiveX*?C:\\App\\f.dll*?No",
       [] { sim::Machine().libraries["C:\\App\\f.dll"]["DllCanUnloadNow"] = 0; }, "Unable to register DLL/OCX:\r\nC:\\App\\f.dll",
       100},
      {"server's failure code", "ActiveX*?C:\\App\\f.dll*?No",
       [] { sim::Machine().libraries["C:\\App\\f.dll"]["DllRegisterServer"] = int32_t(0x80004005); },
       "Unable to register DLL/OCX:\r\nC:\\App\\f.dll", 100},
      {"not a library, or one that does not load", "ActiveX*?C:\\App\\f.dll*?No", [] {},
       "Unable to register DLL/OCX:\r\nC:\\App\\f.dll", 100},
      {"type library refused", "Type Library*?C:\\App\\f.tlb*?No",
       [] {
         sim::Machine().typeLibraries = {"C:\\App\\f.tlb"};
         sim::Machine().refusedTypeLibraries = {"C:\\App\\f.tlb"};
       },
       "Unable to register Type Library:\r\nC:\\App\\f.tlb", 100},
      {"not a type library", "Type Library*?C:\\App\\f.tlb*?No", [] {},
       "Unable to register Type Library:\r\nC:\\App\\f.tlb", 100},
      {"missing file", "Font*?<InstallDir>\\missing.ttf*?No", [] {}, "File not found:\r\nC:\\App\\missing.ttf", 0},
      {"missing file of an unknown kind", "Icon*?C:\\App\\missing.ico*?No", [] {}, "File not found:\r\nC:\\App\\missing.ico", 0},
      {"a path a placeholder left relative", "Font*?<UserName>\\f.ttf*?No", [] {}, "File not found:\r\n\\f.ttf", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemsRun run = Install("0=" + c.entry + "\n",
                            {{"C:\\App\\f.ttf", font}, {"C:\\App\\f.dll", "MZ"}, {"C:\\App\\f.tlb", "MSFT"}}, c.fault);
    EXPECT_EQ(run.outcome.BoxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // Exit code 6 follows any failure box; 0 means none was shown.
    EXPECT_EQ(run.outcome.exitCode, c.box.empty() ? 0 : 6);
    if (!c.box.empty()) {
      EXPECT_EQ(run.outcome.boxes[0].request.caption, "Setup");
      EXPECT_EQ(run.outcome.boxes[0].request.icon, platform::Icon::Error);
      EXPECT_EQ(run.outcome.boxes[0].request.owner, platform::Owner::MainWindow);
    }
    // A failed entry is written to no log section.
    for (const char* section : {"Fonts", "ActiveX", "TypeLibrary"}) EXPECT_EQ(run.outcome.LogSection(section), "");
    EXPECT_EQ(sim::Machine().pausedMilliseconds, c.pause);
  }
}

// Kinds are matched exactly, so "font" and "Type library" are unknown kinds: nothing is done and
// no box is shown.
TEST(OtherItemsTest, KindsAreComparedWithCase) {
  const ItemsRun run = Install("0=font*?C:\\App\\f.ttf*?No\n1=Type library*?C:\\App\\f.tlb*?No\n",
                          {{"C:\\App\\f.ttf", Font(0x00010000, {kEnglish})}, {"C:\\App\\f.tlb", "MSFT"}},
                          [] { sim::Machine().typeLibraries = {"C:\\App\\f.tlb"}; });
  EXPECT_TRUE(run.outcome.boxes.empty());
  EXPECT_TRUE(sim::Machine().fontsAdded.empty());
  EXPECT_TRUE(sim::Machine().registeredTypeLibraries.empty());
  // Unknown kinds still pause 100 ms each.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 200u);  // the two unknown kinds
}

TEST(OtherItemsTest, AScreenSaverGoesToRundll32FromTheSystemFolder) {
  const ItemsRun run = Install("0=ScreenSaver*?<InstallDir>\\My Saver.scr*?Yes\n", {{"C:\\App\\My Saver.scr", "MZ"}});
  EXPECT_TRUE(run.outcome.boxes.empty());
  ASSERT_EQ(sim::Machine().shellOpens.size(), 1u);
  const sim::ShellOpenRecord& open = sim::Machine().shellOpens[0];
  // rundll32.exe is taken from the system folder, with no working folder and show value 1.
  EXPECT_EQ(open.file, "C:\\Windows\\system32\\rundll32.exe");
  EXPECT_EQ(open.parameters, "desk.cpl,InstallScreenSaver C:\\App\\My Saver.scr");  // not quoted
  EXPECT_EQ(open.folder, "");
  EXPECT_EQ(open.show, 1);
  EXPECT_EQ(run.outcome.LogSection("ScreenSaver"), "0=C:\\App\\My Saver.scr\r\n");  // "Yes" does not keep it out
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 100u);
}

TEST(OtherItemsTest, AWallpaperIsStoredAppliedAndRecorded) {
  const char kDesktop[] = "Control Panel\\Desktop";
  const ItemsRun run = Install("0=Wallpaper*?<InstallDir>\\sky.bmp*?Yes\n", {{"C:\\App\\sky.bmp", "BM"}},
                          [] { sim::Machine().wallpaperRefused = true; });  // its outcome is not examined
  EXPECT_TRUE(run.outcome.boxes.empty());
  EXPECT_EQ(Value(RegistryRoot::CurrentUser, kDesktop, "Wallpaper"), "C:\\App\\sky.bmp");
  // The wallpaper is stored as not tiled: TileWallpaper "0".
  EXPECT_EQ(Value(RegistryRoot::CurrentUser, kDesktop, "TileWallpaper"), "0");
  EXPECT_EQ(sim::Machine().wallpapers, std::vector<std::string>{"C:\\App\\sky.bmp"});
  EXPECT_EQ(run.outcome.LogSection("Wallpaper"), "0=C:\\App\\sky.bmp\r\n");

  // A wallpaper that cannot be stored is passed over: no box, not applied, not recorded.
  const ItemsRun refused = Install("0=Wallpaper*?C:\\App\\sky.bmp*?No\n", {{"C:\\App\\sky.bmp", "BM"}}, [] {
    sim::Machine().refusedValueWrites = {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\TileWallpaper"};
  });
  EXPECT_TRUE(refused.outcome.boxes.empty());
  EXPECT_EQ(refused.outcome.exitCode, 0);
  EXPECT_TRUE(sim::Machine().wallpapers.empty());
  EXPECT_EQ(refused.outcome.LogSection("Wallpaper"), "");
  // Only the second run's entry counts here, because each Install starts a fresh process; a
  // skipped wallpaper still pauses 100 ms.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 100u);
}

}  // namespace
