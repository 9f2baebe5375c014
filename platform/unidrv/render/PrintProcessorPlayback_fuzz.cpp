// The driver's answer to the job-data escape as any bytes: the print processor reads it only within
// its size, plays each page once whatever order it asks, and lays a stamp of any text and font name
// on a page inside the paper.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PrintProcessorPlayback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<BYTE> record(data, data + size);
  const unidrv::PrintProcessorPlayback playback = unidrv::PrintProcessorPlayback::FromRecord(record, nullptr);
  constexpr ULONG kPages = 3;
  std::vector<bool> played(kPages, false);
  for (ULONG place = 0; place < kPages; ++place) {
    const ULONG page = playback.PageAt(place, kPages);
    if (page >= kPages || played[page]) abort();
    played[page] = true;
  }
  const unidrv::PrintProcessorStamp& stamp = playback.Stamp();
  const auto page = stamp.Page(SIZEL{215900, 279400});
  if (stamp.On() != (page != nullptr)) abort();
  if (page != nullptr && page->PageCount() != 1) abort();
  return 0;
}
