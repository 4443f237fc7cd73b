// The package's per-file cabinets checked before the installation writes anything, so that a
// damaged setup is found out whole instead of file by file half way through the run (the
// system's cabinet library does not look at the blocks' checksums, and a damaged stored block
// is then installed as it is).
//
// Each cabinet must be one whole, single cabinet of exactly the length the package gives it:
//   CFHEADER  "MSCF", cbCabinet equal to that length, version 1.x, neither a previous nor a
//             next cabinet, its records inside the cabinet
//   CFFOLDER  its data blocks inside the cabinet, a known compression
//   CFFILE    in a folder of the cabinet, a name ending inside the cabinet, its data within
//             what the folder's blocks unpack to
//   CFDATA    inside the cabinet, at most 32,768 bytes unpacked (a stored block's packed length
//             equal to it), and its checksum right; a stored checksum of 0 means the writer
//             kept none, and the block is taken as it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

struct PackedCabinet {
  int64_t offset = 0;  // in the package file
  int32_t length = 0;
};

// Whether every one of the cabinets is intact, read from the file at `packagePath`.
bool PackageIntact(const std::string& packagePath, const std::vector<PackedCabinet>& cabinets);

// The same check on a thread of its own, so that the user reads the wizard's pages meanwhile.
// It is prepared as soon as the package's cabinets are known and set going once the first page
// is on the screen (reading the package meanwhile slowed the making of the first page down);
// PackageCheckVerdict waits for it, and runs it first when it was never set going. A verdict
// asked for with no check prepared is true.
void PreparePackageCheck(const std::string& packagePath, std::vector<PackedCabinet> cabinets);
void StartPackageCheck();  // once; nothing when no check is prepared
bool PackageCheckVerdict();
// No check prepared, as in a new process.
void ForgetPackageCheck();
