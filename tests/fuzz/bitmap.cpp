// The picture loader on any file: a loaded picture has a size, and its file is whole.
#include <cstdint>
#include <string>

#include "form/bitmap.h"
#include "fuzz.h"
#include "platform/sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (sim::Reset(), true);
  (void)ready;
  sim::WriteFile("C:\\picture.bmp", std::string(reinterpret_cast<const char*>(data), size));
  Bitmap picture;
  if (LoadBitmapFile("C:\\picture.bmp", picture)) {
    FUZZ_CHECK(picture.width > 0 && picture.height != 0);
    FUZZ_CHECK(picture.data.size() == size && picture.data.compare(0, 2, "BM") == 0);
  }
  return 0;
}
