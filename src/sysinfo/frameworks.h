// The versions of the frameworks a product may need, as the registry records them under
// HKEY_LOCAL_MACHINE. Each probe has its own result for a missing product; a product key
// without any subkey that names a version gives "0.0".
#pragma once
#include <string>

// The .NET Framework: the subkeys "v<version>" of "NDP" (v3.5, v4.0, v2.0.50727 gives 2.0), or
// 4.5 to 4.8.1 from the "Release" number that those versions record in "NDP\v4\Full",
// whichever is higher. "0.0" when none is found.
std::string GetDotNetVersion();

// Acrobat Reader: subkeys such as 9.0 of its product key (10.0 and later are not taken). "5.0"
// when the product key is missing.
std::string GetAcrobatReaderVersion();

// The Java runtime: subkeys such as 1.6 of "Java Runtime Environment", and those of "JRE" and
// "JDK" where Java 9 and later register ("17" gives 17.0, "21.0.2" stays), the highest of them;
// on 64-bit Windows the keys of 64-bit Java too. "1.0" when none of the three keys exists.
std::string GetJavaVersion();

// Internet Explorer's version ("svcVersion", where IE 10 and later keep it, else "Version");
// "" when neither is recorded as a string.
std::string GetIEVersion();
