// The framework probes against the simulated registry: which subkeys each takes, the highest
// version, the result for a missing product, and the keys where today's versions register.
#include <gtest/gtest.h>

#include "platform/sim/sim.h"
#include "sysinfo/frameworks.h"

using platform::RegistryRoot;

namespace {

const char kNdp[] = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP";
const char kReader[] = "SOFTWARE\\Adobe\\Acrobat Reader";
const char kJavaOld[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const char kJre[] = "SOFTWARE\\JavaSoft\\JRE";
const char kJdk[] = "SOFTWARE\\JavaSoft\\JDK";
const char kIe[] = "SOFTWARE\\Microsoft\\Internet Explorer";

// Keys below HKEY_LOCAL_MACHINE, each "parent\\subkey", made empty.
void AddKeys(const std::string& parent, const std::vector<std::string>& subkeys,
             std::map<std::string, sim::RegistryKey, sim::CaseLess>& registry = sim::Machine().registry) {
  registry[sim::RegistryPath(RegistryRoot::LocalMachine, parent)];
  for (const std::string& subkey : subkeys) registry[sim::RegistryPath(RegistryRoot::LocalMachine, parent + "\\" + subkey)];
}

TEST(Frameworks, DotNetFromItsSubkeysAndItsReleaseNumber) {
  struct Case {
    std::vector<std::string> subkeys;
    int64_t release;  // -1: none recorded
    const char* version;
  } cases[] = {
      {{"v2.0.50727", "v3.0", "v3.5", "v4", "v4.0"}, -1, "4.0"},
      {{"v1.1.4322", "CDF"}, -1, "1.1"},
      {{"V3.5", "v4"}, -1, "3.5"},
      {{"v3", "vx.y", "CDF"}, -1, "0.0"},
      {{}, -1, "0.0"},
      {{"v3.5", "v4", "v4.0"}, 30319, "4.0"},  // 4.0 itself records a release below 4.5's
      {{"v3.5", "v4", "v4.0"}, 378389, "4.5"},
      {{"v3.5", "v4", "v4.0"}, 394802, "4.6.2"},
      {{"v3.5", "v4", "v4.0"}, 533319, "4.8"},
      {{"v3.5", "v4", "v4.0"}, 533320, "4.8.1"},
      {{"v4", "v4.0"}, 600000, "4.8.1"},
  };
  for (const Case& c : cases) {
    sim::Reset();
    AddKeys(kNdp, c.subkeys);
    if (c.release >= 0)
      sim::SetRegistryDword(RegistryRoot::LocalMachine, std::string(kNdp) + "\\v4\\Full", "Release", uint32_t(c.release));
    EXPECT_EQ(GetDotNetVersion(), c.version) << ::testing::PrintToString(c.subkeys) << " release " << c.release;
  }
  sim::Reset();
  EXPECT_EQ(GetDotNetVersion(), "0.0");  // no NDP key
  sim::SetRegistryString(RegistryRoot::LocalMachine, std::string(kNdp) + "\\v4\\Full", "Release", "528040");
  EXPECT_EQ(GetDotNetVersion(), "0.0");  // a release that is no number is none
}

TEST(Frameworks, AcrobatReaderFromItsSubkeys) {
  struct Case {
    std::vector<std::string> subkeys;
    const char* version;
  } cases[] = {
      {{"7.0", "8.0", "10.0"}, "8.0"},
      {{"9.1", "9.0"}, "9.1"},
      {{"DC", "Language"}, "0.0"},
      {{}, "0.0"},
  };
  for (const Case& c : cases) {
    sim::Reset();
    AddKeys(kReader, c.subkeys);
    EXPECT_EQ(GetAcrobatReaderVersion(), c.version) << ::testing::PrintToString(c.subkeys);
  }
  sim::Reset();
  EXPECT_EQ(GetAcrobatReaderVersion(), "5.0");
}

TEST(Frameworks, JavaFromTheOldAndTheNewKeys) {
  struct Case {
    std::vector<std::string> old, jre, jdk;
    const char* version;
  } cases[] = {
      {{"1.6", "1.6.0_20"}, {}, {}, "1.6"},
      {{"1.5", "1.8", "1.8.0_391", "1.7"}, {}, {}, "1.8"},
      {{"1.8", "1.8.0_391"}, {"17"}, {}, "17.0"},
      {{}, {"9.0.4", "17.0.1"}, {"21.0.2"}, "21.0.2"},
      {{"1.8"}, {"latest", "1.x"}, {}, "1.8"},
      {{}, {}, {"11"}, "11.0"},
  };
  for (const Case& c : cases) {
    sim::Reset();
    if (!c.old.empty()) AddKeys(kJavaOld, c.old);
    if (!c.jre.empty()) AddKeys(kJre, c.jre);
    if (!c.jdk.empty()) AddKeys(kJdk, c.jdk);
    EXPECT_EQ(GetJavaVersion(), c.version) << c.version;
  }
  sim::Reset();
  EXPECT_EQ(GetJavaVersion(), "1.0");  // no key at all
  AddKeys(kJre, {});
  EXPECT_EQ(GetJavaVersion(), "0.0");  // a key without versions
}

// 64-bit Java registers in the registry of 64-bit programs, which a 32-bit setup reads only when
// it asks for it.
TEST(Frameworks, JavaOf64BitWindowsIsFoundInTheRegistryOf64BitPrograms) {
  sim::Reset();
  AddKeys(kJavaOld, {"1.6"});
  AddKeys(kJdk, {"17.0.2"}, sim::Machine().registry64);
  EXPECT_EQ(GetJavaVersion(), "1.6");
  sim::Machine().wow64 = platform::Wow64Answer::Yes;
  EXPECT_EQ(GetJavaVersion(), "17.0.2");
  sim::Machine().registry.clear();
  EXPECT_EQ(GetJavaVersion(), "17.0.2");
}

TEST(Frameworks, InternetExplorerFromItsVersionValues) {
  sim::Reset();
  EXPECT_EQ(GetIEVersion(), "");
  AddKeys(kIe, {});
  EXPECT_EQ(GetIEVersion(), "");
  sim::SetRegistryDword(RegistryRoot::LocalMachine, kIe, "Version", 8);
  EXPECT_EQ(GetIEVersion(), "");  // a number is no version text
  sim::SetRegistryString(RegistryRoot::LocalMachine, kIe, "Version", "8.0.6001.18702");
  EXPECT_EQ(GetIEVersion(), "8.0.6001.18702");
  // IE 10 and later keep "9.1x" in Version and their own in svcVersion.
  sim::SetRegistryString(RegistryRoot::LocalMachine, kIe, "Version", "9.11.9600.19596");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kIe, "svcVersion", "11.0.9600.19596");
  EXPECT_EQ(GetIEVersion(), "11.0.9600.19596");
  sim::SetRegistryString(RegistryRoot::LocalMachine, kIe, "svcVersion", "");
  EXPECT_EQ(GetIEVersion(), "9.11.9600.19596");
}

}  // namespace
