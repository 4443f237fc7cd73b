/*
 * Splits, joins and classifies Windows paths as plain strings, without touching the file system.
 * RootLength measures the drive or "\\server\share" prefix, and IsAbsolute builds on it. FolderOf
 * and FileNameOf cut at the last backslash, slash or colon. Join and WithoutTrailingBackslash
 * handle the one backslash between a folder and a name.
 */
#include "platform/path.h"

namespace path {

namespace {
size_t LastSeparator(const std::string& p) { return p.find_last_of("\\/:"); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

size_t RootLength(const std::string& p) {
  if (p.size() >= 2 && p[1] == ':') return 2;
  if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
    size_t pos = 2;
    // Example: for "\\srv\share\x" the first pass stops at the backslash after "srv" and steps
    // over it, and the second stops before "\x", giving 11, the length of "\\srv\share".
    for (int part = 0; part < 2 && pos < p.size(); ++part) {
      while (pos < p.size() && !IsSeparator(p[pos])) ++pos;
      if (part == 0 && pos < p.size()) ++pos;
    }
    return pos;
  }
  return 0;
}

bool IsAbsolute(const std::string& p) {
  const size_t root = RootLength(p);
  if (root == 2) return ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && (p.size() == 2 || p[2] == '\\');
  return root > 2;
}

std::string FolderOf(const std::string& p) {
  size_t cut = LastSeparator(p);
  if (cut == std::string::npos) return "";
  // A colon cut keeps the colon, so "C:b" gives "C:".
  if (p[cut] == ':') return p.substr(0, cut + 1);
  return p.substr(0, cut);
}

std::string FileNameOf(const std::string& p) {
  size_t cut = LastSeparator(p);
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string WithoutTrailingBackslash(const std::string& p) {
  if (!p.empty() && p.back() == '\\') return p.substr(0, p.size() - 1);
  return p;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

}  // namespace path
