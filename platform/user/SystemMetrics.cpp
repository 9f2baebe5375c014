// GetSystemMetrics: the sizes of the screen's standard parts at 96 dots an inch.
#include <windows.h>
#include <winuser.h>

namespace {

struct Metric {
  int index;
  int value;
};

constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXICON, 32},   {SM_CYICON, 32},
    {SM_CXEDGE, 2},     {SM_CYEDGE, 2},     {SM_CXSMICON, 16}, {SM_CYSMICON, 16},
};

}  // namespace

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
  for (const Metric& metric : kMetrics) {
    if (metric.index == nIndex) return metric.value;
  }
  return 0;
}

}  // extern "C"
