// Whether the current selections of a snapshot meet the application conditions of the data file's
// FDT4318 table, with the extra rules of mode 5 (collated copies made by the driver, application
// flag 8, and three feature selections); modes 4 and 6 never meet them.
#pragma once

#include <windows.h>

class CZoruSnapShot;

class CZoruApplicationConditions {
 public:
  explicit CZoruApplicationConditions(CZoruSnapShot& snapshot) : m_snapshot(snapshot) {}
  CZoruApplicationConditions(const CZoruApplicationConditions&) = delete;
  CZoruApplicationConditions& operator=(const CZoruApplicationConditions&) = delete;

  // 1 when the conditions are met, else 0.
  [[nodiscard]] DWORD Check(DWORD mode);
  bool IsCollatedCopiesInDriver();
  bool IsApplicationFlag8Set();
  // The application flags stored in the devmode of the snapshot's controller (0 when they cannot
  // be read).
  DWORD SpoolerContextFlags();

 private:
  // Whether the feature's current option can be read and is the option.
  bool CurrentIs(DWORD featureId, DWORD optionId);

  CZoruSnapShot& m_snapshot;
};
