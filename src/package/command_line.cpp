/*
 * Parses the argument list one argument at a time into a CommandLine value, which Switches holds
 * for the running program. Each argument's name is compared in lower case, its value after the
 * first "=" loses one pair of outer quotes, and any argument that matches no switch is kept
 * unchanged in ignored.
 */
#include "package/command_line.h"

#include "platform/text.h"

CommandLine Switches;

namespace {

// A value still wrapped in quotes (an argument split by someone else) loses them.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine switches;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only an exact "/s" at index 0 counts: "/S" there, or "/s" later, matches nothing and is
    // ignored.
    if (i == 0 && arg == "/s") {
      switches.silent = true;
      continue;
    }
    // The name is everything before the first "=": "/DIR=C:\a=b" gives name "/dir" and value
    // "C:\a=b".
    const size_t equals = arg.find('=');
    const std::string name = text::Lower(arg.substr(0, equals));
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? Unquoted(arg.substr(equals + 1)) : std::string();
    // The flag switches need no "=": "/SILENT=1" goes to ignored.
    if (!hasValue && (name == "/silent" || name == "/verysilent")) switches.silent = true;
    else if (!hasValue && name == "/suppressmsgboxes") switches.suppressBoxes = true;
    else if (!hasValue && name == "/norestart") switches.noRestart = true;
    else if (!hasValue && name == "/sp-") {
    } else if (name == "/log") {
      // "/LOG", "/LOG=" and "/LOG=file" all turn the log on; only the last gives a file, the
      // others leave logFile "".
      switches.log = true;
      switches.logFile = value;
    } else if (hasValue && name == "/dir") {
      switches.folderGiven = true;
      switches.folder = value;
    } else if (hasValue && name == "/lang") {
      switches.language = value;
    } else {
      switches.ignored.push_back(arg);
    }
  }
  return switches;
}
