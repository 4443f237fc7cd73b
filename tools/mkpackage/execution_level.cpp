/*
 * Finds the one requireAdministrator level text in a program's bytes and overwrites it with
 * asInvoker, padded to the same length, leaving every other byte where it was.
 */
#include "mkpackage/execution_level.h"

namespace mkpackage {

namespace {
constexpr char kAdministrator[] = "level=\"requireAdministrator\"";
constexpr char kInvoker[] = "level=\"asInvoker\"";
}  // namespace

LevelChange AskForNoRights(std::string& program) {
  const size_t at = program.find(kAdministrator);
  if (at == std::string::npos)
    return program.find(kInvoker) != std::string::npos ? LevelChange::AsInvoker : LevelChange::NotFound;
  // A second copy makes the text ambiguous, so nothing is changed.
  if (program.find(kAdministrator, at + 1) != std::string::npos) return LevelChange::NotFound;
  std::string replacement = kInvoker;
  replacement.resize(sizeof kAdministrator - 1, ' ');  // blanks between attributes are XML's own
  program.replace(at, replacement.size(), replacement);
  return LevelChange::AsInvoker;
}

}  // namespace mkpackage
