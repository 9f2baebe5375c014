// A job whose paper, as it would print, lies outside the papers the printer takes is refused before
// anything is printed, in words:
// - a page that would lie wider across the printer than its widest paper, naming that paper: a page
//   scaled beyond it whichever way round it lies (the driver may still turn it), and a page the job
//   turns so that its length lies across (a quarter turn of an upright page, a half turn of a
//   landscape one, which the driver otherwise turns to feed);
// - a paper the job's scale makes smaller than the printer's smallest paper, or longer than its
//   longest, either way round, naming the printer's range and the scales that keep the paper in it
//   (of those the driver takes).
// Each of the printer's extents is asked of the driver once for the job, when a check first needs
// it: each question opens the driver and builds its feature model twice (its defaults, its answer).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/RenderHost.h"
#include "tools/ocelctl/JobSettingsArguments.h"

class PaperRangeCheck {
 public:
  explicit PaperRangeCheck(std::string printerName) : m_printerName(std::move(printerName)) {}

  // The problem of the paper (micrometres, as the devmode lays it) scaled by the settings' scale;
  // empty when it fits or is not scaled.
  std::string Scaled(SIZEL paper, const JobSettings& settings);
  // The problem of the paper as the driver's job-data answer lays it across the printer
  // (RollFitWarning::Across) and the settings scale it; empty when it fits.
  std::string Turned(SIZEL paper, const JobSettings& settings, const std::vector<standin::RenderEscape>& answers);
  // The problem of the paper as the job-data answer's scale makes it (the percentage the job
  // prints the paper at, from the settings or the printing preferences); empty when the printer
  // takes a paper of that size either way round, or the job fits the page to another paper.
  std::string OutsideRange(SIZEL paper, const std::vector<standin::RenderEscape>& answers);

 private:
  // The printer's smallest and largest paper, micrometres, across and along; zero when it does
  // not say.
  struct Extents {
    SIZEL smallest{0, 0};
    SIZEL largest{0, 0};
  };
  Extents PrinterExtents();
  // One extent (DC_MINEXTENT or DC_MAXEXTENT), asked of the driver the first time and kept.
  SIZEL Extent(WORD capability, std::optional<SIZEL>& kept);
  // "SUBJECT X mm across[ QUALIFIER]; the printer's widest paper is Y mm (Z in)", or empty when it fits.
  std::string Problem(const std::string& subject, double across, const std::string& qualifier);

  std::string m_printerName;
  std::optional<SIZEL> m_smallest;
  std::optional<SIZEL> m_largest;
};
