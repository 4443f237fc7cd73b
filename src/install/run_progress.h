// What the installation run shows of its progress: the status line, the item line and the
// percentage. The wizard binds them to its install page; a silent installation binds nothing,
// so the run never reads or writes a window.
#pragma once
#include <cstdint>
#include <string>

// During long work (a copy, a rollback), waiting window messages are handled when this much
// time has passed since they last were, not after every step: each handling is a call into the
// system (under Wine a round trip to its server), which per block of a copy cost more than the
// extraction itself.
inline constexpr uint32_t kMessageInterval = 10;  // milliseconds

struct RunProgress {
  void (*status)(const std::string& text) = nullptr;  // what the run is doing
  void (*item)(const std::string& text) = nullptr;    // the file or item under way; "" clears it
  void (*percent)(int percent) = nullptr;             // 0 to 100
};

extern RunProgress Progress;

// Each tells the bound listener, if any.
void ReportStatus(const std::string& text);
void ReportItem(const std::string& text);
void ReportPercent(int percent);
