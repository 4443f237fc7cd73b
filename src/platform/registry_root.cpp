/*
 * Maps a root's full name to its RegistryRoot by exact, case-sensitive comparison against a fixed
 * table of four names. An abbreviation or another spelling gives nullopt.
 */
#include "platform/registry.h"

namespace platform {

std::optional<RegistryRoot> RegistryRootNamed(const std::string& name) {
  static const struct {
    const char* name;
    RegistryRoot root;
  } kRoots[] = {{"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
                {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
                {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
                {"HKEY_USERS", RegistryRoot::Users}};
  for (const auto& entry : kRoots)
    if (name == entry.name) return entry.root;
  return std::nullopt;
}

}  // namespace platform
