// The user's rights as the token of the running process (or thread) holds them: membership of
// the built-in groups such as Administrators (S-1-5-32-544).
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// Attribute bits of a token's group.
constexpr uint32_t kGroupEnabled = 0x4;
constexpr uint32_t kGroupUseForDenyOnly = 0x10;

enum class Membership { Member, NotMember, Failed, Unavailable };

// CheckTokenMembership of advapi32.dll, looked up by name, for the caller's own token and the
// built-in group `rid`. Unavailable when the system has no such function (before Windows 2000).
Membership CheckBuiltinGroupMembership(uint32_t rid);

struct TokenGroup {
  uint32_t builtinRid = 0;  // rid of a built-in group S-1-5-32-rid; 0 for any other group
  uint32_t attributes = 0;
};
// The groups of the current thread's token, or of the process's when the thread has none.
// False (groups empty) when the token or its groups cannot be read.
bool ReadTokenGroups(std::vector<TokenGroup>& groups);

// Whether the process runs as the system account (LocalSystem, S-1-5-18), as a deployment tool's
// service starts programs. False when it cannot tell.
bool RunsAsSystemAccount();

}  // namespace platform
