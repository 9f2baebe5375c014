// A system root an earlier spooler used holds the record of every job it ever took. Its first use
// lets go of the records of the jobs that are over, keeps the printed jobs of a printer that keeps
// them and the jobs still spooling, and changes nothing else.
#include "JobRecordsUpgrade.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "FreshSystemRootTest.h"
#include "JobOwner.h"
#include "JobStore.h"
#include "SpoolerFiles.h"
#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "SpoolerTestSupport.h"
#include "TemporaryRoot.h"
#include "standin/Paths.h"
#include "standin/Registry.h"
#include "standin/Spooler.h"
#include "standin/SystemRoot.h"

using namespace spooler_test;

namespace {

class JobRecordsUpgradeTest : public standin::testing::FreshSystemRootTest {};

std::u16string KeyName(DWORD id) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%05u", id);
  return Wide(digits);
}

// A job's record as the earlier spooler left it, and the job's spool file when it had one.
void WriteEarlierRecord(DWORD id, const std::u16string& printer, standin::SpoolerJobState state,
                        const std::u16string& owner, bool spoolFile) {
  std::optional<spooler::SpoolerKey> key = spooler::SpoolerKey::Create(spooler::JobsKey() + u"\\" + KeyName(id));
  ASSERT_TRUE(key);
  const std::u16string spoolPath = spooler::JobStore::SpoolFilePath(id);
  for (const LONG status :
       {key->WriteString(u"Owner", owner), key->WriteDword(u"JobId", id), key->WriteString(u"Printer", printer),
        key->WriteDword(u"Status", static_cast<DWORD>(state))}) {
    ASSERT_EQ(status, ERROR_SUCCESS);
  }
  // The rest of the record where the test reads it.
  if (!spoolFile) return;
  for (const LONG status :
       {key->WriteString(u"Document", u"plan " + KeyName(id)), key->WriteString(u"Output File", spoolPath)}) {
    ASSERT_EQ(status, ERROR_SUCCESS);
  }
  std::ofstream(standin::HostPath(spoolPath)) << "spooled " << id;
}

bool SpoolFileThere(DWORD id) { return spooler::FileExists(spooler::JobStore::SpoolFilePath(id)); }

// The root as another process finds it: a copy of the root, made after this process closed its
// registry database, is the system root until the end.
class RootCopy {
 public:
  explicit RootCopy(const std::string& root) : m_root(root), m_folder(standin::testing::MakeTemporaryRoot()) {
    standin::CloseRegistryStore();
    std::filesystem::copy(root, m_folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    standin::SetSystemRoot(m_folder);
  }
  ~RootCopy() {
    standin::SetSystemRoot(m_root);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  RootCopy(const RootCopy&) = delete;
  RootCopy& operator=(const RootCopy&) = delete;

 private:
  std::string m_root;
  std::string m_folder;
};

TEST_F(JobRecordsUpgradeTest, TheFirstUseLetsGoOfTheJobsThatAreOverAndOfNothingElse) {
  InstallDriver(u"Driver");
  HANDLE plain = AddPrinter(u"Plain", u"Driver");
  HANDLE keeping = AddPrinter(u"Keeping", u"Driver");
  ASSERT_TRUE(plain && keeping);
  KeepPrintedJobs(keeping);
  // What else the root holds: the printer's data and a file of a drive.
  DWORD setting = 42;
  ASSERT_EQ(SetPrinterDataW(plain, const_cast<LPWSTR>(u"Setting"), REG_DWORD, reinterpret_cast<BYTE*>(&setting),
                            sizeof(setting)),
            static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(plain);
  ClosePrinter(keeping);
  MakeDirectory(u"C:\\out");
  std::ofstream(standin::HostPath(u"C:\\out\\plot.prn")) << "a plot";

  // The earlier layout: the printed jobs of both printers, thousands of them (those of the printer
  // that keeps them with their spool files at the start), an aborted job whose spool file was left,
  // two jobs still spooling, one of a process that died and one of a process that runs, and no list
  // of the spooling jobs.
  const std::u16string gone = u"999999998";
  constexpr DWORD kPrinted = 1500;
  std::set<DWORD> kept;
  ASSERT_TRUE(spooler::EnsureDirectory(spooler::SpoolDirectory()));
  for (DWORD id = 1; id <= kPrinted; ++id) {
    const bool keeps = id % 2 == 0;
    WriteEarlierRecord(id, keeps ? u"Keeping" : u"Plain", standin::SpoolerJobState::Printed, gone, keeps && id < 10);
    if (keeps) kept.insert(id);
  }
  constexpr DWORD kAborted = kPrinted + 1, kDied = kPrinted + 2, kRuns = kPrinted + 3;
  WriteEarlierRecord(kAborted, u"Plain", standin::SpoolerJobState::Aborted, gone, true);
  WriteEarlierRecord(kDied, u"Plain", standin::SpoolerJobState::Spooling, gone, true);
  WriteEarlierRecord(kRuns, u"Plain", standin::SpoolerJobState::Spooling, spooler::JobOwner::OfThisProcess(), true);
  ASSERT_EQ(spooler::SpoolerKey::Create(spooler::StandInKey())->WriteDword(u"NextJobId", kRuns + 1), ERROR_SUCCESS);
  spooler::SpoolerKey::DeleteTree(spooler::SpoolingJobsKey());
  const RootCopy another(Root());
  ASSERT_TRUE(OpenWithAccess(u"Plain", PRINTER_ALL_ACCESS, &plain));

  // The first use, counting the printer's jobs: both spooling jobs count until a spooler starts.
  EXPECT_EQ(JobCount(plain), 2u);
  std::set<DWORD> held;
  for (const standin::SpoolerJob& job : spooler::JobStore::All()) held.insert(job.id);
  std::set<DWORD> expected = kept;
  expected.insert({kDied, kRuns});
  EXPECT_EQ(held, expected);
  EXPECT_FALSE(SpoolFileThere(kAborted));
  for (const DWORD id : {2u, 4u, 6u, 8u, kDied, kRuns}) EXPECT_TRUE(SpoolFileThere(id)) << id;

  // A job started then starts the spooler, which lets go of the job of the process that died.
  std::u16string document = u"new";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  EXPECT_EQ(StartDocPrinterW(plain, 1, reinterpret_cast<LPBYTE>(&doc)), kRuns + 1);
  EXPECT_EQ(JobCount(plain), 2u);
  EXPECT_FALSE(spooler::JobStore::Find(kDied));
  EXPECT_FALSE(SpoolFileThere(kDied));
  EXPECT_TRUE(SpoolFileThere(kRuns));
  EXPECT_TRUE(EndDocPrinter(plain));
  EXPECT_EQ(JobCount(plain), 1u);
  EXPECT_EQ(standin::FindSpoolerJob(4)->documentName, u"plan 00004");
  EXPECT_EQ(standin::FindSpoolerJob(4)->state, standin::SpoolerJobState::Printed);

  // Nothing else changed.
  DWORD type = 0, read = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataW(plain, const_cast<LPWSTR>(u"Setting"), &type, reinterpret_cast<BYTE*>(&read), sizeof(read),
                            &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(read, setting);
  std::ifstream plot(standin::HostPath(u"C:\\out\\plot.prn"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plot), {}), "a plot");
  ClosePrinter(plain);
}

}  // namespace
