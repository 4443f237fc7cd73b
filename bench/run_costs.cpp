// The costs that grow with an installation's size, on the simulated Windows: the [Registry]
// step with every entry removed at uninstallation (each created key looked up among the keys
// that stay), the installed files written to the uninstall log, and the uninstaller removing
// the recorded files. Prints the time per entry at three sizes and the largest size's cost per
// entry against the smallest's; a cost that grows linearly keeps that ratio near 1.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "install/registry_entry.h"
#include "install/uninstall_log.h"
#include "platform/sim/sim.h"
#include "script/setup_ini.h"
#include "uninstall/uninstall_run.h"

namespace {

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each entry writes a value into a key of its own two levels below a shared one, so that the
// step creates two keys per entry and looks each up.
double RegistryStep(int count) {
  fixture::FreshProcess();
  std::vector<std::string> entries;
  std::string script = "[Registry]\r\n";
  for (int i = 0; i < count; ++i) {
    entries.push_back("HKEY_CURRENT_USER*?Software\\Bench\\Group" + std::to_string(i / 10) + "\\Key" +
                      std::to_string(i) + "*?Value*?STRING*?data*?Yes*?Yes");
    script += std::to_string(i) + "=" + entries.back() + "\r\n";
  }
  sim::WriteFile("C:\\Temp\\setup.ini", script);
  SetupIni = IniFile("C:\\Temp\\setup.ini");
  UninstallIni.Open("C:\\Temp\\uninstall.ini");
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> read = SetupIni.ReadSectionValues("Registry");
  PrepareRegistryStep(read);
  for (const std::string& entry : read) WriteRegistryEntry(entry);
  ForgetRegistryStep();
  UninstallIni.Save();
  return Seconds(start);
}

// The files of a run recorded at its end, each with a folder of its own, as the file loop
// hands them over, and the log saved.
double LogFiles(int count) {
  fixture::FreshProcess();
  std::vector<std::string> files, folders;
  for (int i = 0; i < count; ++i) {
    folders.push_back("C:\\App\\folder" + std::to_string(i));
    files.push_back(folders.back() + "\\file" + std::to_string(i) + ".dat");
  }
  UninstallIni.Open("C:\\Temp\\uninstall.ini");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) LogUninstallItem("RegistryValues", "HKEY_CURRENT_USER*?Software\\x*?v" + std::to_string(i));
  LogCreatedFolders(folders);
  LogInstalledFiles(files);
  UninstallIni.Save();
  return Seconds(start);
}

// An installation of `count` files, five to a folder, removed silently by the uninstaller.
double RemoveFiles(int count) {
  fixture::FreshProcess();
  std::string folders = "[Folders]\r\n0=C:\\App\r\n", listed = "[Files]\r\n";
  // Made by the host: the simulation would look for each new name in its whole folder.
  const std::string app = sim::HostPath("C:\\App");
  std::filesystem::create_directories(app);
  for (int i = 0; i < count; ++i) {
    const std::string folder = "d" + std::to_string(i / 5), name = "f" + std::to_string(i) + ".dat";
    if (i % 5 == 0) {
      folders += std::to_string(i / 5 + 1) + "=C:\\App\\" + folder + "\r\n";
      std::filesystem::create_directory(app + "/" + folder);
    }
    listed += std::to_string(i) + "=C:\\App\\" + folder + "\\" + name + "\r\n";
    std::ofstream(app + "/" + folder + "/" + name) << "x";
  }
  sim::WriteFile("C:\\App\\Uninstall.ini",
                 "[Messages]\r\n0=Bench Uninstall\r\n[General]\r\nInstallDir=C:\\App\r\n" + folders + listed);
  sim::Machine().programPath = "C:\\Temp\\ZXTMP001\\Uninstall.exe";
  const auto start = std::chrono::steady_clock::now();
  RunUninstall(UninstallRequest{"C:\\App", true, "C:\\Temp\\ZXTMP001"});
  return Seconds(start);
}

void Measure(const char* what, const char* unit, double (*run)(int), const std::vector<int>& sizes) {
  std::vector<double> perEntry;
  for (int size : sizes) {
    const double seconds = run(size);
    perEntry.push_back(seconds / size);
    std::printf("%-34s %6d %-8s %9.3f s  %8.1f us each\n", what, size, unit, seconds, perEntry.back() * 1e6);
  }
  std::printf("%-34s cost per entry at %d against %d: %.2f\n\n", what, sizes.back(), sizes.front(),
              perEntry.back() / perEntry.front());
}

}  // namespace

int main() {
  Measure("[Registry] with removal", "entries", RegistryStep, {50, 500, 5000});
  Measure("installed files into the log", "files", LogFiles, {300, 3000, 30000});
  Measure("recorded files removed", "files", RemoveFiles, {300, 3000, 30000});
  return 0;
}
