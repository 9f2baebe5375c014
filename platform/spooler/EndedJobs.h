// The jobs this process saw end, as they ended: printed, failed, cancelled, or found left behind by
// a process that died. The spooler lets go of a job's record once the job is over (unless the
// printer keeps printed jobs); the stand-in's control calls still tell the process that printed a
// job what became of it (its bytes, its pages, where its output went). Kept for each system root
// apart, the newest jobs only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standin/Spooler.h"

namespace spooler {

class EndedJobs {
 public:
  static void Note(const standin::SpoolerJob& job);
  static std::optional<standin::SpoolerJob> Find(DWORD jobId);
  // The printer's ended jobs, by id.
  static std::vector<standin::SpoolerJob> OfPrinter(const std::u16string& printerName);
};

}  // namespace spooler
