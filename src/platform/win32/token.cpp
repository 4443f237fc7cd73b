/*
 * Answers questions about the security token the code runs under: membership of a built-in group,
 * the token's list of groups, and whether the process runs as LocalSystem. Groups and accounts are
 * recognised by the shape of their SID, its authority, subauthority count and subauthorities, read
 * through the system's SID helpers rather than by name.
 */
#include <cstring>

#include "platform/token.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {
// The built-in groups are S-1-5-32-rid: the NT authority, the built-in domain, the group's rid.
SID_IDENTIFIER_AUTHORITY NtAuthority() { return {SECURITY_NT_AUTHORITY}; }
}  // namespace

Membership CheckBuiltinGroupMembership(uint32_t rid) {
  // Windows 2000 and later; looked up by name so that the stub still starts on older systems.
  using CheckFunction = BOOL(WINAPI*)(HANDLE, PSID, PBOOL);
  auto check = reinterpret_cast<CheckFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), "CheckTokenMembership")));
  if (!check) return Membership::Unavailable;
  SID_IDENTIFIER_AUTHORITY nt = NtAuthority();
  PSID group = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, rid, 0, 0, 0, 0, 0, 0, &group))
    return Membership::Failed;
  BOOL member = FALSE;
  // A null token makes the check use the calling thread's impersonation token, else the process's.
  Membership answer = check(nullptr, group, &member) ? (member ? Membership::Member : Membership::NotMember)
                                                     : Membership::Failed;
  FreeSid(group);
  return answer;
}

namespace {

// The thread's own token when it impersonates, else the process's.
HANDLE OpenQueryToken() {
  HANDLE token = nullptr;
  // Opened as self, so reading the thread's token is checked against the process's rights;
  // ERROR_NO_TOKEN just means no impersonation.
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return token;
  if (GetLastError() != ERROR_NO_TOKEN) return nullptr;
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ? token : nullptr;
}

bool ReadGroups(HANDLE token, std::vector<TokenGroup>& groups) {
  DWORD size = 0;
  // The sizing call must fail for want of room; a success or any other error means the groups
  // cannot be read.
  if (GetTokenInformation(token, TokenGroups, nullptr, 0, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  // For a size of 30 bytes this gives 8 DWORDs, 32 bytes.
  std::vector<DWORD> buffer(size / sizeof(DWORD) + 1);  // DWORD-aligned, as the record needs
  if (!GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) return false;
  const TOKEN_GROUPS* list = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < list->GroupCount; ++i) {
    PSID sid = list->Groups[i].Sid;
    if (!IsValidSid(sid)) continue;
    SID_IDENTIFIER_AUTHORITY nt = NtAuthority();
    TokenGroup group;
    // Only S-1-5-32-x SIDs get builtinRid; every other group keeps TokenGroup's default.
    if (*GetSidSubAuthorityCount(sid) == 2 && *GetSidSubAuthority(sid, 0) == SECURITY_BUILTIN_DOMAIN_RID &&
        std::memcmp(GetSidIdentifierAuthority(sid), &nt, sizeof nt) == 0)
      group.builtinRid = *GetSidSubAuthority(sid, 1);
    group.attributes = list->Groups[i].Attributes;
    groups.push_back(group);
  }
  return true;
}

}  // namespace

bool ReadTokenGroups(std::vector<TokenGroup>& groups) {
  groups.clear();
  HANDLE token = OpenQueryToken();
  if (!token) return false;
  bool read = ReadGroups(token, groups);
  CloseHandle(token);
  // A failed read leaves no partial list behind.
  if (!read) groups.clear();
  return read;
}

bool RunsAsSystemAccount() {
  HANDLE token = nullptr;
  // Always the process token, even when the thread impersonates.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD buffer[32];  // a TOKEN_USER with its SID, DWORD-aligned; a longer SID is no LocalSystem
  DWORD size = 0;
  const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  if (!read) return false;
  PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid;
  SID_IDENTIFIER_AUTHORITY nt = NtAuthority();
  // LocalSystem is S-1-5-18: one subauthority, SECURITY_LOCAL_SYSTEM_RID, under the NT authority.
  return IsValidSid(sid) && *GetSidSubAuthorityCount(sid) == 1 &&
         *GetSidSubAuthority(sid, 0) == SECURITY_LOCAL_SYSTEM_RID &&
         std::memcmp(GetSidIdentifierAuthority(sid), &nt, sizeof nt) == 0;
}

}  // namespace platform
