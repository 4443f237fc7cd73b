/*
 * Copies the wizard's fields into Choices before each page change and check, and routes the run's
 * progress to install-page controls through callbacks.
 */
#include "wizard/run_binding.h"

#include "form/form1.h"
#include "install/run_progress.h"
#include "script/user_choices.h"

void TakeChoicesFromForm() {
  const TForm1& form = Form1;
  Choices.installFolder = form.Edit1.Text;
  Choices.programGroup = form.ComboBox1.Text;
  Choices.createProgramGroup = !form.CheckBox2.Checked;
  // Hidden box: true; shown and unticked: false.
  Choices.desktopShortcuts = !form.CheckBox3.Visible || form.CheckBox3.Checked;
  Choices.quickLaunchShortcuts = !form.CheckBox4.Visible || form.CheckBox4.Checked;
  Choices.userName = form.EUser.Text;
  Choices.userCompany = form.ECompany.Text;
  Choices.customInfo = form.ECustomInfo.Text;
  Choices.language = form.ComboLng.Text;
}

void ShowProgressOnInstallPage() {
  Progress.status = [](const std::string& text) { Form1.Label8.Caption = text; };
  Progress.item = [](const std::string& text) { Form1.Label14.Caption = text; };
  Progress.percent = [](int percent) { Form1.ProgressBar1.Position = percent; };
}
