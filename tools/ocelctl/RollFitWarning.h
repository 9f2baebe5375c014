// Whether a job's page fits across the rolls the printer reports loaded: a page wider than every
// loaded roll prints cut at the roll's edge, which the person printing is told of before it does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/RenderHost.h"

class RollFitWarning {
 public:
  // The driver's job-data record (the escape its print processor sends), asked before the
  // document starts: it says whether the page is turned.
  static standin::RenderEscape JobDataRequest();

  // Whether the job-data answer says the page is turned by a quarter (either way).
  static bool TurnedByAQuarter(const std::vector<standin::RenderEscape>& answers);

  // The page's width across the roll, micrometres: the paper as the devmode lays it, turned by a
  // quarter when the job-data answer says the page is.
  static LONG Across(SIZEL paper, const std::vector<standin::RenderEscape>& answers);

  // The widest roll the printer reports loaded, micrometres; 0 when it reports none (the media are
  // then the data file's, not the printer's).
  static LONG WidestLoadedRoll(const std::string& printerName);

  // The warning for a page that far across on that widest roll; empty when it fits or no roll is
  // known.
  static std::string Text(const std::string& printerName, LONG across, LONG widestRoll);
};
