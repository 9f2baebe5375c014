// PNG through libpng's simplified reader, which reports a damaged file as a message rather than a
// long jump; the density comes from the pHYs chunk read here.
#include <png.h>

#include <cstdint>

#include "PictureDecoder.h"

namespace {

std::uint32_t BigEndian(std::string_view bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Pixels per metre of the pHYs chunk, when it comes before the image data.
void ReadDensity(std::string_view bytes, DecodedPicture& picture) {
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = BigEndian(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (type == "IDAT" || length > bytes.size() - at - 12) return;
    if (type == "pHYs" && length == 9 && bytes[at + 16] == 1) {
      picture.dpiX = BigEndian(bytes, at + 8) * 0.0254;
      picture.dpiY = BigEndian(bytes, at + 12) * 0.0254;
      return;
    }
    at += 12 + length;
  }
}

struct ImageReader {
  png_image image{};
  ImageReader() { image.version = PNG_IMAGE_VERSION; }
  ~ImageReader() { png_image_free(&image); }
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;
};

}  // namespace

bool PictureDecoder::DecodePng(std::string_view bytes, PictureBudget& budget, DecodedPicture& picture,
                               std::string& error) {
  ImageReader reader;
  if (!png_image_begin_read_from_memory(&reader.image, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG picture: ") + reader.image.message;
    return false;
  }
  if (!budget.Admit(reader.image.width, reader.image.height, error)) return false;
  const bool alpha = (reader.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  reader.image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const size_t pixels = static_cast<size_t>(reader.image.width) * reader.image.height;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(reader.image));
  if (!png_image_finish_read(&reader.image, nullptr, buffer.data(), 0, nullptr)) {
    error = std::string("damaged PNG picture: ") + reader.image.message;
    return false;
  }
  auto image = std::make_shared<standin::PageImage>();
  image->width = static_cast<std::int32_t>(reader.image.width);
  image->height = static_cast<std::int32_t>(reader.image.height);
  if (alpha) {
    image->rgb.resize(pixels * 3);
    image->alpha.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
      image->rgb[i * 3] = buffer[i * 4];
      image->rgb[i * 3 + 1] = buffer[i * 4 + 1];
      image->rgb[i * 3 + 2] = buffer[i * 4 + 2];
      image->alpha[i] = buffer[i * 4 + 3];
    }
  } else {
    image->rgb = std::move(buffer);
  }
  picture.image = std::move(image);
  ReadDensity(bytes, picture);
  return true;
}
