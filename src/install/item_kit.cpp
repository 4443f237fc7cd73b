#include "install/item_kit.h"

#include "install/run_state.h"
#include "script/display_text.h"

const char kFileAccessDenied[] = "Error creating file:<#>%s<#><#>Access is denied.";

platform::Answer ShowRunBox(const std::string& text, platform::Icon icon, platform::Buttons buttons,
                            const char* caption) {
  platform::MessageBoxRequest box;
  box.owner = platform::Owner::MainWindow;
  box.text = text;
  box.caption = caption;
  box.icon = icon;
  box.buttons = buttons;
  return platform::ShowMessageBox(box);
}

void ReportItemFailure(const std::string& messageText, const std::string& itemPath) {
  ShowRunBox(FormatMessage(messageText, itemPath), platform::Icon::Error, platform::Buttons::Ok);
  InstallErrors = true;
}

void FinishItem(unsigned pauseMilliseconds) {
  platform::ProcessMessages();
  platform::Pause(pauseMilliseconds);
}
