#include "JobRecovery.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "JobOwner.h"
#include "JobStore.h"
#include "SpoolerFiles.h"
#include "SpoolerPaths.h"
#include "standin/Paths.h"
#include "windows.h"

namespace spooler {

void JobRecovery::OnStart() {
  static std::mutex mutex;
  static std::set<std::string> started;
  std::lock_guard<std::mutex> lock(mutex);
  if (started.insert(standin::DriveRoot(u'C')).second) Sweep();
}

void JobRecovery::Sweep() {
  for (standin::SpoolerJob job : JobStore::All()) {
    if (job.state == standin::SpoolerJobState::Spooling) {
      // A record without its owner is a job another process is making this moment: its owner is
      // the first value it writes, before the job has a spool file.
      const std::u16string owner = JobStore::OwnerOf(job.id);
      if (owner.empty() || JobOwner::StillRuns(owner)) continue;
      // Its owner, gone, may have ended the job after the jobs were read.
      std::optional<standin::SpoolerJob> now = JobStore::Find(job.id);
      if (!now) continue;
      job = *now;
    }
    const bool left = job.state == standin::SpoolerJobState::Spooling;
    if (!left && job.state != standin::SpoolerJobState::Aborted) continue;
    const std::u16string spoolFile = JobStore::SpoolFilePath(job.id);
    if (FileExists(spoolFile)) DeleteFileW(spoolFile.c_str());
    if (!left && !EqualsIgnoreCase(job.outputPath, spoolFile)) continue;
    job.state = standin::SpoolerJobState::Aborted;
    if (EqualsIgnoreCase(job.outputPath, spoolFile)) job.outputPath.clear();
    JobStore::Update(job);
  }
}

}  // namespace spooler
