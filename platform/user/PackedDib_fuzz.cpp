// Bitmap and icon resources are a module's bytes: reading them must never read past them.
#include <cstddef>
#include <cstdint>

#include "PackedDib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  user::PackedDib dib;
  for (bool withMask : {false, true}) {
    if (user::ReadPackedDib(data, size, withMask, dib)) {
      const size_t rows = user::DibStride(dib.width, dib.Info()->bmiHeader.biBitCount) * dib.height;
      volatile BYTE last = dib.bits[rows - 1];
      if (dib.maskBits != nullptr) last = dib.maskBits[user::DibStride(dib.width, 1) * dib.height - 1];
      (void)last;
    }
  }
  return 0;
}
