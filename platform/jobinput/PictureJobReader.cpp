/*
 * Turns the bytes of one picture into one page appended to the caller's list. Decoding comes first
 * and charges the budget; the density then gives the picture's size in points, which is fitted to
 * the page or becomes the page. On failure no page is added, but pixels already admitted stay
 * charged.
 */
#include "PictureJobReader.h"

#include <algorithm>
#include <cmath>

#include "JobInputTexts.h"
#include "PictureDecoder.h"

namespace {

constexpr double kDefaultDpi = 150;

}  // namespace

double PictureJobReader::NaturalSide(std::int32_t pixels, double dpi) {
  // NaN and infinity fall back to the default too.
  const double sensible = std::isfinite(dpi) && dpi >= 10 && dpi <= 10000 ? dpi : kDefaultDpi;
  return pixels * 72.0 / sensible;
}

standin::PageMatrix PictureJobReader::Fit(double pictureWidth, double pictureHeight, double pageWidth,
                                          double pageHeight) {
  // The smaller ratio keeps both sides on the page: 100 x 50 on 200 x 200 gives 2 and 4, so 200 x
  // 100 with 50 left above and below.
  const double scale = std::min(pageWidth / pictureWidth, pageHeight / pictureHeight);
  const double width = pictureWidth * scale, height = pictureHeight * scale;
  return standin::PageMatrix{width, 0, 0, height, (pageWidth - width) / 2, (pageHeight - height) / 2};
}

bool PictureJobReader::Read(std::string_view bytes, const standin::OpenOptions& options, PictureBudget& budget,
                            std::vector<standin::Page>& pages, std::string& error) {
  DecodedPicture picture;
  if (!PictureDecoder::Decode(bytes, budget, picture, error)) return false;
  const double naturalWidth = NaturalSide(picture.image->width, picture.dpiX);
  const double naturalHeight = NaturalSide(picture.image->height, picture.dpiY);
  // One side alone counts as no page size.
  const bool pageGiven = options.pictureWidth > 0 && options.pictureHeight > 0;
  standin::Page page;
  page.width = pageGiven ? options.pictureWidth : naturalWidth;
  page.height = pageGiven ? options.pictureHeight : naturalHeight;
  page.fitToPaper = !pageGiven;
  if (page.width > options.maxPageSide || page.height > options.maxPageSide) {
    error = JobInputTexts::Text(JobInputText::PicturePageTooLarge, {std::to_string(options.maxPageSide)});
    return false;
  }
  // Sizes in points, not pixels, keep the shape of a picture whose two densities differ.
  standin::ImageRecord record{picture.image, Fit(naturalWidth, naturalHeight, page.width, page.height)};
  page.records.push_back(standin::PageRecord{record, -1});
  pages.push_back(std::move(page));
  return true;
}
