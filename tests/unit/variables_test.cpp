// User variables from [Variables] against the simulated Windows: where a value comes from,
// the variables an entry may use, and the entries that define nothing.
#include <gtest/gtest.h>

#include "platform/sim/sim.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "script/variables.h"
#include "fresh_process.h"

using platform::RegistryRoot;

namespace {

class VariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::FreshProcess();
    sim::WriteFile("C:\\work\\setup.ini", "[Setup]\r\nAppName=Demo\r\nAppVersion=2.5\r\n");
    SetupIni = IniFile("C:\\work\\setup.ini");
  }

  static std::string Variable(size_t index) {
    return index < UserVariables.size() ? UserVariables[index] : "(none)";
  }
};

TEST_F(VariableTest, ValuesComeFromTheRegistryOrTheDefault) {
  const char key[] = "Software\\Acme\\Demo";
  sim::SetRegistryString(RegistryRoot::LocalMachine, key, "Path", "D:\\Acme");
  sim::SetRegistryString(RegistryRoot::LocalMachine, key, "Expand", "%ProgramFiles%\\Acme",
                         platform::RegistryType::ExpandString);
  sim::SetRegistryDword(RegistryRoot::LocalMachine, key, "Count", 4294967295u);
  sim::SetRegistryDword(RegistryRoot::CurrentUser, key, "Level", 3);
  struct Case {
    const char* entry;
    const char* expected;  // the variable as held, name?value
  } cases[] = {
      {"<P>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Path*?STRING*?C:\\Default", "<P>?D:\\Acme"},
      {"<P>*?HKEY_LOCAL_MACHINE*?software\\acme\\DEMO*?path*?STRING*?x", "<P>?D:\\Acme"},
      {"<E>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Expand*?STRING*?x", "<E>?%ProgramFiles%\\Acme"},
      {"<N>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Count*?DWORD*?0", "<N>?-1"},
      {"<N>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Count*?anything*?0", "<N>?-1"},
      // A value of the other type keeps the default.
      {"<T>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Count*?STRING*?kept", "<T>?kept"},
      {"<T>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Path*?DWORD*?12", "<T>?12"},
      // STRING is compared with case: "string" asks for a number.
      {"<T>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Path*?string*?12", "<T>?12"},
      // Roots by exact name; anything else is HKEY_CURRENT_USER.
      {"<R>*?hkey_local_machine*?Software\\Acme\\Demo*?Level*?DWORD*?0", "<R>?3"},
      {"<R>*?HKEY_CURRENT_USER*?Software\\Acme\\Demo*?Path*?STRING*?none", "<R>?none"},
      // Missing key or value: the expanded default; five fields mean an empty default.
      {"<M>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Other*?Path*?STRING*?<AppName> <AppVersion>", "<M>?Demo 2.5"},
      {"<M>*?HKEY_LOCAL_MACHINE*?Software\\Acme\\Demo*?Nothing*?STRING", "<M>?"},
      {"<I>*?HKEY_LOCAL_MACHINE*?x*?y*?STRING*?<InstallDir>", "<I>?"},
  };
  for (const Case& c : cases) {
    UserVariables.clear();
    DefineVariable(c.entry);
    EXPECT_EQ(Variable(0), c.expected) << c.entry;
  }
}

TEST_F(VariableTest, AnEntryUsesTheVariablesBeforeIt) {
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\Acme\\Demo 2.5", "Home", "D:\\Home");
  DefineVariable("%VENDOR%*?HKEY_CURRENT_USER*?x*?y*?STRING*?Acme");
  DefineVariable("%HOME%*?HKEY_CURRENT_USER*?Software\\%vendor%\\<AppName> <AppVersion>*?Home*?STRING*?none");
  EXPECT_EQ(Variable(0), "%VENDOR%?Acme");
  EXPECT_EQ(Variable(1), "%HOME%?D:\\Home");
  EXPECT_EQ(ExpandPlaceholders("%home%\\bin"), "D:\\Home\\bin");
}

TEST_F(VariableTest, AnEntryOfFewerThanFiveFieldsDefinesNothing) {
  for (const char* entry : {"", "<A>", "<A>*?HKEY_CURRENT_USER*?x*?y", "<A>*?HKEY_CURRENT_USER*?x*?y*?"}) {
    UserVariables.clear();
    DefineVariable(entry);
    EXPECT_TRUE(UserVariables.empty()) << entry;
  }
}

}  // namespace
