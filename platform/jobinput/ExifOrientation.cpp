/*
 * Finds the orientation in an EXIF block and rearranges a decoded picture by it. Read walks the
 * entries of one TIFF directory and answers 1 at the first thing that does not fit, so a damaged
 * block leaves the picture as stored. Upright goes through the shown pixels and fetches each from
 * its stored place.
 */
#include "ExifOrientation.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The length is given because the text holds zero bytes; without it the view would end after four
// characters.
constexpr std::string_view kExifHeader("Exif\0\0", 6);
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr size_t kEntryBytes = 12;

// The TIFF data after the EXIF header, read in its own byte order.
class TiffData {
 public:
  TiffData(std::string_view bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}
  // The subtraction comes after the first test, so it cannot wrap, and at and count are not added,
  // so no sum can overflow.
  bool Has(size_t at, size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
  // Unchecked here, as in Long: the caller first makes sure, with Has or a size test, that the
  // bytes are there.
  std::uint16_t Short(size_t at) const {
    const auto b0 = static_cast<std::uint8_t>(m_bytes[at]), b1 = static_cast<std::uint8_t>(m_bytes[at + 1]);
    return static_cast<std::uint16_t>(m_bigEndian ? b0 << 8 | b1 : b1 << 8 | b0);
  }
  std::uint32_t Long(size_t at) const {
    const std::uint32_t high = Short(m_bigEndian ? at : at + 2), low = Short(m_bigEndian ? at + 2 : at);
    return high << 16 | low;
  }

 private:
  std::string_view m_bytes;
  bool m_bigEndian;
};

// Where a shown pixel (x, y) of a shown picture of the given size comes from in the stored one.
std::pair<size_t, size_t> StoredPixel(int orientation, size_t x, size_t y, size_t storedWidth, size_t storedHeight) {
  // For 3 x 2 stored pixels and orientation 6, shown (0, 0) comes from stored (0, 1), which is
  // pixel 3 counted row by row from 0.
  switch (orientation) {
    case 2:
      return {storedWidth - 1 - x, y};
    case 3:
      return {storedWidth - 1 - x, storedHeight - 1 - y};
    case 4:
      return {x, storedHeight - 1 - y};
    case 5:
      return {y, x};
    case 6:
      return {y, storedHeight - 1 - x};
    case 7:
      return {storedWidth - 1 - y, storedHeight - 1 - x};
    case 8:
      return {storedWidth - 1 - y, x};
    default:
      return {x, y};
  }
}

}  // namespace

int ExifOrientation::Read(std::string_view app1) {
  if (app1.substr(0, kExifHeader.size()) != kExifHeader) return 1;
  const std::string_view tiff = app1.substr(kExifHeader.size());
  // Eight bytes cover the byte order, the number 42 and the directory's offset, so the reads up to
  // Long(4) stay inside.
  if (tiff.size() < 8 || (tiff.substr(0, 2) != "II" && tiff.substr(0, 2) != "MM")) return 1;
  const TiffData data(tiff, tiff[0] == 'M');
  if (data.Short(2) != 42) return 1;
  const size_t directory = data.Long(4);
  if (!data.Has(directory, 2)) return 1;
  const size_t entries = data.Short(directory);
  for (size_t index = 0; index < entries; ++index) {
    const size_t entry = directory + 2 + index * kEntryBytes;
    if (!data.Has(entry, kEntryBytes)) return 1;
    if (data.Short(entry) != kOrientationTag) continue;
    if (data.Short(entry + 2) != kShortType || data.Long(entry + 4) != 1) return 1;
    // A single short fills the first two bytes of the four-byte value field in either byte order,
    // so Long would be wrong here.
    const int orientation = data.Short(entry + 8);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
  }
  return 1;
}

void ExifOrientation::Upright(int orientation, DecodedPicture& picture) {
  if (orientation < 2 || orientation > 8 || !picture.image) return;
  const standin::PageImage& stored = *picture.image;
  const auto storedWidth = static_cast<size_t>(stored.width), storedHeight = static_cast<size_t>(stored.height);
  const bool swapped = orientation >= 5;
  auto shown = std::make_shared<standin::PageImage>();
  shown->width = swapped ? stored.height : stored.width;
  shown->height = swapped ? stored.width : stored.height;
  const auto shownWidth = static_cast<size_t>(shown->width), shownHeight = static_cast<size_t>(shown->height);
  shown->rgb.resize(stored.rgb.size());
  shown->alpha.resize(stored.alpha.size());
  for (size_t y = 0; y < shownHeight; ++y) {
    for (size_t x = 0; x < shownWidth; ++x) {
      const auto [fromX, fromY] = StoredPixel(orientation, x, y, storedWidth, storedHeight);
      const size_t from = fromY * storedWidth + fromX, to = y * shownWidth + x;
      for (size_t sample = 0; sample < 3; ++sample) shown->rgb[to * 3 + sample] = stored.rgb[from * 3 + sample];
      if (!stored.alpha.empty()) shown->alpha[to] = stored.alpha[from];
    }
  }
  // stored refers to the image replaced here, which may be freed by this, so it must not be used
  // from here on.
  picture.image = std::move(shown);
  if (swapped) std::swap(picture.dpiX, picture.dpiY);
}
