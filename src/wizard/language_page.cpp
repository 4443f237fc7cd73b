/*
 * Fills the language list and switches the frame's texts with it. LoadLanguages selects the
 * start-up choice, lets /LANG override it, then applies the selection. A later pick releases the
 * open language before ApplyLanguage opens the new one.
 */
#include "wizard/language_page.h"

#include "form/form1.h"
#include "package/command_line.h"
#include "platform/text.h"
#include "script/languages.h"
#include "script/placeholders.h"

bool LoadLanguages() {
  ComboBox& list = Form1.ComboLng;
  list.Items = ListLanguages();
  if (list.Items.empty()) return false;
  list.Select(ChosenLanguage(list.Items));
  // /LANG names a language file in any case; one the package lacks changes nothing.
  for (size_t i = 0; !Switches.language.empty() && i < list.Items.size(); ++i)
    if (text::SameText(list.Items[i], Switches.language)) list.Select(int(i));
  // Text is the item just selected, so the switch wins when it matches.
  ApplyLanguage(list.Text);
  return true;
}

void ApplyLanguage(const std::string& language) {
  OpenLanguage(language);
  Form1.Caption = ExpandPlaceholders(LangText("Title", 0));
  Application.Title = Form1.Caption;
  Form1.Label1.Caption = ExpandPlaceholders(LangText("Language", 0));
  Form1.Label2.Caption = ExpandPlaceholders(LangText("Language", 1));
  Form1.BtnBack.Caption = LangText("Buttons", 0);
  Form1.BtnNext.Caption = LangText("Buttons", 1);
  Form1.BtnCancel.Caption = LangText("Buttons", 2);
}

void ComboLngChange() {
  // The previous language is released before the new one is opened.
  LangIni = IniFile();
  ApplyLanguage(Form1.ComboLng.Text);
  Form1.FocusControl(Form1.ComboLng);
}

void ComboLngKeyPress(char& key) {
  if (key != '\r') return;
  // Clearing the key keeps the list from handling Enter itself.
  key = 0;
  Form1.BtnNext.Click();
}
