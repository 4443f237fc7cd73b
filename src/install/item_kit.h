// What every item handler of the installation run shares: the boxes it shows, the report of a
// failed item, and the end of an item. A handler is entered with the raw script entry, splits
// and checks its fields, expands them, applies them through the platform layer, records what
// it made in the uninstall log and reports a failure here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "package/message_box.h"
#include "script/languages.h"

// The fixed text of a file the run cannot write itself (the work copy, the uninstall log).
extern const char kFileAccessDenied[];  // "Error creating file:<#>%s<#><#>Access is denied."

// A box of the run, owned by the wizard window. Returns the answer (or the kind's automatic one).
platform::Answer ShowRunBox(const std::string& text, platform::Icon icon, platform::Buttons buttons, BoxKind kind,
                            const char* caption = "Setup");

// A failed item: FormatMessage of the text with the item's path, caption "Setup", error icon,
// OK, owned by the window; InstallErrors is set and the run goes on with the next item.
void ReportItemFailure(const std::string& messageText, const std::string& itemPath);
inline void ReportItemFailure(Message message, const std::string& itemPath) {
  ReportItemFailure(LangText(message), itemPath);
}

// The end of an item that was made: pending window messages processed, then the pause that
// follows every item (100 ms; 200 after a shortcut) while the item line is shown (none in a
// silent installation).
void FinishItem(unsigned pauseMilliseconds = 100);

// A number field of an entry: leading blanks, a sign, then decimal digits within the signed
// 32-bit range, or up to 8 hexadecimal digits (the 32-bit pattern) after "$", "x" or "0x" in
// either case; nothing may follow. Nothing when the text is no such number.
std::optional<int32_t> ItemInteger(const std::string& field);
