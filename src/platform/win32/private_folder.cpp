// The work folder of an elevated setup: what it extracts there (and later runs, such as an
// earlier version's uninstaller) must not be changeable by other users, so the folder gets
// rights of its own instead of inheriting those of the folder above it.
#include "platform/files.h"
#include "platform/token.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {

// Functions of advapi32 that Windows 9x lacks, looked up by name so the stub still starts there.
template <class Function>
Function Advapi(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), name)));
}

// Whether the token's groups hold Administrators, enabled and not for deny only: an elevated
// administrator's process. (The token's groups answer under Wine too, where the membership
// check does not.)
bool ElevatedAdministrator() {
  std::vector<TokenGroup> groups;
  if (!ReadTokenGroups(groups)) return false;
  for (const TokenGroup& group : groups)
    if (group.builtinRid == DOMAIN_ALIAS_RID_ADMINS && (group.attributes & kGroupEnabled) &&
        !(group.attributes & kGroupUseForDenyOnly))
      return true;
  return false;
}

// The rights as a security descriptor string when the process runs as an administrator:
// Administrators and SYSTEM full, the user read and run, nothing inherited. "" otherwise.
std::string AdministratorOnlyRights() {
  auto sidToString = Advapi<BOOL(WINAPI*)(PSID, LPSTR*)>("ConvertSidToStringSidA");
  HANDLE token;
  if (!sidToString || !ElevatedAdministrator() || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return "";
  std::string user;
  DWORD buffer[64], size = 0;  // a TOKEN_USER with its SID, aligned
  LPSTR text = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      sidToString(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    user = text;
    LocalFree(text);
  }
  CloseHandle(token);
  // FA: full access; 0x1200A9: read, list, traverse and run (FILE_GENERIC_READ | FILE_EXECUTE).
  return user.empty() ? "" : "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;" + user + ")";
}

}  // namespace

bool CreatePrivateFolder(const std::string& path) {
  using ToDescriptor = BOOL(WINAPI*)(LPCSTR, DWORD, PSECURITY_DESCRIPTOR*, PULONG);
  auto toDescriptor = Advapi<ToDescriptor>("ConvertStringSecurityDescriptorToSecurityDescriptorA");
  const std::string rights = AdministratorOnlyRights();
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, FALSE};
  if (rights.empty() || !toDescriptor || !toDescriptor(rights.c_str(), 1, &attributes.lpSecurityDescriptor, nullptr))
    return CreateFolder(path);
  const bool created = CreateDirectoryA(path.c_str(), &attributes) != 0;
  LocalFree(attributes.lpSecurityDescriptor);
  return created;
}

}  // namespace platform
