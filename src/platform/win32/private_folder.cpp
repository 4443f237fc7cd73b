// The work folder of an elevated setup: what it extracts there (and later runs, such as an
// earlier version's uninstaller) must not be changeable by other users, so the folder gets
// rights of its own instead of inheriting those of the folder above it.
#include "platform/files.h"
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
bool AdministratorToken(HANDLE token, PSID administrators) {
  DWORD size = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size == 0 || !GetTokenInformation(token, TokenGroups, &buffer[0], size, &size)) return false;
  const TOKEN_GROUPS* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const DWORD attributes = groups->Groups[i].Attributes;
    if (EqualSid(groups->Groups[i].Sid, administrators) && (attributes & SE_GROUP_ENABLED) &&
        !(attributes & SE_GROUP_USE_FOR_DENY_ONLY))
      return true;
  }
  return false;
}

// The rights as a security descriptor string when the process runs as an administrator:
// Administrators and SYSTEM full, the user read and run, nothing inherited. "" otherwise.
std::string AdministratorOnlyRights() {
  auto stringToSid = Advapi<BOOL(WINAPI*)(LPCSTR, PSID*)>("ConvertStringSidToSidA");
  auto sidToString = Advapi<BOOL(WINAPI*)(PSID, LPSTR*)>("ConvertSidToStringSidA");
  PSID administrators = nullptr;
  HANDLE token;
  if (!stringToSid || !sidToString || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
  std::string user;
  if (stringToSid("S-1-5-32-544", &administrators)) {
    DWORD buffer[64], size = 0;  // a TOKEN_USER with its SID, aligned
    LPSTR text = nullptr;
    if (AdministratorToken(token, administrators) &&
        GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        sidToString(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
      user = text;
      LocalFree(text);
    }
    LocalFree(administrators);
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
