// PDF jobs through poppler's output-device interface: each page's paths, fills, strokes, clips,
// pictures and glyphs recorded into the page model at the level the platform hands a driver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PictureBudget.h"
#include "standin/PrintDocument.h"

class PdfJobReader {
 public:
  PdfJobReader(const standin::OpenOptions& options, PictureBudget& budget);
  bool Read(std::string_view bytes, std::vector<standin::Page>& pages, std::string& error);

 private:
  const standin::OpenOptions& m_options;
  PictureBudget& m_budget;
};
