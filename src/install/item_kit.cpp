#include "install/item_kit.h"

#include "install/run_progress.h"
#include "install/run_state.h"
#include "platform/text.h"
#include "script/display_text.h"

const char kFileAccessDenied[] = "Error creating file:<#>%s<#><#>Access is denied.";

platform::Answer ShowRunBox(const std::string& text, platform::Icon icon, platform::Buttons buttons, BoxKind kind,
                            const char* caption) {
  platform::MessageBoxRequest box;
  box.owner = platform::Owner::MainWindow;
  box.text = text;
  box.caption = caption;
  box.icon = icon;
  box.buttons = buttons;
  return ShowBox(kind, box);
}

void ReportItemFailure(const std::string& messageText, const std::string& itemPath) {
  ShowRunBox(FormatMessage(messageText, itemPath), platform::Icon::Error, platform::Buttons::Ok, BoxKind::Notice);
  InstallErrors = true;
}

void FinishItem(unsigned pauseMilliseconds) {
  platform::ProcessMessages();
  // The pause lets a user read the item line; a silent installation has none to read.
  if (Progress.item) platform::Pause(pauseMilliseconds);
}

std::optional<int32_t> ItemInteger(const std::string& field) {
  // The INI rules know "$" and "0x"; a lone "x" before the digits is read as "$".
  std::string number = field;
  size_t i = number.find_first_not_of(' ');
  if (i != std::string::npos && (number[i] == '+' || number[i] == '-')) ++i;
  if (i < number.size() && (number[i] == 'x' || number[i] == 'X')) number[i] = '$';
  return text::ParseInteger(number);
}
