// Why a printer's data file could not be made, in words for the person: the driver's file at fault
// and what to do about it (reinstall the driver, free space), from what the acquisition recorded.
#pragma once

#include <windows.h>

#include <string>

#include "common/zdf/ExtractionFailureWatch.h"

class DataFileTrouble {
 public:
  // ": the driver's file C:\...\QXI41LX.CAB cannot be read (...); reinstall the driver", to follow
  // what failed; empty when the watch saw no failure.
  static std::string Why(const ExtractionFailureWatch& watch);
  // Why the printer's feature model could not be built, to follow what failed: Why's answer when
  // the data file could not be made; else the printer's data file and cabinet, which the model is
  // built from and which reinstalling the driver replaces; empty when they cannot be named.
  static std::string WhyNoModel(const ExtractionFailureWatch& watch, HANDLE printer);
};
