// Each requirement of the setup script and whether the machine meets it, checked one by one
// with the setup's own probes (the setup itself stops at the first that fails).
#pragma once
#include <vector>

#include "preview/preview.h"

namespace preview {

// Reads the script through SetupIni.
std::vector<Requirement> CheckEachRequirement();

}  // namespace preview
