// Texts in the code page of a language. The setup shows every text as the 8-bit bytes it
// reads, in the system's ANSI code page; authors on Linux write UTF-8. A text that is valid
// UTF-8 and holds more than ASCII (or starts with the UTF-8 byte order mark) is converted to
// the code page of its language; any other text is taken to be in that code page already.
#pragma once
#include <string>

namespace mkpackage {

// The ANSI code page of a Windows language identifier ([Info] id of a language file, 1033 for
// English): 1252, 1250, 1251, ..., 932 for Japanese; 0 for a language without one that the
// tool knows.
int CodePageOfLanguage(int languageId);

// Valid UTF-8 holding a byte above 127, or a text with the UTF-8 byte order mark.
bool NeedsConversion(const std::string& text);

// The text in the code page, without a byte order mark, when it needs conversion; else the
// text as it is. False, with `problem` naming the line and the character ("line 3: "ж"
// (U+0436) is not in code page 1252"), when a character has no place in the code page or the
// code page is unknown; `converted` is then unchanged.
bool ToCodePage(const std::string& text, int codePage, std::string& converted, std::string& problem);

// A text of the code page in UTF-8 (for host file names and messages); a byte without a
// character in the code page stays as it is.
std::string FromCodePage(const std::string& text, int codePage);

}  // namespace mkpackage
