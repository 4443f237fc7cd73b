// Texts in the code page of their language: UTF-8 scripts, language files and plain-text
// licences converted, 8-bit texts taken as written; plain-text licences and readmes as RTF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_fixture.h"
#include "host_util.h"
#include "mkpackage/code_pages.h"
#include "mkpackage/rtf_text.h"

namespace {

// Each case replaces the script, adds its own project files and builds with --strict. It then only
// searches for the expected bytes inside one packed file, so a case checks the converted part and
// not the whole file.
TEST_F(BuilderTest, UnicodeTextsAreWrittenInTheCodePageOfTheirLanguage) {
  // Every case's [Files] names app.exe. The file with a UTF-8 name is found only by the case whose
  // entry names it in UTF-8.
  Source("app.exe", "MZ");
  Source("B\xC3\xBC" "cher.txt", "a file with an umlaut in its name");
  const std::string files = "[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n";
  struct Case {
    const char* what;
    std::string script, options;
    std::vector<std::pair<std::string, std::string>> own;  // more files of the project
    // file is looked up by its name as packed, already in the code page. expected is searched for
    // as a substring and not compared whole.
    std::string file, expected;                            // a file of the package, and what it holds
  };
  // The two Russian cases expect two bytes from two two-byte UTF-8 sequences, because the target
  // code page follows the default language. The 8-bit cases expect their bytes unchanged, since
  // such text needs no conversion.
  const Case cases[] = {
      {"a UTF-8 script, English", "[Setup]\nAppName=B\xC3\xBC" "cherwurm\n" + files, "", {}, "setup.ini",
       "AppName=B\xFC" "cherwurm\n"},
      {"a UTF-8 script, Russian",
       "[Setup]\nLanguages=Russian\nDefaultLanguage=Russian\nAppName=\xD0\x9A\xD0\xBD\n" + files, "", {}, "setup.ini",
       "AppName=\xCA\xED\n"},
      {"a script in its code page already", "[Setup]\nAppName=B\xFC" "cherwurm\n" + files, "", {}, "setup.ini",
       "AppName=B\xFC" "cherwurm\n"},
      {"the byte order mark goes", "\xEF\xBB\xBF[Setup]\nAppName=Plain\n" + files, "", {}, "setup.ini",
       "[Setup]\nAppName=Plain\n"},
      {"a define", "[Setup]\n" + files, " -D AppName=Gr\xC3\xBC\xC3\x9F" "e", {}, "setup.ini",
       "AppName=Gr\xFC\xDF" "e"},
      {"a source named in UTF-8 finds its file",
       "[Setup]\n" + files + "1=<InstallDir>\\B\xC3\xBC" "cher.txt?B\xC3\xBC" "cher.txt?Overwrite?Yes\n", "", {},
       "setup.ini", "1=<InstallDir>\\B\xFC" "cher.txt?"},
      {"a language file by its [Info] id", "[Setup]\n" + files, "",
       {{"Polski.lng", "[Info]\r\nid=1045\r\n[Buttons]\r\n1=Dalej \xC5\xBC\r\n"}}, "Polski.lng", "1=Dalej \xBF\r\n"},
      {"a language file's name, as the language list shows it", "[Setup]\n" + files, "",
       {{"Fran\xC3\xA7" "ais.lng", "[Info]\r\nid=1036\r\n"}}, "Fran\xE7" "ais.lng", "id=1036"},
      {"L(Default).txt in the default language's", "[Setup]\nLanguages=Russian\nDefaultLanguage=Russian\n" + files, "",
       {{"L(Default).txt", "\xD0\x9A\xD0\xBD"}}, "L(Default).rtf",
       "\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
       "\r\n\\viewkind4\\uc1\\pard\\f0\\fs18\r\n\\'ca\\'ed\\par\r\n}"},
      {"LRussian.txt in Russian's, beside English", "[Setup]\nLanguages=English,Russian\n" + files, "",
       {{"LRussian.txt", "\xD0\x9A\xD0\xBD"}}, "LRussian.rtf", "\\'ca\\'ed\\par"},
      {"a text in its code page already", "[Setup]\n" + files, "", {{"R(Default).txt", "f\xFCr"}}, "R(Default).rtf",
       "f\\'fcr\\par"},
  };
  // All cases share one project folder, so each case has to leave behind only what the next case
  // overwrites.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.script);
    // The case's extra files are written before the build and unlinked right after it. The unlink
    // comes before the assertions, which can return early, so a failing case leaves no file
    // behind.
    for (const auto& [name, data] : c.own) Source(name, data);
    // options is appended after --strict. Only the define case sets it, with its own leading
    // space.
    testutil::RunResult run = Build(" --strict" + c.options);
    for (const auto& [name, data] : c.own) unlink((Project() + "/" + name).c_str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The package is read back as a map from packed file names to their contents.
    const std::map<std::string, std::string> packed = Configuration(Read());
    ASSERT_TRUE(packed.count(c.file)) << c.file;
    // The whole file is printed on failure, because only a substring was checked.
    EXPECT_NE(packed.at(c.file).find(c.expected), std::string::npos) << packed.at(c.file);
  }
}

// An RTF file wins over a text of the same name; a text whose name holds no language of the
// package is no licence or readme.
TEST_F(BuilderTest, OnlyTextsNamedForALanguageOfThePackageBecomeRichText) {
  Source("app.exe", "MZ");
  // LEnglish.txt and lenglish.RTF differ only in case, yet count as the same name. So the text is
  // left out with a note, and the RTF file is packed under its own spelling.
  Source("LEnglish.txt", "text");
  Source("lenglish.RTF", "{\\rtf1 own}");
  // These names hold no language of the package, so neither is turned into RTF. Neither appears in
  // the expected list.
  Source("LICENSE.txt", "not a licence of a language");
  Source("README.txt", "not a readme of a language");
  Source("REnglish.txt", "readme");
  Script("[Setup]\n[Files]\n0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes\n");
  testutil::RunResult run = Build(" --strict");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("note: LEnglish.txt left out: the project's LEnglish.rtf is packed"), std::string::npos)
      << run.output;
  std::vector<std::string> names;
  // The std::map is ordered byte-wise, so upper-case names sort before lower-case ones. That puts
  // "REnglish.rtf" before "lenglish.RTF". The list also holds packed files that no source of this
  // test supplies.
  for (const auto& [name, data] : Configuration(Read())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"English.lng", "REnglish.rtf", "lenglish.RTF", "setup.ini",
                                             "zxheader.bmp", "zxwizard.bmp"}));
}

TEST(PlainTextToRtfTest, ParagraphsAreJoinedAndEmptyLinesKept) {
  // The expected head for code page 1252. Each body is placed between it and the closing brace.
  const std::string head1252 =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs18\r\n";
  struct Case {
    const char* what;
    std::string text;
    int codePage;
    std::string body;  // after the head, before the closing brace
  };
  // The cases show the rules: lines of one paragraph are joined with a space, and blanks around a
  // line are trimmed. Empty and form-feed lines each become a \par of their own, trailing empty
  // lines are dropped, a tab becomes \tab, and bytes above ASCII become \'xx.
  const Case cases[] = {
      {"lines of a paragraph joined", "first line\nsecond  line\n", 1252, "first line second  line\\par\r\n"},
      {"an empty line between paragraphs", "one\r\n\r\ntwo\r\n", 1252, "one\\par\r\n\\par\r\ntwo\\par\r\n"},
      {"empty lines kept, blanks around lines dropped", "  one  \n\n \n\ttwo", 1252,
       "one\\par\r\n\\par\r\n\\par\r\ntwo\\par\r\n"},
      {"empty lines at the end dropped", "one\n\n\n", 1252, "one\\par\r\n"},
      {"a form feed is an empty line", "one\n\f\ntwo\n", 1252, "one\\par\r\n\\par\r\ntwo\\par\r\n"},
      {"RTF's own characters escaped", "a\\b {c}\td", 1252, "a\\\\b \\{c\\}\\tab d\\par\r\n"},
      {"bytes above ASCII escaped", "f\xFCr \x80", 1252, "f\\'fcr \\'80\\par\r\n"},
      // 0x5C after a lead byte is the second half of a character, not a backslash.
      {"a double-byte character's second byte", "\x83\x5C!", 932, "\\'83\\'5c!\\par\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string rtf = mkpackage::PlainTextToRtf(c.text, c.codePage);
    // For code pages other than 1252, the head is cut from the output itself, up to and including
    // "\fs18\r\n" (seven characters). Only the body is compared here, and the 932 head is checked
    // on its own below.
    const std::string head = c.codePage == 1252 ? head1252 : rtf.substr(0, rtf.find("\\fs18\r\n") + 7);
    EXPECT_EQ(rtf, head + c.body + "}\r\n");
  }
  EXPECT_NE(mkpackage::PlainTextToRtf("x", 932).find("\\ansicpg932\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset128 "),
            std::string::npos);
}

TEST(CodePageTest, LanguagesAndConversions) {
  struct {
    int id, codePage;
  } languages[] = {{1033, 1252}, {3082, 1252}, {1045, 1250}, {1049, 1251}, {0x0C1A, 1251}, {0x081A, 1250},
                   {1032, 1253}, {1055, 1254}, {1041, 932},  {2052, 936},   {1028, 950},    {1081, 0}};
  // The last id expects 0, the result for a language with no code page.
  for (const auto& l : languages) EXPECT_EQ(mkpackage::CodePageOfLanguage(l.id), l.codePage) << l.id;

  struct {
    std::string text;
    bool needs;
  } texts[] = {{"plain ASCII", false}, {"\xEF\xBB\xBFplain with a mark", true}, {"f\xC3\xBCr", true},
               {"f\xFCr (8-bit)", false}, {"\xC0\xAF (overlong)", false}, {"\xED\xA0\x80 (surrogate)", false}};
  // Only well-formed UTF-8 that holds a byte order mark or non-ASCII characters needs conversion.
  // A lone 8-bit byte, an overlong form and a surrogate all count as not UTF-8, so those texts are
  // taken as written.
  for (const auto& t : texts) EXPECT_EQ(mkpackage::NeedsConversion(t.text), t.needs) << t.text;

  // converted is preset so the test can show that a failed conversion leaves the output untouched.
  std::string converted = "unchanged", problem;
  EXPECT_FALSE(mkpackage::ToCodePage("one\ntwo \xE2\x82\xAC\nthree \xD0\x96", 1252, converted, problem));
  EXPECT_EQ(problem, "line 3: \"\xD0\x96\" (U+0416) is not in code page 1252");
  EXPECT_EQ(converted, "unchanged");
  // A text that starts with the byte order mark but holds a byte that is not UTF-8 fails. It is
  // not taken as 8-bit text.
  EXPECT_FALSE(mkpackage::ToCodePage("\xEF\xBB\xBFone\nf\xFCr", 1252, converted, problem));
  EXPECT_EQ(problem, "line 2: the byte 0xFC is not UTF-8, though the text starts with the UTF-8 byte order mark");
  EXPECT_TRUE(mkpackage::ToCodePage("two \xE2\x82\xAC", 1252, converted, problem));
  EXPECT_EQ(converted, "two \x80");
  // Mapping back to UTF-8 keeps a byte that has no character as the byte itself.
  EXPECT_EQ(mkpackage::FromCodePage("f\xFCr \x81", 1252), "f\xC3\xBCr \x81");  // 0x81 has no character
}

}  // namespace
