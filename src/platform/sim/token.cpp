#include "platform/sim/sim.h"
#include "platform/token.h"

namespace platform {

// As Windows answers it: a group counts when the token holds it enabled and not for denying only.
Membership CheckBuiltinGroupMembership(uint32_t rid) {
  const sim::State& machine = sim::Machine();
  if (!machine.checkTokenMembershipPresent) return Membership::Unavailable;
  if (machine.checkTokenMembershipFails) return Membership::Failed;
  for (const TokenGroup& group : machine.tokenGroups) {
    if (group.builtinRid == rid && (group.attributes & (kGroupEnabled | kGroupUseForDenyOnly)) == kGroupEnabled)
      return Membership::Member;
  }
  return Membership::NotMember;
}

bool ReadTokenGroups(std::vector<TokenGroup>& groups) {
  groups.clear();
  if (!sim::Machine().tokenGroupsReadable) return false;
  groups = sim::Machine().tokenGroups;
  return true;
}

bool RunsAsSystemAccount() { return sim::Machine().systemAccount; }

}  // namespace platform
