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

// The rights as a security descriptor string when the process runs as an administrator:
// Administrators and SYSTEM full, the user read and run, nothing inherited. "" otherwise.
std::string AdministratorOnlyRights() {
  auto checkMembership = Advapi<BOOL(WINAPI*)(HANDLE, PSID, PBOOL)>("CheckTokenMembership");
  auto stringToSid = Advapi<BOOL(WINAPI*)(LPCSTR, PSID*)>("ConvertStringSidToSidA");
  auto sidToString = Advapi<BOOL(WINAPI*)(PSID, LPSTR*)>("ConvertSidToStringSidA");
  PSID administrators = nullptr;
  if (!checkMembership || !stringToSid || !sidToString || !stringToSid("S-1-5-32-544", &administrators)) return "";
  BOOL member = FALSE;
  const bool administrator = checkMembership(nullptr, administrators, &member) && member;
  LocalFree(administrators);
  HANDLE token;
  if (!administrator || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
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
