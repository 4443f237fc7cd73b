// mkpackage: builds a setup package from a project folder. Exit codes: 0 the package was
// written, 1 an error (nothing written), 2 a usage error, 8 the preview program beside the tool
// cannot be run.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mkpackage/builder.h"
#include "mkpackage/builtin_languages.h"

namespace {

// Printed after each usage error and at the start of --help.
const char kUsage[] =
    "usage: mkpackage PROJECT_DIR -o OUT.exe [--stub PATH] [--uninstaller PATH] [--strict]\n"
    "                 [-D KEY=VALUE]... [--dry-run] [--help]\n"
    "       mkpackage --preview SETUP.exe [--json] [machine options] (see mkpackage --preview --help)\n";

const char kHelp[] =
    "Builds a setup package: the setup program with the project's files appended.\n"
    "\n"
    "  PROJECT_DIR   folder holding setup.ini, the language files (*.lng), zxwizard.bmp,\n"
    "                zxheader.bmp, the licence and readme (L*.rtf / R*.rtf, or plain text as\n"
    "                L<Language>.txt, L(Default).txt, R...), and the files to install\n"
    "  -o OUT.exe    the package to write (replaced only when the build succeeds)\n"
    "  --stub PATH   the setup program (default: ../win/setup.exe beside this tool)\n"
    "  --uninstaller PATH  the uninstaller a project with Uninstall=1 gets as\n"
    "                <InstallDir>\\Uninstall.exe when its [Files] name none (default:\n"
    "                ../win/Uninstall.exe beside this tool)\n"
    "  --strict      treat warnings as errors\n"
    "  -D KEY=VALUE  sets or replaces a [Setup] key (-D AppVersion=2.4.1) before the checks;\n"
    "                -D Section.Key=VALUE a key of another section; setup.ini is not changed\n"
    "  --dry-run     prints what would be packed (files, sizes, cabinets) and writes nothing;\n"
    "                -o is not needed\n"
    "  --help        this text\n"
    "\n"
    "In setup.ini, the second field of each [Files] entry names the source file, relative to\n"
    "PROJECT_DIR: 0=<InstallDir>\\bin\\app.exe?bin/app.exe?Overwrite?Yes\n"
    "The package's setup.ini holds the length of the file's cabinet there instead, and\n"
    "FilesCount and FilesSize (the sum of the files' sizes) unless the project sets them.\n"
    "Without FilesCount, the [Files] keys 0, 1, 2, ... up to the first gap are packed.\n"
    "A source with * stands for every file it matches, each packed as an entry of its own\n"
    "below the target folder: 1=<InstallDir>\\bin?bin\\*.dll?Overwrite?Yes, and ** for any\n"
    "depth of folders: 2=<InstallDir>\\lib?lib\\**?Overwrite?Yes.\n"
    "\n"
    "[Setup] Languages=English,German (or -D Languages=English,German) packs those built-in\n"
    "languages; without it, a project without *.lng files gets all of them. A project without\n"
    "zxwizard.bmp (500 x 314) or zxheader.bmp (498 x 55) gets a built-in picture instead.\n"
    "A UTF-8 setup.ini, *.lng or *.txt is converted to its language's code page (setup.ini and\n"
    "L(Default).txt to DefaultLanguage's); other texts are taken as written in it.\n"
    "\n"
    "Stored times are the files' modification times; with SOURCE_DATE_EPOCH set (seconds since\n"
    "1970), later times are stored as that time. The rewritten setup.ini and the files the tool\n"
    "supplies carry the project's setup.ini time. The same project gives the same package, byte\n"
    "for byte, whatever its folder or the time of the build (in the same time zone: stored times\n"
    "are local times).\n"
    "\n"

    "Exit codes: 0 written, 1 error (nothing written), 2 usage error, 8 the preview program\n"
    "beside this tool cannot be run.\n"
    "\n"
    "Built-in languages:";

// Reports the problem and the usage on stderr; main passes on the return value 2 as the usage exit
// code.
int Usage(const char* problem) {
  std::fprintf(stderr, "mkpackage: %s\n%s", problem, kUsage);
  return 2;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// --preview runs the setup's own engine, which lives in a program of its own beside this one
// (it is built over the simulated Windows, the builder over the host's files).
[[noreturn]] void RunPreviewTool(char** argv);

// RunPreviewTool never returns, so this int function needs no return statement.
int RunPreview(char** argv) {
  RunPreviewTool(argv);
}

void RunPreviewTool(char** argv) {
  // Looks for the preview program in the folder of this executable through /proc/self/exe.
  // readlink does not terminate the path, so its length n is used. When readlink fails, rfind
  // finds no slash, the prefix is empty, and "mkpackage-preview" is taken relative to the current
  // folder.
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string tool = n > 0 ? std::string(self, size_t(n)) : "";
  tool = tool.substr(0, tool.rfind('/') + 1) + "mkpackage-preview";
  // execv replaces the process, so stdout is flushed first; without it, help text still in the
  // buffer would be lost.
  std::fflush(stdout);
  ::execv(tool.c_str(), argv);
  // Reached only when execv fails.
  std::fprintf(stderr, "mkpackage: cannot run the preview %s\n", tool.c_str());
  std::exit(8);
}

}  // namespace

int main(int argc, char** argv) {
  // A "--preview" anywhere on the command line hands the whole command to the preview program
  // before any other option is read.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--preview") return RunPreview(argv);
  mkpackage::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      // Prints the built-in languages after the help, dropping ".lng" as LanguageName does: "
      // English, German".
      for (size_t n = 0; n < mkpackage::kBuiltinLanguageCount; ++n) {
        const std::string name = mkpackage::kBuiltinLanguages[n].name;
        std::printf("%s %s", n ? "," : "", name.substr(0, name.size() - 4).c_str());
      }
      std::fputs("\n\n", stdout);
      // The preview's options, from the preview itself.
      char preview[] = "--preview", help[] = "--help";
      char* previewHelp[] = {argv[0], preview, help, nullptr};
      // The help ends by starting the preview program with --help, so this branch does not return;
      // if that fails, the tool exits with 8.
      RunPreviewTool(previewHelp);
    } else if (arg == "-o" || arg == "--stub" || arg == "--uninstaller") {
      // An option that needs a path but comes last is a usage error; otherwise the matching field
      // takes the next argument.
      if (i + 1 == argc) return Usage((arg + " needs a path").c_str());
      (arg == "-o" ? options.output : arg == "--stub" ? options.stub : options.uninstaller) = argv[++i];
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg.compare(0, 2, "-D") == 0) {
      std::string define = arg.substr(2);
      if (define.empty()) {
        if (i + 1 == argc) return Usage("-D needs KEY=VALUE");
        define = argv[++i];
      }
      // Only the first "=" and the first "." of the name split it, so the value may hold either.
      // "Files.3=x" gives section "Files", key "3" and value "x"; "AppVersion=2.4.1" gives section
      // "Setup".
      const size_t equals = define.find('=');
      const std::string name = define.substr(0, equals);
      const size_t dot = name.find('.');
      mkpackage::BuildOptions::Define d;
      d.section = dot == std::string::npos ? "Setup" : name.substr(0, dot);
      d.key = dot == std::string::npos ? name : name.substr(dot + 1);
      // Refuses a define without "=", one with an empty section or key (".K=v", "S.=v", "=v"), and
      // one with a bracket in its name.
      if (equals == std::string::npos || d.section.empty() || d.key.empty() ||
          name.find_first_of("[]") != std::string::npos)
        return Usage(("-D " + define + ": write KEY=VALUE or Section.Key=VALUE").c_str());
      d.value = define.substr(equals + 1);
      options.defines.push_back(d);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else if (options.projectDir.empty()) {
      options.projectDir = arg;
    } else {
      return Usage("more than one project folder");
    }
  }
  // Only a dry run can do without -o, since it writes nothing.
  if (options.projectDir.empty()) return Usage("no project folder");
  if (options.output.empty() && !options.dryRun) return Usage("no output (-o OUT.exe)");
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // Only a whole non-negative decimal number is accepted. An empty value, trailing characters
    // such as "12s", or a negative number end the run with exit code 1 before anything is built.
    if (!*epoch || *end || seconds < 0) {
      std::fprintf(stderr, "mkpackage: error: SOURCE_DATE_EPOCH \"%s\" is not a number of seconds\n", epoch);
      return 1;
    }
    options.clampTime = seconds;
  }
  // Without --stub, a stub must exist beside the tool. An empty result from DefaultStubPath is
  // reported with a description instead of a path.
  if (options.stub.empty()) {
    const std::string beside = mkpackage::DefaultStubPath();
    if (beside.empty() || !Exists(beside)) {
      std::fprintf(stderr, "mkpackage: error: no stub at %s; build it or give --stub PATH\n",
                   beside.empty() ? "../win/setup.exe beside the tool" : beside.c_str());
      return 1;
    }
    options.stub = beside;
  }

  // The uninstaller path is not checked here; its default is used as given.
  if (options.uninstaller.empty()) options.uninstaller = mkpackage::DefaultUninstallerPath();

  // Progress once a second while a large project is packed, and its end when any was shown.
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  bool shown = false;
  options.progress = [&last, &shown](const mkpackage::Progress& p) {
    const Clock::time_point now = Clock::now();
    const bool finished = p.filesDone == p.filesTotal;
    // The final report prints only if an earlier report was shown, so a quick build stays silent;
    // other reports come at most once a second. For example, 10 of 10 done with nothing shown
    // before prints nothing.
    if (finished ? !shown : now - last < std::chrono::seconds(1)) return;
    last = now;
    shown = true;
    // Sizes are shown in MB of 1048576 bytes with one decimal: 3670016 bytes print as 3.5.
    std::fprintf(stderr, "mkpackage: %zu of %zu files, %.1f of %.1f MB\n", p.filesDone, p.filesTotal,
                 double(p.bytesDone) / 1048576.0, double(p.bytesTotal) / 1048576.0);
  };

  const mkpackage::BuildResult result = mkpackage::BuildPackage(options);
  // Under --strict, warnings are labelled as errors; whether they fail the build is up to
  // BuildPackage, through result.ok.
  const char* warningKind = options.strict ? "error" : "warning";
  for (const std::string& n : result.notes) std::fprintf(stderr, "mkpackage: note: %s\n", n.c_str());
  for (const std::string& w : result.warnings) std::fprintf(stderr, "mkpackage: %s: %s\n", warningKind, w.c_str());
  for (const std::string& e : result.errors) std::fprintf(stderr, "mkpackage: error: %s\n", e.c_str());
  // The messages are printed before the exit code is chosen, so a failed build still shows its
  // notes and warnings.
  if (!result.ok) return 1;
  // A dry run prints its plan to stdout, while the messages and the success line go to stderr.
  if (options.dryRun) {
    std::printf("configuration cabinet: %llu bytes:", static_cast<unsigned long long>(result.configurationSize));
    for (const std::string& name : result.configurationFiles) std::printf(" %s", name.c_str());
    std::printf("\n");
    for (const mkpackage::PlannedFile& f : result.files)
      std::printf("[Files] %s: %s -> %s, %llu bytes, cabinet %llu bytes\n", f.key.c_str(), f.source.c_str(),
                  f.target.c_str(), static_cast<unsigned long long>(f.size),
                  static_cast<unsigned long long>(f.cabinetSize));
    std::printf("package: %llu bytes, %zu files; nothing written (dry run)\n",
                static_cast<unsigned long long>(result.packageSize), result.filesPacked);
    return 0;
  }
  std::fprintf(stderr, "mkpackage: wrote %s: %zu files, %llu bytes\n", options.output.c_str(), result.filesPacked,
               static_cast<unsigned long long>(result.packageSize));
  return 0;
}
