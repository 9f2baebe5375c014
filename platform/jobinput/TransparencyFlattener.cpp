/*
 * Renders one rectangle of a PDF page through Splash on white paper and appends the result to the
 * page's records as an opaque RGB picture. The rectangle is cut to the page, turned into whole
 * pixels, admitted by the shared picture budget and only then drawn. Boxes are gathered beforehand
 * with the union of PageBox, for which an empty box counts as nothing. Flattening has to follow
 * the recording of what the picture is to cover, since it goes at the end of the records.
 */
#include "TransparencyFlattener.h"

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "JobInputTexts.h"

// Without these checks a default box would pull the union to the page's corner: with {100, 100,
// 200, 200} it would give {0, 0, 200, 200}.
PageBox PageBox::With(const PageBox& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return PageBox{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom)};
}

// Both arguments are kept by reference, so they must outlive the flattener.
TransparencyFlattener::TransparencyFlattener(const standin::OpenOptions& options, PictureBudget& budget)
    : m_options(options), m_budget(budget) {}

bool TransparencyFlattener::Flatten(PDFDoc& document, int number, const PageBox& part, standin::Page& page,
                                    std::string& error) {
  const PageBox inPage{std::max(part.left, 0.0), std::max(part.top, 0.0), std::min(part.right, page.width),
                       std::min(part.bottom, page.height)};
  if (inPage.Empty()) return true;
  // The largest picture allowed sets the resolution of a large part.
  const double squareInches = (inPage.right - inPage.left) * (inPage.bottom - inPage.top) / (72.0 * 72.0);
  // The factor 0.99 leaves room for the outward rounding below. With 100,000,000 pixels allowed,
  // 100 x 100 inches gives 100 * 0.99 = 99 dpi, so 9900 x 9900 pixels.
  const double dpi = std::min(kDpi, std::sqrt(static_cast<double>(m_options.maxImagePixels) / squareInches) * 0.99);
  const int left = static_cast<int>(std::floor(inPage.left * dpi / 72));
  const int top = static_cast<int>(std::floor(inPage.top * dpi / 72));
  const int right = static_cast<int>(std::ceil(inPage.right * dpi / 72));
  const int bottom = static_cast<int>(std::ceil(inPage.bottom * dpi / 72));
  const int width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0) return true;
  if (!m_budget.Admit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), error)) {
    error = JobInputTexts::Text(JobInputText::TransparentPart, {error});
    return false;
  }
  SplashColor paper = {0xFF, 0xFF, 0xFF};
  SplashOutputDev viewer(splashModeRGB8, 1, false, paper);
  viewer.startDoc(&document);
  document.displayPageSlice(&viewer, number, dpi, dpi, 0, false, true, true, left, top, width, height);
  SplashBitmap* drawn = viewer.getBitmap();
  if (drawn == nullptr || drawn->getWidth() < width || drawn->getHeight() < height) {
    error = JobInputTexts::Text(JobInputText::TransparentPartNotDrawn);
    return false;
  }
  auto picture = std::make_shared<standin::PageImage>();
  picture->width = width;
  picture->height = height;
  picture->rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const SplashColorPtr row = drawn->getDataPtr() + static_cast<std::ptrdiff_t>(y) * drawn->getRowSize();
    std::copy(row, row + static_cast<std::ptrdiff_t>(width) * 3,
              picture->rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3);
  }
  // Placed by the rounded pixel edges, not by the part, so that the picture isn't shifted or
  // stretched: at 300 dpi a left edge of 10 points becomes pixel 41, placed at 9.84 points.
  const standin::PageMatrix placement{width * 72 / dpi, 0, 0, height * 72 / dpi, left * 72 / dpi, top * 72 / dpi};
  // Over every clip: the picture holds all the page draws there.
  page.records.push_back(standin::PageRecord{standin::ImageRecord{std::move(picture), placement}, -1});
  return true;
}
