// Whether a job's page fits across the rolls the printer reports loaded: a page wider than every
// loaded roll prints cut at the roll's edge, which the person printing is told of before it does.
#pragma once

#include <windows.h>

#include <optional>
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
  // The quarter turns the job-data answer says the page is turned by, counter-clockwise (1: its
  // left edge along the paper's bottom); 0 when it is not turned.
  static int QuarterTurns(const std::vector<standin::RenderEscape>& answers);

  // The paper printed on, micrometres, as the devmode lays it: the paper the job-data answer fits
  // the page to, else the devmode's own.
  static SIZEL PrintedPaper(SIZEL paper, const std::vector<standin::RenderEscape>& answers);

  // The percentage the job-data answer prints the paper at; none when it fits the page to another
  // paper or the driver did not answer.
  static std::optional<LONG> ScalePercent(const std::vector<standin::RenderEscape>& answers);

  // The page of the paper, micrometres, as the devmode lays it: an oversize paper's own size (its
  // margins lie outside it, as the job-data answer says), else the paper.
  static SIZEL PageOfPaper(SIZEL paper, const std::vector<standin::RenderEscape>& answers);

  // The page's width across the roll, micrometres: the paper printed on, turned by a quarter when
  // the job-data answer says the page is.
  static LONG Across(SIZEL paper, const std::vector<standin::RenderEscape>& answers);

  // The widest roll the printer reports loaded that the job's medium prints on, as the automatic
  // rotation matches rolls to the job's medium (its media id, or any unprotected roll for the
  // medium that takes any); without such a roll, the widest of any medium. Width 0 when the printer
  // reports none (the media are then the data file's, not the printer's).
  struct LoadedRoll {
    LONG width = 0;
    bool ofTheJobsMedium = false;
  };
  static LoadedRoll WidestLoadedRoll(const std::string& printerName, const std::vector<BYTE>& jobDevmode);

  // The warning for a page that far across on that widest roll; empty when it fits or no roll is
  // known.
  static std::string Text(const std::string& printerName, LONG across, const LoadedRoll& widestRoll);
};
