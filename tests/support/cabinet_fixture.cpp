/*
 * Packs test entries into a cabinet with gcab. Each entry becomes a host file in a fresh temporary
 * folder, gcab runs inside that folder so the stored names stay relative, and out.cab is read
 * back. Any failure adds a gtest failure and yields an empty string.
 */
#include "cabinet_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "host_util.h"

namespace cabtest {

namespace {

bool WriteHostFile(const std::string& path, const std::string& contents, int64_t mtime) {
  testutil::WriteFile(path, contents);
  // Access and modification time are both set to mtime; gcab runs with TZ=UTC, so it stores that
  // time of day in UTC.
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

std::string MakeCabinet(const std::vector<CabEntry>& entries) {
  testutil::TempDir folder;
  // gcab stores each name as given, relative to the folder it runs in, with "\" separators.
  std::string command = "cd " + testutil::ShellQuote(folder.path()) + " && TZ=UTC gcab -c -z out.cab";
  bool written = true;
  for (const CabEntry& entry : entries) {
    std::string name = entry.name;
    for (char& c : name)
      if (c == '\\') c = '/';
    written = written && WriteHostFile(folder / name, entry.content, entry.mtime);
    command += " " + testutil::ShellQuote(name);
  }
  command += " >/dev/null 2>&1";
  if (!written) {
    ADD_FAILURE() << "could not write the files to pack in " << folder.path();
    return "";
  }
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "gcab failed: " << command;
    return "";
  }
  return testutil::ReadFile(folder / "out.cab");
}

}  // namespace cabtest
