#include "JobRecovery.h"

#include <mutex>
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
    const bool left =
        job.state == standin::SpoolerJobState::Spooling && !JobOwner::StillRuns(JobStore::OwnerOf(job.id));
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
