#include <atomic>

#include "commonrenderextn/device/DrawingDescriptions.h"

namespace {
// Brushes are realized on every rendering thread of the spooler: the counter is shared.
std::atomic<DWORD> g_brushCounter{0};
}  // namespace

DWORD _TDeviceBrush::NextNumber() { return g_brushCounter.fetch_add(1, std::memory_order_relaxed) + 1; }
