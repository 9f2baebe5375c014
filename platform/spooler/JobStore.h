// The record of each job the spooler holds: who printed what on which printer, where its bytes
// went and how it ended. Kept in the registry so that other processes find a job's output. A job's
// record goes when the job is over, unless the printer keeps printed jobs and the job printed; the
// jobs still spooling are listed apart, so that neither counting a printer's jobs nor a spooler's
// start reads the records of jobs that are over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standin/Spooler.h"

namespace spooler {

class JobStore {
 public:
  // Takes the next free job id (ids are unique across processes) and records the job with this
  // process as its owner; nullopt, with the registry's error in *error, when it cannot.
  static std::optional<DWORD> Create(standin::SpoolerJob& job, LONG* error = nullptr);
  static bool Update(const standin::SpoolerJob& job);
  // The job is over: its record stays as it ended when `keepRecord`, else it goes; either way the
  // job leaves the list of spooling jobs.
  static void End(const standin::SpoolerJob& job, bool keepRecord);
  static std::optional<standin::SpoolerJob> Find(DWORD jobId);
  static std::vector<standin::SpoolerJob> OfPrinter(const std::u16string& printerName);
  // How many of the printer's jobs are still spooling, read from the list of spooling jobs.
  static DWORD SpoolingCount(const std::u16string& printerName);
  // The listed spooling jobs, by id, and adding a job to that list or taking one off it.
  static std::vector<DWORD> Spooling();
  static LONG List(DWORD jobId, const std::u16string& printerName);
  static void Unlist(DWORD jobId);
  // Every job of the machine, by id.
  static std::vector<standin::SpoolerJob> All();
  // The process that spools the job (JobOwner's text); empty when none was recorded.
  static std::u16string OwnerOf(DWORD jobId);
  // The spool file of a job: "<spool folder>\<id, five digits>.SPL".
  static std::u16string SpoolFilePath(DWORD jobId);
};

}  // namespace spooler
