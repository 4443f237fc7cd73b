// Reading a file of the host by its host path: the builder's files, and the preview's (whose
// platform layer is the simulated Windows, with Windows paths).
#pragma once
#include <cstdio>
#include <string>

namespace host {

inline bool ReadFile(const std::string& path, std::string& contents) {
  contents.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace host
