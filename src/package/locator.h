// Finding the setup package inside the stub's own file (its layout: package/package_format.h).
#pragma once
#include <cstdint>

#include "package/package_format.h"
#include "platform/files.h"

// Position in the stub's file of the first per-file cabinet, right after the configuration
// cabinet; the file loop keeps its own cursor from there.
extern int32_t PackageOffset;

struct PackageLocation {
  int32_t offset = 0;        // P
  int32_t configLength = 0;  // L
};

// Locates the package in the open stub file. False when no valid package is found: a field
// that is not an integer, a negative value, or a position or length outside the file.
bool LocatePackage(platform::File& stub, PackageLocation& location);
