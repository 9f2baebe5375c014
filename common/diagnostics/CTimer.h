// Elapsed time between two log records, from the high-resolution performance counter.
#pragma once

#include <windows.h>

class CTimer {
 public:
  // Reads the counter frequency once.
  CTimer();
  virtual ~CTimer() = default;

  // Makes now the start of the next interval.
  void Start();
  // Reads the counter as the last count; seconds from the start count to it.
  double ElapsedSeconds();

 private:
  LONGLONG m_llStartCount = 0;
  LONGLONG m_llLastCount = 0;
  double m_dFrequency = 0.0;
};
