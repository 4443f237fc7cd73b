// The set-ups of the wizard's pages other than destination and program group, performed on
// every entry to the page, and the check and handlers that belong to them.
#pragma once
#include <string>

void SetUpLanguagePage();
void SetUpWelcomePage();
void SetUpLicensePage();
void SetUpReadmePage();
void SetUpUserInfoPage();
void SetUpReadyPage();
void SetUpInstallPage();
// The rest of entering the install page: the focus on Cancel, Back and Next gone, the run.
void RunInstallPage();
void SetUpFinishPage();

// The RTF file a page's viewer shows: `prefix` ("L" licence, "R" readme) + the language name
// + ".rtf" in the work folder, else `prefix` + "(Default).rtf"; "" when neither exists.
std::string PageTextFile(const char* prefix);

// Whether the user information page has been shown and has filled the name and company
// from the system; it does so once, so later entries keep what the user typed.
extern bool UserFieldsFilled;

// Next on the user information page: false, with the focus in the first required field that
// is empty (blanks count as content).
bool UserInfoCheck();

void CheckBox1Click();  // the licence accepted or not: Next follows the box
