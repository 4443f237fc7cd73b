/*
 * Checks path::IsAbsolute against a table: a drive letter followed by a colon, alone or then a
 * backslash, or a share path after two backslashes, is absolute; every other form is not.
 */
#include <gtest/gtest.h>

#include "platform/path.h"

namespace {

TEST(PathTest, AnAbsolutePathStartsAtADriveOrANetworkShare) {
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"C:", true},     {"c:\\", true},   {"Z:\\Wren", true},        {"\\\\server\\share", true},
      {"", false},      {"Wren", false},  {"\\Wren", false},         {"C:Wren", false},
      {"1:\\", false},  {"\\\\", false},  {".\\Wren", false},        {":\\Wren", false},
  };
  for (const auto& c : cases) EXPECT_EQ(path::IsAbsolute(c.path), c.absolute) << c.path;
}

}  // namespace
