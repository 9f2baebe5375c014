// GetJobW level 2: a job started through the spooler, described with its document, user, machine,
// data type and submission time.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "JobStore.h"
#include "SpoolerTestSupport.h"
#include "standin/Clock.h"
#include "standin/Faults.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

// The fixed submission time the tests compare against. Day of week 5 is Friday, counting from
// Sunday as 0, and matches 17 April 2026.
SYSTEMTIME Instant() {
  SYSTEMTIME time{};
  time.wYear = 2026;
  time.wMonth = 4;
  time.wDay = 17;
  time.wDayOfWeek = 5;
  time.wHour = 9;
  time.wMinute = 30;
  time.wSecond = 12;
  return time;
}

// Pins the clock and the current user, so that the submission time and user name in a job's record
// are predictable. Both are settings outside the fixture, so TearDown has to put them back for
// later tests.
class GetJobTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    standin::SetFixedSystemTime(Instant());
    // The name has to be read before it is replaced, or TearDown would restore the test's own
    // user.
    previousUser = standin::CurrentUserName();
    standin::SetCurrentUser(u"jdoe");
  }
  void TearDown() override {
    standin::SetCurrentUser(previousUser);
    standin::ResetClock();
    InstalledPrinterTest::TearDown();
  }

  // Starts a document on the fixture's handle and leaves it open; the test that calls this ends
  // it.
  DWORD StartJob(const std::u16string& documentName, const WCHAR* datatype) {
    // DOC_INFO_1W takes pointers to writable text, so the strings are copied into locals that live
    // until the start call has returned.
    std::u16string document = documentName;
    std::u16string type = datatype ? datatype : u"";
    // A null data type is passed on as null, not as an empty string, so that the printer's own
    // type applies.
    DOC_INFO_1W doc{document.data(), nullptr, datatype ? type.data() : nullptr};
    const DWORD job = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(job, 0u) << GetLastError();
    return job;
  }

  std::u16string previousUser;
};

TEST_F(GetJobTest, DescribesAStartedJob) {
  const DWORD job = StartJob(u"C:\\plans\\floor.dwg", u"NT EMF 1.008");
  const std::vector<BYTE> buffer =
      QueryWithSize([&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(handle, job, 2, data, size, needed); });
  // The record's strings lie in the same buffer, which must therefore outlive every use of info.
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.JobId, job);
  EXPECT_EQ(std::u16string(info.pPrinterName), printer);
  EXPECT_EQ(std::u16string(info.pDocument), u"C:\\plans\\floor.dwg");
  EXPECT_EQ(std::u16string(info.pUserName), u"jdoe");
  EXPECT_EQ(std::u16string(info.pDatatype), u"NT EMF 1.008");
  EXPECT_EQ(std::u16string(info.pDriverName), driver);
  // The constant does not count the terminating null, hence the extra character.
  WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computer, &chars));
  // The machine name carries two leading backslashes, written as four in the literal, which
  // GetComputerNameW does not return.
  EXPECT_EQ(std::u16string(info.pMachineName), u"\\\\" + std::u16string(computer));
  EXPECT_EQ(info.Submitted.wYear, 2026);
  EXPECT_EQ(info.Submitted.wMonth, 4);
  EXPECT_EQ(info.Submitted.wDay, 17);
  EXPECT_EQ(info.Submitted.wHour, 9);
  EXPECT_EQ(info.Submitted.wMinute, 30);
  EXPECT_EQ(info.Submitted.wSecond, 12);
  // The document has not been ended yet, so the job still counts as spooling.
  EXPECT_EQ(info.Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, TakesThePrintersDataTypeWhenTheDocumentGivesNone) {
  const DWORD job = StartJob(u"notes.txt", nullptr);
  const std::vector<BYTE> buffer =
      QueryWithSize([&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(handle, job, 2, data, size, needed); });
  // RAW is the printer's data type here, since the document named none.
  EXPECT_EQ(std::u16string(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->pDatatype), u"RAW");
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, RefusesOtherLevelsUnknownJobsAndJobsOfOtherPrinters) {
  const DWORD job = StartJob(u"a.prn", nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(handle, job, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  // An id this far past the one just given out stands for a job the spooler does not know.
  EXPECT_FALSE(GetJobW(handle, job + 1000, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetJobW(handle, job, 2, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The second printer uses the same driver, so the job is refused for belonging to another
  // printer and for nothing else. The error is the same as for an unknown job.
  HANDLE other = AddPrinter(printer + u"-other", driver);
  ASSERT_NE(other, nullptr) << GetLastError();
  EXPECT_FALSE(GetJobW(other, job, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ClosePrinter(other);
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, ReportsAPrintedJobsPages) {
  // Without this the job would be gone after EndDocPrinter, and there would be nothing to
  // describe.
  KeepPrintedJobs(handle);
  const DWORD job = StartJob(u"two pages", nullptr);
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(StartPagePrinter(handle));
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(handle, const_cast<char*>("abc"), 3, &written));
    ASSERT_TRUE(EndPagePrinter(handle));
  }
  ASSERT_TRUE(EndDocPrinter(handle));
  const std::vector<BYTE> buffer =
      QueryWithSize([&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(handle, job, 2, data, size, needed); });
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.Status, static_cast<DWORD>(JOB_STATUS_PRINTED));
  EXPECT_EQ(info.TotalPages, 2u);
  EXPECT_EQ(info.PagesPrinted, 2u);
  // Two pages of 3 bytes each make 6.
  EXPECT_EQ(info.Size, 6u);
}

// What an application reads of a printer's jobs is right at every point as jobs start and end:
// each job under way is found with its document and counted; once over, printed, failed or
// cancelled, a job is gone, unless the printer keeps printed jobs and it printed; and the spooler
// holds no record of any other.
TEST_F(GetJobTest, AJobIsFoundWhileItSpoolsAndGoneOnceOverUnlessKept) {
  enum class End { kPrints, kFails, kIsCancelled };
  // Jobs 0, 3 and 5 print, 1 and 4 fail, 2 and 6 are cancelled. The mixture lets each kind of
  // ending happen while other jobs are still open.
  constexpr End kEnds[] = {End::kPrints, End::kFails,  End::kIsCancelled, End::kPrints,
                           End::kFails,  End::kPrints, End::kIsCancelled};
  constexpr size_t kJobs = std::size(kEnds);
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keeps printed jobs" : "keeps none");
    // Each pass has a printer of its own, so jobs kept by one cannot be counted in the other.
    const std::u16string name = printer + (keep ? u" keeping" : u" plain");
    HANDLE admin = AddPrinter(name, driver);
    ASSERT_NE(admin, nullptr) << GetLastError();
    if (keep) KeepPrintedJobs(admin);
    // The job's document and status as GetJobW gives them; nothing when it does not know the job.
    const auto described = [&](DWORD job) -> std::optional<std::pair<std::u16string, DWORD>> {
      DWORD needed = 0;
      // The sizing call also tells whether the job is known. ERROR_INVALID_PARAMETER means it is
      // not, and ERROR_INSUFFICIENT_BUFFER means it is and needed holds its size.
      if (!GetJobW(admin, job, 2, nullptr, 0, &needed)) {
        if (GetLastError() == static_cast<DWORD>(ERROR_INVALID_PARAMETER)) return std::nullopt;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      }
      std::vector<BYTE> buffer(needed);
      EXPECT_TRUE(GetJobW(admin, job, 2, buffer.data(), needed, &needed)) << GetLastError();
      const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
      EXPECT_EQ(info.JobId, job);
      return std::pair{std::u16string(info.pDocument), info.Status};
    };
    // All the jobs under way at once, each on a handle of its own, job n with n + 1 bytes.
    std::vector<HANDLE> handles(kJobs);
    std::vector<DWORD> jobs;
    for (size_t n = 0; n < kJobs; ++n) {
      // A handle holds only one open job, so seven jobs at once need seven handles.
      ASSERT_TRUE(OpenWithAccess(name, PRINTER_ACCESS_USE, &handles[n]));
      std::u16string document = u"job " + Wide(std::to_string(n));
      DOC_INFO_1W doc{document.data(), nullptr, nullptr};
      jobs.push_back(StartDocPrinterW(handles[n], 1, reinterpret_cast<LPBYTE>(&doc)));
      ASSERT_NE(jobs.back(), 0u) << GetLastError();
      DWORD written = 0;
      ASSERT_TRUE(WritePrinter(handles[n], const_cast<char*>("abcdefgh"), static_cast<DWORD>(n + 1), &written));
      // The count is read through the admin handle, which shows that it covers jobs started on
      // other handles of the printer.
      EXPECT_EQ(JobCount(admin), n + 1);
    }
    // Each round checks first and then ends one job, so seven jobs take eight rounds: the first
    // sees all of them open and the last sees all of them over.
    for (size_t ended = 0; ended <= kJobs; ++ended) {
      SCOPED_TRACE("jobs over: " + std::to_string(ended));
      EXPECT_EQ(JobCount(admin), kJobs - ended);
      for (size_t n = 0; n < kJobs; ++n) {
        const std::optional<std::pair<std::u16string, DWORD>> job = described(jobs[n]);
        // Jobs end in index order, so those from ended onwards are still spooling. With ended at 4
        // on the keeping printer, 0 and 3 are found as printed, 1 and 2 are gone, and 4 to 6 are
        // spooling.
        const bool kept = keep && kEnds[n] == End::kPrints;
        if (n >= ended) {
          ASSERT_TRUE(job) << n;
          EXPECT_EQ(*job, std::pair(u"job " + Wide(std::to_string(n)), static_cast<DWORD>(JOB_STATUS_SPOOLING)));
        } else if (kept) {
          ASSERT_TRUE(job) << n;
          EXPECT_EQ(*job, std::pair(u"job " + Wide(std::to_string(n)), static_cast<DWORD>(JOB_STATUS_PRINTED)));
        } else {
          EXPECT_FALSE(job) << n;
        }
      }
      // The last round only checks, as handles[kJobs] would be past the end.
      if (ended == kJobs) break;
      HANDLE ending = handles[ended];
      if (kEnds[ended] == End::kPrints) {
        EXPECT_TRUE(EndDocPrinter(ending)) << GetLastError();
      } else if (kEnds[ended] == End::kFails) {
        DWORD written = 0;
        standin::ArmFault(standin::FaultKind::kWritePrinter, 1);
        EXPECT_FALSE(WritePrinter(ending, const_cast<char*>("lost"), 4, &written));
        // The fault is lifted before the job is ended, so it cannot reach the writes of later
        // jobs. EndDocPrinter must still fail, because the job has already lost data.
        standin::DisarmFault();
        EXPECT_FALSE(EndDocPrinter(ending));
      } else {
        EXPECT_TRUE(AbortPrinter(ending));
      }
    }
    // The spooler's own records: the kept printed jobs alone.
    std::vector<DWORD> held;
    for (const standin::SpoolerJob& job : spooler::JobStore::OfPrinter(name)) held.push_back(job.id);
    // These are the positions marked kPrints in kEnds. The vectors are compared element by
    // element, so the records must also come in the order the jobs were started.
    const std::vector<DWORD> printed = {jobs[0], jobs[3], jobs[5]};
    EXPECT_EQ(held, keep ? printed : std::vector<DWORD>{});
    for (HANDLE opened : handles) ClosePrinter(opened);
    ClosePrinter(admin);
  }
}

}  // namespace

namespace {

// 5 GiB to the discarding port, from a mapping that is never read: the job's record counts them
// all; the record the platform's API gives has a 32-bit size and shows the largest it can hold.
TEST_F(GetJobTest, AJobPastFourGigabytesKeepsItsCount) {
  HANDLE discarding = AddPrinter(printer + u" discarding", driver, u"NUL:");
  ASSERT_NE(discarding, nullptr) << GetLastError();
  KeepPrintedJobs(discarding);
  std::u16string document = u"big";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD job = StartDocPrinterW(discarding, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u) << GetLastError();
  // One GiB fits the 32-bit length of a single WritePrinter call, while the full 5 GiB would not,
  // hence the five calls.
  constexpr size_t kGiB = size_t{1} << 30;
  // A private anonymous mapping without reserved swap takes address space but hardly any memory as
  // long as its pages are not touched.
  void* filler = mmap(nullptr, kGiB, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(filler, MAP_FAILED);
  for (int gib = 0; gib < 5; ++gib) {
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(discarding, filler, static_cast<DWORD>(kGiB), &written));
    EXPECT_EQ(written, kGiB);
  }
  munmap(filler, kGiB);
  ASSERT_TRUE(EndDocPrinter(discarding));
  const std::optional<standin::SpoolerJob> record = standin::FindSpoolerJob(job);
  ASSERT_TRUE(record);
  // 5 × 2^30 is 5368709120, more than 32 bits can hold, so the shift is done on a 64-bit constant.
  EXPECT_EQ(record->bytes, 5ULL << 30);
  const std::vector<BYTE> buffer = QueryWithSize(
      [&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(discarding, job, 2, data, size, needed); });
  // The same job shows 4294967295 here, the limit of the field, and not the 1073741824 that
  // cutting the count to 32 bits would leave.
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->Size, 0xFFFFFFFFu);
  ClosePrinter(discarding);
}

}  // namespace
