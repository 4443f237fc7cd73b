#include <algorithm>
#include <set>
#include <vector>

#include "platform/path.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "platform/text.h"

namespace sim {

// As text::Lower(a) < text::Lower(b), without making the two lower-case copies for every
// comparison (a registry of thousands of keys compares often).
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = static_cast<unsigned char>(text::LowerAscii(a[i]));
    const unsigned char y = static_cast<unsigned char>(text::LowerAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::string RegistryPath(platform::RegistryRoot root, const std::string& key) {
  static const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                       "HKEY_USERS"};
  std::string path = kRoots[static_cast<int>(root)];
  return key.empty() ? path : path + "\\" + path::WithoutTrailingBackslash(key);
}

// The key at `path`, made with every key above it, as on Windows a key never lacks its parents.
RegistryKey& KeyWithParents(const std::string& path) {
  auto& registry = Machine().registry;
  for (size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1))
    registry[path.substr(0, end)];
  return registry[path];
}

void SetRegistryString(platform::RegistryRoot root, const std::string& key, const std::string& name,
                       const std::string& text, platform::RegistryType type) {
  platform::RegistryValue& value = KeyWithParents(RegistryPath(root, key))[name];
  value.type = type;
  value.text = text;
}

void SetRegistryDword(platform::RegistryRoot root, const std::string& key, const std::string& name,
                      uint32_t number) {
  platform::RegistryValue& value = KeyWithParents(RegistryPath(root, key))[name];
  value.type = platform::RegistryType::Dword;
  value.number = number;
}

}  // namespace sim

namespace platform {

RegistryValue ReadRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
  const auto& registry = sim::Machine().registry;
  auto found = registry.find(sim::RegistryPath(root, key));
  if (found == registry.end()) return RegistryValue();
  auto value = found->second.find(name);
  return value == found->second.end() ? RegistryValue() : value->second;
}

namespace {

// The names of the keys directly below `path`, without regard to case. A key exists when it was
// made or when a key below it was, as tests set values without making every parent.
bool ReadSubkeys(const std::map<std::string, sim::RegistryKey, sim::CaseLess>& registry, const std::string& path,
                 std::set<std::string, sim::CaseLess>& children) {
  const std::string prefix = path + "\\";
  bool exists = registry.count(path) > 0;
  for (auto entry = registry.lower_bound(prefix); entry != registry.end(); ++entry) {
    if (!text::SameText(entry->first.substr(0, prefix.size()), prefix)) break;
    exists = true;
    std::string rest = entry->first.substr(prefix.size());
    children.insert(rest.substr(0, rest.find('\\')));
  }
  return exists;
}

// Whether the key was made, or a key below it: the first name after the key's own tells,
// without listing what lies below (a test's registry can hold thousands of keys).
bool KeyExists(const std::map<std::string, sim::RegistryKey, sim::CaseLess>& registry, const std::string& path) {
  if (registry.count(path)) return true;
  const std::string prefix = path + "\\";
  const auto below = registry.lower_bound(prefix);
  return below != registry.end() && text::SameText(below->first.substr(0, prefix.size()), prefix);
}

}  // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
  return key.empty() || KeyExists(sim::Machine().registry, sim::RegistryPath(root, key));
}

bool ListRegistrySubkeys(RegistryRoot root, const std::string& key, std::vector<std::string>& names,
                         RegistryView view) {
  std::set<std::string, sim::CaseLess> children;
  const auto& registry = view == RegistryView::Wide64 ? sim::Machine().registry64 : sim::Machine().registry;
  bool exists = ReadSubkeys(registry, sim::RegistryPath(root, key), children);
  names.assign(children.begin(), children.end());
  return exists;
}

namespace {
bool DeletionRefused(const std::string& path) {
  for (const std::string& refused : sim::Machine().refusedDeletions)
    if (text::SameText(refused, path)) return true;
  return false;
}
}  // namespace

bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
  auto& registry = sim::Machine().registry;
  const std::string path = sim::RegistryPath(root, key);
  auto found = registry.find(path);
  if (found == registry.end() || !found->second.count(name)) return true;
  if (DeletionRefused(path + "\\" + name)) return false;
  found->second.erase(name);
  return true;
}

bool DeleteRegistryTree(RegistryRoot root, const std::string& key) {
  if (key.empty()) return false;
  auto& registry = sim::Machine().registry;
  const std::string path = sim::RegistryPath(root, key);
  // The key and the keys below it, compared without regard to case as the map compares.
  std::vector<std::string> doomed;
  for (const auto& entry : registry) {
    const std::string& name = entry.first;
    if (text::SameText(name, path) ||
        (name.size() > path.size() && name[path.size()] == '\\' && text::SameText(name.substr(0, path.size()), path))) {
      if (DeletionRefused(name)) return false;
      doomed.push_back(name);
    }
  }
  for (const std::string& name : doomed) registry.erase(name);
  return true;
}

bool DeleteRegistryKeyIfEmpty(RegistryRoot root, const std::string& key) {
  if (key.empty()) return false;
  auto& registry = sim::Machine().registry;
  const std::string path = sim::RegistryPath(root, key);
  std::set<std::string, sim::CaseLess> children;
  if (!ReadSubkeys(registry, path, children)) return true;
  auto found = registry.find(path);
  if (!children.empty() || (found != registry.end() && !found->second.empty())) return true;
  if (DeletionRefused(path)) return false;
  if (found != registry.end()) registry.erase(found);
  return true;
}

namespace {

// The keys open for writing, by handle: a handle is an index here, "" a free slot. A handle
// names a registry path, not a machine, so a key left open across sim::Reset writes into the
// fresh machine.
std::vector<std::string>& OpenKeys() {
  static std::vector<std::string> keys;
  return keys;
}

const std::string* OpenKeyPath(intptr_t handle) {
  const auto& keys = OpenKeys();
  if (handle < 0 || size_t(handle) >= keys.size() || keys[size_t(handle)].empty()) return nullptr;
  return &keys[size_t(handle)];
}

RegistryValue* ValueToWrite(intptr_t handle, const std::string& name) {
  const std::string* path = OpenKeyPath(handle);
  if (!path) return nullptr;
  for (const std::string& refused : sim::Machine().refusedValueWrites)
    if (text::SameText(refused, *path + "\\" + name)) return nullptr;
  RegistryValue& value = sim::Machine().registry[*path][name];
  value = RegistryValue();  // a value written anew loses what it held, its type too
  return &value;
}

bool RootRefused(RegistryRoot root) {
  const auto& refused = sim::Machine().refusedRegistryRoots;
  return std::find(refused.begin(), refused.end(), root) != refused.end();
}

bool OpenHandle(const std::string& path, intptr_t& handle) {
  auto& keys = OpenKeys();
  auto slot = std::find(keys.begin(), keys.end(), std::string());
  if (slot == keys.end()) slot = keys.insert(keys.end(), std::string());
  *slot = path;
  handle = slot - keys.begin();
  return true;
}

}  // namespace

bool WritableRegistryKey::Create(RegistryRoot root, const std::string& key) {
  Close();
  if (RootRefused(root)) return false;
  // Every key on the path exists afterwards, with or without values.
  std::string path = sim::RegistryPath(root, key);
  if (!sim::Machine().registry.count(path))
    for (const std::string& refusedKey : sim::Machine().refusedKeys)
      if (text::SameText(refusedKey, path)) return false;
  sim::KeyWithParents(path);
  return OpenHandle(path, handle_);
}

bool WritableRegistryKey::Open(RegistryRoot root, const std::string& key) {
  Close();
  if (RootRefused(root)) return false;
  return RegistryKeyExists(root, key) && OpenHandle(sim::RegistryPath(root, key), handle_);
}

namespace {
bool WriteData(intptr_t handle, const std::string& name, RegistryType type, const std::string& data) {
  RegistryValue* value = ValueToWrite(handle, name);
  if (!value) return false;
  value->type = type;
  value->text = data;
  return true;
}
}  // namespace

bool WritableRegistryKey::WriteString(const std::string& name, const std::string& text) {
  return WriteData(handle_, name, RegistryType::String, text);
}

bool WritableRegistryKey::WriteDword(const std::string& name, uint32_t number) {
  RegistryValue* value = ValueToWrite(handle_, name);
  if (!value) return false;
  value->type = RegistryType::Dword;
  value->number = number;
  return true;
}

bool WritableRegistryKey::WriteExpandString(const std::string& name, const std::string& text) {
  return WriteData(handle_, name, RegistryType::ExpandString, text);
}

bool WritableRegistryKey::WriteBinary(const std::string& name, const std::string& bytes) {
  return WriteData(handle_, name, RegistryType::Binary, bytes);
}

bool WritableRegistryKey::ValueExists(const std::string& name) const {
  const std::string* path = OpenKeyPath(handle_);
  if (!path) return false;
  auto key = sim::Machine().registry.find(*path);
  return key != sim::Machine().registry.end() && key->second.count(name) > 0;
}

bool WritableRegistryKey::Close() {
  if (!OpenKeyPath(handle_)) return false;
  OpenKeys()[size_t(handle_)].clear();
  handle_ = kClosed;
  return true;
}

}  // namespace platform
