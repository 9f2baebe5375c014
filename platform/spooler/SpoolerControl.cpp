// Test and tool control of the stand-in spooler (standin/Spooler.h).
#include <map>

#include "AccessPolicy.h"
#include "ActiveJob.h"
#include "EndedJobs.h"
#include "JobRecovery.h"
#include "JobStore.h"
#include "PortStore.h"
#include "SpoolerFiles.h"
#include "SpoolerPaths.h"
#include "standin/Spooler.h"

namespace standin {

// Both "srv" and "\\srv" reach the port store as "srv", and an empty server means the local
// machine. A name that does not parse gives false before the store is asked.
bool AddSpoolerPort(const SpoolerPort& port, const std::u16string& server) {
  std::optional<std::u16string> serverName = spooler::ParseServerName(server.c_str());
  return serverName && spooler::PortStore::Add(*serverName, port);
}

bool DeleteSpoolerPort(const std::u16string& portName, const std::u16string& server) {
  std::optional<std::u16string> serverName = spooler::ParseServerName(server.c_str());
  return serverName && spooler::PortStore::Remove(*serverName, portName);
}

void SetRestrictedUser(const std::u16string& userName, bool restricted) {
  spooler::AccessPolicy::SetRestricted(userName, restricted);
}

bool IsRestrictedUser(const std::u16string& userName) { return spooler::AccessPolicy::IsRestricted(userName); }

// The job store is asked first, so the record of an ended job is used only when the store holds
// none for that id.
std::optional<SpoolerJob> FindSpoolerJob(DWORD jobId) {
  if (std::optional<SpoolerJob> held = spooler::JobStore::Find(jobId)) return held;
  return spooler::EndedJobs::Find(jobId);
}

void SetSpoolerWriteLimit(DWORD bytes) { spooler::ActiveJob::SetWriteLimit(bytes); }

void RestartSpooler() { spooler::JobRecovery::Sweep(); }

std::vector<SpoolerJob> SpoolerJobsOf(const std::u16string& printerName) {
  // The spooler's record wins over what this process saw of a job it keeps.
  std::map<DWORD, SpoolerJob> jobs;
  // The ended jobs must go in first: insert_or_assign in the next loop then replaces an entry with
  // the same id. If job 7 is in both, the store's copy remains.
  for (SpoolerJob& job : spooler::EndedJobs::OfPrinter(printerName)) jobs.insert_or_assign(job.id, std::move(job));
  for (SpoolerJob& job : spooler::JobStore::OfPrinter(printerName)) jobs.insert_or_assign(job.id, std::move(job));
  std::vector<SpoolerJob> ordered;
  // The map iterates by key, so the result is in ascending job id whatever order the two sources
  // had.
  for (auto& [id, job] : jobs) ordered.push_back(std::move(job));
  return ordered;
}

// An empty result does not tell its cause: the job may be unknown, have no output path, have a
// file that cannot be read, or have written nothing.
std::vector<BYTE> ReadSpoolerJobOutput(DWORD jobId) {
  std::optional<SpoolerJob> job = FindSpoolerJob(jobId);
  if (!job || job->outputPath.empty()) return {};
  return spooler::ReadWholeFile(job->outputPath).value_or(std::vector<BYTE>{});
}

}  // namespace standin
