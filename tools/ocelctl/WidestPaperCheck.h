// A page that would lie wider across the printer than its widest paper is refused before anything
// is printed, naming that paper: a page scaled beyond it whichever way round it lies (the driver
// may still turn it), and a page the job turns so that its length lies across (a quarter turn of
// an upright page, a half turn of a landscape one, which the driver otherwise turns to feed).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/RenderHost.h"
#include "tools/ocelctl/JobSettingsArguments.h"

class WidestPaperCheck {
 public:
  // The problem of the paper (micrometres, as the devmode lays it) scaled by the settings' scale;
  // empty when it fits or is not scaled.
  static std::string Scaled(const std::string& printerName, SIZEL paper, const JobSettings& settings);
  // The problem of the paper as the driver's job-data answer lays it across the printer
  // (RollFitWarning::Across) and the settings scale it; empty when it fits.
  static std::string Turned(const std::string& printerName, SIZEL paper, const JobSettings& settings,
                            const std::vector<standin::RenderEscape>& answers);
};
