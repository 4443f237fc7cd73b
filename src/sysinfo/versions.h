// Version texts such as "3.5", "4.8.1" or "21.0.2": parts of decimal digits separated by full
// stops, compared as numbers part by part ("1.10" is later than "1.6", "10.0" than "9.0").
#pragma once
#include <string>

// Every part is a number (digits only, at least one): "4.0", "17", "1.6.0"; not "", "1.", "v4".
bool IsDottedVersion(const std::string& text);

// Negative, zero or positive as `a` is earlier than, the same as or later than `b`; missing
// parts count as 0, so "4.5" and "4.5.0" are the same. Both must be dotted versions.
int CompareVersions(const std::string& a, const std::string& b);

// Whether the installed version meets the required one. A text shorter than three characters
// (such as the empty text of a product that records no version) is met; a text that is not a
// dotted version is not.
bool VersionAtLeast(const std::string& installed, const std::string& required);
