// mkpackage --preview: what a finished setup would do on a described machine. The setup's own
// start-up and installation run on a simulated Windows in a temporary folder that is removed
// at the end; commands are listed, never run. The exit code is the setup's own (0 to 6), 8 when
// the preview cannot run, 9 when the setup kept asking the same questions.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "preview/machine.h"
#include "preview/preview.h"
#include "preview/report.h"

namespace {

// Exit codes of the preview itself, above the setup's own 0 to 6; main returns kKeptAsking for any
// negative code left in the report.
constexpr int kCannotRun = 8;
constexpr int kKeptAsking = 9;

// Printed to stderr before an unknown option or a missing setup, and at the top of the help text.
const char kUsage[] =
    "usage: mkpackage --preview SETUP.exe [--json] [--windows VERSION] [--bits 32|64]\n"
    "                 [--rights admin|poweruser|user|system] [--language ID] [--user NAME] [--offline]\n"
    "                 [--machine FILE] [--install-dir PATH] [--group NAME] [--no-group]\n"
    "                 [--no-desktop] [--no-quick-launch]\n";

// Prints the problem on stderr with the tool's prefix and returns the exit code, so each caller
// can write return Fail(...).
int Fail(const std::string& problem) {
  std::fprintf(stderr, "mkpackage: %s\n", problem.c_str());
  return kCannotRun;
}

void PrintHelp() {
  std::printf("%s", kUsage);
  std::printf(
      "\n--preview runs the setup's own start-up and installation on a simulated Windows and prints\n"
      "what it would do: requirement checks, wizard pages, files, folders, shortcuts, registry and INI\n"
      "values, associations, other items, commands (listed, never run), the uninstall log and the\n"
      "installed-programs entry. Nothing outside a temporary folder is touched.\n"
      "\n"
      "  --json             JSON instead of text (docs/preview-json.md)\n"
      "  --windows VERSION  %s (default 10)\n"
      "  --bits 32|64       32- or 64-bit Windows (default 64)\n"
      "  --rights R         admin, poweruser, user or system (the system account; default admin)\n"
      "  --language ID      the system's language identifier (default 1033)\n"
      "  --user NAME        the user's profile folder name (default User)\n"
      "  --offline          no Internet connection\n"
      "  --machine FILE     existing files, folders, registry values, running programs, the\n"
      "                     system's folders and the options above (docs/authoring.md)\n"
      "  --install-dir PATH the installation folder as the user would choose it\n"
      "  --group NAME       the program group as the user would choose it\n"
      "  --no-group, --no-desktop, --no-quick-launch   the group page's boxes\n"
      "\n"
      "Exit codes: the setup's own (0 completed, 1 corrupted, 2 requirement not met, 3 declined,\n"
      "4 failed, 5 cancelled, 6 items failed), 8 the preview cannot run, 9 the setup kept asking.\n",
      preview::KnownWindowsVersions());
}

}  // namespace

// Parses the arguments in three passes: help anywhere wins, then the machine file, then every
// other option in order. Later options overwrite earlier ones, so "--bits 32 --bits 64" gives 64.
int main(int argc, char** argv) {
  // A separate first pass, so --help or -h prints the help and exits 0 even when other arguments
  // would be rejected.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return PrintHelp(), 0;
  }
  std::string setup, machineFile;
  bool json = false;
  preview::MachineOptions machine;
  preview::WizardAnswers choices;
  // The machine file first, so that the command line's options win over its [Machine] section.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--machine") machineFile = argv[i + 1];
  std::string error;
  // The loop above keeps the last --machine value. A --machine that is the final argument has no
  // value, so machineFile stays empty and no file is read.
  if (!machineFile.empty() && !preview::ReadMachineSection(machineFile, machine, error)) return Fail(error);
  // Stored in the options so DescribeMachine can use the file's entries when it sets up the
  // machine.
  machine.machineFile = machineFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument into `into` and moves i past it. It returns false when the option is
    // the last argument, so an option that needs a value fails instead of reading past argv.
    auto value = [&](std::string& into) {
      if (i + 1 == argc) return false;
      into = argv[++i];
      return true;
    };
    std::string number;
    if (arg == "--preview") {
      if (!value(setup)) return Fail("--preview needs the setup file");
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--windows") {
      if (!value(machine.windows)) return Fail("--windows needs a version");
    } else if (arg == "--bits" || arg == "--language") {
      if (!value(number)) return Fail(arg + " needs a number");
      char* end = nullptr;
      // Base-10 parse. The checks below reject an empty value, trailing characters and anything
      // outside 0 to 65535, so "32" passes while "32x" and "-1" fail.
      const long n = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end || n < 0 || n > 65535) return Fail(arg + " needs a number");
      if (arg == "--bits") machine.bits = int(n);
      else machine.language = unsigned(n);
    } else if (arg == "--rights") {
      if (!value(machine.rights)) return Fail("--rights needs admin, poweruser, user or system");
    } else if (arg == "--user") {
      if (!value(machine.user)) return Fail("--user needs a name");
    } else if (arg == "--offline") {
      machine.internet = false;
    } else if (arg == "--machine") {
      // Its value was read in the earlier pass. Skipping it here keeps the file name from being
      // taken as the setup.
      ++i;
    } else if (arg == "--install-dir") {
      if (!value(choices.installDir)) return Fail("--install-dir needs a folder");
    } else if (arg == "--group") {
      if (!value(choices.group)) return Fail("--group needs a name");
    } else if (arg == "--no-group") {
      choices.noGroup = true;
    } else if (arg == "--no-desktop") {
      choices.noDesktop = true;
    } else if (arg == "--no-quick-launch") {
      choices.noQuickLaunch = true;
    } else if (setup.empty() && arg[0] != '-') {
      setup = arg;
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown option " + arg);
    }
  }
  if (setup.empty()) {
    std::fputs(kUsage, stderr);
    return Fail("no setup to preview");
  }
  preview::Report report;
  // RunPreview fails only when the preview cannot run. A setup that ends with any of its own codes
  // still yields a report.
  if (!preview::RunPreview(setup, machine, choices, report, error)) return Fail(error);
  const std::string out = json ? preview::ReportJson(report) : preview::ReportText(report);
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Code 1 also goes to stderr, so a corrupted setup is noticed even when stdout is piped as JSON.
  if (report.exitCode == 1) std::fprintf(stderr, "mkpackage: The setup file is corrupted.\n");
  // A negative code maps to 9: -1 when no exit was caught, -2 when the run was stopped after too
  // many boxes. Every other code passes through unchanged.
  return report.exitCode < 0 ? kKeptAsking : report.exitCode;
}
