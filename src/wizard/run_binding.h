// What binds the installation run to the wizard: the user's choices, read from the wizard's
// fields into `Choices`, and the run's progress, shown on the install page.
#pragma once

// Reads the installation folder, the program group and whether to make it, the desktop and
// Quick Launch choices (a box that is not shown stops nothing), the user page's entries and the
// language from the window's fields. The wizard calls it before every page change, check and
// question, so that the placeholders that follow the user's entries follow what was typed.
void TakeChoicesFromForm();

// Binds the run's status line, item line and percentage to Label8, Label14 and ProgressBar1.
void ShowProgressOnInstallPage();
