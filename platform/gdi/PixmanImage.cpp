/*
 * Lays a pixman image over the object's own pixel buffer, converts colours on the way in and out,
 * and stretches one image over another. A size that cannot be used leaves the image null, which
 * ScaleInto answers with false. Pixman works directly in the vector's memory, so the vector must
 * not be reallocated while the image lives.
 */
#include "PixmanImage.h"

#include <cstdlib>

PixmanImage::PixmanImage(LONG width, LONG height) : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0) {
  // Pixman's 16.16 fixed-point coordinates hold whole numbers only up to 0x7FFF.
  if (m_width == 0 || m_height == 0 || m_width > 0x7FFF || m_height > 0x7FFF) return;
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
  m_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_width, m_height, m_pixels.data(), m_width * 4);
}

PixmanImage::~PixmanImage() {
  if (m_image != nullptr) pixman_image_unref(m_image);
}

void PixmanImage::SetRgb(LONG x, LONG y, ULONG rgb) {
  // Red and blue change places and the pixel becomes opaque: 0x00112233 is stored as 0xFF332211.
  m_pixels[Index(x, y)] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

ULONG PixmanImage::Rgb(LONG x, LONG y) const {
  const uint32_t argb = m_pixels[Index(x, y)];
  return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}

bool PixmanImage::ScaleInto(PixmanImage& target, pixman_filter_t filter, bool boxAverage) const {
  if (!IsValid() || !target.IsValid()) return false;
  pixman_transform_t transform;
  // The transform leads from target to source, so halving a width of 200 to 100 gives 2.0.
  const pixman_fixed_t sx = pixman_double_to_fixed(static_cast<double>(m_width) / target.m_width);
  const pixman_fixed_t sy = pixman_double_to_fixed(static_cast<double>(m_height) / target.m_height);
  pixman_transform_init_scale(&transform, sx, sy);
  pixman_image_set_transform(m_image, &transform);
  // Samples that fall past an edge repeat the border pixel instead of reading as transparent.
  pixman_image_set_repeat(m_image, PIXMAN_REPEAT_PAD);
  if (boxAverage) {
    int n = 0;
    // The box is never narrower than one source pixel, even when the image is enlarged.
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, sx > pixman_fixed_1 ? sx : pixman_fixed_1, sy > pixman_fixed_1 ? sy : pixman_fixed_1, PIXMAN_KERNEL_IMPULSE,
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
    pixman_image_set_filter(m_image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    // Pixman keeps its own copy of the parameters.
    std::free(params);
  } else {
    pixman_image_set_filter(m_image, filter, nullptr, 0);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, m_image, nullptr, target.m_image, 0, 0, 0, 0, 0, 0, target.m_width,
                           target.m_height);
  pixman_image_set_transform(m_image, nullptr);
  return true;
}
