// [Registry]: roots, the keys made on the path and which of them are recorded, the data of the
// three types, the overwrite rule, the failures and the pause after each value.
#include <gtest/gtest.h>

#include "form/form1.h"
#include "install/registry_entry.h"
#include "install/run_state.h"
#include "install/uninstall_log.h"
#include "platform/sim/sim.h"
#include "script/setup_ini.h"
#include "install_fixture.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryType;

class RegistryEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::HandlerProcess();
    // Makes sure Software exists, so keys below it are the only new ones; the recorded keys in
    // MissingKeysAreMadeAndRecordedOutermostFirst start at Software\A.
    sim::SetRegistryString(RegistryRoot::CurrentUser, "Software", "", "");
  }
  // The [Registry] section of the script, as the run hands it over: entries in SetupIni, the
  // step prepared with all of them.
  static void Section(const std::vector<std::string>& entries, const std::string& more = "") {
    std::string ini = more + "[Registry]\n";
    for (size_t i = 0; i < entries.size(); ++i) ini += std::to_string(i) + "=" + entries[i] + "\n";
    sim::WriteFile("C:\\Temp\\setup.ini", ini);
    SetupIni = IniFile("C:\\Temp\\setup.ini");
    // Entries are numbered from 0 in their order, and PrepareRegistryStep gets the same list, so
    // the step knows every entry of the section when it decides which keys to record.
    PrepareRegistryStep(entries);
  }
  static platform::RegistryValue Value(const std::string& key, const std::string& name,
                                       RegistryRoot root = RegistryRoot::CurrentUser) {
    return platform::ReadRegistryValue(root, key, name);
  }
  static std::vector<std::string> Logged(const char* section) { return UninstallIni.ReadSectionValues(section); }
};

TEST_F(RegistryEntryTest, RootsAreNamedExactlyAndRecordedAsWritten) {
  struct Case {
    std::string root;
    RegistryRoot selected;
  } cases[] = {
      {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},   {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
      {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine}, {"HKEY_USERS", RegistryRoot::Users},
      {"HKEY_Current_User", RegistryRoot::CurrentUser},   {"HKCU", RegistryRoot::CurrentUser},
      {"hkey_local_machine", RegistryRoot::CurrentUser},  {"", RegistryRoot::CurrentUser},
  };
  for (const Case& c : cases) {
    SetUp();
    // An entry reads root*?key*?name*?type*?data*?replace*?remove; only Yes in the last field
    // records the key and value for removal.
    WriteRegistryEntry(c.root + "*?Wren*?Path*?STRING*?C:\\Wren*?No*?Yes");
    // The four full upper-case names select their roots; lowercase hkey_local_machine, like HKCU
    // and an empty root, lands under the current user, and the log keeps the root as written.
    EXPECT_EQ(Value("Wren", "Path", c.selected).text, "C:\\Wren") << c.root;
    EXPECT_EQ(Logged("RegistryKeys"), std::vector<std::string>{c.root + "*?Wren"}) << c.root;
    EXPECT_EQ(Logged("RegistryValues"), std::vector<std::string>{c.root + "*?Wren*?Path"}) << c.root;
  }
}

TEST_F(RegistryEntryTest, MissingKeysAreMadeAndRecordedOutermostFirst) {
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A\\B*?Name*?STRING*?x*?No*?Yes");
  // Both keys already exist from the line above, so this entry records only its value.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A\\B*?Other*?STRING*?y*?No*?Yes");  // no key is new
  EXPECT_EQ(Logged("RegistryKeys"),
            (std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A", "HKEY_CURRENT_USER*?Software\\A\\B"}));
  EXPECT_EQ(Logged("RegistryValues"), (std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A\\B*?Name",
                                                                  "HKEY_CURRENT_USER*?Software\\A\\B*?Other"}));
  // Each written value pauses 100 milliseconds: two values, 200.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 200u);
  EXPECT_FALSE(InstallErrors);

  // Without "Yes" to remove, the keys and the value are made and nothing is recorded.
  SetUp();
  // Lowercase yes in the remove field counts as no.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A\\B*?Name*?STRING*?x*?No*?yes");
  EXPECT_EQ(Value("Software\\A\\B", "Name").text, "x");
  EXPECT_TRUE(Logged("RegistryKeys").empty());
  EXPECT_TRUE(Logged("RegistryValues").empty());
}

TEST_F(RegistryEntryTest, AKeyThatAnEntryWhichStaysWritesIntoIsNotRecorded) {
  const std::string handled = "HKEY_CURRENT_USER*?Software\\A\\B*?Name*?STRING*?x*?No*?Yes";
  const std::vector<std::string> both = {"HKEY_CURRENT_USER*?Software\\A", "HKEY_CURRENT_USER*?Software\\A\\B"};
  struct Case {
    std::string other;  // another entry of the section
    std::vector<std::string> recorded;
  } cases[] = {
      {"HKEY_CURRENT_USER*?Software\\A\\C*?N*?STRING*?x*?No*?No", {"HKEY_CURRENT_USER*?Software\\A\\B"}},
      {"HKEY_CURRENT_USER*?Software\\A\\C*?N*?STRING*?x*?No*?Yes", both},
      {"HKEY_CURRENT_USER*?Software\\A\\B*?N*?STRING*?x*?No*?no", {}},  // only "Yes" removes
      {"HKEY_CURRENT_USER*?Software\\A\\B*?N*?STRING*?x*?No*?NO", {}},
      {"HKEY_CURRENT_USER*?software\\a\\b*?N*?STRING*?x*?No*?No", {}},  // registry names ignore case
      {"HKEY_CURRENT_USER*?Software\\AB*?N*?STRING*?x*?No*?No", both},   // a longer name is another key
      {"HKEY_LOCAL_MACHINE*?Software\\A*?N*?STRING*?x*?No*?No", both},   // another root
      {"x*?y*?z*?STRING*?mentions Software\\A here*?No*?Whatever, no", both},  // the key, not the text
      {"HKEY_CURRENT_USER*?Software\\<AppName>*?N*?STRING*?x*?No*?No", {"HKEY_CURRENT_USER*?Software\\A\\B"}},
  };
  // A new key is left out of the log when an entry of the section that stays, with anything but
  // Yes to remove, has that key or one under it as its key. Keys compare ignoring case and by
  // whole names, so Software\AB is not under Software\A; another root never matches, and data text
  // is not looked at. The last case shows the other entry's key is expanded first,
  // Software\<AppName> becoming Software\A.
  for (const Case& c : cases) {
    SetUp();
    // AppName=A is put before the section for the case with <AppName> in its key.
    Section({handled, c.other}, "[Setup]\nAppName=A\n");
    WriteRegistryEntry(handled);
    EXPECT_EQ(Logged("RegistryKeys"), c.recorded) << c.other;
    EXPECT_EQ(Logged("RegistryValues"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A\\B*?Name"});
  }
}

TEST_F(RegistryEntryTest, DwordDataIsReadAsA32BitNumber) {
  struct Case {
    std::string data;
    bool written;
    uint32_t number;
  } cases[] = {
      {"255", true, 255},         {"$FF", true, 255},          {"0xff", true, 255},
      {"0XfF", true, 255},        {"xFF", true, 255},          {"Xff", true, 255},
      {"  255", true, 255},       {"+7", true, 7},             {"-1", true, 0xFFFFFFFFu},
      {"-2147483648", true, 0x80000000u}, {"2147483647", true, 0x7FFFFFFFu},
      {"$FFFFFFFF", true, 0xFFFFFFFFu},   {"4294967295", false, 0}, {"2147483648", false, 0},
      {"$100000000", false, 0},  {"255 ", false, 0},          {"12a", false, 0},
      {"", false, 0},            {"$", false, 0},             {"0x", false, 0},
  };
  // Accepted: decimal with leading spaces and an optional sign, wrapping negatives to 32 bits (-1
  // becomes 0xFFFFFFFF), or hex after $, 0x or x in any case, up to 8 digits. Decimal stays within
  // the signed range, so 2147483648 and 4294967295 fail while $FFFFFFFF is taken; trailing spaces,
  // stray letters, a bare prefix and empty data fail too.
  for (const Case& c : cases) {
    SetUp();
    WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?N*?DWORD*?" + c.data + "*?No*?Yes");
    const platform::RegistryValue value = Value("Software\\A", "N");
    EXPECT_EQ(value.type, c.written ? RegistryType::Dword : RegistryType::Missing) << c.data;
    EXPECT_EQ(value.number, c.number) << c.data;
    // A failure shows one box naming the root and key, a backslash, a colon and the value name,
    // and logs no value.
    EXPECT_EQ(fixture::BoxTexts(), c.written ? std::vector<std::string>{}
                                             : std::vector<std::string>{"Error creating registry value:\r\n"
                                                                        "HKEY_CURRENT_USER\\Software\\A\\: N"})
        << c.data;
    EXPECT_EQ(Logged("RegistryValues").size(), c.written ? 1u : 0u) << c.data;
  }
}

TEST_F(RegistryEntryTest, BinaryDataTakesTwoDigitsAndOneSeparatorPerByte) {
  std::string largest;  // the most a value holds: 4,096 bytes
  // Each byte takes three characters here, the last separator trailing the final byte.
  for (int i = 0; i < 4096; ++i) largest += "7f ";
  struct Case {
    std::string data;
    bool written;
    std::string bytes;
  } cases[] = {
      {"01 02 FF", true, std::string("\x01\x02\xFF", 3)},
      {"01,2f,A0", true, std::string("\x01\x2F\xA0", 3)},
      {"0A0B0C", true, std::string("\x0A\xB0", 2)},  // the third digit is taken as a separator
      {"ab", true, "\xAB"},
      {"ab c", true, "\xAB"},  // one character left over is no byte
      {"", true, ""},
      {"1 2 3", false, ""},
      {"0g 01", false, ""},
      {"01 -2", false, ""},
      {largest, true, std::string(4096, '\x7f')},
  };
  // Bytes are read two hex digits at a time, and the one character after each pair is skipped
  // whatever it is: 0A0B0C gives 0A, skips 0, gives B0, skips C. A single character left at the
  // end is ignored, as the c of ab c, while a pair that is not two hex digits, such as "1 ", 0g or
  // -2, fails the whole value.
  for (const Case& c : cases) {
    SetUp();
    WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?Bytes*?BINARY*?" + c.data + "*?No*?Yes");
    const platform::RegistryValue value = Value("Software\\A", "Bytes");
    EXPECT_EQ(value.type, c.written ? RegistryType::Binary : RegistryType::Missing) << c.data.substr(0, 20);
    EXPECT_EQ(value.text, c.bytes) << c.data.substr(0, 20);
    EXPECT_EQ(sim::Machine().messageBoxes.size(), c.written ? 0u : 1u) << c.data.substr(0, 20);
  }
  // One byte more than a value holds is refused.
  SetUp();
  // 4,097 bytes: the largest data plus one more pair.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?Bytes*?BINARY*?" + largest + "01*?No*?Yes");
  EXPECT_EQ(Value("Software\\A", "Bytes").type, RegistryType::Missing);
  EXPECT_EQ(fixture::BoxTexts(),
            std::vector<std::string>{"Error creating registry value:\r\nHKEY_CURRENT_USER\\Software\\A\\: Bytes"});
}

TEST_F(RegistryEntryTest, TypesAreTakenWithCaseAndAnEmptyNameIsTheDefault) {
  // An empty name field writes the key's default value, and its log line ends with the separator.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?*?STRING*?default*?No*?Yes");     // the default value
  // Types match with case, so string is no known type: nothing is written and no box is shown.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?Lower*?string*?text*?No*?Yes");   // writes nothing
  EXPECT_EQ(Value("Software\\A", "").text, "default");
  EXPECT_EQ(Value("Software\\A", "Lower").type, RegistryType::Missing);
  // A type that writes nothing still records its value, and pauses.
  EXPECT_EQ(Logged("RegistryValues"),
            (std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A*?", "HKEY_CURRENT_USER*?Software\\A*?Lower"}));
  // Both entries paused, including the one that wrote nothing.
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 200u);
  EXPECT_TRUE(sim::Machine().messageBoxes.empty());
}

TEST_F(RegistryEntryTest, AnExistingValueIsReplacedOnlyWhenTheEntrySaysSo) {
  sim::SetRegistryString(RegistryRoot::CurrentUser, "Software\\A", "Path", "old");
  // Names ignore case, so PATH finds the existing Path; with No to replace, the entry is skipped
  // entirely: no write, no log line, no pause.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?PATH*?STRING*?new*?No*?Yes");
  // Only Yes replaces; lowercase yes does not.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?PATH*?DWORD*?1*?yes*?Yes");
  EXPECT_EQ(Value("Software\\A", "Path").text, "old");
  EXPECT_TRUE(Logged("RegistryValues").empty());
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\A*?PATH*?DWORD*?1*?Yes*?Yes");
  // Replacing may change the type, from string to DWORD, and the log keeps the name as the entry
  // wrote it.
  EXPECT_EQ(Value("Software\\A", "Path").type, RegistryType::Dword);
  EXPECT_EQ(Logged("RegistryValues"), std::vector<std::string>{"HKEY_CURRENT_USER*?Software\\A*?PATH"});
}

TEST_F(RegistryEntryTest, ARefusedKeyOrValueIsReportedAndTheRunGoesOn) {
  // Refusing Software\A\B lets Software\A be made and recorded, then stops the key path; the box
  // names the refused key with the root as the entry wrote it, HKCU.
  sim::Machine().refusedKeys = {"HKEY_CURRENT_USER\\Software\\A\\B"};
  WriteRegistryEntry("HKCU*?Software\\A\\B\\C*?Name*?STRING*?x*?No*?Yes");
  sim::Machine().refusedValueWrites = {"HKEY_CURRENT_USER\\Software\\V\\Name"};
  // Here the key is made and recorded, but the value write is refused.
  WriteRegistryEntry("HKEY_CURRENT_USER*?Software\\V*?Name*?STRING*?x*?No*?Yes");
  // A key that exists but does not open for writing has no value to keep and takes none.
  sim::SetRegistryString(RegistryRoot::LocalMachine, "Software\\Locked", "Name", "old");
  // With the root refused, the existing key does not open; the error is reported as a value error,
  // no key is recorded, and the old value stays.
  sim::Machine().refusedRegistryRoots = {RegistryRoot::LocalMachine};
  WriteRegistryEntry("HKEY_LOCAL_MACHINE*?Software\\Locked*?Name*?STRING*?x*?No*?Yes");
  EXPECT_EQ(fixture::BoxTexts(), (std::vector<std::string>{
                                     "Error creating registry key:\r\nHKCU\\Software\\A\\B",
                                     "Error creating registry value:\r\nHKEY_CURRENT_USER\\Software\\V\\: Name",
                                     "Error creating registry value:\r\nHKEY_LOCAL_MACHINE\\Software\\Locked\\: Name",
                                 }));
  // Any of these failures sets InstallErrors, while each later entry is still handled.
  EXPECT_TRUE(InstallErrors);
  // Keys made before a failure stay, and stay recorded; no value is, and nothing pauses.
  EXPECT_TRUE(platform::RegistryKeyExists(RegistryRoot::CurrentUser, "Software\\A"));
  EXPECT_FALSE(platform::RegistryKeyExists(RegistryRoot::CurrentUser, "Software\\A\\B"));
  EXPECT_EQ(Logged("RegistryKeys"), (std::vector<std::string>{"HKCU*?Software\\A", "HKEY_CURRENT_USER*?Software\\V"}));
  EXPECT_TRUE(Logged("RegistryValues").empty());
  EXPECT_EQ(Value("Software\\Locked", "Name", RegistryRoot::LocalMachine).text, "old");
  EXPECT_EQ(sim::Machine().pausedMilliseconds, 0u);
}

}  // namespace

namespace {

// The run reads the section whole: past the 16,384 characters of its key list (some 3,500
// numbered keys) the rest was left out without a word.
TEST(RegistryStepTest, EveryEntryOfALongSectionIsWritten) {
  std::string section = "[Registry]\n";
  // 4000 entries, v0 to v3999, each with DWORD data equal to its number and Yes to replace and
  // remove.
  for (int i = 0; i < 4000; ++i)
    section += std::to_string(i) + "=HKEY_CURRENT_USER*?Software\\Wren*?v" + std::to_string(i) + "*?DWORD*?" +
               std::to_string(i) + "*?Yes*?Yes\n";
  const fixture::InstallOutcome outcome = fixture::SilentInstall("InstallationPath=C:\\App\nUninstall=1", section);
  ASSERT_EQ(outcome.exitCode, 0);
  // Counting each key name plus one terminator, keys 0 to 999 take 3,890 characters and each later
  // key takes five, so keys up to 3497 fit in 16,384 and 3498 is the first past that length; 3999
  // is the last key.
  for (int i : {0, 3497, 3498, 3999})
    EXPECT_EQ(platform::ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Wren", "v" + std::to_string(i)).number,
              uint32_t(i));
  // Each of the 4000 values is also in the uninstall log.
  EXPECT_EQ(fixture::LogSection(outcome.log, "RegistryValues").size(), 4000u);
}

}  // namespace
