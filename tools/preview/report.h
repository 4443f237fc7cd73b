// A preview's report, as readable text or as JSON (docs/preview-json.md describes the JSON).
#pragma once
#include <string>

#include "preview/preview.h"

namespace preview {

std::string ReportText(const Report& report);
std::string ReportJson(const Report& report);

}  // namespace preview
