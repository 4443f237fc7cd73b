/*
 * Simulated folder browser: each call records its title and consumes the next scripted choice.
 */
#include "platform/folder_browser.h"
#include "platform/sim/sim.h"

namespace platform {

bool BrowseForFolder(const std::string& title, std::string& folder) {
  sim::State& machine = sim::Machine();
  machine.folderBrowserTitles.push_back(title);
  // No choice left, or an empty one, reads as a cancel and leaves folder unchanged.
  if (machine.folderBrowserChoices.empty()) return false;
  std::string choice = machine.folderBrowserChoices.front();
  machine.folderBrowserChoices.pop_front();
  if (choice.empty()) return false;
  folder = choice;
  return true;
}

}  // namespace platform
