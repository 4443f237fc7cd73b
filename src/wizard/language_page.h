// The language the wizard speaks: the list of the package's languages on the language page,
// and the texts of the window's frame that change with the language.
#pragma once
#include <string>

// Fills ComboLng with the work folder's languages, selects the one start-up chooses and
// applies it. False when the work folder holds no language file (the package is then damaged).
bool LoadLanguages();

// Opens the language and puts its texts into the window's title, the application's title, the
// language page's two labels and the three frame buttons.
void ApplyLanguage(const std::string& language);

// The language list's handlers: another language picked; a key typed (Enter acts as Next).
void ComboLngChange();
void ComboLngKeyPress(char& key);
