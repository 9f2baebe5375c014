/*
 * Keeps a picture as packed RGB bytes and moves it to and from PNG through libpng's simplified
 * interface. Read loads a file and hands its bytes to Decode; Write stores what Encode returns.
 * Failures come back as an empty optional, an empty string or false, with a message where the
 * caller passed a string for it. Reduced makes a smaller picture by averaging square blocks.
 */
#include "standin/PngPicture.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// libpng's simplified interface keeps its state in the image; this frees it on every way out.
class PngImage {
 public:
  // Libpng wants the structure zeroed apart from the version. The zeroed state also lets the
  // destructor free an image that was never begun.
  PngImage() {
    std::memset(&m_image, 0, sizeof(m_image));
    m_image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&m_image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &m_image; }
  png_image* get() { return &m_image; }
  std::string Message() const { return m_image.message[0] ? m_image.message : "not a PNG picture libpng reads"; }

 private:
  png_image m_image;
};

}  // namespace

// The colour is 0xRRGGBB, stored as red, green, blue without padding between rows. The width is
// widened before multiplying so that the product is not formed in int.
PngPicture::PngPicture(int width, int height, std::uint32_t colour)
    : m_width(width), m_height(height), m_rgb(static_cast<std::size_t>(width) * height * 3) {
  for (std::size_t at = 0; at < m_rgb.size(); at += 3) {
    m_rgb[at] = static_cast<std::uint8_t>(colour >> 16);
    m_rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    m_rgb[at + 2] = static_cast<std::uint8_t>(colour);
  }
}

std::uint32_t PngPicture::Pixel(int x, int y) const {
  const std::size_t at = At(x, y);
  return static_cast<std::uint32_t>(m_rgb[at]) << 16 | static_cast<std::uint32_t>(m_rgb[at + 1]) << 8 | m_rgb[at + 2];
}

void PngPicture::SetPixel(int x, int y, std::uint32_t colour) {
  const std::size_t at = At(x, y);
  m_rgb[at] = static_cast<std::uint8_t>(colour >> 16);
  m_rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
  m_rgb[at + 2] = static_cast<std::uint8_t>(colour);
}

std::optional<PngPicture> PngPicture::Decode(const std::string& bytes, std::string& error, std::size_t maxPixels) {
  PngImage image;
  if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size())) {
    error = image.Message();
    return std::nullopt;
  }
  const std::size_t pixels = std::size_t{image->width} * image->height;
  // The zero tests come first because the division needs a width. Dividing back reveals a product
  // that wrapped where size_t has 32 bits, and the width limit keeps a row of three bytes per
  // pixel within a signed 32-bit number. All this happens before the pixel buffer is allocated.
  if (image->width == 0 || image->height == 0 || pixels / image->width != image->height || pixels > maxPixels ||
      image->width > 0x7FFFFFFF / 3 || image->height > 0x7FFFFFFF) {
    error = "a picture of " + std::to_string(image->width) + " x " + std::to_string(image->height) +
            " pixels, more than the " + std::to_string(maxPixels) + " allowed";
    return std::nullopt;
  }
  // Beginning the read filled in the file's own format; replacing it here makes libpng convert to
  // three bytes per pixel.
  image->format = PNG_FORMAT_RGB;
  PngPicture picture;
  picture.m_width = static_cast<int>(image->width);
  picture.m_height = static_cast<int>(image->height);
  picture.m_rgb.resize(pixels * 3);
  // Transparent pixels are laid on white paper.
  const png_color white{255, 255, 255};
  // A row stride of 0 means packed rows, which matches the width * height * 3 bytes just reserved.
  if (!png_image_finish_read(image.get(), &white, picture.m_rgb.data(), 0, nullptr)) {
    error = image.Message();
    return std::nullopt;
  }
  return picture;
}

std::string PngPicture::Encode() const {
  PngImage image;
  image->width = static_cast<png_uint_32>(m_width);
  image->height = static_cast<png_uint_32>(m_height);
  image->format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer libpng only works out the size needed; the second call then writes. An empty
  // string stands for failure, and Write relies on that.
  if (!png_image_write_to_memory(image.get(), nullptr, &size, 0, m_rgb.data(), 0, nullptr)) return std::string();
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(image.get(), bytes.data(), &size, 0, m_rgb.data(), 0, nullptr)) return std::string();
  // The size now holds the bytes really written, which may be fewer than were reserved.
  bytes.resize(size);
  return bytes;
}

std::optional<PngPicture> PngPicture::Read(const std::string& path, std::string& error, std::size_t maxPixels) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::optional<PngPicture> picture = Decode(bytes, error, maxPixels);
  // Decode knows only bytes, so the path is put in front of its message here.
  if (!picture) error = path + ": " + error;
  return picture;
}

bool PngPicture::Write(const std::string& path, std::string& error) const {
  const std::string bytes = Encode();
  if (bytes.empty()) {
    error = "cannot encode a picture of " + std::to_string(m_width) + " x " + std::to_string(m_height) + " pixels";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // Flushing brings out a write error while it can still be reported; the stream's destructor
  // would swallow it.
  if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Sizes round up so that no edge pixels are dropped: a width of 10 with factor 4 gives 3 columns,
// the last averaging only source columns 8 and 9. A factor of 1 or less returns a copy.
PngPicture PngPicture::Reduced(int factor) const {
  if (factor <= 1) return *this;
  PngPicture reduced((m_width + factor - 1) / factor, (m_height + factor - 1) / factor);
  for (int y = 0; y < reduced.m_height; ++y) {
    for (int x = 0; x < reduced.m_width; ++x) {
      unsigned long sum[3] = {0, 0, 0};
      unsigned long count = 0;
      for (int sy = y * factor; sy < std::min(m_height, (y + 1) * factor); ++sy) {
        for (int sx = x * factor; sx < std::min(m_width, (x + 1) * factor); ++sx) {
          const std::size_t at = At(sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += m_rgb[at + c];
          ++count;
        }
      }
      const std::size_t to = reduced.At(x, y);
      // Adding half the count rounds to the nearest value: a sum of 7 over 4 pixels gives (7 + 2)
      // / 4 = 2 instead of 1. Because the size was rounded up, each block holds at least one
      // source pixel and the count is not zero.
      for (int c = 0; c < 3; ++c) reduced.m_rgb[to + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return reduced;
}
