#include "wizard/page_flow.h"

#include <initializer_list>

#include "form/form1.h"
#include "install/run_state.h"
#include "package/message_box.h"
#include "package/package_check.h"
#include "platform/ui.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "wizard/destination.h"
#include "wizard/finish.h"
#include "wizard/pages.h"
#include "wizard/run_binding.h"

bool PageEnabled[10] = {};
int CurrentPage = 0;

bool AnyPageEnabled(int first, int last) {
  for (int page = first; page <= last; ++page)
    if (PageEnabled[page]) return true;
  return false;
}

namespace {

// Every page starts from the frame with no page shown and the buttons as the language names them.
void ResetFrame() {
  Form1.BtnBack.Visible = Form1.BtnNext.Visible = true;
  Form1.BtnNext.Enabled = true;
  for (Control* control : std::initializer_list<Control*>{
           &Form1.Panel1, &Form1.Panel2, &Form1.P1, &Form1.P2, &Form1.P3, &Form1.P4, &Form1.P5, &Form1.P6,
           &Form1.P7, &Form1.ComboLng, &Form1.CheckLaunchFile, &Form1.CheckViewReadme, &Form1.CheckCustomRun,
           &Form1.RadioGroup1})
    control->Visible = false;
  Form1.BtnBack.Caption = LangText("Buttons", 0);
  Form1.BtnNext.Caption = LangText("Buttons", 1);
  Form1.BtnCancel.Caption = LangText("Buttons", 2);
}

void SetUpPage(int page) {
  switch (page) {
    case 1: SetUpLanguagePage(); break;
    case 2: SetUpWelcomePage(); break;
    case 3: SetUpLicensePage(); break;
    case 4: SetUpReadmePage(); break;
    case 5: SetUpUserInfoPage(); break;
    case 6: SetUpDestinationPage(); break;
    case 7: SetUpGroupPage(); break;
    case 8: SetUpReadyPage(); break;
    case 9: SetUpInstallPage(); break;
    default: SetUpFinishPage(); break;
  }
}

}  // namespace

void ShowPage(int page, bool forward) {
  // Back is hidden on the first page that is on, so a backward pass cannot run out of pages;
  // should it ever, it turns forward from page 1.
  if (page < 1) page = 1, forward = true;
  TakeChoicesFromForm();
  CurrentPage = page;
  ResetFrame();
  if (page < kInstallPage) {
    if (!AnyPageEnabled(page + 1, kReadyPage)) Form1.BtnNext.Caption = LangText("Buttons", 3);
    if (!AnyPageEnabled(1, page - 1)) Form1.BtnBack.Visible = false;
    if (!PageEnabled[page]) return ShowPage(forward ? page + 1 : page - 1, forward);
  }
  SetUpPage(page);
  if (page == kInstallPage) {
    RunInstallPage();
    ShowPage(kFinishPage, true);
  }
}

void BtnNextClick() {
  // The first page is on the screen: the package is checked while the next ones are read.
  StartPackageCheck();
  TakeChoicesFromForm();
  switch (CurrentPage) {
    case kUserInfoPage:
      if (!UserInfoCheck()) return;
      break;
    case kDestinationPage:
      if (!DestinationCheck()) return;
      break;
    case kGroupPage:
      if (!GroupCheck()) return;
      break;
    case kFinishPage:
      Form1.Close();
      return;
  }
  if (CurrentPage < kInstallPage) ShowPage(CurrentPage + 1, true);
}

void BtnBackClick() { ShowPage(CurrentPage - 1, false); }

void BtnCancelClick() { Form1.Close(); }

void FormCloseQuery(bool& canClose) {
  if (CurrentPage == kFinishPage) {
    FinishActions();
    return;
  }
  canClose = false;
  // A run being undone goes on to its end, whatever the user clicks meanwhile.
  if (RollingBack) return;
  // Once the run has begun, its choices are what it runs with.
  if (CurrentPage < kInstallPage) TakeChoicesFromForm();
  platform::MessageBoxRequest box;
  box.owner = platform::Owner::MainWindow;
  box.text = ExpandPlaceholders(LangText(Message::ConfirmAbort));
  box.caption = ExpandPlaceholders(LangText(Message::ExitSetup));
  box.icon = platform::Icon::Question;
  box.buttons = platform::Buttons::YesNo;
  box.defaultButton = 2;
  if (ShowBox(BoxKind::ConfirmCancel, box) != platform::Answer::Yes) return;
  if (CurrentPage == kInstallPage) {
    // The run ends the process at its next look at the flag; the window stays.
    AbortRequested = true;
    platform::ProcessMessages();
    return;
  }
  FinishActions();
  canClose = true;
}

void Edit1KeyPress(char& key) {
  if (key != '\r') return;
  key = 0;
  Form1.BtnNext.Click();
}

ExitCode WizardExitCode() {
  if (CurrentPage != kFinishPage) return ExitCode::CancelledBeforeInstall;
  return InstallErrors ? ExitCode::InstalledWithErrors : ExitCode::Completed;
}
