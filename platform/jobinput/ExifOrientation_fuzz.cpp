// Fuzzing the EXIF reader: any APP1 data gives an orientation from 1 to 8, and turning a small
// picture by it keeps every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int orientation = ExifOrientation::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (orientation < 1 || orientation > 8) std::abort();
  DecodedPicture picture;
  auto image = std::make_shared<standin::PageImage>();
  image->width = 3;
  image->height = 2;
  for (std::uint8_t sample = 0; sample < 18; ++sample) image->rgb.push_back(sample);
  image->alpha = {0, 1, 2, 3, 4, 5};
  picture.image = image;
  ExifOrientation::Upright(orientation, picture);
  if (picture.image->width * picture.image->height != 6 || picture.image->rgb.size() != 18) std::abort();
  return 0;
}
