// The setup package: what the builder appends to the stub and the stub looks for in its own
// file. The one place that states the layout; the builder, the stub, the tests and the build
// (cmake/package-format.cmake, tests/wine/lib.sh read the numbers from here) all use it.
//
//   position          length  content
//   0                 S       the stub executable
//   P                 10      L, the configuration cabinet's length, ten decimal characters
//   P + 10            L       the configuration cabinet
//   P + 10 + L        C0...   the per-file cabinets, back to back, in [Files] key order
//   end - 10          10      the trailer: P, ten decimal characters
//  [end               ...     a certificate table, when the finished setup was signed]
//
// P is first looked for at the fixed position 250,368: a stub padded to that length needs
// no trailer. Otherwise the trailer gives it. A ten-character field is read as a signed
// 32-bit integer, so positions and lengths are at most 2,147,483,647.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kFixedPackageOffset = 250368;  // also the stub's size goal
constexpr int kSizeFieldLength = 10;

// A size field: the value as ten decimal digits, zero-padded ("0000093949").
inline std::string SizeField(uint64_t value) {
  std::string field(kSizeFieldLength, '0');
  for (int i = kSizeFieldLength - 1; i >= 0 && value > 0; --i, value /= 10) field[size_t(i)] = char('0' + value % 10);
  return field;
}
