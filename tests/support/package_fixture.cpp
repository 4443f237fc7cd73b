/*
 * Builds the pieces of a setup package for host tests: valid configuration file sets, placeholder
 * bitmaps, pseudo-random filler and cabinets made from (name, content) pairs. MakePackage wraps a
 * configuration cabinet in an "MZ" stub, a size field before the cabinet, then the caller's
 * trailing bytes and a final size field holding the stub length.
 */
#include "package_fixture.h"


#include "cabinet_fixture.h"
#include "host_util.h"
#include "package/package_format.h"

namespace fixture {

std::string Bitmap24(int width, int height) {
  const std::string header = testutil::Bitmap24Header(width, height);
  // Every pixel byte is the same value, 0x80, so only the header carries the dimensions.
  return header + std::string(testutil::Bitmap24PixelBytes(width, height), '\x80');
}

Files ValidConfiguration(const std::string& setupIni) {
  return {{"setup.ini", setupIni},
          {"English.lng", "[Info]\nid=1033\n"},
          {"zxwizard.bmp", Bitmap24(500, 314)},
          {"zxheader.bmp", Bitmap24(498, 55)}};
}

std::string Noise(size_t size, size_t seed) {
  std::string noise(size, '\0');
  // A linear congruential sequence seeded by `seed`; each byte takes bits from 16 upward of the
  // state, so the same seed always gives the same bytes.
  for (size_t i = 0, x = seed; i < size; ++i) noise[i] = char((x = x * 1103515245 + 12345) >> 16);
  return noise;
}

std::string MakeCabinet(const Files& files) {
  std::vector<cabtest::CabEntry> entries;
  for (const auto& file : files) entries.push_back({file.first, file.second});
  return cabtest::MakeCabinet(entries);
}

std::string MakePackage(const std::string& cabinet, Placement placement, size_t stubSize, const std::string& rest) {
  std::string stub = "MZ";
  size_t size = placement == Placement::FixedOffset ? size_t(kFixedPackageOffset) : stubSize;
  // FixedOffset ignores `stubSize` and pads to kFixedPackageOffset; either way the first two bytes
  // stay "MZ" and the rest is 'x'.
  stub.resize(size, 'x');
  // The last field repeats the stub length, so the layout ends with the information needed to find
  // where the cabinet's size field starts.
  return stub + SizeField(cabinet.size()) + cabinet + rest + SizeField(size);
}

}  // namespace fixture
