/*
 * Stores and removes single keys in an INI-style file through the private-profile API, reporting
 * the call's success.
 */
#include "platform/profile.h"
#include "platform/win32/win32.h"

namespace platform {

bool WriteProfileValue(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

bool DeleteProfileValue(const std::string& file, const std::string& section, const std::string& key) {
  // A null value makes the system delete the key from the section.
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str()) != 0;
}

}  // namespace platform
