// The package's languages: the built-in ones a project chooses, its own files, and the check
// that DefaultLanguage names one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_fixture.h"
#include "host_util.h"

namespace {

// Reads the reference copy of a built-in language file from the source tree by its file name, such
// as "German.lng"; the packed bytes are compared with it.
std::string BuiltIn(const std::string& name) {
  return ReadFile(std::string(SOURCE_DIR) + "/tools/resources/languages/" + name);
}

// A language file of the project's own, with CRLF lines; the case using it expects these bytes to
// be packed in place of the built-in German.
const char kOwnGerman[] = "[Info]\r\nid=1031\r\n[Buttons]\r\n1=Weiter\r\n";

// Each case builds with --strict, collects the .lng entries of the package's configuration in the
// order Configuration yields them, and checks both the list of names and each file's bytes.
TEST_F(BuilderTest, ChosenBuiltInLanguagesAreTheOnlyOnesPacked) {
  // Removed once so that only a case's own German.lng can be a language file of the project; the
  // last case relies on that to get all eight built-in languages.
  unlink((Project() + "/English.lng").c_str());
  Source("app.exe", "MZ");
  struct Case {
    const char* what;
    std::string setup, options, ownGerman;
    std::vector<std::string> languages;  // the package's *.lng files, each the built-in one but German
  };
  const Case cases[] = {
      {"two by name", "Languages=English,German\n", "", "", {"English.lng", "German.lng"}},
      {"any case, blanks, a name twice", "Languages= german ,ENGLISH,German\nDefaultLanguage=German\n", "", "",
       {"English.lng", "German.lng"}},
      {"by the option", "", " -D Languages=Russian -D DefaultLanguage=Russian", "", {"Russian.lng"}},
      {"the project's own file wins", "Languages=English,German\n", "", kOwnGerman, {"English.lng", "German.lng"}},
      {"all without a choice or a file of the project's", "", "", "",
       {"English.lng", "French.lng", "German.lng", "Italian.lng", "Polish.lng", "Portuguese (Brazil).lng",
        "Russian.lng", "Spanish.lng"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed at the start of each case so a German.lng written by an earlier case does not carry
    // into the next.
    unlink((Project() + "/German.lng").c_str());
    if (!c.ownGerman.empty()) Source("German.lng", c.ownGerman);
    Script("[Setup]\n" + c.setup + "[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n");
    testutil::RunResult run = Build(" --strict" + c.options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> packed;
    for (const auto& [name, data] : Configuration(Read())) {
      // The size check keeps compare from starting before the beginning of a name shorter than
      // ".lng".
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lng") != 0) continue;
      packed.push_back(name);
      // The expected bytes are the project's German when the case supplies one, otherwise the
      // built-in file of the same name.
      EXPECT_EQ(data, name == "German.lng" && !c.ownGerman.empty() ? c.ownGerman : BuiltIn(name)) << name;
    }
    EXPECT_EQ(packed, c.languages);
  }
}

// A misspelt name fails even without --strict: exit code 1, no package, and a message naming the
// nearest built-in name ("Germn" gives German) followed by the list of built-in languages.
TEST_F(BuilderTest, AnUnknownLanguageNameIsAnErrorNamingTheNearest) {
  Source("app.exe", "MZ");
  Script("[Setup]\nLanguages=English,Germn\n[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n");
  testutil::RunResult run = Build();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("error: [Setup] Languages: \"Germn\" is no built-in language (nearest: German); "
                            "the built-in languages: English, French, German"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(testutil::Exists(Output()));
}

// The setup finds language files without regard to case; a name that matches none leaves it
// with no language to start in.
TEST_F(BuilderTest, DefaultLanguageMustNameALanguageOfThePackage) {
  Source("app.exe", "MZ");
  struct Case {
    const char* what;
    std::string setup;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"a typing error", "DefaultLanguage=Englsh\n",
       "[Setup] DefaultLanguage: \"Englsh\" names no language file of the package (nearest: English)"},
      {"the default, English, not packed", "Languages=Russian,Polish\n",
       "[Setup] DefaultLanguage: \"English\" (the default) names no language file of the package (nearest: "},
      {"a chosen language left out", "Languages=Russian\nDefaultLanguage=Spanish\n",
       "[Setup] DefaultLanguage: \"Spanish\" names no language file of the package (nearest: "},
      {"another case", "DefaultLanguage=english\n", ""},
      {"a chosen built-in language", "Languages=Russian\nDefaultLanguage=Russian\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case so that only cases without a Languages line get a project
    // English.lng, written on the next line.
    unlink((Project() + "/English.lng").c_str());
    if (c.setup.find("Languages=") == std::string::npos) Source("English.lng", "[Info]\r\nid=1033\r\n");
    Script("[Setup]\n" + c.setup + "[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n");
    testutil::RunResult run = Build();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // An empty warning means the build must not mention DefaultLanguage at all.
    if (*c.warning == '\0') {
      EXPECT_EQ(run.output.find("DefaultLanguage"), std::string::npos) << run.output;
      continue;
    }
    EXPECT_NE(run.output.find(std::string("warning: ") + c.warning), std::string::npos) << run.output;
    // The same project with --strict must fail with exit code 1, reporting the same text as an
    // error.
    run = Build(" --strict");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("error: ") + c.warning), std::string::npos) << run.output;
  }
}

}  // namespace
