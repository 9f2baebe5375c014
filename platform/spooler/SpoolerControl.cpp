// Test and tool control of the stand-in spooler (standin/Spooler.h).
#include "AccessPolicy.h"
#include "ActiveJob.h"
#include "JobRecovery.h"
#include "JobStore.h"
#include "PortStore.h"
#include "SpoolerFiles.h"
#include "SpoolerPaths.h"
#include "standin/Spooler.h"

namespace standin {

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

std::optional<SpoolerJob> FindSpoolerJob(DWORD jobId) { return spooler::JobStore::Find(jobId); }

void SetSpoolerWriteLimit(DWORD bytes) { spooler::ActiveJob::SetWriteLimit(bytes); }

void RestartSpooler() { spooler::JobRecovery::Sweep(); }

std::vector<SpoolerJob> SpoolerJobsOf(const std::u16string& printerName) {
  return spooler::JobStore::OfPrinter(printerName);
}

std::vector<BYTE> ReadSpoolerJobOutput(DWORD jobId) {
  std::optional<SpoolerJob> job = spooler::JobStore::Find(jobId);
  if (!job || job->outputPath.empty()) return {};
  return spooler::ReadWholeFile(job->outputPath).value_or(std::vector<BYTE>{});
}

}  // namespace standin
