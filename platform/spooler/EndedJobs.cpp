#include "EndedJobs.h"

#include <map>
#include <mutex>

#include "SpoolerPaths.h"
#include "standin/Paths.h"

namespace spooler {
namespace {

// Enough for every job a test or a command follows; a process printing on and on keeps no more.
constexpr size_t kKeptJobs = 4096;

std::mutex endedMutex;

// The ended jobs of each system root (by the host folder of its drive C:), by id.
std::map<DWORD, standin::SpoolerJob>& OfThisRoot() {
  static std::map<std::string, std::map<DWORD, standin::SpoolerJob>> roots;
  return roots[standin::DriveRoot(u'C')];
}

}  // namespace

void EndedJobs::Note(const standin::SpoolerJob& job) {
  std::lock_guard<std::mutex> lock(endedMutex);
  std::map<DWORD, standin::SpoolerJob>& jobs = OfThisRoot();
  jobs.insert_or_assign(job.id, job);
  if (jobs.size() > kKeptJobs) jobs.erase(jobs.begin());
}

std::optional<standin::SpoolerJob> EndedJobs::Find(DWORD jobId) {
  std::lock_guard<std::mutex> lock(endedMutex);
  const std::map<DWORD, standin::SpoolerJob>& jobs = OfThisRoot();
  const auto found = jobs.find(jobId);
  if (found == jobs.end()) return std::nullopt;
  return found->second;
}

std::vector<standin::SpoolerJob> EndedJobs::OfPrinter(const std::u16string& printerName) {
  std::lock_guard<std::mutex> lock(endedMutex);
  std::vector<standin::SpoolerJob> ended;
  for (const auto& [id, job] : OfThisRoot()) {
    if (EqualsIgnoreCase(job.printerName, printerName)) ended.push_back(job);
  }
  return ended;
}

}  // namespace spooler
