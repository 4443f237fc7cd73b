// Folder entries of [Files]: a source with "*" packed as one plain entry per file, sorted by
// path, the relative folders kept below the target, the entries numbered anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_fixture.h"
#include "host_util.h"

namespace {

// Nine source files are created, each holding "contents of " and its own path, so a packed file
// can be traced back to its source by its contents.
class FolderEntryTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    for (const char* name : {"bin/tool.exe", "bin/app.exe", "bin/readme.txt", "bin/sub/deep.exe", "lib/a.dat",
                             "lib/x/b.dat", "lib/x/y/c.txt", "lib/z/d.txt", "other.txt"})
      Source(name, std::string("contents of ") + name);
  }
};

TEST_F(FolderEntryTest, EachMatchingFileBecomesAnEntryOfItsOwn) {
  struct Case {
    const char* what;
    std::string setup, files;
    // The expected lines and the sources have the same length and order in every case, which the
    // loops below rely on.
    std::vector<std::string> expected;  // the package's [Files] lines without sizes
    std::vector<std::string> sources;   // in package order
  };
  // A "*" in the last part matches one folder only, so bin/sub/deep.exe is left out, while "**"
  // goes down through every level. "lib\*\*.dat" matches exactly one folder level below lib, so
  // lib/a.dat is left out. The matched relative folders go under the target, and the files are
  // sorted by path.
  const Case cases[] = {
      {"names in one folder", "", "0=<InstallDir>\\bin?bin\\*.exe?Overwrite?Yes\n",
       {"0=<InstallDir>\\bin\\app.exe?Overwrite?Yes", "1=<InstallDir>\\bin\\tool.exe?Overwrite?Yes"},
       {"bin/app.exe", "bin/tool.exe"}},
      {"a whole tree, the target with its backslash", "", "0=<InstallDir>\\lib\\?lib/**?Skip?No\n",
       {"0=<InstallDir>\\lib\\a.dat?Skip?No", "1=<InstallDir>\\lib\\x\\b.dat?Skip?No",
        "2=<InstallDir>\\lib\\x\\y\\c.txt?Skip?No", "3=<InstallDir>\\lib\\z\\d.txt?Skip?No"},
       {"lib/a.dat", "lib/x/b.dat", "lib/x/y/c.txt", "lib/z/d.txt"}},
      {"names at any depth", "", "0=<InstallDir>\\t?lib\\**\\*.txt?Ask?Yes?more\n",
       {"0=<InstallDir>\\t\\x\\y\\c.txt?Ask?Yes?more", "1=<InstallDir>\\t\\z\\d.txt?Ask?Yes?more"},
       {"lib/x/y/c.txt", "lib/z/d.txt"}},
      {"a wildcard folder", "", "0=<InstallDir>?lib\\*\\*.dat?Overwrite?Yes\n",
       {"0=<InstallDir>\\x\\b.dat?Overwrite?Yes"}, {"lib/x/b.dat"}},
      // An empty key goes; the plain entries keep their places; the project's count follows.
      {"between plain entries, counted", "FilesCount=4\n",
       "0=<InstallDir>\\other.txt?other.txt?Overwrite?Yes\n1=<InstallDir>\\bin?bin\\*.exe?Overwrite?No\n2=\n"
       "3=<InstallDir>\\last.txt?other.txt?Skip?Yes\n",
       {"0=<InstallDir>\\other.txt?Overwrite?Yes", "1=<InstallDir>\\bin\\app.exe?Overwrite?No",
        "2=<InstallDir>\\bin\\tool.exe?Overwrite?No", "3=<InstallDir>\\last.txt?Skip?Yes"},
       {"other.txt", "bin/app.exe", "bin/tool.exe", "other.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script("[Setup]\nAppName=Folders\n" + c.setup + "[Files]\n" + c.files);
    testutil::RunResult run = Build(" --strict");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    testutil::Package pkg = Read();
    ASSERT_EQ(pkg.problem, "");
    EXPECT_EQ(FileLines(pkg.setupIni), c.expected) << pkg.setupIni;
    // FilesCount must equal the number of entries after expansion. In the counted case, the empty
    // key 2 drops out and bin\*.exe gives two entries, so the count comes to four again.
    EXPECT_NE(pkg.setupIni.find("FilesCount=" + std::to_string(c.expected.size()) + "\n"), std::string::npos)
        << pkg.setupIni;
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < c.sources.size(); ++i) {
      const std::string& line = c.expected[i];
      // The cabinet name is the part after the last backslash of the target. For example,
      // "1=<InstallDir>\bin\app.exe?Overwrite?No" gives "app.exe".
      const std::string target = line.substr(0, line.find('?'));
      files.emplace_back(target.substr(target.rfind('\\') + 1), ReadFile(Project() + "/" + c.sources[i]));
    }
    ExpectCabinets(pkg, files);

    // A dry run lists the same entries, each with its source.
    run = Build(" --dry-run");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const std::string& line = c.expected[i];
      // For that line the listing expected is "[Files] 1: <project>/bin/app.exe ->
      // <InstallDir>\bin\app.exe, ". The key comes before '=', and the target lies between '=' and
      // the first '?'.
      const std::string listed = "[Files] " + line.substr(0, line.find('=')) + ": " + Project() + "/" + c.sources[i] +
                                 " -> " + line.substr(line.find('=') + 1, line.find('?') - line.find('=') - 1) + ", ";
      EXPECT_NE(run.output.find(listed), std::string::npos) << listed << " in\n" << run.output;
    }
  }
}

}  // namespace
