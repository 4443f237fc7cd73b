// The builder run as the command it is, on a project in a temporary folder with one language
// and the two pictures of its own; its package read back by the layout.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host_util.h"

using testutil::ReadFile;
using testutil::ShellQuote;
using testutil::TempDir;
using testutil::WriteFile;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(stub_, testutil::FakeStub(4096));
    WriteFile(dir_ / "project/English.lng", "[Info]\r\nid=1033\r\n");
    WriteFile(dir_ / "project/zxwizard.bmp", testutil::RandomBitmap(40, 30, 1));
    WriteFile(dir_ / "project/zxheader.bmp", testutil::RandomBitmap(20, 8, 2));
  }

  std::string Project() const { return dir_ / "project"; }
  std::string Output() const { return dir_ / "out/setup-package.exe"; }
  void Script(const std::string& text) { WriteFile(Project() + "/setup.ini", text); }
  void Source(const std::string& name, const std::string& data) { WriteFile(Project() + "/" + name, data); }

  testutil::RunResult Build(const std::string& extra = "") {
    testutil::Run("mkdir -p " + ShellQuote(dir_ / "out"));
    return testutil::Run(std::string(MKPACKAGE_PATH) + " " + ShellQuote(Project()) + " -o " + ShellQuote(Output()) +
                         " --stub " + ShellQuote(stub_) + extra);
  }

  testutil::Package Read() {
    testutil::Run("mkdir -p " + ShellQuote(dir_ / "scratch"));
    return testutil::ReadPackage(Output(), dir_ / "scratch");
  }

  // Each cabinet holds its one file, byte for byte, for cabextract and for libmspack.
  void ExpectCabinets(const testutil::Package& pkg, const std::vector<std::pair<std::string, std::string>>& files) {
    ASSERT_EQ(pkg.fileCabinets.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string path = dir_ / "scratch/file.cab";
      WriteFile(path, pkg.fileCabinets[i]);
      EXPECT_EQ(testutil::CheckWithCabextract(path, {files[i]}, dir_ / "scratch"), "") << files[i].first;
    }
  }

  // The configuration cabinet's files by name, as libmspack reads them.
  std::map<std::string, std::string> Configuration(const testutil::Package& pkg) {
    WriteFile(dir_ / "scratch/config.cab", pkg.configuration);
    std::string problem;
    std::map<std::string, std::string> files;
    for (const testutil::CabFile& f : testutil::ReadWithMspack(dir_ / "scratch/config.cab", dir_ / "scratch", problem))
      files[f.name] = f.data;
    EXPECT_EQ(problem, "");
    return files;
  }

  // The [Files] lines of the package's script, each without its cabinet's size.
  static std::vector<std::string> FileLines(const std::string& setupIni) {
    std::vector<std::string> lines;
    size_t at = setupIni.find("[Files]");
    if (at == std::string::npos) return lines;
    at = setupIni.find('\n', at);
    while (at != std::string::npos && at + 1 < setupIni.size() && setupIni[at + 1] != '[') {
      const size_t end = setupIni.find('\n', at + 1);
      std::string line = setupIni.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find('?'), second = line.find('?', first + 1);
      if (second != std::string::npos) line.erase(first, second - first);
      if (!line.empty()) lines.push_back(line);
      at = end;
    }
    return lines;
  }

  TempDir dir_;
  std::string stub_ = dir_ / "stub.exe";
};
