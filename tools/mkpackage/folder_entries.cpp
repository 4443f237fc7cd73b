/*
 * Expands a [Files] source pattern into the host files it matches. The pattern is split into
 * segments; those before the first one with "*" form a fixed base folder, and Walk descends from
 * there one segment per folder level, with "**" standing for any number of levels. Each hit keeps
 * its path relative to the base and its host path, and the hits are sorted and their duplicates
 * removed.
 */
#include "mkpackage/folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace mkpackage {

namespace {

// Empty segments from doubled, leading or trailing slashes are dropped: "/a//b/" gives {"a", "b"}.
std::vector<std::string> Segments(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<std::string> segments;
  size_t pos = 0;
  while (pos <= path.size()) {
    const size_t slash = std::min(path.find('/', pos), path.size());
    if (slash > pos) segments.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return segments;
}

// "*" matches any run of characters, everything else itself.
bool Matches(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // Tries the rest of the pattern at every position, the end of the name included, so "*.dll"
    // matches ".dll" and "a*" matches "a".
    for (const char* rest = name;; ++rest) {
      if (Matches(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  return *name == *pattern && Matches(pattern + 1, name + 1);
}

struct Entry {
  std::string name;
  bool file, folder;  // a link is followed to a file, never to a folder
};

std::vector<Entry> List(const std::string& folder) {
  std::vector<Entry> entries;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return entries;
  while (struct dirent* d = ::readdir(listing)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat own, target;
    // lstat sees the entry itself, so a link to a folder is not taken as a folder; stat follows
    // the link, so a link to a regular file counts as a file.
    if (::lstat(path.c_str(), &own) != 0) continue;
    const bool file = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    entries.push_back({name, file, S_ISDIR(own.st_mode)});
  }
  ::closedir(listing);
  return entries;
}

class Walk {
 public:
  explicit Walk(std::vector<std::string> segments) : segments_(std::move(segments)) {}

  void From(const std::string& folder, const std::string& relative, size_t i) {
    const std::string& segment = segments_[i];
    const bool last = i + 1 == segments_.size();
    // For "**" the walk keeps the same segment in each subfolder. As the last segment it takes
    // every file below; otherwise it also tries the next segment in this folder itself.
    if (segment == "**") {
      if (!last) From(folder, relative, i + 1);  // no folder at all
      for (const Entry& e : List(folder)) {
        if (e.folder) From(folder + "/" + e.name, relative + e.name + "/", i);
        else if (last && e.file) found.push_back({relative + e.name, folder + "/" + e.name});
      }
      return;
    }
    for (const Entry& e : List(folder)) {
      if (!Matches(segment.c_str(), e.name.c_str())) continue;
      if (last && e.file) found.push_back({relative + e.name, folder + "/" + e.name});
      else if (!last && e.folder) From(folder + "/" + e.name, relative + e.name + "/", i + 1);
    }
  }

  std::vector<MatchedFile> found;

 private:
  std::vector<std::string> segments_;
};

}  // namespace

bool IsFolderEntrySource(const std::string& source) { return source.find('*') != std::string::npos; }

std::vector<MatchedFile> MatchSourcePattern(const std::string& projectDir, const std::string& pattern) {
  std::vector<std::string> segments = Segments(pattern);
  size_t fixed = 0;
  while (fixed < segments.size() && !IsFolderEntrySource(segments[fixed])) ++fixed;
  // No segment holds "*", so the pattern is no folder entry and nothing is matched.
  if (fixed == segments.size()) return {};
  // A pattern that starts with a slash starts from the root rather than from the project folder.
  std::string base = pattern.find_first_of("/\\") == 0 ? "" : projectDir;
  for (size_t i = 0; i < fixed; ++i) base += "/" + segments[i];
  Walk walk(std::vector<std::string>(segments.begin() + long(fixed), segments.end()));
  walk.From(base.empty() ? "/" : base, "", 0);
  std::vector<MatchedFile>& found = walk.found;
  const auto byPath = [](const MatchedFile& a, const MatchedFile& b) { return a.relative < b.relative; };
  std::sort(found.begin(), found.end(), byPath);
  // "**" more than once can reach one file by more than one way.
  found.erase(std::unique(found.begin(), found.end(),
                          [](const MatchedFile& a, const MatchedFile& b) { return a.relative == b.relative; }),
              found.end());
  return found;
}

}  // namespace mkpackage
