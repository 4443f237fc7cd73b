/*
 * Each report goes to its listener in Progress; with none bound, nothing happens.
 */
#include "install/run_progress.h"

RunProgress Progress;

void ReportStatus(const std::string& text) {
  if (Progress.status) Progress.status(text);
}

void ReportItem(const std::string& text) {
  if (Progress.item) Progress.item(text);
}

void ReportPercent(int percent) {
  if (Progress.percent) Progress.percent(percent);
}
