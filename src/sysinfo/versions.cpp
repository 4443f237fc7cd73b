#include "sysinfo/versions.h"

#include <vector>

namespace {

// The parts as digit strings without leading zeros, so that numbers of any length compare.
std::vector<std::string> NumberParts(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.') parts.emplace_back();
    else if (c != '0' || !parts.back().empty()) parts.back() += c;
  }
  return parts;
}

int CompareNumbers(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

bool IsDottedVersion(const std::string& text) {
  bool digitBefore = false;
  for (char c : text) {
    if (c == '.' && digitBefore) digitBefore = false;
    else if (c >= '0' && c <= '9') digitBefore = true;
    else return false;
  }
  return digitBefore;
}

int CompareVersions(const std::string& a, const std::string& b) {
  std::vector<std::string> left = NumberParts(a), right = NumberParts(b);
  for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
    int order = CompareNumbers(i < left.size() ? left[i] : "", i < right.size() ? right[i] : "");
    if (order != 0) return order;
  }
  return 0;
}

bool VersionAtLeast(const std::string& installed, const std::string& required) {
  if (installed.size() < 3 || required.size() < 3) return true;
  if (!IsDottedVersion(installed) || !IsDottedVersion(required)) return false;
  return CompareVersions(installed, required) >= 0;
}
