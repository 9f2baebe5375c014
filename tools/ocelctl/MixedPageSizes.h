// A document's pages as a print dialog lays them on the job's paper, the first as the later ones: a
// page that does not fit the paper as it lies is turned by a quarter onto it when it fits so, and
// otherwise reduced alike both ways to fit the paper whichever way round holds it larger, centred.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"

class MixedPageSizes {
 public:
  // Sets the pages' placements on the paper (micrometres, as the devmode lays it); what was done to
  // which page, one line each ("page 2 (420 x 297 mm) is turned onto the paper (297 x 420 mm)").
  static std::vector<std::string> Arrange(const standin::PrintDocument& document, SIZEL paper,
                                          standin::PrintDocumentPages& pages);
};
