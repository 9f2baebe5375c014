// A 32-bit a8r8g8b8 pixman image over a buffer of our own, for the operations whose rules pixman
// shares with the engine: area-averaging stretches (HALFTONE) and source-over compositing.
// Colours come in and go out as 0x00BBGGRR with a separate alpha.
#pragma once

#include <pixman.h>

#include <vector>

#include "winddi.h"

class PixmanImage {
 public:
  PixmanImage(LONG width, LONG height);
  ~PixmanImage();
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;

  bool IsValid() const { return m_image != nullptr; }
  pixman_image_t* Get() const { return m_image; }
  LONG Width() const { return m_width; }
  LONG Height() const { return m_height; }
  // Premultiplied a8r8g8b8 pixels.
  void SetArgb(LONG x, LONG y, uint32_t argb) { m_pixels[Index(x, y)] = argb; }
  void SetRgb(LONG x, LONG y, ULONG rgb);
  ULONG Rgb(LONG x, LONG y) const;
  // Scales this image into the target image's full size with pixman's filter.
  bool ScaleInto(PixmanImage& target, pixman_filter_t filter, bool boxAverage) const;

 private:
  size_t Index(LONG x, LONG y) const { return static_cast<size_t>(y) * m_width + x; }
  LONG m_width;
  LONG m_height;
  std::vector<uint32_t> m_pixels;
  pixman_image_t* m_image = nullptr;
};
