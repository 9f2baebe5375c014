// A picture printed on its own: one page with the picture fitted to the page, centred, its aspect
// kept (the usual poster job). Without a page size the page is the picture at its own density, and
// a print fits it to the paper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PictureBudget.h"
#include "standin/PrintDocument.h"

class PictureJobReader {
 public:
  // Points of the picture's own size: its density, 150 dpi when it declares none or a silly one.
  static double NaturalSide(std::int32_t pixels, double dpi);
  // Where a picture of pictureWidth x pictureHeight (any unit) goes on a page of the given size:
  // fitted, centred, aspect kept.
  static standin::PageMatrix Fit(double pictureWidth, double pictureHeight, double pageWidth, double pageHeight);

  static bool Read(std::string_view bytes, const standin::OpenOptions& options, PictureBudget& budget,
                   std::vector<standin::Page>& pages, std::string& error);
};
