// Text helpers shared by every module. Texts are 8-bit ANSI; case folding covers ASCII
// letters, which is what every name the program compares (sections, keys, file names of its
// own) is made of.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace text {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Lower(std::string s);
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigit(char c);
bool SameText(const std::string& a, const std::string& b);  // equal without regard to case
// Replaces every occurrence of `from` (not empty) by `to`.
std::string ReplaceAll(const std::string& s, const std::string& from, const std::string& to);
// The same without regard to case; the text is searched from the left and what was put in is
// not searched again.
std::string ReplaceAllIgnoringCase(const std::string& s, const std::string& from, const std::string& to);
std::string FromInt(long long value);
// Without the blanks (spaces and tabs) around it.
std::string Trim(const std::string& s);

// A text as a signed 32-bit integer, as INI values and the package's size fields read: decimal,
// hexadecimal after "$", or after "0x"/"0X" when the text is longer than two characters;
// nothing when it does not convert. Leading spaces and a sign are allowed, trailing characters are not; a decimal number must
// fit the signed range, a hexadecimal one may use all 32 bits ("$FFFFFFFF" is -1).
std::optional<int32_t> ParseInteger(const std::string& text);

// The arguments of a command line as Windows programs split it: blanks and tabs separate them,
// double quotes group blanks into one argument and are dropped; backslashes before a quote are
// halved, and an odd one left makes the quote a literal one (\" is "). Elsewhere a backslash is
// itself. Tools that quote an argument holding quotes (/LOG="C:\x.log" as "/LOG=\"C:\x.log\"")
// rely on this.
std::vector<std::string> SplitArguments(const char* commandLine);

// The argument quoted so that SplitArguments gives it back unchanged.
std::string QuoteArgument(const std::string& arg);

}  // namespace text
