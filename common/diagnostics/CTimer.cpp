// Elapsed time between two log records.
#include "common/diagnostics/CTimer.h"

namespace {

LONGLONG CounterNow() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

CTimer::CTimer() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  m_dFrequency = static_cast<double>(frequency.QuadPart);
}

void CTimer::Start() { m_llStartCount = CounterNow(); }

double CTimer::ElapsedSeconds() {
  m_llLastCount = CounterNow();
  // A zero frequency cannot be divided by, so the interval then reads as 0 seconds. At 10000000
  // counts per second, 25000 counts give 0.0025.
  if (m_dFrequency <= 0.0) return 0.0;
  return static_cast<double>(m_llLastCount - m_llStartCount) / m_dFrequency;
}
