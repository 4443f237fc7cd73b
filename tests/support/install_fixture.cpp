/*
 * Builds a silent installation package on the simulated machine, runs it and collects what
 * happened. WriteInstallPackage writes C:\setup.exe: a configuration cabinet whose setup.ini holds
 * the [Setup] and [Files] script, followed by one cabinet per packaged file. RunInstallation runs
 * start-up to its end and copies the shown boxes, the uninstall log and whether a ZXTMP work
 * folder remains into an InstallOutcome. SilentInstall calls FreshProcess, writes the package and
 * runs it. HandlerProcess prepares a process for calling an item handler directly.
 */
#include "install_fixture.h"

#include "app/startup.h"
#include "form/form1.h"
#include "fresh_process.h"
#include "package_fixture.h"
#include "platform/files.h"
#include "process_run.h"
#include "install/run_progress.h"
#include "install/uninstall_log.h"
#include "script/ini_file.h"
#include "script/languages.h"
#include "script/user_choices.h"

namespace fixture {

const char kInstallLanguage[] =
    "[Info]\nid=1033\n"
    "[Install]\n2=Installing files...\n3=Creating shortcuts...\n4=Writing registry...\n5=Writing INI values...\n"
    "6=Creating associations...\n7=Registering fonts...\n8=Registering servers...\n"
    "9=Registering type libraries...\n10=Finishing setup...\n"
    "[Messages]\n2=Needs 64-bit Windows.\n3=Needs Windows %s.\n4=Needs an administrator.\n5=Needs a connection.\n"
    "6=Close \"%s\".\n7=Needs .NET %s.\n8=Needs IE %s.\n9=Needs Reader %s.\n10=Needs Java %s.\n11=%s is already installed.<#>Uninstall it first?\n"
    "12=File \"%s\" already exists.\n13=Error creating directory:<#>%s\n"
    "14=Error creating file:<#>%s<#><#>Would you like to continue?\n"
    "15=Error creating registry key:<#>%s<#><#>Access is denied.\n16=Error creating shortcut:<#>%s\n"
    "17=Error creating registry key:<#>%s\n18=Error creating registry value:<#>%s\n19=Error writing INI value:<#>%s\n"
    "20=Error creating association for:<#>%s\n21=Error registering font:<#>%s\n22=Unable to register DLL/OCX:<#>%s\n"
    "23=Unable to register Type Library:<#>%s\n"
    "[Uninstall]\n0=<AppName> <AppVersion> Uninstall\n1=Remove <AppName>?%n%nSure?\n2=Removed.\n3=Visit?\n"
    "4=Close <AppName>.\n5=Restart?\n6=Admin only.\n"
    "[Updater]\n0=Product Details\n1=Name:\n2=Installed Version:\n3=Check Update\n4=Close\n5=Incorrect.\n"
    "6=No connection.\n7=New version: %s\n8=No updates.\n";

void WriteInstallPackage(const std::string& setup, const std::vector<PackagedFile>& files, const std::string& sections,
                         const std::vector<std::string>& cabinets, const char* language, const Files& extra) {
  // FilesCount counts every element of `files`, gaps included, so an entry's key is always its
  // position in the vector, not its rank among written entries.
  std::string ini = "[Setup]\n" + setup + "\nAppName=Wren\nAppVersion=1.0\nSilentInstall=1\nFilesCount=" +
                    std::to_string(files.size()) + "\n[Files]\n";
  std::string body;
  for (size_t i = 0; i < files.size(); ++i) {
    const PackagedFile& file = files[i];
    // A gap writes neither a [Files] key nor a cabinet, and the keys after it keep their own
    // indexes.
    if (file.target.empty()) continue;
    // The stored name is the part after the last backslash; with no backslash, rfind gives npos
    // and npos + 1 wraps to 0, so the whole target is kept (e.g. "C:\\App\\a.txt" gives "a.txt",
    // "a.txt" stays "a.txt").
    std::string cabinet = i < cabinets.size() && !cabinets[i].empty()
                              ? cabinets[i]
                              : MakeCabinet({{file.target.substr(file.target.rfind('\\') + 1), file.content}});
    // Each entry records its cabinet's byte length. Cabinets are appended to `body` in the same
    // order, so the lengths give each cabinet's place in the trailing bytes.
    ini += std::to_string(i) + "=" + file.target + "?" + std::to_string(cabinet.size()) + "?" + file.mode + "?" +
           file.remove + "\n";
    body += cabinet;
  }
  ini += sections;
  Files config = ValidConfiguration(ini);
  // Index 1 is English.lng in the order ValidConfiguration returns, so this replaces the minimal
  // language with the one requested.
  config[1].second = language;
  // Extra files go after the four standard ones. A name that repeats a standard one is added as a
  // second entry, not substituted.
  config.insert(config.end(), extra.begin(), extra.end());
  // The file cabinets follow the configuration cabinet as the package's `rest`, behind a 4096-byte
  // stub with a trailer.
  sim::WriteFile("C:\\setup.exe", MakePackage(MakeCabinet(config), Placement::Trailer, 4096, body));
}

namespace {
// Keeps only each box's text, in the order the boxes were shown.
std::vector<std::string> TextsOf(const std::vector<sim::MessageBoxRecord>& boxes) {
  std::vector<std::string> texts;
  for (const auto& box : boxes) texts.push_back(box.request.text);
  return texts;
}
}  // namespace

std::vector<std::string> InstallOutcome::BoxTexts() const { return TextsOf(boxes); }

// Reads the live machine record, so it also sees boxes shown outside RunInstallation, such as by a
// handler called directly.
std::vector<std::string> BoxTexts() { return TextsOf(sim::Machine().messageBoxes); }

std::string InstallOutcome::LogSection(const std::string& name) const {
  // Matches the header with its CRLF, so a name that only prefixes another section's name does not
  // match.
  const size_t header = log.find("[" + name + "]\r\n");
  if (header == std::string::npos) return "";
  // Skips "[", the name, "]" and CRLF, that is name.size() + 4 characters. Example: for
  // "[A]\r\n0=x\r\n[B]\r\n" and name "A", begin is 5 and the next "\r\n[" is at 8.
  const size_t begin = header + name.size() + 4, end = log.find("\r\n[", begin);
  // The length end + 2 - begin keeps the CRLF before the next header, so the example above gives
  // "0=x\r\n". With no later section, the rest of the log is returned.
  return log.substr(begin, end == std::string::npos ? std::string::npos : end + 2 - begin);
}

InstallOutcome RunInstallation() {
  InstallOutcome outcome;
  // FormCreate is run as the whole start-up, so the exit code is whatever the process ended with.
  outcome.exitCode = RunUntilEnd(FormCreate);
  outcome.boxes = sim::Machine().messageBoxes;
  const std::string log = Choices.installFolder + "\\Uninstall.ini";
  // An empty install folder is checked first so that "\\Uninstall.ini" is never looked up, and a
  // missing log leaves `log` empty, which then makes LogSection return "".
  if (!Choices.installFolder.empty() && platform::FileExists(log)) outcome.log = sim::ReadFile(log);
  // True when any C:\Temp entry matching ZXTMP* is still present after the run.
  outcome.workFolderLeft = !platform::ListFolder("C:\\Temp\\ZXTMP*").empty();
  return outcome;
}

InstallOutcome SilentInstall(const std::string& setup, const std::string& sections,
                             const std::vector<PackagedFile>& files) {
  FreshProcess();
  // Passes no replacement cabinets, the installation language and no extra files, the defaults of
  // WriteInstallPackage.
  WriteInstallPackage(setup, files, sections);
  return RunInstallation();
}

void HandlerProcess() {
  FreshProcess();
  // The language is written to a file before it is loaded, because IniFile is given a path.
  sim::WriteFile("C:\\Temp\\English.lng", kInstallLanguage);
  LangIni = IniFile("C:\\Temp\\English.lng");
  // The log starts empty in C:\Temp, so a test reads only what the handler under test records.
  UninstallIni.Open("C:\\Temp\\uninstall.ini");
  // The item line shown, as on the wizard's install page: each item pauses for its reader.
  Progress.item = [](const std::string&) {};
}

std::vector<std::string> LogSection(const std::string& log, const std::string& section) {
  const IniText text(log);
  std::vector<std::string> lines;
  // The whole section, as the uninstaller reads it: names and values in the same file order.
  const std::vector<std::string> keys = text.ReadAllKeys(section), values = text.ReadSectionValues(section);
  // Keys and values are paired by position, and the loop stops at the shorter list, so a mismatch
  // drops trailing lines instead of reading past either vector.
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) lines.push_back(keys[i] + "=" + values[i]);
  return lines;
}

}  // namespace fixture
