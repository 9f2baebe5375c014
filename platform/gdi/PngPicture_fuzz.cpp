// Any bytes read as a reference picture: a picture comes out whole, or a reason does; a picture
// read is written and read back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "standin/PngPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  // Small enough for many inputs a second, large enough for every seed.
  constexpr std::size_t kMaxPixels = 4u * 1024 * 1024;
  const std::optional<PngPicture> picture =
      PngPicture::Decode(std::string(reinterpret_cast<const char*>(data), size), error, kMaxPixels);
  if (!picture) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (picture->Width() <= 0 || picture->Height() <= 0 ||
      static_cast<std::size_t>(picture->Width()) * picture->Height() > kMaxPixels) {
    std::abort();
  }
  const std::optional<PngPicture> again = PngPicture::Decode(picture->Encode(), error, kMaxPixels);
  if (!again || again->Width() != picture->Width() || again->Height() != picture->Height()) std::abort();
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) {
      if (again->Pixel(x, y) != picture->Pixel(x, y)) std::abort();
    }
  }
  return 0;
}
