// A critical section owned by a static object; guards each process-wide singleton.
#pragma once

#include <windows.h>

class CCSWrapper {
 public:
  CCSWrapper();
  virtual ~CCSWrapper();
  CCSWrapper(const CCSWrapper&) = delete;
  CCSWrapper& operator=(const CCSWrapper&) = delete;

  void Enter();
  void Leave();

 private:
  CRITICAL_SECTION m_cs;
};
