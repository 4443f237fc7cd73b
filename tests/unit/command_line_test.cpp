// The switches of the command line: "/s" only as the first argument and exactly; every other
// switch anywhere and in any case, with its value in quotes or not; unknown ones kept for the log.
#include <gtest/gtest.h>

#include "package/command_line.h"
#include "platform/text.h"

namespace {

// The parse as one line, so that a case states all of it.
std::string Described(const CommandLine& c) {
  std::string d;
  if (c.silent) d += "silent ";
  if (c.suppressBoxes) d += "suppress ";
  if (c.noRestart) d += "norestart ";
  if (c.log) d += "log[" + c.logFile + "] ";
  if (c.folderGiven) d += "dir[" + c.folder + "] ";
  if (!c.language.empty()) d += "lang[" + c.language + "] ";
  for (const std::string& arg : c.ignored) d += "ignored[" + arg + "] ";
  return d;
}

TEST(CommandLineTest, SwitchesAreReadAnywhereInAnyCaseAndSIsExactAndFirst) {
  struct Case {
    const char* commandLine;  // as Windows hands it over, after the program's name
    const char* parsed;
  } cases[] = {
      {"", ""},
      {"/s", "silent "},
      {"/S", "ignored[/S] "},                // "/s" keeps its exact case
      {"/LOG /s", "log[] ignored[/s] "},      // and counts first only
      {"/s /s", "silent ignored[/s] "},
      {"/VERYSILENT", "silent "},
      {"/silent", "silent "},
      {"/Silent=1", "ignored[/Silent=1] "},   // a switch without a value takes none
      {"/SuppressMsgBoxes /NORESTART /SP-", "suppress norestart "},
      {"/LOG", "log[] "},
      {"/log=C:\\logs\\setup.log", "log[C:\\logs\\setup.log] "},
      {"/LOG=\"C:\\my logs\\setup.log\"", "log[C:\\my logs\\setup.log] "},
      {"\"/LOG=C:\\my logs\\a.log\"", "log[C:\\my logs\\a.log] "},
      {"/DIR=\"C:\\Program Files\\Wren\"", "dir[C:\\Program Files\\Wren] "},
      {"/dir=", "dir[] "},                   // given, and empty: refused as a folder later
      {"/DIR", "ignored[/DIR] "},             // no value, no folder
      {"/LANG=german", "lang[german] "},
      {"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- /LOG=\"C:\\logs\\setup.log\" /DIR=\"C:\\Elsewhere\"",
       "silent suppress norestart log[C:\\logs\\setup.log] dir[C:\\Elsewhere] "},
      {"/s /x=1 extra \"two words\"", "silent ignored[/x=1] ignored[extra] ignored[two words] "},
      {"  /s\t/LOG  ", "silent log[] "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = text::SplitArguments(c.commandLine);
    EXPECT_EQ(Described(ParseCommandLine(args)), c.parsed) << c.commandLine;
  }
}

TEST(CommandLineTest, AnArgumentSplitElsewhereMayStillHoldItsQuotes) {
  EXPECT_EQ(ParseCommandLine({"/LOG=\"C:\\a b\\c.log\""}).logFile, "C:\\a b\\c.log");
  EXPECT_EQ(ParseCommandLine({"/DIR=\"C:\\x"}).folder, "\"C:\\x");  // an unbalanced quote stays
}

TEST(CommandLineTest, QuotesGroupBlanksAndAreDroppedAsWindowsProgramsDoIt) {
  EXPECT_EQ(text::SplitArguments("\"C:\\Program Files\\setup.exe\" a\"b c\"d \"\" e"),
            (std::vector<std::string>{"C:\\Program Files\\setup.exe", "ab cd", "", "e"}));
  // A tool that quotes an argument holding quotes escapes them with a backslash; backslashes
  // before a quote are halved, others are kept.
  EXPECT_EQ(text::SplitArguments("\"/LOG=\\\"C:\\x.log\\\"\" a\\\\b \"C:\\dir\\\\\" \\\\\\\"q"),
            (std::vector<std::string>{"/LOG=\"C:\\x.log\"", "a\\\\b", "C:\\dir\\", "\\\"q"}));
  // What the uninstaller hands its copy comes back unchanged.
  const std::vector<std::string> args = {"/from=C:\\", "a b", "q\"x", "", "C:\\dir\\", "\\\\server\\share"};
  std::string line;
  for (const std::string& arg : args) line += text::QuoteArgument(arg) + " ";
  EXPECT_EQ(text::SplitArguments(line.c_str()), args) << line;
}

}  // namespace
