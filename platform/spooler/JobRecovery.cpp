#include "JobRecovery.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "EndedJobs.h"
#include "JobOwner.h"
#include "JobRecordsUpgrade.h"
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
  JobRecordsUpgrade::Once();
  for (const DWORD id : JobStore::Spooling()) {
    std::optional<standin::SpoolerJob> job = JobStore::Find(id);
    if (job && job->state == standin::SpoolerJobState::Spooling) {
      // A record without its owner is a job another process is making this moment: its owner is
      // the first value it writes after listing the job.
      const std::u16string owner = JobStore::OwnerOf(id);
      if (owner.empty() || JobOwner::StillRuns(owner)) continue;
      // Its owner, gone, may have ended the job after the list was read.
      job = JobStore::Find(id);
    }
    // A job still listed whose record went, or was kept as it ended, is over: its process ended
    // between the two.
    if (!job || job->state != standin::SpoolerJobState::Spooling) {
      JobStore::Unlist(id);
      continue;
    }
    const std::u16string spoolFile = JobStore::SpoolFilePath(id);
    if (FileExists(spoolFile)) DeleteFileW(spoolFile.c_str());
    job->state = standin::SpoolerJobState::Aborted;
    if (EqualsIgnoreCase(job->outputPath, spoolFile)) job->outputPath.clear();
    JobStore::End(*job, false);
    EndedJobs::Note(*job);
  }
}

}  // namespace spooler
