#include "sysinfo/versions.h"

#include <cstring>

namespace {

// The part of a dotted version that starts at `pos`, without its leading zeros, so that numbers
// of any length compare by length first; `pos` moves past the part and its full stop. At the
// end of the text every further part is empty: 0.
struct Part {
  const char* digits;
  size_t length;
};
Part NextPart(const std::string& text, size_t& pos) {
  while (pos < text.size() && text[pos] == '0') ++pos;
  size_t start = pos;
  while (pos < text.size() && text[pos] != '.') ++pos;
  Part part{text.data() + start, pos - start};
  if (pos < text.size()) ++pos;
  return part;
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
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    Part left = NextPart(a, i), right = NextPart(b, j);
    if (left.length != right.length) return left.length < right.length ? -1 : 1;
    if (int order = std::memcmp(left.digits, right.digits, left.length)) return order;
  }
  return 0;
}

bool VersionAtLeast(const std::string& installed, const std::string& required) {
  if (installed.size() < 3 || required.size() < 3) return true;
  if (!IsDottedVersion(installed) || !IsDottedVersion(required)) return false;
  return CompareVersions(installed, required) >= 0;
}
