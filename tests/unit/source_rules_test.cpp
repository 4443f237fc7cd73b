// Rules of the source tree that the compiler does not check: the layers of src/ point down
// (docs/architecture.md), only the Win32 side includes <windows.h>, and every mutable global
// of the program is reset by the fixture that starts each host test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first: a file may include its own layer and those before it.
const std::vector<std::string> kLayers = {"platform", "form",      "package", "script", "install",
                                          "sysinfo",  "uninstall", "wizard",  "app"};

struct SourceLine {
  std::string file;  // relative to src/
  int number;
  std::string text;
};

std::vector<SourceLine> SourceLines(const std::vector<std::string>& extensions) {
  std::vector<SourceLine> lines;
  const fs::path src = fs::path(SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
      lines.push_back({fs::relative(entry.path(), src).generic_string(), number, text});
  }
  return lines;
}

int LayerOf(const std::string& relativePath) {
  const std::string top = relativePath.substr(0, relativePath.find('/'));
  auto found = std::find(kLayers.begin(), kLayers.end(), top);
  return found == kLayers.end() ? -1 : int(found - kLayers.begin());
}

// The verdict on one include line of a file: "" when it keeps the rules.
std::string IncludeProblem(const SourceLine& line) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::smatch match;
  if (!std::regex_search(line.text, match, kInclude)) return "";
  const std::string target = match[2];
  if (match[1] == "<") {
    const bool windows = target == "windows.h" || target == "objbase.h" || target == "shlobj.h" ||
                         target == "commctrl.h" || target == "richedit.h";
    if (windows && line.file.rfind("platform/win32/", 0) != 0) return "<" + target + "> outside src/platform/win32";
    return "";
  }
  const int from = LayerOf(line.file), to = LayerOf(target);
  if (from < 0) return "the file lies in no layer";
  if (to > from) return "\"" + target + "\" is in a higher layer than " + kLayers[size_t(from)];
  return "";
}

TEST(SourceRulesTest, IncludesPointDown) {
  for (const SourceLine& line : SourceLines({".h", ".cpp"})) {
    const std::string problem = IncludeProblem(line);
    EXPECT_EQ(problem, "") << "src/" << line.file << ":" << line.number << ": " << line.text;
  }
}

// The installation run and the script take the user's choices as a value and report progress
// through their own interface: neither reads nor writes the window model.
TEST(SourceRulesTest, TheRunAndTheScriptNeverReachIntoTheWindow) {
  static const std::regex kWindow(R"(#\s*include\s*"form/|\bForm1\b)");
  for (const SourceLine& line : SourceLines({".h", ".cpp"})) {
    if (line.file.rfind("install/", 0) != 0 && line.file.rfind("script/", 0) != 0) continue;
    EXPECT_FALSE(std::regex_search(line.text, kWindow)) << "src/" << line.file << ":" << line.number << ": " << line.text;
  }
}

// Every box passes ShowBox, which gives it its automatic answer when boxes are suppressed and
// logs it: a box shown past it would wait for nobody in an unattended run.
TEST(SourceRulesTest, EveryMessageBoxPassesTheOneWrapper) {
  static const std::regex kShow(R"(\bShowMessageBox\s*\()");
  for (const SourceLine& line : SourceLines({".h", ".cpp"})) {
    if (line.file.rfind("platform/", 0) == 0 || line.file == "package/message_box.cpp") continue;
    EXPECT_FALSE(std::regex_search(line.text, kShow)) << "src/" << line.file << ":" << line.number << ": " << line.text;
  }
}

TEST(SourceRulesTest, TheCheckerTellsUpwardIncludesFromDownwardOnes) {
  const struct {
    const char* file;
    const char* text;
    bool kept;
  } cases[] = {
      {"install/a.cpp", "#include \"script/languages.h\"", true},
      {"install/a.cpp", "#include \"install/item_kit.h\"", true},
      {"package/a.cpp", "#include \"app/startup.h\"", false},
      {"script/a.h", "  # include \"package/workdir.h\"", true},
      {"package/a.cpp", "#include \"script/ini_file.h\"", false},
      {"platform/win32/entry/winmain.cpp", "#include \"app/startup.h\"", false},
      {"platform/win32/files.cpp", "#include <windows.h>", true},
      {"install/a.cpp", "#include <windows.h>", false},
      {"install/a.cpp", "#include <string>", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IncludeProblem({c.file, 1, c.text}).empty(), c.kept) << c.file << ": " << c.text;
}

// Definitions of mutable objects at namespace scope in the program's own layers (the platform
// layer's simulation resets itself).
std::vector<std::string> MutableGlobals() {
  static const std::regex kDefinition(
      R"(^(?!(?:const|constexpr|extern|using|typedef|return|struct|class|enum|template|namespace|friend|static const)\b)[A-Za-z_][\w:<>, *&]*\s+\**(\w+)(\[[^\]]*\])?\s*(=[^;]*)?;\s*(//.*)?$)");
  std::vector<std::string> names;
  int depth = 0;
  std::string file;
  for (const SourceLine& line : SourceLines({".cpp"})) {
    if (line.file != file) file = line.file, depth = 0;
    if (line.file.rfind("platform/", 0) == 0) continue;
    std::smatch match;
    if (depth == 0 && std::regex_match(line.text, match, kDefinition)) names.push_back(line.file + " " + match[1].str());
    if (std::regex_search(line.text, std::regex(R"(^\s*namespace\b[^;]*\{)"))) continue;  // not a scope of code
    if (std::regex_search(line.text, std::regex(R"(^\}\s*//\s*namespace)"))) continue;
    depth += int(std::count(line.text.begin(), line.text.end(), '{')) -
             int(std::count(line.text.begin(), line.text.end(), '}'));
  }
  return names;
}

TEST(SourceRulesTest, EveryMutableGlobalIsResetForEachTest) {
  std::ifstream in(fs::path(SOURCE_DIR) / "tests/support/fresh_process.cpp");
  const std::string reset((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(reset.empty());
  // Seeded from the clock whenever the work folder is drawn, so no run depends on its past.
  const std::vector<std::string> selfResetting = {"package/workdir.cpp randomSeed"};
  const std::vector<std::string> globals = MutableGlobals();
  EXPECT_GT(globals.size(), 10u) << "the scan of src/ found too little to be trusted";
  for (const std::string& global : globals) {
    if (std::find(selfResetting.begin(), selfResetting.end(), global) != selfResetting.end()) continue;
    const std::string name = global.substr(global.find(' ') + 1);
    EXPECT_TRUE(std::regex_search(reset, std::regex("\\b" + name + "\\b")))
        << global << " is not reset by fixture::FreshProcess (tests/support/fresh_process.cpp)";
  }
}

}  // namespace
