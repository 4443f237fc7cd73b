/*
 * Derives where an installation writes from the [Setup] flags PerUser and AllUsersMenu, with
 * PerUser overriding AllUsersMenu.
 */
#include "script/install_scope.h"

#include "script/setup_ini.h"

bool PerUserInstall() { return SetupBool("PerUser"); }

platform::RegistryRoot InstalledProgramsRoot() {
  return PerUserInstall() ? platform::RegistryRoot::CurrentUser : platform::RegistryRoot::LocalMachine;
}

const char* InstalledProgramsRootName() { return PerUserInstall() ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

Placeholder GroupMenu() {
  // With AllUsersMenu=1 and PerUser=1 this still gives ProgramsMenu.
  return SetupBool("AllUsersMenu") && !PerUserInstall() ? Placeholder::CommonProgramsMenu : Placeholder::ProgramsMenu;
}
