// A document's pages as a print dialog lays them on the job's paper, the first as the later ones: a
// page that does not fit the paper as it lies is turned by a quarter onto it when it fits so, and
// otherwise reduced alike both ways to fit the part of the paper that prints whichever way round
// holds it larger, centred in it.
// A page printed at its size (or turned onto the paper) lies where an application's page does, at
// the top left corner of the part of the paper that prints, when that part holds it whole (turned
// onto the paper when only so); one larger lies at the paper's corner, and one smaller than the
// paper is told to have its edges under the printer's margins.
// A job fitted to a paper of the printer's own (no document paper) has every page enlarged or
// reduced to fill it so. A picture printed on its own is enlarged or reduced to fill the part of the
// paper that prints, upright, centred.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"

class MixedPageSizes {
 public:
  struct How {
    // Every page of another size enlarged or reduced to fill the paper, not only those too large.
    bool fitEveryPage = false;
    // The printer turns the paper by a quarter after (its left edge along the bottom, as the
    // automatic rotation does): a page turned onto it is turned the other way, so that the two
    // turns leave it upright.
    bool paperTurnedAfter = false;
    // Where the paper prints, micrometres from its corner (an empty one: all of it); a page
    // enlarged or reduced to fit is fitted into it, so that the printer's margins cut none of it.
    RECTL printable{0, 0, 0, 0};
    // The factor by which the paper is enlarged or reduced as it is printed (its scale, or its fit
    // into another paper's printable area): the percentage told is the page's size as it prints.
    double printedFactor = 1;
  };
  struct Arrangement {
    // What was done to which page, one line each ("page 2 (420 x 297 mm) is turned onto the paper
    // (297 x 420 mm)"), then one line for the pages whose edges fall under the margins.
    std::vector<std::string> told;
    std::vector<ULONG> turned;  // the pages turned onto the paper, from 0
  };

  // Sets the pages' placements on the paper (micrometres, as the devmode lays it).
  static Arrangement Arrange(const standin::PrintDocument& document, SIZEL paper, standin::PrintDocumentPages& pages,
                             const How& how);
};
