// Building a setup package from a project folder.
//
// The project folder holds setup.ini as the author writes it: the second field of each
// [Files] entry names the source file, relative to the folder ("\" and "/" both separate
// folders), where the package's copy holds the length of the file's cabinet. The package:
//
//   stub                  the setup program, padded with zero bytes to 250,368 when shorter
//   size field            ten decimal digits: L, the length of the configuration cabinet
//   configuration cabinet setup.ini as rewritten, then the language files, zxwizard.bmp,
//                         zxheader.bmp, L*.rtf, R*.rtf (flat), sorted by name
//   per-file cabinets     one per non-empty [Files] entry 0 .. FilesCount - 1, in key order
//   trailer               ten decimal digits: the position of the size field
//
// A [Files] source with "*" is a folder entry (folder_entries.h): one plain entry for each file
// it matches takes its place, and the entries are numbered anew from 0.
//
// FilesCount: the project's value when it sets one; otherwise the number of [Files] keys
// "0", "1", ... that follow one another from "0" without a gap (an empty key counts, as the
// setup passes over it). FilesSize: the project's value when it sets one; otherwise the sum of
// the source files' sizes. Every other line of setup.ini stays as written.
//
// What the setup cannot start without comes from the tool when the project folder lacks it,
// each piece on its own, and a project's own file always wins: the languages of languages.h
// (all the built-in ones for a project without a choice or a file of its own); with no
// zxwizard.bmp or no zxheader.bmp, a picture the tool paints (default_pictures.h). Each fallback
// is noted. L<Language>.txt, L(Default).txt, R... become RTF files (rtf_text.h) unless an RTF
// file of the name is there.
//
// Texts: setup.ini and L(Default).txt in the code page of DefaultLanguage's file, each language
// file and L<Language>.txt in its language's (code_pages.h), the configuration files' names in
// the script's; a DefaultLanguage that names no language file of the package is a warning.
//
// A project with [Setup] Uninstall=1 whose [Files] have no entry for "<InstallDir>\Uninstall.exe"
// gets one (exist mode Overwrite, removed on uninstallation) after its last file, with the
// uninstaller of the options; FilesCount, when the project sets it, counts it.
//
// A project with [Setup] PerUser=1 gets the stub and that uninstaller (or the project's own
// "<InstallDir>\Uninstall.exe") with the execution level asInvoker (execution_level.h), and
// warnings for what a setup without administrator rights cannot do (checks.h).
//
// Stored times: each file's modification time, but never later than the clamp time when one
// is given (SOURCE_DATE_EPOCH); the rewritten setup.ini and the files the tool supplies carry
// the project's setup.ini time, so nothing holds the time of the build and the same project
// gives the same package byte for byte.
//
// On an error nothing is changed on disk: the package is written to a temporary file beside
// the output and renamed over it at the end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkpackage {

struct Progress {
  size_t filesDone, filesTotal;
  uint64_t bytesDone, bytesTotal;
};

struct BuildOptions {
  std::string projectDir;
  std::string output;
  std::string stub;
  // The uninstaller a project with Uninstall=1 gets in its installation folder when its [Files]
  // name none ("" when the project must name its own).
  std::string uninstaller;
  bool strict = false;      // warnings are errors
  // Keys set or replaced before the checks: {section, key, value} ("-D Section.Key=VALUE").
  struct Define {
    std::string section, key, value;
  };
  std::vector<Define> defines;
  // Stored times later than this are stored as this (SOURCE_DATE_EPOCH); -1: none.
  int64_t clampTime = -1;
  bool dryRun = false;      // everything but writing: the plan and the sizes, no output
  int level = 9;            // zlib level
  std::function<void(const Progress&)> progress;  // called as the files are packed
};

// What a package holds, as a dry run reports it.
struct PlannedFile {
  std::string key, source, target;
  uint64_t size = 0, cabinetSize = 0;
};

struct BuildResult {
  bool ok = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // with strict set, these are also errors
  std::vector<std::string> notes;     // what the tool supplied in the project's place
  size_t filesPacked = 0;
  uint64_t packageSize = 0;
  std::vector<PlannedFile> files;                 // the per-file cabinets, in package order
  std::vector<std::string> configurationFiles;    // the configuration cabinet's files, in order
  uint64_t configurationSize = 0;                 // the configuration cabinet's length
};

BuildResult BuildPackage(const BuildOptions& options);

// The stub beside the tool: build/win/setup.exe for build/host/mkpackage; empty when the tool
// cannot find its own path. The uninstaller beside it: build/win/Uninstall.exe.
std::string DefaultStubPath();
std::string DefaultUninstallerPath();

}  // namespace mkpackage
