// What the user chose for the installation, as one plain value: the wizard keeps it current
// from its fields, start-up fills it for a silent installation. The installation run, its
// handlers and the placeholders that follow the user's entries read it; none of them reads the
// window.
#pragma once
#include <string>

struct UserChoices {
  std::string installFolder;        // <InstallDir>
  std::string programGroup;         // the group's name below the programs menu: <ProgramGroup>
  bool createProgramGroup = true;   // false: shortcuts into <ProgramGroup> are left out
  bool desktopShortcuts = true;     // false: shortcuts into <Desktop> are left out
  bool quickLaunchShortcuts = true; // false: shortcuts into <QuickLaunch> are left out
  std::string userName;             // <UserName>
  std::string userCompany;          // <UserCompany>
  std::string customInfo;           // <CustomUserInfo>
  std::string language;             // <Language>: the language file's name without ".lng"
};

extern UserChoices Choices;
