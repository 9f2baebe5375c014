// A page that would lie wider across the printer than its widest paper is refused before anything
// is printed, naming that paper: a page scaled beyond it whichever way round it lies (the driver
// may still turn it), and a page the job turns so that its length lies across (a quarter turn of
// an upright page, a half turn of a landscape one, which the driver otherwise turns to feed).
// The printer's widest paper is asked of the driver once for the job, when a check first needs it:
// each question opens the driver and builds its feature model.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/RenderHost.h"
#include "tools/ocelctl/JobSettingsArguments.h"

class WidestPaperCheck {
 public:
  explicit WidestPaperCheck(std::string printerName) : m_printerName(std::move(printerName)) {}

  // The problem of the paper (micrometres, as the devmode lays it) scaled by the settings' scale;
  // empty when it fits or is not scaled.
  std::string Scaled(SIZEL paper, const JobSettings& settings);
  // The problem of the paper as the driver's job-data answer lays it across the printer
  // (RollFitWarning::Across) and the settings scale it; empty when it fits.
  std::string Turned(SIZEL paper, const JobSettings& settings, const std::vector<standin::RenderEscape>& answers);

 private:
  // The printer's widest paper, micrometres; 0 when it does not say.
  double Widest();
  // "SUBJECT X mm across[ QUALIFIER]; the printer's widest paper is Y mm (Z in)", or empty when it fits.
  std::string Problem(const std::string& subject, double across, const std::string& qualifier);

  std::string m_printerName;
  std::optional<double> m_widest;
};
