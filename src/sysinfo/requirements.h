// The requirements of the setup script, checked at start-up before the wizard opens.
#pragma once
#include <string>

#include "package/message_box.h"

// Checks, in this order: 64-bit Windows, the Windows family, administrative rights, a per-user
// package not started by the system account, the Internet connection, a program that must be
// closed, then the .NET Framework, Internet Explorer, Acrobat Reader and the Java runtime. Returns
// when every requirement is met. Otherwise shows why and ends the process:
// ExitCode::RequirementNotMet, also after offering a framework's download;
// ExitCode::CancelledBeforeInstall when the user cancels instead of closing the program.
void CheckRequirements();

// A start-up question or warning: the text with the caption "Setup - " + AppTitle, the warning
// icon and the buttons, no owner window (the wizard is not shown yet). The user's answer, or
// the kind's automatic one.
platform::Answer AskStartUp(const std::string& text, platform::Buttons buttons, BoxKind kind);

// A start-up warning: the text with the caption "Setup - " + AppTitle, the warning icon and OK,
// no owner window. Returns when the user has closed it.
void ShowWarning(const std::string& text);

// Ends the setup after a failed requirement (ExitCode::RequirementNotMet).
[[noreturn]] void AbortSetup();
