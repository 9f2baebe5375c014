// Whether a job's devmode asks the printer to store the job under a PIN and gives it none, or one
// the printer does not take (kept by an earlier model): the
// driver would refuse the job at its first page, so the print says why before anything is sent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class StoredJobPinCheck {
 public:
  // The problem in the tool's words, with the remedy on the printer; empty when the job is not
  // stored under a PIN or has a usable one.
  static std::string Problem(const std::vector<BYTE>& devmode, const std::string& printerName);
};
