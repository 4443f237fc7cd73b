// The uninstaller's own start. Started from the installation folder, it copies itself into a
// fresh folder of the temporary folder, runs that copy and waits for it, so that the copy can
// remove the installation folder with the installed Uninstall.exe while whoever started the
// uninstaller still waits for its end and gets its exit code. The copy is told the
// installation folder by its last argument, "/from=" followed by the folder.
#pragma once
#include <string>
#include <vector>

extern const char kFromArgument[];  // "/from="

// The arguments as given ("/s" first asks nothing; the switches of the setup's command line);
// returns the exit code.
int RunUninstaller(std::vector<std::string> args);
