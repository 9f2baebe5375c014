#include "JobStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "JobOwner.h"
#include "SpoolerKey.h"
#include "SpoolerPaths.h"

namespace spooler {
namespace {

std::u16string Digits(DWORD jobId) {
  char text[16];
  std::snprintf(text, sizeof(text), "%05u", jobId);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string JobKey(DWORD jobId) { return JobsKey() + u"\\" + Digits(jobId); }

// The id a key or value name of digits gives; nullopt for any other name.
std::optional<DWORD> IdOf(const std::u16string& name) {
  if (name.empty() || name.size() > 10) return std::nullopt;
  ULONGLONG id = 0;
  for (const char16_t digit : name) {
    if (digit < u'0' || digit > u'9') return std::nullopt;
    id = id * 10 + static_cast<ULONGLONG>(digit - u'0');
  }
  if (id == 0 || id > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<DWORD>(id);
}

// The job's byte count: a QWORD (a DWORD in records of older stand-ins).
ULONGLONG SizeOf(const SpoolerKey& key) {
  const std::optional<RegistryValue> size = key.Read(u"Size");
  if (!size) return 0;
  if (size->type == REG_QWORD && size->data.size() == sizeof(ULONGLONG)) {
    ULONGLONG bytes = 0;
    std::memcpy(&bytes, size->data.data(), sizeof(bytes));
    return bytes;
  }
  return key.DwordOr(u"Size", 0);
}

// The error of the first value that could not be written; ERROR_SUCCESS when all were.
LONG Write(const SpoolerKey& key, const standin::SpoolerJob& job) {
  for (LONG status :
       {key.WriteDword(u"JobId", job.id), key.WriteString(u"Printer", job.printerName),
        key.WriteString(u"Document", job.documentName), key.WriteString(u"User", job.userName),
        key.WriteString(u"Datatype", job.datatype), key.WriteString(u"Output File", job.outputPath),
        key.WriteDword(u"Pages", job.pages), key.Write(u"Size", REG_QWORD, &job.bytes, sizeof(job.bytes)),
        key.WriteDword(u"Status", static_cast<DWORD>(job.state)), key.WriteString(u"Machine", job.machineName),
        key.Write(u"Submitted", REG_BINARY, &job.submitted, sizeof(job.submitted))}) {
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

standin::SpoolerJob Read(SpoolerKey& key) {
  key.Load();
  standin::SpoolerJob job;
  job.id = key.DwordOr(u"JobId", 0);
  job.printerName = key.StringOr(u"Printer", u"");
  job.documentName = key.StringOr(u"Document", u"");
  job.userName = key.StringOr(u"User", u"");
  job.datatype = key.StringOr(u"Datatype", u"");
  job.outputPath = key.StringOr(u"Output File", u"");
  job.pages = key.DwordOr(u"Pages", 0);
  job.bytes = SizeOf(key);
  job.state = static_cast<standin::SpoolerJobState>(key.DwordOr(u"Status", 0));
  job.machineName = key.StringOr(u"Machine", u"");
  const std::optional<RegistryValue> submitted = key.Read(u"Submitted");
  if (submitted && submitted->data.size() == sizeof(job.submitted)) {
    std::memcpy(&job.submitted, submitted->data.data(), sizeof(job.submitted));
  }
  return job;
}

}  // namespace

std::optional<DWORD> JobStore::Create(standin::SpoolerJob& job, LONG* error) {
  LONG status = ERROR_SUCCESS;
  const auto failed = [&](LONG why) {
    if (error) *error = why != ERROR_SUCCESS ? why : ERROR_CANTWRITE;
    return std::nullopt;
  };
  std::optional<SpoolerKey> root = SpoolerKey::Create(StandInKey(), &status);
  if (!root) return failed(status);
  DWORD candidate = root->DwordOr(u"NextJobId", 1);
  // Creating the job's key is the claim: a key another process made first is skipped.
  for (int attempt = 0; attempt < 1000; ++attempt, ++candidate) {
    if (candidate == 0) candidate = 1;
    bool created = false;
    std::optional<SpoolerKey> key = SpoolerKey::Create(JobKey(candidate), &status, &created);
    if (!key) return failed(status);
    if (!created) continue;
    // Listed as spooling before it has an owner, so that every job with an owner is found when its
    // process dies. The owner then: another process's spooler, starting, takes a spooling job whose
    // owner runs no more for one left behind and removes its spool file, and leaves one without an
    // owner, which is being made.
    status = List(candidate, job.printerName);
    if (status == ERROR_SUCCESS) status = key->WriteString(u"Owner", JobOwner::OfThisProcess());
    root->WriteDword(u"NextJobId", candidate + 1);
    job.id = candidate;
    if (status == ERROR_SUCCESS) status = Write(*key, job);
    if (status != ERROR_SUCCESS) return failed(status);
    return candidate;
  }
  return failed(ERROR_CANTWRITE);
}

bool JobStore::Update(const standin::SpoolerJob& job) {
  std::optional<SpoolerKey> key = SpoolerKey::Open(JobKey(job.id));
  return key && Write(*key, job) == ERROR_SUCCESS;
}

void JobStore::End(const standin::SpoolerJob& job, bool keepRecord) {
  // The record first: a listed job without its record, or with one that is over, is taken off
  // the list by the next spooler's start, should this process end in between.
  if (keepRecord) {
    Update(job);
  } else {
    SpoolerKey::DeleteTree(JobKey(job.id));
  }
  Unlist(job.id);
}

std::optional<standin::SpoolerJob> JobStore::Find(DWORD jobId) {
  std::optional<SpoolerKey> key = SpoolerKey::Open(JobKey(jobId));
  if (!key) return std::nullopt;
  return Read(*key);
}

std::vector<standin::SpoolerJob> JobStore::OfPrinter(const std::u16string& printerName) {
  std::vector<standin::SpoolerJob> jobs = All();
  std::erase_if(jobs, [&](const auto& job) { return !EqualsIgnoreCase(job.printerName, printerName); });
  return jobs;
}

DWORD JobStore::SpoolingCount(const std::u16string& printerName) {
  DWORD count = 0;
  std::optional<SpoolerKey> list = SpoolerKey::Open(SpoolingJobsKey());
  if (!list) return count;
  for (const RegistryValue& value : list->Values()) {
    if (EqualsIgnoreCase(value.Text().value_or(u""), printerName)) ++count;
  }
  return count;
}

std::vector<DWORD> JobStore::Spooling() {
  std::vector<DWORD> ids;
  std::optional<SpoolerKey> list = SpoolerKey::Open(SpoolingJobsKey());
  if (!list) return ids;
  for (const RegistryValue& value : list->Values()) {
    if (const std::optional<DWORD> id = IdOf(value.name)) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

LONG JobStore::List(DWORD jobId, const std::u16string& printerName) {
  LONG status = ERROR_SUCCESS;
  std::optional<SpoolerKey> list = SpoolerKey::Create(SpoolingJobsKey(), &status);
  return list ? list->WriteString(Digits(jobId), printerName) : status;
}

void JobStore::Unlist(DWORD jobId) {
  if (std::optional<SpoolerKey> list = SpoolerKey::Open(SpoolingJobsKey())) list->DeleteValue(Digits(jobId));
}

std::vector<standin::SpoolerJob> JobStore::All() {
  std::vector<standin::SpoolerJob> jobs;
  std::optional<SpoolerKey> root = SpoolerKey::Open(JobsKey());
  if (!root) return jobs;
  for (const std::u16string& name : root->SubKeyNames()) {
    std::optional<SpoolerKey> key = root->OpenChild(name);
    if (key) jobs.push_back(Read(*key));
  }
  std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return jobs;
}

std::u16string JobStore::OwnerOf(DWORD jobId) {
  std::optional<SpoolerKey> key = SpoolerKey::Open(JobKey(jobId));
  return key ? key->StringOr(u"Owner", u"") : std::u16string();
}

std::u16string JobStore::SpoolFilePath(DWORD jobId) { return SpoolDirectory() + u"\\" + Digits(jobId) + u".SPL"; }

}  // namespace spooler
