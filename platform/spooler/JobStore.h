// The record of every job the spooler took: who printed what on which printer, where its bytes
// went and how it ended. Kept in the registry so that other processes find a job's output.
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
  static std::optional<standin::SpoolerJob> Find(DWORD jobId);
  static std::vector<standin::SpoolerJob> OfPrinter(const std::u16string& printerName);
  // How many of the printer's jobs are still spooling, reading only each job's printer and state.
  static DWORD SpoolingCount(const std::u16string& printerName);
  // Every job of the machine, by id.
  static std::vector<standin::SpoolerJob> All();
  // The process that spools the job (JobOwner's text); empty when none was recorded.
  static std::u16string OwnerOf(DWORD jobId);
  // The spool file of a job: "<spool folder>\<id, five digits>.SPL".
  static std::u16string SpoolFilePath(DWORD jobId);
};

}  // namespace spooler
