/*
 * Tests the browser and print-preview requests, and the path helper behind the preview, at three
 * levels: direct calls, calls through the exports of ocelview.dll, and a round trip over the
 * spooler's notification channel. The browser tests swap the launchers for functions that record
 * into globals, which the fixture resets. The preview tests install a driver and printer of their
 * own where they need one, then compare the reply, the entry point's log lines and the journal of
 * what the preview library received. Taking the log also empties it, so a test drains it before
 * the call it measures.
 */
#include "presentation/AsyncUIRequests.h"

#include <gtest/gtest.h>
#include <prnasnot.h>
#include <winspool.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixtureTestSupport.h"
#include "FailEachCall.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZLog.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "common/ownership/LocalBlock.h"
#include "presentation/CQXCommon.h"
#include "standin/Paths.h"
#include "standin/PrintPreview.h"
#include "standin/Resources.h"

namespace {

// What the launchers were asked, and what they answer.
std::u16string g_url;
// The launchers are plain function pointers without a context argument, so they report through
// globals.
int g_defaultCalls = 0;
int g_registeredCalls = 0;
// 1 is the one answer that counts as a started browser; the table below shows that 0 and 2 both
// lead to Cancel.
int g_answer = 1;

// Copies the address, so that the test can compare it after LaunchBrowser has returned, whatever
// buffer the pointer led to.
int InDefault(LPCWSTR url) {
  ++g_defaultCalls;
  g_url = url;
  return g_answer;
}
int InRegistered(LPCWSTR url) {
  ++g_registeredCalls;
  g_url = url;
  return g_answer;
}
// Lets an exception leave the launcher, to reach the handler inside LaunchBrowser.
int Throwing(LPCWSTR) { throw std::runtime_error("launch failed"); }

const AsyncUIRequests::BrowserLaunchers kRecording = {&InDefault, &InRegistered};

_TBrowserLaunchBlock Block(const std::u16string& url, DWORD mode) {
  _TBrowserLaunchBlock block = {};
  std::memcpy(block.szUrl, url.c_str(), (url.size() + 1) * sizeof(WCHAR));
  block.dwBrowserMode = mode;
  return block;
}

class LaunchBrowserRequest : public ::testing::Test {
 protected:
  // Also called by hand for each row of the mode table, since the framework runs it just once per
  // test.
  void SetUp() override {
    g_url.clear();
    g_defaultCalls = g_registeredCalls = 0;
    g_answer = 1;
    zlogtest::TakeProcessLog();
  }
};

TEST_F(LaunchBrowserRequest, ModeTwoUsesTheRegisteredBrowserAnyOtherTheDefault) {
  const struct {
    DWORD mode;
    int answer;
    int registeredCalls;
    LPCWSTR reply;
  } cases[] = {
      {2, 1, 1, AsyncUIRequests::ReplyOK},     {0, 1, 0, AsyncUIRequests::ReplyOK},
      {1, 1, 0, AsyncUIRequests::ReplyOK},     {3, 1, 0, AsyncUIRequests::ReplyOK},
      {2, 0, 1, AsyncUIRequests::ReplyCancel}, {0, 0, 0, AsyncUIRequests::ReplyCancel},
      {0, 2, 0, AsyncUIRequests::ReplyCancel},  // only exactly 1 counts as launched
  };
  for (const auto& c : cases) {
    SetUp();
    g_answer = c.answer;
    const _TBrowserLaunchBlock block = Block(u"http://h/p", c.mode);
    // This compares addresses, not texts: the reply must be the static array itself, which the
    // caller never has to free.
    EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, kRecording), c.reply) << c.mode;
    EXPECT_EQ(g_registeredCalls, c.registeredCalls);
    // Exactly one launcher runs per row, also when it fails: a registered browser that answers 0
    // is not followed by a try with the default one.
    EXPECT_EQ(g_defaultCalls, 1 - c.registeredCalls);
    EXPECT_EQ(g_url, u"http://h/p");
  }
  // The rows compared only addresses, so the wording is checked here.
  EXPECT_EQ(std::u16string(AsyncUIRequests::ReplyOK), u"<![CDATA[OK]]>");
  EXPECT_EQ(std::u16string(AsyncUIRequests::ReplyCancel), u"<![CDATA[Cancel]]>");
}

TEST_F(LaunchBrowserRequest, WithoutABlockTheReplyIsCancel) {
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(nullptr, kRecording), AsyncUIRequests::ReplyCancel);
  EXPECT_EQ(g_defaultCalls + g_registeredCalls, 0);
  const auto log = zlogtest::TakeProcessLog();
  // The null block is refused between the entry and the exit line, so both are logged although no
  // launcher runs.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"Entering EvtDlgAsyncUIEntryPointLaunchBrowser()");
  EXPECT_EQ(log[0].classAndMethod, u"EvtDlgAsyncUIEntryPointLaunchBrowser");
  EXPECT_EQ(log[1].message, u"Exiting EvtDlgAsyncUIEntryPointLaunchBrowser()");
}

TEST_F(LaunchBrowserRequest, AnAddressFillingItsFieldIsCutWithinIt) {
  // No terminator in the 260 characters, and the mode right behind them.
  _TBrowserLaunchBlock block = {};
  for (WCHAR& c : block.szUrl) c = u'a';
  // Read as text, this mode is two more letters A. An address read past its field would therefore
  // end in AA instead of stopping at 259 characters.
  block.dwBrowserMode = 0x00410041;
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, kRecording), AsyncUIRequests::ReplyOK);
  EXPECT_EQ(g_url, std::u16string(MAX_PATH - 1, u'a'));
}

TEST_F(LaunchBrowserRequest, AnExceptionIsCaughtAndGivesNoReply) {
  // Both launchers throw, so the result does not depend on which one the mode selects.
  const AsyncUIRequests::BrowserLaunchers throwing = {&Throwing, &Throwing};
  const _TBrowserLaunchBlock block = Block(u"http://h/p", 2);
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, throwing), nullptr);
  const auto log = zlogtest::TakeProcessLog();
  // The exception record takes the place of the exit line, so there are still two records.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].message, u"General exception caught");
}

TEST(OcelviewExports, TheBrowserEntryPointIsExportedAndRefusesAForeignScheme) {
  HMODULE module = LoadLibraryW(standin::ModuleBesideProgram("ocelview.dll").c_str());
  ASSERT_NE(module, nullptr);
  using EntryPoint = LPCWSTR (*)(LPVOID);
  auto entry = reinterpret_cast<EntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(module, "EvtDlgAsyncUIEntryPointLaunchBrowser")));
  ASSERT_NE(entry, nullptr);
  // The export passes no launchers, so the default ones run here; the address has to be one for
  // which they start nothing.
  _TBrowserLaunchBlock block = Block(u"file:///C:/Windows/System32/cmd.exe", 0);
  // The library has its own copy of the reply texts, so contents are compared instead of
  // addresses. The copy into a string is made while the library is still loaded.
  EXPECT_EQ(std::u16string(entry(&block)), u"<![CDATA[Cancel]]>");
  EXPECT_EQ(std::u16string(entry(nullptr)), u"<![CDATA[Cancel]]>");
  FreeLibrary(module);
}

// The library keeps its own copy of the shared library: its records carry its own module, while
// this program's copy goes on stamping its own.
TEST(OcelviewExports, TheLibraryLogsThroughItsOwnLogger) {
  HMODULE module = LoadLibraryW(standin::ModuleBesideProgram("ocelview.dll").c_str());
  ASSERT_NE(module, nullptr);
  using EntryPoint = LPCWSTR (*)(LPVOID);
  auto entry = reinterpret_cast<EntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(module, "EvtDlgAsyncUIEntryPointLaunchBrowser")));
  ASSERT_NE(entry, nullptr);
  // Drained after loading, so that the first record is the entry line even if loading the library
  // logged something.
  zlogtest::TakeProcessLog();
  // A null block is enough to make the library log, and starts no browser.
  entry(nullptr);
  ZLogMessage(LogLevel::General, u"OcelviewExports", __LINE__, u"from the test program");
  const auto log = zlogtest::TakeProcessLog();
  // Only the two ends matter: the library's first record and this program's last one. Whatever the
  // library logs in between may change.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front().module, u"Presentation");
  EXPECT_EQ(log.front().message, u"Entering EvtDlgAsyncUIEntryPointLaunchBrowser()");
  EXPECT_EQ(log.back().module, u"UIPlugin");
  EXPECT_EQ(log.back().message, u"from the test program");
  FreeLibrary(module);
}

// A print-preview request block naming a printer; every other byte is a pattern the preview library
// must receive as it is.
std::vector<BYTE> PreviewBlock(const std::u16string& printer) {
  std::vector<BYTE> block(AsyncUIRequests::PreviewBlockBytes);
  // The values wrap at 256: byte 0 is 1, byte 19 is 248 and byte 20 is 5. As 13 is odd, 256 bytes
  // in a row are all different, so a block that is cut, zeroed or shifted by a few bytes does not
  // compare equal.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 13 + 1);
  // The terminator must be written too, because pattern bytes follow the name. A name of 24
  // characters takes 50 bytes, from offset 1540 to 1589.
  std::memcpy(block.data() + AsyncUIRequests::PreviewPrinterNameOffset, printer.c_str(),
              (printer.size() + 1) * sizeof(WCHAR));
  return block;
}

// Keeps only the low part of each character, so it suits plain ASCII such as the file names and
// replies used here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Printers of drivers made of the tests' driver files, each with its own INI naming the preview
// library (or none) and the files beside it.
class PrintPreviewRequest : public driverfixture::PrinterTest {
 protected:
  // The answer and the journal are set anew, so that a FALSE answer or calls from an earlier test
  // do not carry over.
  void SetUp() override {
    PrinterTest::SetUp();
    standin::SetPrintPreviewAnswer(TRUE);
    standin::ClearPrintPreviewCalls();
    zlogtest::TakeProcessLog();
  }

  // Naming a library in the INI and shipping it are set apart on purpose: a component with an
  // empty file list gives a driver whose INI names a library that is not there.
  struct Driver {
    std::optional<std::u16string> component;                    // "Component_F_D", none when empty
    std::vector<std::pair<std::string, std::u16string>> files;  // host file, name in the driver
    bool dataCabinet = true;  // false: the INI names none, the printer service cannot initialise
  };

  // A printer of its own driver; its name.
  std::u16string AddPrinter(const Driver& driver) {
    // The counter lasts as long as the process, so the tags run previewa, previewb and so on, and
    // tests do not share a driver, a printer or a staging folder.
    static int printers = 0;
    const std::u16string tag = u"preview" + std::u16string(1, static_cast<char16_t>(u'a' + printers++));
    const std::u16string staging = u"C:\\staging\\" + tag;
    const std::filesystem::path folder = standin::HostPath(staging);
    std::filesystem::create_directories(folder);
    const std::filesystem::path fixture = driverfixture::Folder();
    for (const char* file : {"QXI40FX.CAB", "FXSTRINGS.DLL", "QXDATA.GPD", "UNIDRVUI.DLL", "UNIDRV.DLL"}) {
      std::filesystem::copy_file(fixture / file, folder / file, std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(fixture / "QXI40FX.INI");
    std::stringstream ini;
    ini << in.rdbuf();
    std::string text = ini.str();
    if (!driver.dataCabinet) {
      const std::string line = "ZORU_ZDF_CAB_FILE=QXI40FX.CAB\n";
      // The fixture's INI must hold this exact line; if find returned npos, erase would throw.
      text.erase(text.find(line), line.size());
    }
    if (driver.component) {
      const std::string section = "[ComponentFiles]\n";
      // The key goes right behind the section header, which the fixture's INI must contain; the
      // result reads [ComponentFiles], then Component_F_D=QXPREVIEW.DLL on the next line.
      text.insert(text.find(section) + section.size(), "Component_F_D=" + Narrow(*driver.component) + "\n");
    }
    // The temporary stream is closed at the end of this statement, so the INI is complete on disk
    // before the driver is installed from it.
    std::ofstream(folder / "QXI40FX.INI", std::ios::trunc) << text;
    // The drivers share the driver directory: files an earlier driver put there go first.
    for (LPCWSTR file : {u"QXI40FX.CAB", u"QXPREVIEW.DLL", u"ocelview.dll"}) {
      // The result is ignored because the file is often absent. Without the deletion, the row
      // whose library is missing would find the QXPREVIEW.DLL that the rows before it installed.
      DeleteFileW(driverfixture::DriverDirectoryFile(file).c_str());
    }
    std::vector<std::u16string> files = {staging + u"\\QXI40FX.INI", staging + u"\\FXSTRINGS.DLL"};
    // Without a data cabinet, the file is left out of the installed set as well as out of the INI.
    if (driver.dataCabinet) files.push_back(staging + u"\\QXI40FX.CAB");
    for (const auto& [host, name] : driver.files) {
      std::filesystem::copy_file(host, folder / Narrow(name), std::filesystem::copy_options::overwrite_existing);
      files.push_back(staging + u"\\" + name);
    }
    const std::u16string driverName = u"Preview driver " + tag;
    // ASSERT macros need a function returning void, so a failure is recorded here and the function
    // still returns the name.
    EXPECT_TRUE(spooler_test::AddDriver(driverName, staging + u"\\UNIDRV.DLL", files)) << GetLastError();
    const std::u16string printer = u"Preview printer " + tag;
    HANDLE added = spooler_test::AddPrinter(printer, driverName, u"FILE:");
    EXPECT_NE(added, nullptr);
    // Only the handle is closed; the printer stays installed and is found again by its name.
    if (added != nullptr) ClosePrinter(added);
    return printer;
  }

  // Pairs the host path of a library built next to the test program with the name it gets in the
  // driver.
  static std::pair<std::string, std::u16string> BesideProgram(const char* file) {
    return {standin::HostPath(standin::ModuleBesideProgram(file)), std::u16string(file, file + strlen(file))};
  }

  // The entry point's own log lines since the last call.
  static std::vector<std::u16string> EntryLog() {
    std::vector<std::u16string> lines;
    // Taking the records empties the whole log, also of the lines that are filtered out here. Some
    // callers use it only for that effect.
    for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
      if (record.classAndMethod == u"EvtDlgAsyncUIEntryPointPrintPreviewICD") lines.push_back(record.message);
    }
    return lines;
  }
};

// A null block or a printer that cannot be opened ends the call before the exit line, while the
// later failures still log it.
const std::vector<std::u16string> kEnteredOnly = {u"Entering EvtDlgAsyncUIEntryPointPrintPreviewICD()"};
const std::vector<std::u16string> kEnteredAndLeft = {u"Entering EvtDlgAsyncUIEntryPointPrintPreviewICD()",
                                                     u"Exiting EvtDlgAsyncUIEntryPointPrintPreviewICD()"};

// The rows fail one step further each time. The last one names FXSTRINGS.DLL, which AddPrinter
// installs with every driver: it can be loaded but lacks the preview function, hence the extra log
// line.
TEST_F(PrintPreviewRequest, EachWayToNoPreviewAnswersCancelWithItsLogLines) {
  const auto preview = BesideProgram("QXPREVIEW.DLL");
  const struct Row {
    const char* what;
    std::optional<Driver> driver;  // none: the block names a printer that is not there
    std::vector<std::u16string> log;
  } rows[] = {
      {"no printer", std::nullopt, kEnteredOnly},
      {"no component named", Driver{std::nullopt, {preview}}, kEnteredAndLeft},
      {"no data cabinet named: the printer service is not initialised", Driver{u"QXPREVIEW.DLL", {preview}, false},
       kEnteredAndLeft},
      {"the named library is not there", Driver{u"QXPREVIEW.DLL", {}}, kEnteredAndLeft},
      {"the named library has no preview",
       Driver{u"FXSTRINGS.DLL", {}},
       {kEnteredAndLeft[0], u"GetProcAddress for BDisplayQXPrintPreviewICD failed", kEnteredAndLeft[1]}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::u16string printer = row.driver ? AddPrinter(*row.driver) : u"No such printer";
    // Installing the driver may have logged something, so the log is emptied before the measured
    // call.
    EntryLog();
    const std::vector<BYTE> block = PreviewBlock(printer);
    EXPECT_EQ(AsyncUIRequests::PrintPreview(block.data()), AsyncUIRequests::ReplyCancel);
    EXPECT_EQ(EntryLog(), row.log);
    // Shows that Cancel came from the request itself and not from a preview library that was asked
    // and declined.
    EXPECT_EQ(standin::PrintPreviewCalls().calls, 0u);
  }
  EXPECT_EQ(AsyncUIRequests::PrintPreview(nullptr), AsyncUIRequests::ReplyCancel);
  EXPECT_EQ(EntryLog(), kEnteredOnly);
}

TEST_F(PrintPreviewRequest, ThePreviewGetsTheWholeBlockAndItsAnswerIsTheReply) {
  const std::u16string printer = AddPrinter({u"QXPREVIEW.DLL", {BesideProgram("QXPREVIEW.DLL")}});
  const std::vector<BYTE> block = PreviewBlock(printer);
  const struct {
    BOOL answer;
    LPCWSTR reply;
  } rows[] = {{TRUE, AsyncUIRequests::ReplyOK}, {FALSE, AsyncUIRequests::ReplyCancel}};
  // The journal is not cleared between the rows, so the expected count grows to 1 and then 2.
  DWORD calls = 0;
  for (const auto& row : rows) {
    standin::SetPrintPreviewAnswer(row.answer);
    EXPECT_EQ(AsyncUIRequests::PrintPreview(block.data()), row.reply);
    EXPECT_EQ(EntryLog(), kEnteredAndLeft);
    const standin::PrintPreviewJournal journal = standin::PrintPreviewCalls();
    EXPECT_EQ(journal.calls, ++calls);
    EXPECT_EQ(journal.lastBlock, block);
  }
}

// Memory running out anywhere on the way answers Cancel, or no reply after "General exception
// caught" (the component's path cannot be made); nothing is left open.
TEST_F(PrintPreviewRequest, MemoryRunningOutOnTheWayIsAnsweredAndLeavesNothingOpen) {
  const std::u16string printer = AddPrinter({u"QXPREVIEW.DLL", {BesideProgram("QXPREVIEW.DLL")}});
  const std::vector<BYTE> block = PreviewBlock(printer);
  // Counts the rounds that ended in an exception, to prove below that this path was really taken.
  int withoutReply = 0;
  standin::testing::FailEachCallInTurn(
      standin::FaultKind::kAllocation,
      [&](uint64_t nth) {
        LPCWSTR reply = nullptr;
        {
          // The fault is armed only for this inner scope; otherwise reading the log and the checks
          // below could hit the failing allocation themselves.
          const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
          reply = AsyncUIRequests::PrintPreview(block.data());
        }
        const std::vector<std::u16string> log = EntryLog();
        if (nth == 0) {
          // Round 0 expects the full answer, which shows that the setup works when no allocation
          // fails.
          EXPECT_EQ(reply, AsyncUIRequests::ReplyOK);
        } else if (reply == nullptr) {
          ++withoutReply;
          ASSERT_FALSE(log.empty());
          EXPECT_EQ(log.back(), u"General exception caught");
        } else {
          // OK is accepted too, since a failed allocation need not stop the preview.
          EXPECT_TRUE(reply == AsyncUIRequests::ReplyOK || reply == AsyncUIRequests::ReplyCancel);
        }
      },
      300);
  // Without this check the test would also pass if no round ever reached the branch for a null
  // reply.
  EXPECT_GT(withoutReply, 0);
}

// The printer name comes from another process: one without its terminator ends with the block.
TEST_F(PrintPreviewRequest, APrinterNameRunningToTheEndOfTheBlockIsReadWithinIt) {
  // The 64 bytes behind the block carry the name on, so nothing in memory marks where the block
  // ends.
  std::vector<BYTE> block(AsyncUIRequests::PreviewBlockBytes + 64, 0);
  // Writing every second byte makes 16-bit letters P, as the odd bytes stay zero. From offset 1540
  // to 4824 that is 1642 letters without a terminator.
  for (size_t at = AsyncUIRequests::PreviewPrinterNameOffset; at < block.size(); at += 2) block[at] = 'P';
  EXPECT_EQ(AsyncUIRequests::PrintPreview(block.data()), AsyncUIRequests::ReplyCancel);
  EXPECT_EQ(EntryLog(), kEnteredOnly);
}

TEST(CQXCommonPath, AComponentLiesInTheFolderOfTheDriverFile) {
  const struct {
    LPCWSTR driverPath;
    LPCWSTR component;
    const char16_t* path;  // null: refused
  } rows[] = {
      {u"C:\\D\\drv.dll", u"prev.dll", u"C:\\D\\prev.dll"},
      {u"C:\\drivers\\x64\\3\\UNIDRV.DLL", u"QXPREVIEW.DLL", u"C:\\drivers\\x64\\3\\QXPREVIEW.DLL"},
      {u"\\drv.dll", u"prev.dll", nullptr},  // a backslash first makes no folder
      {u"drv.dll", u"prev.dll", nullptr},
      {u"", u"prev.dll", nullptr},
      {nullptr, u"prev.dll", nullptr},
  };
  for (const auto& row : rows) {
    zlogtest::TakeProcessLog();
    // Starts as a pointer that is not null, so that a refusal has to reset it. If it did not, the
    // owner below would be given an address that was never allocated.
    LPWSTR path = reinterpret_cast<LPWSTR>(0x1);
    const BOOL found = CQXCommon::BGetPathBeside(row.driverPath, &path, row.component);
    const LocalBlock owned(path);
    EXPECT_EQ(found != FALSE, row.path != nullptr);
    if (row.path != nullptr) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(std::u16string(path), row.path);
      EXPECT_TRUE(zlogtest::TakeProcessLogMessages().empty());
    } else {
      EXPECT_EQ(path, nullptr);
      EXPECT_EQ(zlogtest::TakeProcessLogMessages(),
                std::vector<std::u16string>{u"Could not find a pointer to the BACKSLASH"});
    }
  }
}

TEST_F(PrintPreviewRequest, ThePathOfAComponentOfAnInstalledDriver) {
  // The library is named but not installed, which shows that the path is built without checking
  // that the file exists.
  const std::u16string name = AddPrinter({u"QXPREVIEW.DLL", {}});
  HANDLE printer = Open(name);
  LPWSTR path = nullptr;
  ASSERT_TRUE(CQXCommon::BGetPath(printer, &path, u"QXPREVIEW.DLL"));
  const LocalBlock owned(path);
  EXPECT_EQ(std::u16string(path), driverfixture::DriverDirectoryFile(u"QXPREVIEW.DLL"));
  ClosePrinter(printer);
  zlogtest::TakeProcessLog();
  // The refused call resets path to null, while owned still holds the block of the first call and
  // frees it.
  EXPECT_FALSE(CQXCommon::BGetPath(reinterpret_cast<HANDLE>(0x77), &path, u"QXPREVIEW.DLL"));
  EXPECT_EQ(zlogtest::TakeProcessLogMessages(),
            std::vector<std::u16string>{u"GetPrinterDriver failed to fill the DRIVER_INFO_3 structure"});
}

// A request as a driver sends it on the spooler's asynchronous channel: the request text, its
// terminator and the driver's data.
class RequestData : public IPrintAsyncNotifyDataObject {
 public:
  // The bytes are moved in, so the object owns them and they live as long as its last reference.
  explicit RequestData(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  // The count starts at 1 for the creator. The object deletes itself with the last reference, on
  // whichever thread that happens, which is why the count is atomic.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  // Hands out a pointer into m_bytes, not a copy, so ReleaseData has nothing to free. The type is
  // optional; data and size must not be null.
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** data, ULONG* size, PrintAsyncNotificationType** type) override {
    *data = m_bytes.data();
    *size = static_cast<ULONG>(m_bytes.size());
    if (type != nullptr) *type = &m_type;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseData() override { return S_OK; }

 private:
  // Private, so that the object can only be made with new and ended through Release.
  virtual ~RequestData() = default;
  std::vector<BYTE> m_bytes;
  std::atomic<ULONG> m_references{1};
  // Has the same value as the type with which the test opens the channel.
  PrintAsyncNotificationType m_type = {0xF6853F92, 0xEB31, 0x4E23, {0xB6, 0xE7, 0xFD, 0x69, 0x05, 0x61, 0x53, 0xF0}};
};

// The requester's side: the reply text the desktop sends back, or how the channel ended.
class ReplyCallback : public IPrintAsyncNotifyCallback {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Never deletes, because the object lives on the test's stack; the count only tells the test
  // when the other side is done.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject* data) override {
    std::u16string text;
    ULONG size = 0;
    BYTE* bytes = nullptr;
    PrintAsyncNotificationType* schema = nullptr;
    if (data->AcquireData(&bytes, &size, &schema) == S_OK) {
      // The size is in bytes, so it is halved to get characters.
      text.assign(reinterpret_cast<const char16_t*>(bytes), size / sizeof(char16_t));
      data->ReleaseData();
    }
    // Cuts at the first terminator; without one, find gives npos and the whole text is kept.
    Hear(text.substr(0, text.find(u'\0')));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject*) override {
    // A channel that closes without a reply ends the wait at once, instead of letting it run into
    // the timeout.
    Hear(u"closed");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  std::atomic<ULONG> references{1};
  std::promise<std::u16string> heard;

 private:
  void Hear(const std::u16string& what) {
    // A reply may be followed by the closing of the channel, and setting a promise twice throws.
    // The exchange lets only the first event through, from whichever thread it comes.
    if (!m_heard.exchange(true)) heard.set_value(what);
  }
  std::atomic<bool> m_heard{false};
};

// The platform's print UI on the desktop runs the entry point of the library a request names when
// that library is a file of the printer's driver, and sends its reply back.
TEST_F(PrintPreviewRequest, ThePrintUIOnTheDesktopRunsTheRequestAndRepliesWithItsAnswer) {
  const std::u16string printer =
      AddPrinter({u"QXPREVIEW.DLL", {BesideProgram("QXPREVIEW.DLL"), BesideProgram("ocelview.dll")}});
  const std::u16string text =
      u"<?xml version=\"1.0\" ?><asyncPrintUIRequest><v1><requestOpen><customData dll=\"ocelview.dll\" "
      u"entrypoint=\"EvtDlgAsyncUIEntryPointPrintPreviewICD\" bidi=\"true\"></customData></requestOpen></v1>"
      u"</asyncPrintUIRequest>";
  const std::vector<BYTE> block = PreviewBlock(printer);
  HMODULE spoolss = LoadLibraryW(u"spoolss.dll");
  ASSERT_NE(spoolss, nullptr);
  auto open = reinterpret_cast<PFN_RouterCreatePrintAsyncNotificationChannel>(
      reinterpret_cast<void*>(GetProcAddress(spoolss, "RouterCreatePrintAsyncNotificationChannel")));
  ASSERT_NE(open, nullptr);
  const struct {
    BOOL answer;
    const char16_t* reply;
  } rows[] = {{TRUE, u"<![CDATA[OK]]>"}, {FALSE, u"<![CDATA[Cancel]]>"}};
  for (const auto& row : rows) {
    standin::SetPrintPreviewAnswer(row.answer);
    standin::ClearPrintPreviewCalls();
    // The text is followed by its terminator and then directly by the 4824 bytes of the block.
    std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    bytes.insert(bytes.end(), block.begin(), block.end());
    // A new callback for each row, since its promise can be fulfilled only once.
    ReplyCallback callback;
    std::future<std::u16string> heard = callback.heard.get_future();
    PrintAsyncNotificationType type = {0xF6853F92, 0xEB31, 0x4E23, {0xB6, 0xE7, 0xFD, 0x69, 0x05, 0x61, 0x53, 0xF0}};
    IPrintAsyncNotifyChannel* channel = nullptr;
    ASSERT_EQ(open(printer.c_str(), &type, kPerUser, kBiDirectional, &callback, &channel), S_OK);
    auto* data = new RequestData(std::move(bytes));
    EXPECT_EQ(channel->SendNotification(data), S_OK);
    // Gives back the creator's reference; from here on the object lives only as long as others
    // hold it.
    data->Release();
    ASSERT_EQ(heard.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const std::u16string reply = heard.get();
    // The answer comes back wrapped in XML, so only the customData element with the expected text
    // is looked for.
    EXPECT_NE(reply.find(std::u16string(u"<customData>") + row.reply + u"</customData>"), std::u16string::npos)
        << Narrow(reply);
    channel->Release();
    // The answering thread gives its references back when it ends.
    for (int i = 0; i < 400 && callback.references != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(callback.references, 1u);
    const standin::PrintPreviewJournal journal = standin::PrintPreviewCalls();
    // The journal is cleared at the start of each row, so the count is 1 both times.
    EXPECT_EQ(journal.calls, 1u);
    EXPECT_EQ(journal.lastBlock, block);
  }
  FreeLibrary(spoolss);
}

}  // namespace
