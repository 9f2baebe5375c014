// Whether a job's devmode asks the printer to store the job under a PIN and gives it none: the
// driver would refuse the job at its first page, so the print says why before anything is sent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class StoredJobPinCheck {
 public:
  // The problem in the tool's words; empty when the job is not stored under a PIN or has one.
  static std::string Problem(const std::vector<BYTE>& devmode);
};
