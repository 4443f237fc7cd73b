#include "sysinfo/frameworks.h"

#include <vector>

#include "platform/registry.h"
#include "sysinfo/system_info.h"
#include "sysinfo/versions.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryView;

// The highest version among the names of a product key's subkeys: `versionOf` gives a name's
// version text, or "" for a name it does not take. Equal versions keep the earlier name.
struct HighestVersion {
  std::string best = "0.0";
  bool keyFound = false;

  void Offer(const std::string& version) {
    if (IsDottedVersion(version) && CompareVersions(version, best) > 0) best = version;
  }

  void ReadSubkeys(const char* key, std::string (*versionOf)(const std::string& name),
                   RegistryView view = RegistryView::Own) {
    std::vector<std::string> names;
    if (!platform::ListRegistrySubkeys(RegistryRoot::LocalMachine, key, names, view)) return;
    keyFound = true;
    for (const std::string& name : names) Offer(versionOf(name));
  }
};

// "v3.5", "v2.0.50727": at least four characters, "v" and a full stop as the third, by the
// three after the "v"; not "v4".
std::string DotNetVersion(const std::string& name) {
  return name.size() >= 4 && (name[0] == 'v' || name[0] == 'V') && name[2] == '.' ? name.substr(1, 3) : "";
}

// "9.0", "1.6.0_20": names whose second character is a full stop, by their first three characters.
std::string ShortVersion(const std::string& name) {
  return name.size() >= 3 && name[1] == '.' ? name.substr(0, 3) : "";
}

// Java 9 and later: "17", "21.0.2"; one number alone is given a minor version, so that it is a
// version of three characters at least.
std::string FullVersion(const std::string& name) {
  return IsDottedVersion(name) && name.find('.') == std::string::npos ? name + ".0" : name;
}

// .NET Framework 4.5 and later keep "v4.0" as their subkey and record the installed release as
// a number: the lowest number of each version.
std::string DotNetReleaseVersion() {
  static const struct {
    uint32_t release;
    const char* version;
  } kReleases[] = {{533320, "4.8.1"}, {528040, "4.8"},   {461808, "4.7.2"}, {461308, "4.7.1"},
                   {460798, "4.7"},   {394802, "4.6.2"}, {394254, "4.6.1"}, {393295, "4.6"},
                   {379893, "4.5.2"}, {378675, "4.5.1"}, {378389, "4.5"}};
  platform::RegistryValue value = platform::ReadRegistryValue(
      RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", "Release");
  if (value.type != platform::RegistryType::Dword) return "";
  for (const auto& entry : kReleases)
    if (value.number >= entry.release) return entry.version;
  return "";
}

}  // namespace

std::string GetDotNetVersion() {
  HighestVersion highest;
  highest.ReadSubkeys("SOFTWARE\\Microsoft\\NET Framework Setup\\NDP", DotNetVersion);
  highest.Offer(DotNetReleaseVersion());
  return highest.best;
}

std::string GetAcrobatReaderVersion() {
  HighestVersion highest;
  highest.ReadSubkeys("SOFTWARE\\Adobe\\Acrobat Reader", ShortVersion);
  return highest.keyFound ? highest.best : "5.0";
}

std::string GetJavaVersion() {
  HighestVersion highest;
  // On 64-bit Windows 64-bit Java registers in the registry of 64-bit programs.
  const RegistryView views[] = {RegistryView::Own, RegistryView::Wide64};
  const int viewCount = IsWow64() ? 2 : 1;
  for (int view = 0; view < viewCount; ++view) {
    highest.ReadSubkeys("SOFTWARE\\JavaSoft\\Java Runtime Environment", ShortVersion, views[view]);
    highest.ReadSubkeys("SOFTWARE\\JavaSoft\\JRE", FullVersion, views[view]);
    highest.ReadSubkeys("SOFTWARE\\JavaSoft\\JDK", FullVersion, views[view]);
  }
  return highest.keyFound ? highest.best : "1.0";
}

std::string GetIEVersion() {
  for (const char* name : {"svcVersion", "Version"}) {
    platform::RegistryValue value =
        platform::ReadRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", name);
    if (value.IsText() && !value.text.empty()) return value.text;
  }
  return "";
}
