// Test support: a printed picture against its reference. Two renderings of the same page may
// differ a little where a library below the driver (the PDF reader, the font rasteriser, the
// picture decoder) rounds differently, so a pixel counts as changed only when one of its channels
// differs by more than the tolerance's channel steps, and the pictures differ only when more of
// their pixels changed than the tolerance allows. Pictures of different sizes always differ.
#pragma once

#include <cstddef>
#include <string>

#include "standin/PngPicture.h"

struct PictureTolerance {
  int channelSteps = 16;           // of 255
  double changedFraction = 0.002;  // of the picture's pixels

  // Pixel for pixel, for pictures that the driver's own drawing and the stand-in alone make.
  static constexpr PictureTolerance Exact() { return {0, 0.0}; }
};

class PictureComparison {
 public:
  PictureComparison(const PngPicture& expected, const PngPicture& actual, PictureTolerance tolerance = {});

  bool Differ() const { return m_sizesDiffer || m_changed > m_allowed; }
  std::size_t Changed() const { return m_changed; }
  // What differs, in one line ("1234 of 60000 pixels changed (at most 120 may), the first at 10,20").
  std::string Describe() const;
  // The actual picture, faded, with each changed pixel in full red; pictures of different sizes
  // give the actual picture faded alone.
  const PngPicture& DifferencePicture() const { return m_difference; }

 private:
  bool m_sizesDiffer = false;
  std::string m_sizes;
  std::size_t m_changed = 0;
  std::size_t m_allowed = 0;
  std::size_t m_pixels = 0;
  int m_firstX = -1;
  int m_firstY = -1;
  PngPicture m_difference;
};
