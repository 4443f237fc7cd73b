// The builder run as the command it is: packages read back by their layout, every cabinet
// checked with cabextract and libmspack; errors and warnings as tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <functional>
#include <map>

#include "builder_fixture.h"
#include "mkpackage/cab_writer.h"
#include "mkpackage/default_pictures.h"
#include "package/package_format.h"
#include "host_util.h"

namespace {

// Covers an empty source, sources in subfolders, an empty key, a quoted value, blanks around a
// source name, a fifth field and an unreferenced project file.
TEST_F(BuilderTest, MixedFilesRoundTrip) {
  const std::string big = testutil::TextData(200000, 3), random = testutil::RandomData(100000, 4);
  Source("empty.dat", "");
  Source("bin/big.txt", big);
  Source("data/random.bin", random);
  Source("small.txt", "small\r\n");
  Source("LEnglish.rtf", "{\\rtf1 licence}");
  Source("R(Default).rtf", "{\\rtf1 readme}");
  Source("notes.txt", "not for the package");
  const std::string randomPath = Project() + "/data/random.bin";
  struct tm local {};
  // tm_isdst = -1 lets mktime decide on daylight saving, so `moment` is this local wall-clock time
  // whatever the season.
  local.tm_year = 109, local.tm_mon = 6, local.tm_mday = 14, local.tm_hour = 17, local.tm_min = 5, local.tm_sec = 41;
  local.tm_isdst = -1;
  const time_t moment = mktime(&local);
  struct utimbuf times {moment, moment};
  ASSERT_EQ(utime(randomPath.c_str(), &times), 0);
  // The read-only mode should show up as the read-only attribute bit in the cabinet.
  chmod(randomPath.c_str(), 0444);
  // Key "2=" has no value and key 1's source has blanks around it; the [Shortcuts] line must come
  // back unchanged.
  const char* script =
      "; product\r\n[Setup]\r\nAppName = \"Demo\"\r\nDialogWelcome=1\r\n\r\n[Files]\r\n"
      "0=<InstallDir>\\empty.dat?empty.dat?Overwrite?Yes\r\n"
      "1=<InstallDir>\\bin\\big.txt? bin\\big.txt ?Skip?Yes?extra\r\n"
      "2=\r\n"
      "3=\"<InstallDir>\\data\\random.bin?data/random.bin?Overwrite only if newer?No\"\r\n"
      "4=<InstallDir>\\small.txt?small.txt?Ask?Yes\r\n"
      "\r\n[Shortcuts]\r\n0=<ProgramGroup>\\Demo.lnk*?<InstallDir>\\bin\\big.txt*?*?*?*?*?0*?Normal\r\n";
  Script(script);

  testutil::RunResult run = Build();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The run must be clean: any warning in the output fails the case.
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  // With a 4,096-byte stub the package starts at the fixed offset; the long-stub case below shows
  // a stub that moves it.
  EXPECT_EQ(pkg.offset, int64_t(size_t(kFixedPackageOffset)));
  const std::string package = ReadFile(Output());
  EXPECT_EQ(package.substr(0, 4096), testutil::FakeStub(4096));
  // Between the stub and the package offset every byte is zero.
  EXPECT_EQ(package.substr(4096, size_t(kFixedPackageOffset) - 4096), std::string(size_t(kFixedPackageOffset) - 4096, '\0'));

  // One cabinet per non-empty key in key order: key 2 gets none, so cabinet 2 holds key 3's
  // random.bin.
  ExpectCabinets(pkg, {{"empty.dat", ""}, {"big.txt", big}, {"random.bin", random}, {"small.txt", "small\r\n"}});
  // The stored date and time are the source's, in local time; read-only stays read-only.
  std::string problem;
  WriteFile(dir_ / "scratch/random.cab", pkg.fileCabinets[2]);
  std::vector<testutil::CabFile> stored = testutil::ReadWithMspack(dir_ / "scratch/random.cab", dir_ / "scratch", problem);
  ASSERT_EQ(stored.size(), 1u) << problem;
  // DOS times have two-second steps, so the 41 seconds are stored as 40 and the read-back time is
  // `moment - 1`.
  EXPECT_EQ(testutil::FromDos(stored[0].dosDate, stored[0].dosTime), moment - 1);
  // 0x21 is the archive bit with the read-only bit; big.txt, left writable, gets 0x20.
  EXPECT_EQ(stored[0].attributes, 0x21);
  WriteFile(dir_ / "scratch/big.cab", pkg.fileCabinets[1]);
  stored = testutil::ReadWithMspack(dir_ / "scratch/big.cab", dir_ / "scratch", problem);
  ASSERT_EQ(stored.size(), 1u) << problem;
  EXPECT_EQ(stored[0].attributes, 0x20);

  // The package's script is the project's with the sizes in place and the two counts added.
  auto size = [&](size_t i) { return std::to_string(pkg.fileCabinets[i].size()); };
  // The counts are inserted after the last [Setup] key, before its empty line. FilesCount is 5
  // because keys 0 to 4 count, the empty one included, while FilesSize is 200000 + 100000 + 7 =
  // 300007, the empty file adding 0. The whole source field, its blanks included, becomes the
  // cabinet size, and the quotes around key 3 stay.
  const std::string expected =
      "; product\r\n[Setup]\r\nAppName = \"Demo\"\r\nDialogWelcome=1\r\nFilesCount=5\r\nFilesSize=" +
      std::to_string(big.size() + random.size() + 7) + "\r\n\r\n[Files]\r\n"
      "0=<InstallDir>\\empty.dat?" + size(0) + "?Overwrite?Yes\r\n"
      "1=<InstallDir>\\bin\\big.txt?" + size(1) + "?Skip?Yes?extra\r\n"
      "2=\r\n"
      "3=\"<InstallDir>\\data\\random.bin?" + size(2) + "?Overwrite only if newer?No\"\r\n"
      "4=<InstallDir>\\small.txt?" + size(3) + "?Ask?Yes\r\n"
      "\r\n[Shortcuts]\r\n0=<ProgramGroup>\\Demo.lnk*?<InstallDir>\\bin\\big.txt*?*?*?*?*?0*?Normal\r\n";
  EXPECT_EQ(pkg.setupIni, expected);

  // The configuration cabinet: the script, the language, the pictures and the RTF files.
  WriteFile(dir_ / "scratch/config.cab", pkg.configuration);
  // The project's own licence and readme RTF files go into the configuration cabinet unchanged;
  // notes.txt, named by no key, appears nowhere.
  EXPECT_EQ(testutil::CheckWithCabextract(dir_ / "scratch/config.cab",
                                          {{"setup.ini", expected},
                                           {"English.lng", ReadFile(Project() + "/English.lng")},
                                           {"zxwizard.bmp", ReadFile(Project() + "/zxwizard.bmp")},
                                           {"zxheader.bmp", ReadFile(Project() + "/zxheader.bmp")},
                                           {"LEnglish.rtf", "{\\rtf1 licence}"},
                                           {"R(Default).rtf", "{\\rtf1 readme}"}},
                                          dir_ / "scratch"),
            "");
}

// Section names are read as the setup reads them: blanks inside the brackets do not count, so
// the files are packed and the counts go into the one [Setup] the setup reads.
TEST_F(BuilderTest, HeadersWithBlanksInsideTheBracketsAreTheSetupsSections) {
  Source("a.txt", "a");
  // Both headers have blanks or a tab inside the brackets and must still be found as [Setup] and
  // [Files].
  Script("[ Setup ]\r\nAppName=Demo\r\n[\tFiles ]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n");
  testutil::RunResult run = Build();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  ExpectCabinets(pkg, {{"a.txt", "a"}});
  // The headers stay as written; only the two counts and the size field change.
  EXPECT_EQ(pkg.setupIni, "[ Setup ]\r\nAppName=Demo\r\nFilesCount=1\r\nFilesSize=1\r\n[\tFiles ]\r\n0=<InstallDir>\\a.txt?" +
                              std::to_string(pkg.fileCabinets[0].size()) + "?Overwrite?Yes\r\n");
}

class FileCountTest : public BuilderTest, public ::testing::WithParamInterface<int> {};

// Scripts here use bare "\n" breaks, so the check for "FilesCount=n\n" also shows the added line
// takes the script's own break.
TEST_P(FileCountTest, EveryFileInKeyOrder) {
  const int n = GetParam();
  std::string script = "[Setup]\nAppName=Many\n[Files]\n";
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < n; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    // Every fiftieth file from the seventh (i = 7, 57, ...) is 3,000 random bytes; the rest are i
    // * 37 + 1 bytes of text, for example 371 bytes for i = 10.
    const std::string data = i % 50 == 7 ? testutil::RandomData(3000, uint32_t(i)) : testutil::TextData(size_t(i) * 37 + 1, uint32_t(i));
    Source("src/" + name, data);
    script += std::to_string(i) + "=<InstallDir>\\" + name + "?src/" + name + "?Overwrite?Yes\n";
    files.emplace_back(name, data);
  }
  Script(script);
  testutil::RunResult run = Build();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  EXPECT_NE(pkg.setupIni.find("FilesCount=" + std::to_string(n) + "\n"), std::string::npos);
  ExpectCabinets(pkg, files);
}

// Zero files still needs "FilesCount=0" added and no cabinets; 300 checks that key order holds
// past single and double digits.
INSTANTIATE_TEST_SUITE_P(Counts, FileCountTest, ::testing::Values(0, 1, 300));

TEST_F(BuilderTest, ProjectCountsAreKeptAndALongStubMovesThePackage) {
  WriteFile(stub_, testutil::FakeStub(300000));
  Source("a.txt", "aaa");
  Source("b.txt", "bbbb");
  // FilesSize and FilesCount are given by the project and must stay as written. Key 2 lies beyond
  // FilesCount=2, so it only warns and its missing c.txt raises no error.
  Script("[Setup]\nFilesSize=12345\nFilesCount=2\n[Files]\n1=C:\\b.txt?b.txt?Skip?Yes\n0=C:\\a.txt?a.txt?Skip?Yes\n"
         "2=C:\\c.txt?c.txt?Skip?Yes\n");
  testutil::RunResult run = Build();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("warning: [Files] 2:"), std::string::npos) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  // The package offset equals the 300,000-byte stub's length instead of the fixed offset.
  EXPECT_EQ(pkg.offset, 300000);
  ExpectCabinets(pkg, {{"a.txt", "aaa"}, {"b.txt", "bbbb"}});  // key order, not file order
  // Key 2's line keeps its source field, since it gets no cabinet.
  EXPECT_EQ(pkg.setupIni, "[Setup]\nFilesSize=12345\nFilesCount=2\n[Files]\n1=C:\\b.txt?" +
                              std::to_string(pkg.fileCabinets[1].size()) + "?Skip?Yes\n0=C:\\a.txt?" +
                              std::to_string(pkg.fileCabinets[0].size()) + "?Skip?Yes\n2=C:\\c.txt?c.txt?Skip?Yes\n");
}

// `arrange` runs after the default project is written and may overwrite it; `args` is a keyword
// that the body turns into a different project, output path or option.
struct ErrorCase {
  const char* what;
  std::function<void(BuilderTest&)> arrange;
  std::string args;     // passed instead of the usual ones when not empty
  const char* message;  // the thing the error names
};
// Test names and failure reports show the case by its name.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

// Re-exporting the protected members lets the `arrange` lambdas, which get a BuilderTest&, cast
// down and reach them; the cast holds because the fixture object is a BuilderErrorTest.
class BuilderErrorTest : public BuilderTest, public ::testing::WithParamInterface<ErrorCase> {
 public:
  using BuilderTest::Script;
  using BuilderTest::Source;
  std::string& StubPath() { return stub_; }
  std::string Dir(const std::string& name) { return dir_ / name; }
};

// A valid [Files] section whose source app.exe each error case writes before `arrange` runs.
const char kGoodFiles[] = "[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n";

std::vector<ErrorCase> ErrorCases() {
  return {
      {"MissingSource", [](BuilderTest& t) { static_cast<BuilderErrorTest&>(t).Script("[Files]\n0=C:\\x.exe?bin\\missing.exe?Skip?Yes\n"); }, "",
       "[Files] 0: source file \"bin\\missing.exe\" not found"},
      {"ThreeFields", [](BuilderTest& t) { static_cast<BuilderErrorTest&>(t).Script("[Files]\n0=C:\\app.exe?app.exe?Skip\n"); }, "",
       "[Files] 0: 3 fields"},
      // 2,047 characters as written; the cabinet's size in place of the one-letter source name
      // makes it longer than the setup reads.
      {"RewrittenEntryPastTheValueLimit",
       [](BuilderTest& t) {
         // Traced: "C:" grows by 101 characters per segment until it reaches 1,921, then "\" and
         // 109 "f"s make 2,031. With "?a?Overwrite?Yes" the value is 2,047 characters; a cabinet's
         // size has more than one digit, so the rewritten value exceeds that and the reported
         // length begins "20".
         static_cast<BuilderErrorTest&>(t).Source("a", "x");
         std::string target = "C:";
         while (target.size() < 2031 - 110) target += "\\" + std::string(100, 'd');
         target += "\\" + std::string(2031 - target.size() - 1, 'f');
         static_cast<BuilderErrorTest&>(t).Script("[Files]\n0=" + target + "?a?Overwrite?Yes\n");
       },
       "", "[Files] 0: the entry with the cabinet's size is 20"},
      {"NoProjectFolder", [](BuilderTest&) {}, "nowhere", "cannot read the project folder"},
      {"NoSetupIni", [](BuilderTest& t) { unlink((static_cast<BuilderErrorTest&>(t).Dir("project/setup.ini")).c_str()); }, "",
       "setup.ini"},
      {"StubNotPe", [](BuilderTest& t) { WriteFile(static_cast<BuilderErrorTest&>(t).StubPath(), "#!/bin/sh\necho\n"); }, "",
       "is not a Windows program"},
      {"StubMzWithoutPe",
       [](BuilderTest& t) { WriteFile(static_cast<BuilderErrorTest&>(t).StubPath(), "MZ" + std::string(200, '\0')); }, "",
       "is not a Windows program"},
      {"OutputFolderMissing", [](BuilderTest&) {}, "missing-folder", "cannot write the output"},
      {"OutputIsAFolder", [](BuilderTest&) {}, "folder-output", "it is a folder"},
      {"OwnPictureNotABitmap", [](BuilderTest& t) { WriteFile(static_cast<BuilderErrorTest&>(t).Dir("project/ZXHeader.bmp"), "BM not really"); }, "",
       "ZXHeader.bmp: not a Windows bitmap the setup can load"},
      {"FolderEntryMatchingNothing",
       [](BuilderTest& t) {
         // A folder target with a wildcard source; the project has no bin folder, so nothing
         // matches.
         static_cast<BuilderErrorTest&>(t).Script("[Files]\n0=<InstallDir>?bin\\*.dll?Skip?Yes\n");
       },
       "", "[Files] 0: the source \"bin\\*.dll\" matches no file"},
      {"FolderEntryWithANameWindowsRefuses",
       [](BuilderTest& t) {
         // The host can create a name with "?", but the builder must refuse to pack it for
         // Windows.
         static_cast<BuilderErrorTest&>(t).Source("docs/what?.txt", "?");
         static_cast<BuilderErrorTest&>(t).Script("[Files]\n0=<InstallDir>?docs\\**?Skip?Yes\n");
       },
       "", "docs/what?.txt\": a name that Windows does not allow"},
      {"ScriptCharacterOutsideTheCodePage",
       [](BuilderTest& t) {
         // Per the expected message, the script's code page comes from English.lng, the default
         // language, and this UTF-8 character lies outside it.
         static_cast<BuilderErrorTest&>(t).Script(std::string("[Setup]\nAppName=\xD0\x9A\n") + kGoodFiles);
       },
       "",
       "setup.ini: line 2: \"\xD0\x9A\" (U+041A) is not in code page 1252 (the code page of English.lng, "
       "DefaultLanguage)"},
      {"LanguageFileWithoutACodePage",
       [](BuilderTest& t) {
         // The expected message says this language's code page is unknown, so its UTF-8 text
         // cannot be converted.
         static_cast<BuilderErrorTest&>(t).Source("Klingon.lng", "[Info]\r\nid=1081\r\n[Title]\r\n0=\xC3\xA4\r\n");
       },
       "", "Klingon.lng: a UTF-8 text for a language whose code page is unknown"},
      {"TextLicenceCharacterOutsideTheCodePage",
       [](BuilderTest& t) { static_cast<BuilderErrorTest&>(t).Source("L(Default).txt", "ok\n\xD0\x9A\n"); },
       "", "L(Default).txt: line 2: \"\xD0\x9A\" (U+041A) is not in code page 1252"},
      {"StrictWithAWarning", [](BuilderTest& t) { static_cast<BuilderErrorTest&>(t).Script(std::string("[Setup]\nAppNmae=X\n") + kGoodFiles); },
       "strict", "with --strict"},
  };
}

// Every case must exit with 1, name its problem, say "error" and leave the output folder as it
// was.
TEST_P(BuilderErrorTest, FailsNamingTheProblemAndWritesNothing) {
  const ErrorCase& c = GetParam();
  Source("app.exe", "MZ program");
  Script(kGoodFiles);
  c.arrange(*this);
  // Made for every case, so the listing taken before the run is the same whichever case runs.
  testutil::Run("mkdir -p " + ShellQuote(Dir("out/folder-output")));
  std::string output = Output();
  std::string project = Dir("project");
  std::string extra;
  // Keywords in `args` select a missing project, a missing output folder, an output that is a
  // folder or --strict.
  if (c.args == "nowhere") project = Dir("no-such-project");
  if (c.args == "missing-folder") output = Dir("out/no-such-folder/setup.exe");
  if (c.args == "folder-output") output = Dir("out/folder-output");
  if (c.args == "strict") extra = " --strict";
  const std::vector<std::string> before = testutil::ListFolder(Dir("out"));
  testutil::RunResult run = testutil::Run(std::string(MKPACKAGE_PATH) + " " + ShellQuote(project) + " -o " +
                                          ShellQuote(output) + " --stub " + ShellQuote(StubPath()) + extra);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("error"), std::string::npos) << run.output;
  // Nothing new appears in out, and the folder used as an output stays empty.
  EXPECT_EQ(testutil::ListFolder(Dir("out")), before);
  EXPECT_EQ(testutil::ListFolder(Dir("out/folder-output")), std::vector<std::string>{});
}

// The `what` strings become the test names, so they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BuilderErrorTest, ::testing::ValuesIn(ErrorCases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.what); });

// Command-line mistakes exit with 2, apart from the build failures above that exit with 1, and
// --help exits with 0.
TEST(BuilderUsageTest, ExitCodes) {
  const std::string tool = MKPACKAGE_PATH;
  struct {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"", 2, "no project folder"},
      {"project", 2, "no output"},
      {"project -o", 2, "-o needs a path"},
      {"project -o out.exe --fast", 2, "unknown option --fast"},
      {"a b -o out.exe", 2, "more than one project folder"},
      {"--help", 0, "usage: mkpackage PROJECT_DIR -o OUT.exe"},
      {"project -o out.exe -D AppVersion", 2, "-D AppVersion: write KEY=VALUE"},
      {"project -o out.exe -D .Key=1", 2, "write KEY=VALUE or Section.Key=VALUE"},
      {"project -o out.exe -D", 2, "-D needs KEY=VALUE"},
      {"project --dry-run -o", 2, "-o needs a path"},
  };
  // The "project" folder named here does not exist, so each expected message must come from
  // checking the arguments alone.
  for (const auto& c : cases) {
    testutil::RunResult run = testutil::Run(tool + " " + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

// Each script is appended after kGoodFiles, so its lines before a header fall into [Files].
struct WarningCase {
  const char* what;
  const char* script;   // added to a project with one good file
  const char* warning;  // what the warning says, section and key first
};
// Test names and failure reports show the case by its name.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }

class BuilderWarningTest : public BuilderTest, public ::testing::WithParamInterface<WarningCase> {};

// The same text must build with exit code 0 and a "warning: " line, then fail under --strict with
// the same message as "error: ".
TEST_P(BuilderWarningTest, WarnsAndStrictRefuses) {
  const WarningCase& c = GetParam();
  Source("app.exe", "MZ program");
  Script(std::string(kGoodFiles) + c.script);
  testutil::RunResult run = Build();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(std::string("warning: ") + c.warning), std::string::npos) << run.output;
  // Removing the first build's package lets the last check show that the strict run wrote nothing.
  unlink(Output().c_str());
  run = Build(" --strict");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(std::string("error: ") + c.warning), std::string::npos) << run.output;
  EXPECT_FALSE(testutil::Exists(Output()));
}

// KeyAboveFilesCount puts key 1 in [Files] and FilesCount=1 after it, so only key 0 is valid. The
// keyword cases differ from valid ones only in letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderWarningTest,
    ::testing::Values(
        WarningCase{"UnknownKey", "[Setup]\nAppNmae=Demo\n", "[Setup] AppNmae: unknown key, the setup does not read it (nearest known key: AppName)"},
        WarningCase{"WordForBoolean", "[Setup]\nSilentInstall=yes\n", "[Setup] SilentInstall: \"yes\" is not a number"},
        WarningCase{"KeyAfterAGap", "3=C:\\b.exe?app.exe?Skip?Yes\n", "[Files] 3: not a key from 0 to FilesCount - 1"},
        // Read without counting up to it: a count this large once kept the builder busy for hours.
        WarningCase{"FilesCountFarAboveTheKeys", "[Setup]\nFilesCount=2000000000\n",
                    "[Setup] FilesCount: 2000000000 is far above the [Files] keys present (the last is 0)"},
        WarningCase{"KeyAboveFilesCount", "1=C:\\b.exe?app.exe?Skip?Yes\n[Setup]\nFilesCount=1\n", "[Files] 1: not a key"},
        WarningCase{"ShortcutFields", "[Shortcuts]\n0=C:\\a.lnk*?C:\\a.exe*?*?*?*?*?0*?\n", "[Shortcuts] 0: 7 fields, an entry needs 8"},
        WarningCase{"RegistryFields", "[Registry]\nk=HKEY_CURRENT_USER*?Software\\X*?v*?STRING*?d*?Yes\n", "[Registry] k: 6 fields, an entry needs 7"},
        WarningCase{"IniFields", "[INI]\n0=C:\\a.ini*?S*?K*?V*?Yes*?Yes*?x\n", "[INI] 0: 7 fields, an entry needs 6"},
        WarningCase{"ExtensionFields", "[Extensions]\n0=abc*?C:\\a.exe*?ABC file*?C:\\a.ico\n", "[Extensions] 0: 4 fields, an entry needs 5"},
        WarningCase{"CommandFields", "[Commands]\n0=C:\\a.exe*?*?Normal*?After Installation*?\n", "[Commands] 0: 4 fields, an entry needs at least 5"},
        WarningCase{"OtherFields", "[Others]\n0=Font*?C:\\a.ttf\n", "[Others] 0: 2 fields, an entry needs 3"},
        WarningCase{"ExistModeCase", "1=C:\\b.exe?app.exe?overwrite?Yes\n", "[Files] 1: field 3 \"overwrite\" matches no keyword"},
        WarningCase{"PhaseCase", "[Commands]\n0=C:\\a.exe*?*?Normal*?Before installation*?Yes\n", "[Commands] 0: field 4 \"Before installation\""},
        WarningCase{"ShowModeCase", "[Shortcuts]\n0=C:\\a.lnk*?C:\\a.exe*?*?*?*?*?0*?maximize\n", "[Shortcuts] 0: field 8 \"maximize\" matches no keyword, as keywords are compared exactly; write \"Maximize\""},
        WarningCase{"ValueTypeCase", "[Registry]\n0=HKEY_CURRENT_USER*?Software\\X*?v*?string*?d*?Yes*?Yes\n", "[Registry] 0: field 4 \"string\""},
        WarningCase{"YesCase", "[INI]\n0=C:\\a.ini*?S*?K*?V*?yes*?Yes\n", "[INI] 0: field 5 \"yes\""}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.what); });

// One entry of every section with the right field count and keywords in their exact case; even
// --strict must pass. The [INI] value field may be empty and a [Commands] entry may have more than
// five fields.
TEST_F(BuilderTest, CorrectEntriesRaiseNoWarning) {
  Source("app.exe", "MZ program");
  Script(std::string("[Setup]\nAppName=Demo\nWinUnknow=0\nFilesCount=1\nExistMode=Overwrite\nNotRemove=0\n") + kGoodFiles +
         "[Shortcuts]\n0=C:\\a.lnk*?C:\\a.exe*?*?*?*?*?0*?Maximize\n"
         "[Registry]\n0=HKEY_LOCAL_MACHINE*?Software\\X*?v*?DWORD*?$10*?No*?Yes\n"
         "[INI]\n0=C:\\a.ini*?S*?K*?*?Yes*?Yes\n"
         "[Extensions]\n0=abc*?C:\\a.exe*?ABC file*?*?0\n"
         "[Commands]\n0=C:\\a.exe*?*?Hide*?Before Installation*?Yes*?more\n"
         "[Others]\n0=Type Library*?C:\\a.tlb*?Yes\n");
  testutil::RunResult run = Build(" --strict");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
}

// --- what the tool supplies when the project lacks it ------------------------------------------

struct FallbackCase {
  // `own` is written into the project after the fixture's language and pictures are removed.
  const char* what;
  std::vector<std::pair<std::string, std::string>> own;  // the project's configuration files
  std::vector<std::string> expected;                     // the cabinet's files after setup.ini
  // Written as DefaultLanguage when the project's only language is not English.
  std::string defaultLanguage = "";                      // when not English
};
// Test names and failure reports show the case by its name.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.what; }

class BuilderFallbackTest : public BuilderTest, public ::testing::WithParamInterface<FallbackCase> {};

// Built-in languages are read from the source tree to compare the embedded copies byte for byte.
std::string BuiltInLanguage(const std::string& name) {
  return ReadFile(std::string(SOURCE_DIR) + "/tools/resources/languages/" + name);
}

const std::vector<std::string> kBuiltInLanguages = {
    "English.lng", "French.lng", "German.lng", "Italian.lng", "Polish.lng", "Portuguese (Brazil).lng",
    "Russian.lng", "Spanish.lng"};

// The sort is bytewise, so capitals come first: "ZXWIZARD.BMP" sorts before "english.LNG".
std::vector<std::string> With(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(BuilderFallbackTest, EachMissingPieceComesFromTheToolAndOwnFilesWin) {
  const FallbackCase& c = GetParam();
  // Removing the fixture's language and pictures leaves only what the case supplies.
  for (const char* name : {"English.lng", "zxwizard.bmp", "zxheader.bmp"}) unlink((Project() + "/" + name).c_str());
  for (const auto& [name, data] : c.own) Source(name, data);
  Source("app.exe", "MZ program");
  const std::string defaultLanguage = c.defaultLanguage.empty() ? "" : "DefaultLanguage=" + c.defaultLanguage + "\r\n";
  Script("[Setup]\r\nAppName=Fallbacks\r\n" + defaultLanguage + kGoodFiles);

  // --strict makes sure that supplying a missing piece gives a note, not a warning.
  testutil::RunResult run = Build(" --strict");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  WriteFile(dir_ / "scratch/config.cab", pkg.configuration);
  std::string problem;
  const std::vector<testutil::CabFile> stored = testutil::ReadWithMspack(dir_ / "scratch/config.cab", dir_ / "scratch", problem);
  ASSERT_EQ(problem, "");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0].name, "setup.ini");

  std::vector<std::string> names;
  std::map<std::string, std::string> contents;
  // Index 0 was checked as setup.ini; the rest are compared in cabinet order with the sorted
  // expectation.
  for (size_t i = 1; i < stored.size(); ++i) names.push_back(stored[i].name), contents[stored[i].name] = stored[i].data;
  EXPECT_EQ(names, c.expected);
  std::map<std::string, std::string> own(c.own.begin(), c.own.end());
  bool suppliedLanguages = false;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Own files win; any other name is a default picture or a built-in language.
    if (own.count(name)) {
      EXPECT_EQ(contents[name], own[name]);
    } else if (name == "zxwizard.bmp") {
      EXPECT_EQ(contents[name], mkpackage::DefaultWizardPicture());
    } else if (name == "zxheader.bmp") {
      EXPECT_EQ(contents[name], mkpackage::DefaultHeaderPicture());
    } else {
      EXPECT_EQ(contents[name], BuiltInLanguage(name));  // embedded byte for byte
      suppliedLanguages = true;
    }
  }
  auto noted = [&](const std::string& what) { return run.output.find("note: no " + what) != std::string::npos; };
  EXPECT_EQ(noted("language file"), suppliedLanguages) << run.output;
  // The wizard note must be missing when the project has the picture under either spelling used in
  // the cases.
  EXPECT_EQ(noted("zxwizard.bmp"), !own.count("zxwizard.bmp") && !own.count("ZXWIZARD.BMP")) << run.output;
  EXPECT_EQ(noted("zxheader.bmp"), !own.count("zxheader.bmp")) << run.output;

  // cabextract agrees on every file.
  contents["setup.ini"] = pkg.setupIni;
  // setup.ini is added last so that cabextract checks every stored file.
  EXPECT_EQ(testutil::CheckWithCabextract(dir_ / "scratch/config.cab", contents, dir_ / "scratch"), "");
}

// Seeds differ from the fixture's pictures, so own pictures cannot match the defaults by chance.
const std::string kOwnWizard = testutil::RandomBitmap(30, 25, 7), kOwnHeader = testutil::RandomBitmap(15, 12, 8);

// The cases cover no own files, pictures only, one own language with the others left out, one
// missing picture each and names in other cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderFallbackTest,
    ::testing::Values(
        FallbackCase{"NothingOfItsOwn", {}, With(kBuiltInLanguages, {"zxheader.bmp", "zxwizard.bmp"})},
        FallbackCase{"OnlyPictures",
                     {{"zxwizard.bmp", kOwnWizard}, {"zxheader.bmp", kOwnHeader}},
                     With(kBuiltInLanguages, {"zxheader.bmp", "zxwizard.bmp"})},
        FallbackCase{"OneOwnLanguageKeepsTheOthersOut",
                     {{"French.lng", "[Info]\r\nid=1036\r\nlng=fr\r\n"}},
                     {"French.lng", "zxheader.bmp", "zxwizard.bmp"},
                     "French"},
        FallbackCase{"OnlyTheHeaderMissing",
                     {{"Deutsch.lng", "[Info]\r\nid=1031\r\n"}, {"zxwizard.bmp", kOwnWizard}},
                     {"Deutsch.lng", "zxheader.bmp", "zxwizard.bmp"},
                     "Deutsch"},
        FallbackCase{"OnlyTheWizardMissing",
                     {{"English.lng", "[Info]\r\nid=1033\r\n"}, {"zxheader.bmp", kOwnHeader}},
                     {"English.lng", "zxheader.bmp", "zxwizard.bmp"}},
        FallbackCase{"NamesInAnyCase",  // the setup looks files up without regard to case
                     {{"english.LNG", "[Info]\r\nid=1033\r\n"}, {"ZXWIZARD.BMP", kOwnWizard}, {"zxheader.bmp", kOwnHeader}},
                     {"ZXWIZARD.BMP", "english.LNG", "zxheader.bmp"}}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// A project that keeps an uninstall log gets the uninstaller after its last file, unless it
// names one itself; without one to add the build fails.
TEST_F(BuilderTest, AnUninstallingProjectGetsTheUninstaller) {
  // Written outside the project, so only --uninstaller can bring it into the package.
  const std::string uninstaller = dir_ / "Uninstall.exe";
  WriteFile(uninstaller, "MZ uninstaller");
  Source("a.txt", "a");
  struct Case {
    const char* name;
    std::string setup, files, options;
    int exitCode;
    std::string expectedFiles;  // the [Files] lines of the package, sizes left out
  };
  // Its target name differs only in case from Uninstall.exe, so it counts as the project's own
  // uninstaller and none is added.
  const std::string own = "1=<InstallDir>\\UNINSTALL.EXE?a.txt?Overwrite?Yes\r\n";
  // When the uninstaller is added it takes key 0 and the project's keys move up by one: key 0
  // becomes 1, and key 2 becomes 3 when FilesCount=3.
  const Case cases[] = {
      // First, so that a run cancelled or failed later can be undone by the uninstaller.
      {"added before the first file", "Uninstall=1\r\n", "0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
       " --uninstaller " + ShellQuote(uninstaller), 0,
       "0=<InstallDir>\\Uninstall.exe?Overwrite?Yes\n1=<InstallDir>\\a.txt?Overwrite?Yes\n"},
      {"counted when the project counts", "Uninstall=1\r\nFilesCount=3\r\n", "2=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
       " --uninstaller " + ShellQuote(uninstaller), 0,
       "0=<InstallDir>\\Uninstall.exe?Overwrite?Yes\n3=<InstallDir>\\a.txt?Overwrite?Yes\n"},
      {"the project's own", "Uninstall=1\r\n", "0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n" + own,
       " --uninstaller " + ShellQuote(uninstaller), 0,
       "0=<InstallDir>\\a.txt?Overwrite?Yes\n1=<InstallDir>\\UNINSTALL.EXE?Overwrite?Yes\n"},
      {"no log kept", "Uninstall=0\r\n", "0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
       " --uninstaller " + ShellQuote(uninstaller), 0, "0=<InstallDir>\\a.txt?Overwrite?Yes\n"},
      {"no uninstaller to add", "Uninstall=1\r\n", "0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
       " --uninstaller " + ShellQuote(dir_ / "missing.exe"), 1, ""},
  };
  // Each case rewrites setup.ini and the output of the same fixture, so cases do not share
  // results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script("[Setup]\r\nAppName=Demo\r\n" + c.setup + "[Files]\r\n" + c.files);
    testutil::RunResult run = Build(c.options);
    ASSERT_EQ(run.exitCode, c.exitCode) << run.output;
    if (c.exitCode != 0) {
      EXPECT_NE(run.output.find("uninstaller"), std::string::npos) << run.output;
      continue;
    }
    testutil::Package pkg = Read();
    ASSERT_EQ(pkg.problem, "");
    std::string files;
    // 9 is the length of "[Files]\r\n".
    const size_t begin = pkg.setupIni.find("[Files]\r\n") + 9;
    std::string section = pkg.setupIni.substr(begin);
    // Stops at the next section header or at a last line without "\r\n".
    for (size_t end; !section.empty() && section[0] != '[' && (end = section.find("\r\n")) != std::string::npos;
         section.erase(0, end + 2)) {
      std::string line = section.substr(0, end);
      const size_t first = line.find('?'), second = line.find('?', first + 1);
      // Erases from the first "?" up to the second, so "0=<InstallDir>\a.txt?123?Overwrite?Yes"
      // becomes "0=<InstallDir>\a.txt?Overwrite?Yes".
      files += line.erase(first, second - first) + "\n";  // the cabinet's size left out
    }
    EXPECT_EQ(files, c.expectedFiles);
    // An added uninstaller has key 0, so it is in the first cabinet.
    if (c.expectedFiles.find("\\Uninstall.exe") == std::string::npos) continue;
    const std::string cabinet = dir_ / "scratch/file.cab";
    WriteFile(cabinet, pkg.fileCabinets.front());
    EXPECT_EQ(testutil::CheckWithCabextract(cabinet, {{"Uninstall.exe", "MZ uninstaller"}}, dir_ / "scratch"), "");
  }
}

// The DOS date and time of a single-file cabinet's file (its CFFILE entry).
uint32_t StoredDosTime(const std::string& cabinet) {
  auto at = [&](size_t i) { return uint32_t(static_cast<unsigned char>(cabinet.at(i))); };
  // A cabinet header keeps the offset of the first CFFILE entry at bytes 16 to 19, little-endian.
  const size_t file = at(16) | at(17) << 8 | at(18) << 16 | at(19) << 24;
  // A CFFILE entry has its date at +10 and its time at +12; the date goes in the high half to
  // match DosTime.
  return (at(file + 10) | at(file + 11) << 8) << 16 | at(file + 12) | at(file + 13) << 8;
}

// Packs the builder's own conversion in the same layout as StoredDosTime so the two can be
// compared.
uint32_t DosTime(time_t moment) {
  uint16_t date, time;
  cab::ToDosDateTime(moment, date, time);
  return uint32_t(date) << 16 | time;
}

// Sets both access and modification time.
void Touch(const std::string& path, time_t moment) {
  struct utimbuf times {moment, moment};
  ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// Two copies of one project in other folders, their files made in another order and touched at
// other times (all after SOURCE_DATE_EPOCH), each built at its own moment: the same bytes.
// Files older than SOURCE_DATE_EPOCH keep their own time; without it, the times differ.
TEST_F(BuilderTest, TheSameProjectGivesTheSamePackageByteForByte) {
  const time_t epoch = 1700000000;  // 14 November 2023
  // 400 days before the epoch, so clamping must leave this time unchanged.
  const time_t older = epoch - 86400 * 400;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"b.txt", "second"}, {"a.txt", testutil::TextData(70000, 5)}, {"old.txt", "older than the epoch"}};
  const std::string script =
      "[Setup]\r\nAppName=Same\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n"
      "1=<InstallDir>\\b.txt?b.txt?Overwrite?Yes\r\n2=<InstallDir>\\old.txt?old.txt?Overwrite?Yes\r\n";
  // `reversed` changes the order in which the files are created, not their contents.
  auto project = [&](const std::string& folder, bool reversed, time_t touched) {
    std::vector<std::pair<std::string, std::string>> order = files;
    if (reversed) std::reverse(order.begin(), order.end());
    // Languages of their own in a different order on disk, besides the built-in pictures.
    for (const char* lng : reversed ? std::vector<const char*>{"German.lng", "English.lng"}
                                    : std::vector<const char*>{"English.lng", "German.lng"})
      WriteFile(folder + "/" + lng, std::string("[Info]\r\nid=") + lng + "\r\n");
    for (const auto& [name, data] : order) WriteFile(folder + "/" + name, data);
    WriteFile(folder + "/setup.ini", script);
    // Every file except old.txt is touched after the epoch, so its stored time is clamped to it.
    for (const char* name : {"a.txt", "b.txt", "setup.ini", "English.lng", "German.lng"}) Touch(folder + "/" + name, touched);
    Touch(folder + "/old.txt", older);
  };
  project(dir_ / "one/project", false, epoch + 3600);
  // Another folder, other creation order and another time, all of which must leave the package
  // unchanged.
  project(dir_ / "elsewhere/two", true, epoch + 86400 * 30 + 77);
  auto build = [&](const std::string& folder, const std::string& out, const std::string& env) {
    return testutil::Run(env + " " + MKPACKAGE_PATH + " " + ShellQuote(folder) + " -o " + ShellQuote(out) + " --stub " +
                         ShellQuote(stub_));
  };
  // The shell passes the variable to the tool for this one command.
  const std::string env = "SOURCE_DATE_EPOCH=" + std::to_string(epoch);
  ASSERT_EQ(build(dir_ / "one/project", dir_ / "one.exe", env).exitCode, 0);
  ASSERT_EQ(build(dir_ / "elsewhere/two", dir_ / "two.exe", env).exitCode, 0);
  EXPECT_TRUE(ReadFile(dir_ / "one.exe") == ReadFile(dir_ / "two.exe")) << "the two packages differ";

  testutil::Run("mkdir -p " + ShellQuote(dir_ / "scratch"));
  testutil::Package pkg = testutil::ReadPackage(dir_ / "one.exe", dir_ / "scratch");
  ASSERT_EQ(pkg.problem, "");
  ASSERT_EQ(pkg.fileCabinets.size(), 3u);
  // Cabinet 0 is a.txt, touched after the epoch, so it stores the epoch; cabinet 2 is old.txt,
  // with its own older time.
  EXPECT_EQ(StoredDosTime(pkg.fileCabinets[0]), DosTime(epoch));
  EXPECT_EQ(StoredDosTime(pkg.fileCabinets[2]), DosTime(older));

  // Without the clamp each copy stores its own times.
  ASSERT_EQ(build(dir_ / "one/project", dir_ / "one.exe", "env -u SOURCE_DATE_EPOCH").exitCode, 0);
  ASSERT_EQ(build(dir_ / "elsewhere/two", dir_ / "two.exe", "env -u SOURCE_DATE_EPOCH").exitCode, 0);
  EXPECT_FALSE(ReadFile(dir_ / "one.exe") == ReadFile(dir_ / "two.exe"));
  pkg = testutil::ReadPackage(dir_ / "two.exe", dir_ / "scratch");
  EXPECT_EQ(StoredDosTime(pkg.fileCabinets[0]), DosTime(epoch + 86400 * 30 + 77));
}

// -D sets or replaces keys of the package's script before the checks; the project's setup.ini
// stays as written. A dry run reports the cabinets a build makes and writes nothing.
TEST_F(BuilderTest, DefinesChangeThePackagesScriptAndADryRunWritesNothing) {
  Source("a.txt", "alpha");
  Source("b.txt", testutil::TextData(50000, 6));
  const std::string script =
      "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n";
  Script(script);
  const std::string secondFile = " -D " + ShellQuote("Files.1=<InstallDir>\\b.txt?b.txt?Skip?No");
  // The attached form "-DCompanyName=Works=Co" splits at the first "=", so the value keeps its
  // second one. "Files.1" adds a second entry, which makes FilesCount 2.
  const std::string defines = " -D AppVersion=2.4.1 -DCompanyName=Works=Co" + secondFile + " -D " +
                              ShellQuote("Registry.0=HKEY_CURRENT_USER*?Software\\Demo*?V*?STRING*?x*?Yes*?Yes");
  testutil::RunResult run = Build(defines);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  testutil::Package pkg = Read();
  ASSERT_EQ(pkg.problem, "");
  for (const char* line : {"AppVersion=2.4.1\r\n", "CompanyName=Works=Co\r\n", "FilesCount=2\r\n",
                           "\r\n[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Demo*?V*?STRING*?x*?Yes*?Yes\r\n"})
    EXPECT_NE(pkg.setupIni.find(line), std::string::npos) << line << " in\n" << pkg.setupIni;
  // The defined AppVersion replaces the project's line instead of adding a second one.
  EXPECT_EQ(pkg.setupIni.find("AppVersion=1.0"), std::string::npos);
  ASSERT_EQ(pkg.fileCabinets.size(), 2u);
  // Defines change only the package's copy of the script.
  EXPECT_EQ(ReadFile(Project() + "/setup.ini"), script);

  // The builder's checks see the defined value.
  run = Build(" -D Uninstall=yes --strict");
  // The defined value, not the project's, is what --strict rejects.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("[Setup] Uninstall: \"yes\" is not a number"), std::string::npos) << run.output;

  // Kept so the dry run's reported package size can be compared with a real build's.
  const std::string built = ReadFile(Output());
  testutil::Run("rm -f " + ShellQuote(Output()));
  run = Build(" --dry-run" + defines);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(testutil::Run("test -e " + ShellQuote(Output())).exitCode == 0) << "the dry run wrote the package";
  for (size_t i = 0; i < 2; ++i) {
    // For key 0 the line reads "[Files] 0: <project>/a.txt -> <InstallDir>\a.txt, 5 bytes, cabinet
    // N bytes", N being the real build's cabinet size.
    const std::string line = "[Files] " + std::to_string(i) + ": " + Project() + "/" + (i ? "b.txt" : "a.txt") +
                             " -> <InstallDir>\\" + (i ? "b.txt, 50000" : "a.txt, 5") + " bytes, cabinet " +
                             std::to_string(pkg.fileCabinets[i].size()) + " bytes";
    EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
  }
  EXPECT_NE(run.output.find("package: " + std::to_string(built.size()) + " bytes, 2 files; nothing written"),
            std::string::npos) << run.output;
}

}  // namespace

