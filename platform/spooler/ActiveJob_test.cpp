// A job's bytes land in its output: the spool file, the port's file or the document's file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "JobStore.h"
#include "PortStore.h"
#include "SpoolerFiles.h"
#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "SpoolerTestSupport.h"
#include "standin/Faults.h"
#include "standin/Paths.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

class SpoolerJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = UniqueName(u"Driver");
    InstallDriver(driver);
  }

  HANDLE PrinterOn(const std::u16string& port) {
    printer = UniqueName(u"Printer") + port.substr(0, 1);
    HANDLE handle = AddPrinter(printer, driver, port);
    EXPECT_NE(handle, nullptr) << GetLastError();
    return handle;
  }

  // Prints two pages of known bytes; answers the job id.
  static DWORD PrintPages(HANDLE handle, const WCHAR* outputFile) {
    std::u16string document = u"Plot.dwg";
    DOC_INFO_1W doc{document.data(), const_cast<WCHAR*>(outputFile), nullptr};
    DWORD job = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(job, 0u) << GetLastError();
    for (const char* page : {"\x1B%-12345X@PJL\r\n", "page two"}) {
      EXPECT_TRUE(StartPagePrinter(handle));
      DWORD written = 0;
      EXPECT_TRUE(WritePrinter(handle, const_cast<char*>(page), static_cast<DWORD>(strlen(page)), &written));
      EXPECT_EQ(written, strlen(page));
      EXPECT_TRUE(EndPagePrinter(handle));
    }
    EXPECT_TRUE(EndDocPrinter(handle));
    return job;
  }

  static std::vector<BYTE> Expected() {
    const std::string bytes = "\x1B%-12345X@PJL\r\npage two";
    return std::vector<BYTE>(bytes.begin(), bytes.end());
  }

  static bool SpoolFileThere(DWORD job) {
    return GetFileAttributesW(spooler::JobStore::SpoolFilePath(job).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  static DWORD StartJob(HANDLE handle, const WCHAR* outputFile = nullptr) {
    std::u16string document = u"dropped";
    DOC_INFO_1W doc{document.data(), const_cast<WCHAR*>(outputFile), nullptr};
    return StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc));
  }

  std::u16string driver;
  std::u16string printer;
};

// Once printed, a job's bytes are the device's (here the file that stands in for it): the spool
// file goes, unless the printer keeps printed jobs.
TEST_F(SpoolerJobTest, ThePrintersAttributeDecidesWhetherThePrintedSpoolFileStays) {
  for (const bool keep : {false, true}) {
    const std::u16string port = keep ? u"LPT1:" : u"COM1:";
    HANDLE handle = PrinterOn(port);
    if (keep) spooler_test::KeepPrintedJobs(handle);
    DWORD job = PrintPages(handle, nullptr);
    std::optional<standin::SpoolerJob> record = standin::FindSpoolerJob(job);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->printerName, printer);
    EXPECT_EQ(record->documentName, u"Plot.dwg");
    EXPECT_EQ(record->datatype, u"RAW");
    EXPECT_EQ(record->pages, 2u);
    EXPECT_EQ(record->bytes, Expected().size());
    EXPECT_EQ(record->state, standin::SpoolerJobState::Printed);
    EXPECT_EQ(record->outputPath, spooler::PortStore::DeviceFile(port));
    EXPECT_EQ(SpoolFileThere(job), keep);
    EXPECT_EQ(standin::ReadSpoolerJobOutput(job), Expected());
    ASSERT_EQ(standin::SpoolerJobsOf(printer).size(), 1u);
    ClosePrinter(handle);
  }
}

// This machine has no device behind a network, WSD, USB, parallel or serial port: a job to one is
// kept whole in the file of the root that stands in for the device, which the record names, the
// next whole job replaces and a failed job leaves as it was. Nothing is dropped as if printed.
TEST_F(SpoolerJobTest, ADevicePortKeepsTheJobInTheFileThatStandsInForItsDevice) {
  const std::u16string wsd = u"WSD-12345678-1234-1234-1234-123456789abc.0001";
  ASSERT_TRUE(standin::AddSpoolerPort(
      {u"IP_192.0.2.15", u"TCPMON.DLL", u"Standard TCP/IP Port", PORT_TYPE_WRITE, {{u"IPAddress", u"192.0.2.15"}}}));
  ASSERT_TRUE(
      standin::AddSpoolerPort({u"USB001", u"USB Monitor", u"Virtual printer port for USB", PORT_TYPE_WRITE, {}}));
  ASSERT_TRUE(standin::AddSpoolerPort({wsd, u"WSD Port", u"WSD Port", PORT_TYPE_WRITE, {}}));
  const std::pair<std::u16string, std::u16string> kept[] = {
      {u"IP_192.0.2.15", u"C:\\ports\\IP_192.0.2.15.prn"},
      {u"USB001", u"C:\\ports\\USB001.prn"},
      {wsd, u"C:\\ports\\" + wsd + u".prn"},
      {u"COM2:", u"C:\\ports\\COM2_.prn"},
  };
  for (const auto& [port, file] : kept) {
    SCOPED_TRACE(std::string(port.begin(), port.end()));
    HANDLE handle = PrinterOn(port);
    const DWORD job = PrintPages(handle, nullptr);
    const std::optional<standin::SpoolerJob> record = standin::FindSpoolerJob(job);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, standin::SpoolerJobState::Printed);
    EXPECT_EQ(record->outputPath, file);
    EXPECT_FALSE(SpoolFileThere(job));
    const auto bytesIn = [](const std::u16string& path) {
      std::ifstream in(standin::HostPath(path), std::ios::binary);
      return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytesIn(file), Expected());

    // A job that lost a write fails and leaves the file as it was.
    ASSERT_NE(StartJob(handle), 0u);
    DWORD written = 0;
    standin::ArmFault(standin::FaultKind::kWritePrinter, 1);
    EXPECT_FALSE(WritePrinter(handle, const_cast<char*>("lost"), 4, &written));
    standin::DisarmFault();
    EXPECT_FALSE(EndDocPrinter(handle));
    EXPECT_EQ(bytesIn(file), Expected());

    // The next whole job replaces it.
    const DWORD next = StartJob(handle);
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(WritePrinter(handle, const_cast<char*>("next"), 4, &written));
    EXPECT_TRUE(EndDocPrinter(handle));
    EXPECT_EQ(bytesIn(file), std::vector<BYTE>({'n', 'e', 'x', 't'}));
    EXPECT_EQ(standin::ReadSpoolerJobOutput(next), bytesIn(file));
    ClosePrinter(handle);
  }
}

TEST_F(SpoolerJobTest, FilePortAndDocumentOutputFileReceiveTheJob) {
  MakeDirectory(u"C:\\out");
  const std::u16string portFile = u"C:\\out\\" + UniqueName(u"port") + u".prn";
  ASSERT_TRUE(standin::AddSpoolerPort({portFile, u"Local Port", u"Local Port", PORT_TYPE_WRITE, {}}));
  HANDLE onFilePort = PrinterOn(portFile);
  DWORD job = PrintPages(onFilePort, nullptr);
  EXPECT_EQ(standin::FindSpoolerJob(job)->outputPath, portFile);
  EXPECT_EQ(standin::ReadSpoolerJobOutput(job), Expected());
  ClosePrinter(onFilePort);

  const std::u16string documentFile = u"C:\\out\\" + UniqueName(u"doc") + u".prn";
  HANDLE onFile = PrinterOn(u"FILE:");
  job = PrintPages(onFile, documentFile.c_str());
  EXPECT_EQ(standin::FindSpoolerJob(job)->outputPath, documentFile);
  HANDLE file = CreateFileW(documentFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  BYTE content[64];
  DWORD read = 0;
  ReadFile(file, content, sizeof(content), &read, nullptr);
  CloseHandle(file);
  EXPECT_EQ(std::vector<BYTE>(content, content + read), Expected());
  ClosePrinter(onFile);
}

// A write the job lost (a failed WritePrinter, or the spool file's disk full) fails the job at its
// end with the write's error, even when later writes went through: nothing is delivered short.
TEST_F(SpoolerJobTest, AJobThatLostAWriteFailsAndDeliversNothing) {
  MakeDirectory(u"C:\\out");
  HANDLE handle = PrinterOn(u"FILE:");
  for (const standin::FaultKind kind : {standin::FaultKind::kWritePrinter, standin::FaultKind::kFileWrite}) {
    SCOPED_TRACE(standin::FaultKindName(kind));
    const std::u16string outputFile = u"C:\\out\\" + UniqueName(u"lost") + u".prn";
    const DWORD job = StartJob(handle, outputFile.c_str());
    ASSERT_NE(job, 0u);
    DWORD written = 0;
    standin::ArmFault(kind, 1);
    EXPECT_FALSE(WritePrinter(handle, const_cast<char*>("lost"), 4, &written));
    standin::DisarmFault();
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(WritePrinter(handle, const_cast<char*>("kept"), 4, &written));
    EXPECT_FALSE(EndDocPrinter(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(standin::FindSpoolerJob(job)->state, standin::SpoolerJobState::Aborted);
    EXPECT_EQ(standin::FindSpoolerJob(job)->outputPath, u"");
    EXPECT_FALSE(SpoolFileThere(job));
    EXPECT_EQ(GetFileAttributesW(outputFile.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  ClosePrinter(handle);
}

TEST_F(SpoolerJobTest, DiscardingPortCountsTheBytesAndKeepsNone) {
  HANDLE handle = PrinterOn(u"NUL:");
  DWORD job = PrintPages(handle, nullptr);
  std::optional<standin::SpoolerJob> record = standin::FindSpoolerJob(job);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->pages, 2u);
  EXPECT_EQ(record->bytes, Expected().size());
  EXPECT_EQ(record->state, standin::SpoolerJobState::Printed);
  EXPECT_EQ(record->outputPath, u"");
  EXPECT_TRUE(standin::ReadSpoolerJobOutput(job).empty());
  EXPECT_EQ(GetFileAttributesW(spooler::JobStore::SpoolFilePath(job).c_str()), INVALID_FILE_ATTRIBUTES);

  // A file the document names still receives the job.
  const std::u16string documentFile = u"C:\\out\\" + UniqueName(u"nul") + u".prn";
  MakeDirectory(u"C:\\out");
  job = PrintPages(handle, documentFile.c_str());
  EXPECT_EQ(standin::FindSpoolerJob(job)->outputPath, documentFile);
  EXPECT_EQ(standin::ReadSpoolerJobOutput(job), Expected());
  ClosePrinter(handle);
}

// A printer's information counts its jobs still spooling, not the ones printed or another printer's.
TEST_F(SpoolerJobTest, ThePrintersJobCountIsItsJobsStillSpooling) {
  HANDLE first = PrinterOn(u"LPT1:");
  HANDLE second = PrinterOn(u"NUL:");
  PrintPages(first, nullptr);
  EXPECT_EQ(JobCount(first), 0u);
  ASSERT_NE(StartJob(first), 0u);
  ASSERT_NE(StartJob(second), 0u);
  EXPECT_EQ(JobCount(first), 1u);
  EXPECT_EQ(JobCount(second), 1u);
  EXPECT_TRUE(EndDocPrinter(first));
  EXPECT_EQ(JobCount(first), 0u);
  EXPECT_EQ(JobCount(second), 1u);
  EXPECT_TRUE(EndDocPrinter(second));
  EXPECT_EQ(JobCount(second), 0u);
  ClosePrinter(first);
  ClosePrinter(second);
}

TEST_F(SpoolerJobTest, AWriteLimitTakesPartOfAWrite) {
  HANDLE handle = PrinterOn(u"LPT1:");
  spooler_test::KeepPrintedJobs(handle);
  const DWORD job = StartJob(handle);
  ASSERT_NE(job, 0u);
  standin::SetSpoolerWriteLimit(2);
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(handle, const_cast<char*>("abc"), 3, &written));
  EXPECT_EQ(written, 2u);
  standin::SetSpoolerWriteLimit(0);
  EXPECT_TRUE(WritePrinter(handle, const_cast<char*>("def"), 3, &written));
  EXPECT_EQ(written, 3u);
  ASSERT_TRUE(EndDocPrinter(handle));
  const std::string bytes = "abdef";
  EXPECT_EQ(standin::ReadSpoolerJobOutput(job), std::vector<BYTE>(bytes.begin(), bytes.end()));
  ClosePrinter(handle);
}

TEST_F(SpoolerJobTest, AbortedJobLeavesNoOutput) {
  HANDLE handle = PrinterOn(u"LPT1:");
  spooler_test::KeepPrintedJobs(handle);
  MakeDirectory(u"C:\\out");
  const std::u16string outputFile = u"C:\\out\\" + UniqueName(u"aborted") + u".prn";
  for (const WCHAR* output : {static_cast<const WCHAR*>(nullptr), outputFile.c_str()}) {
    DWORD job = StartJob(handle, output);
    ASSERT_NE(job, 0u);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(handle, const_cast<char*>("abc"), 3, &written));
    ASSERT_TRUE(AbortPrinter(handle));
    EXPECT_EQ(standin::FindSpoolerJob(job)->state, standin::SpoolerJobState::Aborted);
    EXPECT_TRUE(standin::ReadSpoolerJobOutput(job).empty());
    EXPECT_FALSE(SpoolFileThere(job));
    EXPECT_EQ(GetFileAttributesW(outputFile.c_str()), INVALID_FILE_ATTRIBUTES);
  }

  // A handle closed in the middle of a job loses it too.
  DWORD job = StartJob(handle);
  ClosePrinter(handle);
  EXPECT_EQ(standin::FindSpoolerJob(job)->state, standin::SpoolerJobState::Aborted);
  EXPECT_FALSE(SpoolFileThere(job));
}

// The output file is opened as the document starts: a path that cannot be written refuses the
// job before any byte of it is made.
TEST_F(SpoolerJobTest, AnOutputFileThatCannotBeWrittenRefusesTheJobAtItsStart) {
  MakeDirectory(u"C:\\out");
  MakeDirectory(u"C:\\out\\folder");
  HANDLE handle = PrinterOn(u"LPT1:");
  const struct {
    const char16_t* output;
    DWORD error;
  } cases[] = {
      {u"C:\\missing\\plot.prn", ERROR_PATH_NOT_FOUND},
      {u"C:\\out\\folder", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    const size_t jobsBefore = standin::SpoolerJobsOf(printer).size();
    SetLastError(0);
    EXPECT_EQ(StartJob(handle, c.output), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(standin::SpoolerJobsOf(printer).size(), jobsBefore);
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\missing"), INVALID_FILE_ATTRIBUTES);
  // A file the user may not write is not replaced either.
  const std::u16string readOnly = u"C:\\out\\" + UniqueName(u"read-only") + u".prn";
  std::ofstream(standin::HostPath(readOnly)) << "kept";
  chmod(standin::HostPath(readOnly).c_str(), 0444);
  if (geteuid() != 0) {
    EXPECT_EQ(StartJob(handle, readOnly.c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  // A file it can write gets the job's bytes once the job is whole, not before.
  const std::u16string outputFile = u"C:\\out\\" + UniqueName(u"early") + u".prn";
  ASSERT_NE(StartJob(handle, outputFile.c_str()), 0u);
  EXPECT_EQ(GetFileAttributesW(outputFile.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(EndDocPrinter(handle));
  EXPECT_NE(GetFileAttributesW(outputFile.c_str()), INVALID_FILE_ATTRIBUTES);
  ClosePrinter(handle);
}

// What the job's output path held stays as it was when the job fails: a user's file byte for byte
// (its write cut short by the process's file size limit, as a full disk cuts it), and a device or
// a pipe, which is written in place and never removed. A file the job made is gone; one it
// replaces keeps its permissions.
TEST_F(SpoolerJobTest, AFailedJobLeavesWhatWasAtTheOutputPath) {
  MakeDirectory(u"C:\\out");
  const std::u16string windowsFolder = u"C:\\out\\" + UniqueName(u"kept");
  MakeDirectory(windowsFolder);
  HANDLE handle = PrinterOn(u"LPT1:");
  const std::string folder = standin::HostPath(windowsFolder);
  const std::string userFile = folder + "/plan.prn";
  const std::string before(3000, 'u');
  std::ofstream(userFile, std::ios::binary) << before;
  chmod(userFile.c_str(), 0640);
  const std::string newFile = folder + "/new.prn";
  const std::string job(20000, 'j');
  for (const std::string& path : {userFile, newFile}) {
    SCOPED_TRACE(path);
    // The spool file is written whole; the file size limit then cuts the delivery short.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::u16string output = standin::WindowsPath(path);
      DWORD written = 0;
      const bool spooled = StartJob(handle, output.c_str()) != 0 &&
                           WritePrinter(handle, const_cast<char*>(job.data()), job.size(), &written);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      const bool ended = EndDocPrinter(handle);
      // The error says what happened.
      WCHAR text[256] = {};
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text, 256,
                     nullptr);
      const bool told = std::u16string(text).find(u"file size exceeds the limit") != std::u16string::npos;
      _exit(spooled && !ended && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::ifstream kept(userFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), before);
  struct stat st {};
  ASSERT_EQ(stat(userFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(std::filesystem::exists(newFile));
  // Nothing the jobs wrote is left beside.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // A job that prints replaces the file, which keeps its owner's permissions: in the system root a
  // job's output is its account's alone.
  PrintPages(handle, standin::WindowsPath(userFile).c_str());
  std::ifstream replaced(userFile, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(replaced), {});
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), Expected());
  ASSERT_EQ(stat(userFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ClosePrinter(handle);
}

// A process killed in the middle of a job leaves the file it wrote beside the target. The next job
// to that target removes those of processes that run no more, and leaves a running process's job
// in progress and every file of another name.
TEST_F(SpoolerJobTest, TheNextJobToATargetRemovesWhatEndedProcessesLeftBeside) {
  const std::u16string windowsFolder = u"C:\\out\\" + UniqueName(u"left-beside");
  MakeDirectory(u"C:\\out");
  MakeDirectory(windowsFolder);
  const std::string folder = standin::HostPath(windowsFolder);
  // A process that ended and was reaped, and one that runs until the pipe closes.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    close(pipeEnds[1]);
    char byte = 0;
    (void)!read(pipeEnds[0], &byte, 1);
    _exit(0);
  }
  close(pipeEnds[0]);
  const std::string gone = std::to_string(ended), runs = std::to_string(running);
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {".plan.prn.part-" + gone + "-0", false},
      {".plan.prn.part-" + gone + "-12", false},
      {".plan.prn.part-" + runs + "-0", true},
      {".other.prn.part-" + gone + "-0", true},
      {".plan.prn.part-" + gone, true},
      {".plan.prn.part-" + gone + "-0.bak", true},
      {".plan.prn.part--0", true},
      {"plan.prn.part-" + gone + "-0", true},
  };
  for (const auto& file : files) std::ofstream(folder + "/" + file.name) << "half a job";
  HANDLE handle = PrinterOn(u"LPT1:");
  PrintPages(handle, standin::WindowsPath(folder + "/plan.prn").c_str());
  ClosePrinter(handle);
  close(pipeEnds[1]);
  EXPECT_EQ(waitpid(running, nullptr, 0), running);
  for (const auto& file : files) {
    EXPECT_EQ(std::filesystem::exists(folder + "/" + file.name), file.stays) << file.name;
  }
  std::ifstream printed(folder + "/plan.prn", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(printed), {});
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), Expected());
}

// A file that must stay the file it is gets the job's bytes copied into it once the job is whole:
// one with another name (a hard link) keeps it, and one in a folder that refuses new files is
// printed to all the same; a job that fails before its end leaves either as it was.
TEST_F(SpoolerJobTest, AFileWithOtherNamesOrInAClosedFolderStaysTheFileItIs) {
  const std::u16string windowsFolder = u"C:\\out\\" + UniqueName(u"kept-file");
  MakeDirectory(u"C:\\out");
  MakeDirectory(windowsFolder);
  const std::string folder = standin::HostPath(windowsFolder);
  const std::string linked = folder + "/linked.prn", otherName = folder + "/other-name.prn";
  std::ofstream(linked, std::ios::binary) << "before";
  std::filesystem::create_hard_link(linked, otherName);
  const std::string closedFolder = folder + "/closed";
  std::filesystem::create_directory(closedFolder);
  const std::string closed = closedFolder + "/plan.prn";
  std::ofstream(closed, std::ios::binary) << "before";
  chmod(closedFolder.c_str(), 0555);
  HANDLE handle = PrinterOn(u"LPT1:");
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return std::vector<BYTE>(bytes.begin(), bytes.end());
  };
  const std::vector<BYTE> before = {'b', 'e', 'f', 'o', 'r', 'e'};
  // A folder's permissions do not hold the superuser back.
  std::vector<std::string> paths = {linked};
  if (geteuid() != 0) paths.push_back(closed);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    struct stat was {};
    ASSERT_EQ(stat(path.c_str(), &was), 0);
    const std::u16string output = standin::WindowsPath(path);
    ASSERT_NE(StartJob(handle, output.c_str()), 0u) << GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(handle, const_cast<char*>("dropped"), 7, &written));
    ASSERT_TRUE(AbortPrinter(handle));
    EXPECT_EQ(read(path), before);
    PrintPages(handle, output.c_str());
    EXPECT_EQ(read(path), Expected());
    struct stat is {};
    ASSERT_EQ(stat(path.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
  }
  EXPECT_EQ(read(otherName), Expected());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(closedFolder), {}), 1);
  chmod(closedFolder.c_str(), 0755);
  ClosePrinter(handle);
}

// In the system root a job's spool file and output are its account's alone, their folders let no
// account remove another's file, and another account's output is never replaced.
TEST_F(SpoolerJobTest, AJobsFilesInTheSystemRootAreItsAccountsAlone) {
  const std::u16string windowsFolder = u"C:\\out\\" + UniqueName(u"own-files");
  MakeDirectory(u"C:\\out");
  MakeDirectory(windowsFolder);
  const std::string folder = standin::HostPath(windowsFolder);
  HANDLE handle = PrinterOn(u"LPT1:");
  spooler_test::KeepPrintedJobs(handle);
  const std::string mine = folder + "/mine.prn";
  const DWORD job = PrintPages(handle, standin::WindowsPath(mine).c_str());
  for (const std::string& path : {mine, standin::HostPath(spooler::JobStore::SpoolFilePath(job))}) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 077, 0u) << path;
    ASSERT_EQ(stat(std::filesystem::path(path).parent_path().c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_ISVTX, 0u) << path;
  }
  if (geteuid() == 0) {
    const std::string theirs = folder + "/theirs.prn";
    std::ofstream(theirs, std::ios::binary) << "before";
    ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);
    ASSERT_EQ(chown(theirs.c_str(), 47199, 47199), 0);
    EXPECT_EQ(StartJob(handle, standin::WindowsPath(theirs).c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    std::ifstream kept(theirs, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "before");
  }
  ClosePrinter(handle);
}

TEST_F(SpoolerJobTest, ADeviceOrAPipeAtTheOutputPathIsWrittenInPlaceAndKept) {
  const std::u16string windowsFolder = u"C:\\out\\" + UniqueName(u"in-place");
  MakeDirectory(u"C:\\out");
  MakeDirectory(windowsFolder);
  HANDLE handle = PrinterOn(u"LPT1:");
  const std::string folder = standin::HostPath(windowsFolder);
  // A link to the full device, which takes no byte.
  const std::string full = folder + "/full.prn";
  std::filesystem::create_symlink("/dev/full", full);
  DWORD job = StartJob(handle, standin::WindowsPath(full).c_str());
  ASSERT_NE(job, 0u);
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(handle, const_cast<char*>("abc"), 3, &written));
  EXPECT_FALSE(EndDocPrinter(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_TRUE(std::filesystem::is_symlink(full));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  // A pipe: its reader gets the job whole, and the pipe stays, a job that fails included.
  const std::string fifo = folder + "/pipe.prn";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    std::string received;
    std::thread reader([&] {
      std::ifstream in(fifo, std::ios::binary);
      received.assign(std::istreambuf_iterator<char>(in), {});
    });
    if (fails) {
      ASSERT_NE(StartJob(handle, standin::WindowsPath(fifo).c_str()), 0u);
      standin::ArmFault(standin::FaultKind::kWritePrinter, 1);
      EXPECT_FALSE(WritePrinter(handle, const_cast<char*>("lost"), 4, &written));
      standin::DisarmFault();
      EXPECT_FALSE(EndDocPrinter(handle));
    } else {
      PrintPages(handle, standin::WindowsPath(fifo).c_str());
    }
    reader.join();
    EXPECT_EQ(std::vector<BYTE>(received.begin(), received.end()), fails ? std::vector<BYTE>{} : Expected());
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
  ClosePrinter(handle);
}

// A process killed in the middle of a job leaves its record spooling and its spool file; the
// spooler's next start finds the process gone and cleans up after it, and leaves a job whose
// process runs alone.
TEST_F(SpoolerJobTest, TheNextStartCleansUpAfterAProcessThatDiedWhileSpooling) {
  HANDLE handle = PrinterOn(u"LPT1:");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DWORD job = StartJob(handle);
    DWORD written = 0;
    WritePrinter(handle, const_cast<char*>("half a job"), 10, &written);
    (void)!write(pipeEnds[1], &job, sizeof(job));
    raise(SIGKILL);
  }
  close(pipeEnds[1]);
  DWORD left = 0;
  ASSERT_EQ(read(pipeEnds[0], &left, sizeof(left)), static_cast<ssize_t>(sizeof(left)));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_NE(left, 0u);
  EXPECT_EQ(standin::FindSpoolerJob(left)->state, standin::SpoolerJobState::Spooling);
  EXPECT_TRUE(SpoolFileThere(left));
  // Until a spooler starts, the job left behind still counts.
  EXPECT_EQ(JobCount(handle), 1u);

  const DWORD live = StartJob(handle);
  ASSERT_NE(live, 0u);
  standin::RestartSpooler();
  EXPECT_EQ(standin::FindSpoolerJob(left)->state, standin::SpoolerJobState::Aborted);
  EXPECT_EQ(standin::FindSpoolerJob(left)->outputPath, u"");
  EXPECT_FALSE(SpoolFileThere(left));
  // The spooler let go of the job left behind: it holds and counts the live one alone.
  EXPECT_FALSE(spooler::JobStore::Find(left));
  EXPECT_EQ(JobCount(handle), 1u);
  EXPECT_EQ(standin::FindSpoolerJob(live)->state, standin::SpoolerJobState::Spooling);
  EXPECT_TRUE(SpoolFileThere(live));
  EXPECT_TRUE(EndDocPrinter(handle));
  ClosePrinter(handle);
}

// A job another process is making this moment has no owner yet: a spooler starting then takes it
// for no job left behind, and its spool file stays.
TEST_F(SpoolerJobTest, TheStartLeavesAJobBeingMadeAlone) {
  constexpr DWORD kBeingMade = 77777;
  std::optional<spooler::SpoolerKey> key = spooler::SpoolerKey::Create(spooler::JobsKey() + u"\\77777");
  ASSERT_TRUE(key);
  ASSERT_EQ(key->WriteDword(u"JobId", kBeingMade), ERROR_SUCCESS);
  ASSERT_TRUE(spooler::EnsureDirectory(spooler::SpoolDirectory()));
  const std::u16string spoolFile = spooler::JobStore::SpoolFilePath(kBeingMade);
  HANDLE file = CreateFileW(spoolFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(file);
  standin::RestartSpooler();
  EXPECT_TRUE(SpoolFileThere(kBeingMade));
  EXPECT_EQ(standin::FindSpoolerJob(kBeingMade)->state, standin::SpoolerJobState::Spooling);
}

// A spool file removed under a job (by hand, or a cleaner) fails the job with that reason, and the
// output file is not made.
TEST_F(SpoolerJobTest, ASpoolFileGoneUnderTheJobFailsItForThatReason) {
  HANDLE handle = PrinterOn(u"LPT1:");
  const std::u16string output = u"C:\\" + UniqueName(u"lost") + u".prn";
  const DWORD job = StartJob(handle, output.c_str());
  ASSERT_NE(job, 0u);
  ASSERT_TRUE(DeleteFileW(spooler::JobStore::SpoolFilePath(job).c_str()));
  EXPECT_FALSE(EndDocPrinter(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPOOL_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);
  ClosePrinter(handle);
}

// Processes printing at once into one folder, each starting its spooler before every job (as each
// command of a shell does): every job lands whole in its own file, and no spool file stays.
TEST_F(SpoolerJobTest, ProcessesPrintingIntoOneFolderAtOnceAllLand) {
  HANDLE handle = PrinterOn(u"LPT1:");
  const std::u16string folder = u"C:\\" + UniqueName(u"out");
  MakeDirectory(folder);
  constexpr int kProcesses = 8;
  constexpr int kJobsEach = 12;
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failed = 0;
      for (int job = 0; job < kJobsEach; ++job) {
        standin::RestartSpooler();
        const std::u16string output =
            folder + u"\\job" + std::u16string(1, u'a' + process) + std::u16string(1, u'a' + job) + u".prn";
        std::u16string document = u"Plot.dwg";
        DOC_INFO_1W doc{document.data(), const_cast<WCHAR*>(output.c_str()), nullptr};
        const std::string bytes = "\x1B%-12345X@PJL\r\npage two";
        DWORD written = 0;
        if (StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc)) == 0 ||
            !WritePrinter(handle, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written) ||
            !EndDocPrinter(handle)) {
          failed = 1;
        }
      }
      _exit(failed);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process's job failed";
  }
  const std::string hostFolder = standin::HostPath(folder);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(hostFolder), std::filesystem::directory_iterator()),
            kProcesses * kJobsEach);
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, Expected()) << entry.path();
  }
  for (const standin::SpoolerJob& job : standin::SpoolerJobsOf(printer)) {
    EXPECT_EQ(job.state, standin::SpoolerJobState::Printed) << job.id;
    EXPECT_FALSE(SpoolFileThere(job.id)) << job.id;
  }
  // Every job is over and the printer keeps none: the spooler holds and counts none.
  EXPECT_TRUE(spooler::JobStore::OfPrinter(printer).empty());
  EXPECT_EQ(JobCount(handle), 0u);
  ClosePrinter(handle);
}

TEST_F(SpoolerJobTest, JobCallsNeedAnOpenDocument) {
  HANDLE handle = PrinterOn(u"LPT1:");
  DWORD written = 0;
  EXPECT_FALSE(WritePrinter(handle, const_cast<char*>("x"), 1, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(StartPagePrinter(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(EndDocPrinter(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(AbortPrinter(handle));

  std::u16string document = u"one";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
  EXPECT_TRUE(EndDocPrinter(handle));
  ClosePrinter(handle);
}

TEST_F(SpoolerJobTest, JobIdsIncrease) {
  HANDLE handle = PrinterOn(u"LPT1:");
  DWORD first = PrintPages(handle, nullptr);
  DWORD second = PrintPages(handle, nullptr);
  EXPECT_GT(second, first);
  std::vector<standin::SpoolerJob> jobs = standin::SpoolerJobsOf(printer);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].id, first);
  EXPECT_EQ(jobs[1].id, second);
  ClosePrinter(handle);
}

}  // namespace
