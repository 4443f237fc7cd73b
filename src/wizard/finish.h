// What happens when the wizard window closes: the finish page's choices carried out, then the
// script, the language and the user variables released and the work folder removed.
#pragma once
#include <string>

// Launch, readme, custom action and restart, each when its control is visible and chosen; an
// error in one skips those after it. The clean-up always runs. Never fails towards its caller.
void FinishActions();

// Opens a target through the shell's "open" verb. A text whose folder part exists, or that
// holds " /", is split: the name part opened in its folder, the text from the "/" on as its
// parameters; anything else (an address, a name the system finds) goes to the shell whole.
void OpenTarget(const std::string& target);

// Asks for a restart; when refused, enables the shutdown privilege and asks once more.
void RestartSystem();

// The finish page's check boxes and restart choice: the focus goes back to Finish.
void FinishControlClick();
