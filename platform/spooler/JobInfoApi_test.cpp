// GetJobW level 2: a job started through the spooler, described with its document, user, machine,
// data type and submission time.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string>

#include "SpoolerTestSupport.h"
#include "standin/Clock.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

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

class GetJobTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    standin::SetFixedSystemTime(Instant());
    previousUser = standin::CurrentUserName();
    standin::SetCurrentUser(u"jdoe");
  }
  void TearDown() override {
    standin::SetCurrentUser(previousUser);
    standin::ResetClock();
    InstalledPrinterTest::TearDown();
  }

  DWORD StartJob(const std::u16string& documentName, const WCHAR* datatype) {
    std::u16string document = documentName;
    std::u16string type = datatype ? datatype : u"";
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
  const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.JobId, job);
  EXPECT_EQ(std::u16string(info.pPrinterName), printer);
  EXPECT_EQ(std::u16string(info.pDocument), u"C:\\plans\\floor.dwg");
  EXPECT_EQ(std::u16string(info.pUserName), u"jdoe");
  EXPECT_EQ(std::u16string(info.pDatatype), u"NT EMF 1.008");
  EXPECT_EQ(std::u16string(info.pDriverName), driver);
  WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computer, &chars));
  EXPECT_EQ(std::u16string(info.pMachineName), u"\\\\" + std::u16string(computer));
  EXPECT_EQ(info.Submitted.wYear, 2026);
  EXPECT_EQ(info.Submitted.wMonth, 4);
  EXPECT_EQ(info.Submitted.wDay, 17);
  EXPECT_EQ(info.Submitted.wHour, 9);
  EXPECT_EQ(info.Submitted.wMinute, 30);
  EXPECT_EQ(info.Submitted.wSecond, 12);
  EXPECT_EQ(info.Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, TakesThePrintersDataTypeWhenTheDocumentGivesNone) {
  const DWORD job = StartJob(u"notes.txt", nullptr);
  const std::vector<BYTE> buffer =
      QueryWithSize([&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(handle, job, 2, data, size, needed); });
  EXPECT_EQ(std::u16string(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->pDatatype), u"RAW");
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, RefusesOtherLevelsUnknownJobsAndJobsOfOtherPrinters) {
  const DWORD job = StartJob(u"a.prn", nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(handle, job, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_FALSE(GetJobW(handle, job + 1000, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetJobW(handle, job, 2, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HANDLE other = AddPrinter(printer + u"-other", driver);
  ASSERT_NE(other, nullptr) << GetLastError();
  EXPECT_FALSE(GetJobW(other, job, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ClosePrinter(other);
  EXPECT_TRUE(EndDocPrinter(handle));
}

TEST_F(GetJobTest, ReportsAPrintedJobsPages) {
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
  EXPECT_EQ(info.Size, 6u);
}

}  // namespace

namespace {

// 5 GiB to the discarding port, from a mapping that is never read: the job's record counts them
// all; the record the platform's API gives has a 32-bit size and shows the largest it can hold.
TEST_F(GetJobTest, AJobPastFourGigabytesKeepsItsCount) {
  HANDLE discarding = AddPrinter(printer + u" discarding", driver, u"NUL:");
  ASSERT_NE(discarding, nullptr) << GetLastError();
  std::u16string document = u"big";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD job = StartDocPrinterW(discarding, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u) << GetLastError();
  constexpr size_t kGiB = size_t{1} << 30;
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
  EXPECT_EQ(record->bytes, 5ULL << 30);
  const std::vector<BYTE> buffer = QueryWithSize(
      [&](BYTE* data, DWORD size, DWORD* needed) { return GetJobW(discarding, job, 2, data, size, needed); });
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->Size, 0xFFFFFFFFu);
  ClosePrinter(discarding);
}

}  // namespace
