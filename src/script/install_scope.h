// Whom an installation is for: the machine (the default; the setup asks for administrator
// rights) or, with [Setup] PerUser=1, the user who runs it (the setup asks for none). A per-user
// installation writes only where that user may: the user's own Programs menu, installed-programs
// entry and fonts.
#pragma once
#include "platform/registry.h"
#include "script/placeholders.h"

bool PerUserInstall();

// Where the installed-programs entry lies: HKEY_CURRENT_USER for a per-user installation,
// HKEY_LOCAL_MACHINE otherwise; the root's name as the uninstall log and messages write it.
platform::RegistryRoot InstalledProgramsRoot();
const char* InstalledProgramsRootName();

// The Programs menu that holds <ProgramGroup>: the user's for a per-user installation, whatever
// AllUsersMenu says (the common one needs administrator rights); otherwise the common one with
// AllUsersMenu.
Placeholder GroupMenu();
