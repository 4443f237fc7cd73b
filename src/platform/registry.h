// The registry. Values are read with read-only access and come back with their type, so that
// callers can tell a missing value from one of another type; keys are written through a key
// opened with creation.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The root that a script or a log names in full ("HKEY_CURRENT_USER"), with case; nothing for
// any other name, so that each caller states its own fallback.
std::optional<RegistryRoot> RegistryRootNamed(const std::string& name);

enum class RegistryType { Missing, String, ExpandString, Dword, Binary, Other };

struct RegistryValue {
  RegistryType type = RegistryType::Missing;  // Missing: the key does not open or has no such value
  std::string text;                           // String and ExpandString, as stored; Binary's bytes
  uint32_t number = 0;                        // Dword

  bool IsText() const { return type == RegistryType::String || type == RegistryType::ExpandString; }
};

// The value `name` ("" is the key's default value) of `key` below `root`.
RegistryValue ReadRegistryValue(RegistryRoot root, const std::string& key, const std::string& name);

// Whether `key` exists below `root`: it opens with the rights to query values and list subkeys.
// The empty key is the root itself.
bool RegistryKeyExists(RegistryRoot root, const std::string& key);

// Which view of the registry a 32-bit program on 64-bit Windows reads: its own (where the
// system redirects parts of HKEY_LOCAL_MACHINE\SOFTWARE to the keys of 32-bit programs) or the
// one of 64-bit programs. Only a program that runs on 64-bit Windows may ask for Wide64.
enum class RegistryView { Own, Wide64 };

// The names of the subkeys of `key` below `root`, read-only, in the order the registry lists
// them. False (names empty) when the key does not open.
bool ListRegistrySubkeys(RegistryRoot root, const std::string& key, std::vector<std::string>& names,
                         RegistryView view = RegistryView::Own);

// Removal. Each answers whether the value or key is gone afterwards: one that was not there
// counts as gone; false when the system refused.
bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name);
// The key with every key below it, deepest first.
bool DeleteRegistryTree(RegistryRoot root, const std::string& key);
// The key only when it holds no value and no subkey. False only when the system refused: a
// key that holds something stays, and that is no failure.
bool DeleteRegistryKeyIfEmpty(RegistryRoot root, const std::string& key);

// A key opened for writing. Closed by its destructor.
class WritableRegistryKey {
 public:
  WritableRegistryKey() = default;
  WritableRegistryKey(const WritableRegistryKey&) = delete;
  WritableRegistryKey& operator=(const WritableRegistryKey&) = delete;
  ~WritableRegistryKey() { Close(); }

  // Opens `key` below `root` for writing, creating the missing keys on its path. False leaves
  // it closed.
  bool Create(RegistryRoot root, const std::string& key);
  // Opens an existing `key` with all access rights, creating nothing. False leaves it closed.
  bool Open(RegistryRoot root, const std::string& key);
  bool IsOpen() const { return handle_ != kClosed; }
  // A REG_SZ value ("" names the key's default value); false when the write is refused.
  bool WriteString(const std::string& name, const std::string& text);
  bool WriteExpandString(const std::string& name, const std::string& text);  // REG_EXPAND_SZ
  bool WriteDword(const std::string& name, uint32_t number);  // REG_DWORD
  bool WriteBinary(const std::string& name, const std::string& bytes);  // REG_BINARY, any length
  // Whether the key holds a value `name`, of any type; false when it is not open.
  bool ValueExists(const std::string& name) const;
  bool Close();  // false when the key could not be closed (or was not open)

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
};

}  // namespace platform
