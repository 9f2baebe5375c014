// What a PDF page draws with transparency (a constant alpha below 1, or a blend mode other than
// normal), flattened as an application flattens it before it draws on a printer: the part of the
// page where it lies is drawn as a viewer draws it, blended on white paper, and laid over the
// page's recorded drawing as one opaque picture. A printer's drawing calls have no alpha.
#pragma once

#include <string>

#include "PictureBudget.h"
#include "standin/PageModel.h"
#include "standin/PrintDocument.h"

class PDFDoc;

// A rectangle of a page in points, y downwards; empty when it holds no area.
struct PageBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return !(right > left && bottom > top); }
  // The smallest box holding both.
  PageBox With(const PageBox& other) const;
};

class TransparencyFlattener {
 public:
  // Pictures of a flattened part are drawn at this resolution, or less when the part would be
  // larger than a picture may be.
  static constexpr double kDpi = 300;

  TransparencyFlattener(const standin::OpenOptions& options, PictureBudget& budget);

  // Lays the picture of the part of page number (from 1) of the document over the page; false
  // with a message when the picture cannot be made.
  bool Flatten(PDFDoc& document, int number, const PageBox& part, standin::Page& page, std::string& error);

 private:
  const standin::OpenOptions& m_options;
  PictureBudget& m_budget;
};
