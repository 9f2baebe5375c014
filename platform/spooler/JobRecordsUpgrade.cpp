/*
 * Sorts the job records of a root that has no list of spooling jobs. Upgrade walks them by id: a
 * spooling job is listed, a printed one stays if its printer keeps such jobs, and the others lose
 * spool file and record.
 */
#include "JobRecordsUpgrade.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "JobStore.h"
#include "PrinterStore.h"
#include "SpoolerFiles.h"
#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "standin/Paths.h"
#include "windows.h"

namespace spooler {
namespace {

// Whether the printer of that name keeps printed jobs; a printer that is gone keeps nothing.
bool KeepsPrintedJobs(const std::u16string& printerName) {
  const std::optional<PrinterLocation> location = ParsePrinterName(printerName.c_str());
  if (!location || location->IsServer()) return false;
  const std::optional<PrinterRecord> printer = PrinterStore::Load(*location);
  return printer && (printer->attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
}

void Upgrade() {
  std::map<std::u16string, bool> keeps;
  for (const standin::SpoolerJob& job : JobStore::All()) {
    if (job.state == standin::SpoolerJobState::Spooling) {
      JobStore::List(job.id, job.printerName);
      continue;
    }
    if (job.state == standin::SpoolerJobState::Printed) {
      // The false only holds the place until the printer is looked up, once per distinct name:
      // 1500 printed jobs of two printers cost two lookups.
      const auto known = keeps.try_emplace(job.printerName, false);
      if (known.second) known.first->second = KeepsPrintedJobs(job.printerName);
      if (known.first->second) continue;
    }
    // The file goes first, since its path comes from the record's id.
    const std::u16string spoolFile = JobStore::SpoolFilePath(job.id);
    if (FileExists(spoolFile)) DeleteFileW(spoolFile.c_str());
    JobStore::End(job, false);
  }
  // The list, made last, tells that the root is done.
  SpoolerKey::Create(SpoolingJobsKey());
}

}  // namespace

void JobRecordsUpgrade::Once() {
  static std::mutex mutex;
  static std::set<std::string> done;
  // Held through Upgrade, so a second thread returns only once the records are sorted.
  std::lock_guard<std::mutex> lock(mutex);
  if (!done.insert(standin::DriveRoot(u'C')).second) return;
  if (!SpoolerKey::Exists(SpoolingJobsKey())) Upgrade();
}

}  // namespace spooler
