/*
 * Reads, lists, writes and deletes registry keys and values under a root that RootKey maps from
 * RegistryRoot. The free functions each open their key, act and close it again, and the deletes
 * count an already missing key or value as success. WritableRegistryKey keeps one open handle in
 * handle_ as an integer, kClosed when none: Create or Open replaces it, the Write methods and
 * ValueExists do nothing while none is open, and Close releases it.
 */
#include <cstring>

#include "platform/registry.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {
HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    // Every value not listed above falls to HKEY_CURRENT_USER.
    default: return HKEY_CURRENT_USER;
  }
}
}  // namespace

// When the key or value cannot be read, the value comes back as default-constructed.
RegistryValue ReadRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
  RegistryValue value;
  HKEY handle;
  if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return value;
  DWORD type = 0, size = 0;
  // The first query passes no buffer and only learns the type and byte size; the second fills a
  // buffer of that size.
  if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size) ==
        ERROR_SUCCESS) {
      // The second call reports the bytes it wrote, so the data is cut to that count.
      data.resize(size);
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Stored strings end with their terminator, unless written carelessly.
        value.text = data.substr(0, data.find('\0'));
        value.type = type == REG_SZ ? RegistryType::String : RegistryType::ExpandString;
      } else if (type == REG_DWORD && size == 4) {
        std::memcpy(&value.number, data.data(), 4);
        value.type = RegistryType::Dword;
      } else if (type == REG_BINARY) {
        value.text = data;
        value.type = RegistryType::Binary;
      } else {
        value.type = RegistryType::Other;
      }
    }
  }
  RegCloseKey(handle);
  return value;
}

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
  HKEY handle;
  // Only the rights to query values and list subkeys are asked for; a key that cannot be opened
  // with them reports false, whether absent or denied.
  if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &handle) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

bool ListRegistrySubkeys(RegistryRoot root, const std::string& key, std::vector<std::string>& names,
                         RegistryView view) {
  names.clear();
  HKEY handle;
  // The Wide64 view lets a 32-bit process see the 64-bit registry instead of its redirected one.
  REGSAM access = KEY_READ | (view == RegistryView::Wide64 ? KEY_WOW64_64KEY : 0);
  if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, access, &handle) != ERROR_SUCCESS) return false;
  char name[256];  // the longest key name is 255 characters
  // RegEnumKeyExA reads size as the buffer's capacity and overwrites it with the name's length, so
  // it is reset before each further index.
  DWORD size = sizeof name;
  // Listing stops at the first index that does not succeed, the end of the subkeys included; the
  // function still reports true once the key opened.
  for (DWORD index = 0; RegEnumKeyExA(handle, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++index, size = sizeof name)
    names.push_back(std::string(name, size));
  RegCloseKey(handle);
  return true;
}

bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
  HKEY handle;
  const LONG opened = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_SET_VALUE, &handle);
  // A missing key holds no value, so the value counts as deleted.
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  const LONG deleted = RegDeleteValueA(handle, name.c_str());
  RegCloseKey(handle);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

namespace {
// RegDeleteKey removes only a key without subkeys (RegDeleteTree is Vista's), so the subkeys
// go first, deepest first.
bool DeleteTree(HKEY parent, const char* name) {
  HKEY handle;
  const LONG opened = RegOpenKeyExA(parent, name, 0, KEY_ENUMERATE_SUB_KEYS | DELETE, &handle);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  char subkey[256];
  bool ok = true;
  DWORD index = 0;
  // After a success the same index is asked again, since deleting a subkey shifts the rest down:
  // with subkeys A and B both deleted, index stays 0 and B is found there on the second pass.
  for (;;) {
    DWORD length = sizeof subkey;
    if (RegEnumKeyExA(handle, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (!DeleteTree(handle, subkey)) {
      ok = false;
      ++index;  // passed over, so that the others still go
    }
  }
  RegCloseKey(handle);
  // Any subkey left behind keeps this key too, and false travels up to every ancestor.
  if (!ok) return false;
  const LONG deleted = RegDeleteKeyA(parent, name);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}
}  // namespace

bool DeleteRegistryTree(RegistryRoot root, const std::string& key) {
  // An empty key is refused, so the walk never starts at the root itself.
  return !key.empty() && DeleteTree(RootKey(root), key.c_str());
}

bool DeleteRegistryKeyIfEmpty(RegistryRoot root, const std::string& key) {
  if (key.empty()) return false;
  HKEY handle;
  const LONG opened = RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_QUERY_VALUE, &handle);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  // Both counts start nonzero, so nothing is deleted unless the query fills them in.
  DWORD subkeys = 1, values = 1;
  const LONG queried = RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                        nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  if (queried != ERROR_SUCCESS) return false;
  // A key still holding subkeys or values is kept, and that counts as success.
  if (subkeys != 0 || values != 0) return true;
  const LONG deleted = RegDeleteKeyA(RootKey(root), key.c_str());
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

namespace {
HKEY OpenKey(intptr_t handle) { return reinterpret_cast<HKEY>(handle); }
}  // namespace

bool WritableRegistryKey::Create(RegistryRoot root, const std::string& key) {
  // Any handle this object already holds is released first, so at most one is open.
  Close();
  HKEY handle;
  // Opens the key if it exists, else makes a persistent one; only write rights are asked for.
  if (RegCreateKeyExA(RootKey(root), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS)
    return false;
  handle_ = reinterpret_cast<intptr_t>(handle);
  return true;
}

bool WritableRegistryKey::Open(RegistryRoot root, const std::string& key) {
  Close();
  HKEY handle;
  // Unlike Create, this fails on a missing key and asks for all access rights.
  if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) return false;
  handle_ = reinterpret_cast<intptr_t>(handle);
  return true;
}

namespace {
// The size counts the terminating zero, as readers of REG_SZ and REG_EXPAND_SZ expect.
bool WriteText(intptr_t handle, const std::string& name, DWORD type, const std::string& text) {
  // For "abc" four bytes are written: the three characters and the zero.
  return RegSetValueExA(reinterpret_cast<HKEY>(handle), name.c_str(), 0, type,
                        reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}
}  // namespace

bool WritableRegistryKey::WriteString(const std::string& name, const std::string& text) {
  return IsOpen() && WriteText(handle_, name, REG_SZ, text);
}

bool WritableRegistryKey::WriteExpandString(const std::string& name, const std::string& text) {
  return IsOpen() && WriteText(handle_, name, REG_EXPAND_SZ, text);
}

bool WritableRegistryKey::WriteDword(const std::string& name, uint32_t number) {
  DWORD data = number;
  return IsOpen() && RegSetValueExA(OpenKey(handle_), name.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool WritableRegistryKey::WriteBinary(const std::string& name, const std::string& bytes) {
  return IsOpen() && RegSetValueExA(OpenKey(handle_), name.c_str(), 0, REG_BINARY,
                                    reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool WritableRegistryKey::ValueExists(const std::string& name) const {
  return IsOpen() &&
         RegQueryValueExA(OpenKey(handle_), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool WritableRegistryKey::Close() {
  if (!IsOpen()) return false;
  HKEY handle = OpenKey(handle_);
  // The object counts as closed before the handle is released, so even a failed RegCloseKey leaves
  // no handle to close twice.
  handle_ = kClosed;
  return RegCloseKey(handle) == ERROR_SUCCESS;
}

}  // namespace platform
