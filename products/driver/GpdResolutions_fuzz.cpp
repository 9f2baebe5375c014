// A printer description as any bytes: every resolution read is two positive numbers below 2^31.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "products/driver/GpdResolutions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const auto& [x, y] : GpdResolutions::Read(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (x <= 0 || y <= 0 || x > 0x7FFFFFFF || y > 0x7FFFFFFF) abort();
  }
  return 0;
}
