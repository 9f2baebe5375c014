// The strength of the raster writers' filter, from the job's filter quality: 16 at quality 0, 20 at
// 100, 21 otherwise, and 0 for a job without a settings record.
#pragma once

#include "commonrenderextn/language/ILanguageJob.h"

inline LONG FilterStrength(ILanguageJob& job) {
  if (!job.Mode()) return 0;
  const DWORD quality = job.GetFilterQuality();
  if (quality == 0) return 16;
  return quality == 100 ? 20 : 21;
}
