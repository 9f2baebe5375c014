// Why a printer's data file could not be made, in words for the person: the driver's file at fault
// and what to do about it (reinstall the driver, free space), from what the acquisition recorded.
#pragma once

#include <string>

#include "common/zdf/ExtractionFailureWatch.h"

class DataFileTrouble {
 public:
  // ": the driver's file C:\...\QXI41LX.CAB cannot be read (...); reinstall the driver", to follow
  // what failed; empty when the watch saw no failure.
  static std::string Why(const ExtractionFailureWatch& watch);
};
