/*
 * Builds each page's content on every entry, from the open language's section texts and the
 * [Setup] switches. ShowPage has already hidden every panel and reset the buttons, so each set-up
 * only turns on what it needs. Say expands one keyed text. WriteHeader fills the header lines,
 * ShowPanels shows Panel2 with one page panel, and WritePanel1 fills the Panel1 pages. kUserFields
 * drives both the user page and its check, and UserFieldsFilled carries over between entries.
 */
#include "wizard/pages.h"

#include "form/form1.h"
#include "install/install_run.h"
#include "install/run_state.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "sysinfo/system_info.h"
#include "wizard/page_flow.h"
#include "wizard/run_binding.h"

namespace {

std::string Say(const char* section, int key) { return ExpandPlaceholders(LangText(section, key)); }

void WriteHeader(const char* section) {
  Form1.Text1.Caption = Say(section, 0);
  Form1.Text2.Caption = Say(section, 1);
}

// Panel2 plus one of P1 to P7.
void ShowPanels(Panel& page) {
  Form1.Panel2.Visible = true;
  page.Visible = true;
}

void WritePanel1(const char* section) {
  Form1.Label1.Caption = Say(section, 0);
  Form1.Label2.Caption = Say(section, 1);
  Form1.Panel1.Visible = true;
}

// A file that cannot be found leaves the viewer as it was.
void LoadPageText(RichEdit& viewer, const char* prefix) {
  std::string file = PageTextFile(prefix);
  if (!file.empty()) viewer.FileName = file;
}

// One row per user field; the member pointers let one loop reach the label and edit of Form1.
struct UserField {
  const char* shown;     // [Setup] key that shows the field
  const char* required;  // [Setup] key that makes it required
  Label TForm1::*label;
  Edit TForm1::*field;
};
// The order is used: rows 0 and 1 take kRegistered and language keys 3 and 4, and row 2 takes its
// label from [Setup].
const UserField kUserFields[] = {
    {"InfoUserName", "InfoUserNameReq", &TForm1::LUser, &TForm1::EUser},
    {"InfoCompany", "InfoCompanyReq", &TForm1::LCompany, &TForm1::ECompany},
    {"InfoCustom", "InfoCustomReq", &TForm1::LCustomInfo, &TForm1::ECustomInfo},
};

}  // namespace

bool UserFieldsFilled = false;

std::string PageTextFile(const char* prefix) {
  // With "English" shown and prefix "L": WorkDir\LEnglish.rtf, then WorkDir\L(Default).rtf.
  for (const std::string& name : {Form1.ComboLng.Text, std::string("(Default)")}) {
    std::string file = WorkDir + "\\" + prefix + name + ".rtf";
    if (platform::FileExists(file)) return file;
  }
  return "";
}

void SetUpLanguagePage() {
  WritePanel1("Language");
  // The only page that shows the language list.
  Form1.ComboLng.Visible = true;
  Form1.FocusControl(Form1.BtnNext);
}

void SetUpWelcomePage() {
  WritePanel1("Welcome");
  Form1.FocusControl(Form1.BtnNext);
}

void SetUpLicensePage() {
  WriteHeader("LicenseAgreement");
  Form1.Label4.Caption = Say("LicenseAgreement", 2);
  Form1.Label11.Caption = Say("LicenseAgreement", 3);
  Form1.CheckBox1.Caption = Say("LicenseAgreement", 4);
  // Both are hidden first, and each branch shows exactly one of them.
  Form1.Label11.Visible = Form1.CheckBox1.Visible = false;
  ShowPanels(Form1.P1);
  if (SetupBool("AcceptAgreement")) {
    // Each entry unticks the box and turns Next off, so coming back by Back asks for acceptance
    // again.
    Form1.CheckBox1.SetChecked(false);
    Form1.CheckBox1.Visible = true;
    Form1.BtnNext.Enabled = false;
    Form1.FocusControl(Form1.CheckBox1);
  } else {
    Form1.CheckBox1.SetChecked(true);  // stays hidden: nothing to accept
    Form1.Label11.Visible = true;
    Form1.BtnNext.Caption = LangText("Buttons", 11);
    Form1.BtnNext.Enabled = true;
    Form1.FocusControl(Form1.BtnNext);
  }
  // The text is loaded last; a missing file keeps the viewer's earlier content.
  LoadPageText(Form1.RichEdit1, "L");
}

void CheckBox1Click() {
  Form1.BtnNext.Enabled = Form1.CheckBox1.Checked;
  // The focus moves only on ticking; unticking leaves it on the box.
  if (Form1.CheckBox1.Checked) Form1.FocusControl(Form1.BtnNext);
}

void SetUpReadmePage() {
  WriteHeader("Readme");
  Form1.Label18.Caption = Say("Readme", 2);
  ShowPanels(Form1.P2);
  Form1.FocusControl(Form1.BtnNext);
  LoadPageText(Form1.RichEdit2, "R");
}

void SetUpUserInfoPage() {
  WriteHeader("UserInformation");
  Form1.Label5.Caption = Say("UserInformation", 2);
  // All three are hidden first, so a field switched off in [Setup] stays hidden.
  for (const UserField& user : kUserFields) (Form1.*user.label).Visible = (Form1.*user.field).Visible = false;
  static const char* const kRegistered[] = {"user", "company"};
  for (int i = 0; i < 3; ++i) {
    const UserField& user = kUserFields[i];
    if (!SetupBool(user.shown)) continue;
    Label& label = Form1.*user.label;
    label.Visible = (Form1.*user.field).Visible = true;
    if (i < 2) {
      // Name and company come from the system when the page is first shown; later entries
      // keep what the user typed.
      if (!UserFieldsFilled) (Form1.*user.field).Text = GetRegisteredInfo(kRegistered[i]);
      label.Caption = Say("UserInformation", 3 + i);
    } else {
      // ":" is appended before expansion.
      label.Caption = ExpandPlaceholders(SetupString("InfoCustomName") + ":");
    }
    // With InfoCompany and InfoCompanyReq both on, the label is key 4 followed by "*".
    if (SetupBool(user.required)) label.Caption += "*";
  }
  // Set even when neither field is shown, so the registered values are never read on a later
  // entry.
  UserFieldsFilled = true;
  ShowPanels(Form1.P3);
  for (const UserField& user : kUserFields)
    if ((Form1.*user.field).Visible) return Form1.FocusControl(Form1.*user.field);
}

bool UserInfoCheck() {
  for (const UserField& user : kUserFields) {
    Edit& field = Form1.*user.field;
    // Fields are checked in table order, so the focus lands on the first empty one of name,
    // company, custom.
    if (SetupBool(user.shown) && SetupBool(user.required) && field.Text.empty()) {
      Form1.FocusControl(field);
      return false;
    }
  }
  return true;
}

void SetUpReadyPage() {
  WriteHeader("ReadyToInstall");
  Form1.Label7.Caption = Say("ReadyToInstall", 2);
  std::vector<std::string>& lines = Form1.Memo1.Lines;
  // Folder C:\Apps\Demo, no group and the desktop box ticked give: key 0, tab+folder, "", "", key
  // 2, tab+shortcut key 4.
  lines = {LangText("Setup", 0), "\t" + Form1.Edit1.Text, ""};
  if (!Form1.CheckBox2.Checked) {
    lines.push_back(LangText("Setup", 1));
    lines.push_back("\t" + Form1.ComboBox1.Text);
  }
  if (Form1.CheckBox3.Checked || Form1.CheckBox4.Checked) {
    lines.push_back("");
    lines.push_back(LangText("Setup", 2));
    if (Form1.CheckBox3.Checked) lines.push_back("\t" + Say("ShortcutsFolder", 4));
    if (Form1.CheckBox4.Checked) lines.push_back("\t" + Say("ShortcutsFolder", 5));
  }
  ShowPanels(Form1.P6);
  Form1.FocusControl(Form1.BtnNext);
}

void SetUpInstallPage() {
  WriteHeader("Install");
  // Label8 later becomes the run's status line, through ShowProgressOnInstallPage.
  Form1.Label8.Caption = Say("Install", 2);
  ShowPanels(Form1.P7);
}

void RunInstallPage() {
  // The focus moves to Cancel before Back and Next are hidden.
  Form1.FocusControl(Form1.BtnCancel);
  Form1.BtnBack.Visible = Form1.BtnNext.Visible = false;
  // Read once more so the run uses the fields as they are now.
  TakeChoicesFromForm();
  // Progress is bound before the run starts; ShowPage moves to the finish page only after
  // RunInstall returns.
  ShowProgressOnInstallPage();
  RunInstall();
}

void SetUpFinishPage() {
  Form1.Label1.Caption = Say("SetupComplete", 0);
  Form1.Label2.Caption = ExpandPlaceholders(LangText("SetupComplete", 1) + "<#><#>" +
                                            LangText("SetupComplete", InstallErrors ? 2 : 3));
  Form1.CheckLaunchFile.Caption = Say("SetupComplete", 4);
  Form1.CheckViewReadme.Caption = Say("SetupComplete", 5);
  Form1.CheckCustomRun.Caption = ExpandPlaceholders(SetupString("CustomActionName"));

  Form1.BtnBack.Visible = Form1.BtnCancel.Visible = false;
  Form1.BtnNext.Caption = LangText("Buttons", 8);
  Form1.Panel1.Visible = true;
  Form1.FocusControl(Form1.BtnNext);

  if (SetupBool("RestartComputer")) {
    RadioGroup& restart = Form1.RadioGroup1;
    restart.Visible = true;
    // With a restart offered, key 6 replaces the whole text, the error or success part included.
    Form1.Label2.Caption = Say("SetupComplete", 6);
    restart.Caption = Say("SetupComplete", 7);
    restart.Items = {Say("SetupComplete", 8), Say("SetupComplete", 9)};
  }
  static const struct {
    CheckBox TForm1::*box;
    const char* shown;
    const char* ticked;
  } kBoxes[] = {
      {&TForm1::CheckLaunchFile, "LaunchFile", "LaunchFileChecked"},
      {&TForm1::CheckViewReadme, "ViewReadme", "ViewReadmeChecked"},
      {&TForm1::CheckCustomRun, "CustomAction", "CustomActionChecked"},
  };
  for (const auto& box : kBoxes)
    if (SetupBool(box.shown)) (Form1.*box.box).Visible = true;
  // Showing and ticking use separate keys; a box ticked but not shown is skipped by FinishActions,
  // which needs it visible.
  for (const auto& box : kBoxes)
    if (SetupBool(box.ticked)) (Form1.*box.box).SetChecked(true);

  // With the finish page not waiting, this Next closes the window, and FormCloseQuery then runs
  // the finish actions.
  if (!PageEnabled[kInstallPage]) Form1.BtnNext.Click();
}
