// The wizard's pages: which are shown, the page shown now, the moves between them through
// Next, Back, Cancel, the close box and Enter, and how the wizard ends.
#pragma once
#include "package/exit_codes.h"

constexpr int kLanguagePage = 1;
constexpr int kUserInfoPage = 5;
constexpr int kDestinationPage = 6;
constexpr int kGroupPage = 7;
constexpr int kReadyPage = 8;
constexpr int kInstallPage = 9;
constexpr int kFinishPage = 10;

// Entries 1 to 8: whether pages 1 to 8 are shown; entry 9: whether the finish page waits for
// the user. Entry 0 is unused. Filled once at start-up.
extern bool PageEnabled[10];
extern int CurrentPage;

// Shows the page, or, when it is switched off, the nearest page that is on in the given
// direction (pages 9 and 10 are always on). Entering page 9 runs the installation and shows
// page 10 before it returns.
void ShowPage(int page, bool forward);
bool AnyPageEnabled(int first, int last);  // whether one of pages first to last is on

void BtnNextClick();    // the page's check, then the next page; Finish on page 10
void BtnBackClick();    // the previous page that is on, without a check
void BtnCancelClick();  // closes the window as the close box does
// The window's close query: on the finish page the finish actions; elsewhere the question
// whether to abort, which on the install page only asks the run to stop.
void FormCloseQuery(bool& canClose);
void Edit1KeyPress(char& key);  // Enter acts as Next

// The end of a wizard whose window has closed: completed from the finish page (with errors
// when an item failed), cancelled before the installation from any other.
ExitCode WizardExitCode();
