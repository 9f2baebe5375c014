/*
 * Compares two pictures in one pass made by the constructor, which counts the changed pixels,
 * remembers the first in row order and paints the difference picture. The verdict and the
 * description afterwards only read those stored results. When the sizes differ no pixels are
 * compared, and the count stays 0.
 */
#include "PictureComparison.h"

#include <cstdint>
#include <cstdlib>

namespace {

// As 0xRRGGBB. A faded pixel cannot equal it, since fading leaves every channel at 191 or more.
constexpr std::uint32_t kChangedMark = 0xFF0000;

// A pixel three quarters of the way to white, so that the marks stand out and the page stays legible.
std::uint32_t Faded(std::uint32_t colour) {
  std::uint32_t faded = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t channel = colour >> shift & 0xFF;
    // Averages one part channel with three parts 255: 0 becomes 191 and 255 stays 255. The
    // division happens before the shift, so no channel spills into its neighbour.
    faded |= (channel + 3 * 255) / 4 << shift;
  }
  return faded;
}

bool PixelChanged(std::uint32_t a, std::uint32_t b, int steps) {
  for (int shift = 0; shift <= 16; shift += 8) {
    // The casts to int let the difference go negative before abs. The limit itself still passes:
    // with 16 steps, a difference of 16 is unchanged and 17 is changed.
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > steps) return true;
  }
  return false;
}

std::string Size(const PngPicture& picture) {
  return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
}

}  // namespace

PictureComparison::PictureComparison(const PngPicture& expected, const PngPicture& actual, PictureTolerance tolerance)
    : m_difference(actual.Width(), actual.Height()) {
  m_pixels = static_cast<std::size_t>(actual.Width()) * actual.Height();
  // The fraction is cut down to whole pixels: 400 pixels at 0.002 give 0.8, so none may change.
  m_allowed = static_cast<std::size_t>(tolerance.changedFraction * static_cast<double>(m_pixels));
  m_sizesDiffer = expected.Width() != actual.Width() || expected.Height() != actual.Height();
  if (m_sizesDiffer) m_sizes = "the picture is " + Size(actual) + " pixels, its reference " + Size(expected);
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const std::uint32_t colour = actual.Pixel(x, y);
      // The size test comes first so that the expected picture is not read at coordinates it may
      // not have.
      const bool changed = !m_sizesDiffer && PixelChanged(expected.Pixel(x, y), colour, tolerance.channelSteps);
      m_difference.SetPixel(x, y, changed ? kChangedMark : Faded(colour));
      if (!changed) continue;
      if (m_changed++ == 0) {
        m_firstX = x;
        m_firstY = y;
      }
    }
  }
}

std::string PictureComparison::Describe() const {
  if (m_sizesDiffer) return m_sizes;
  std::string text = std::to_string(m_changed) + " of " + std::to_string(m_pixels) + " pixels changed (at most " +
                     std::to_string(m_allowed) + " may)";
  if (m_changed > 0) text += ", the first at " + std::to_string(m_firstX) + "," + std::to_string(m_firstY);
  return text;
}
