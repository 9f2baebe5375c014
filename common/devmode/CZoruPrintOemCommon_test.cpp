// The DevMode protocol of the private block: size, default, convert and merge with the public-field
// rules, on printers of the stand-in spooler.
#include "common/devmode/CZoruPrintOemCommon.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <standin/CurrentUser.h>
#include <standin/Faults.h>
#include <standin/Locale.h>
#include <standin/Paths.h>
#include <standin/Process.h>
#include <winspool.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpoolerTestSupport.h"
#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "PrivateDmTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/zdf/CZDFManager.h"

namespace {

using privatedmtest::BytesOf;
using privatedmtest::DwordAt;
using settingstest::Contains;
using settingstest::TakeLogMessages;

// Byte positions in the 4196-byte private block, written as numbers rather than taken from
// _TPrivateDm with offsetof. A field that moves in the struct therefore makes these tests fail
// instead of moving the expectation along with it. The user name starts at 368, so the application
// path that begins at 108 has at most 260 bytes.
constexpr size_t OFFSET_LAST_MERGED_PAPER = 60;
constexpr size_t OFFSET_APPLICATION = 108;
constexpr size_t OFFSET_USER = 368;
constexpr size_t OFFSET_PAYLOAD = 892;

// The heap array has exactly bytes.size() bytes. A vector cut down with resize(2048) keeps its
// larger capacity, so a read past byte 2048 would still land in memory the vector owns. In this
// copy such a read leaves the allocation, where a memory checker can see it.
std::unique_ptr<BYTE[]> CopyOf(const std::vector<BYTE>& bytes) {
  auto copy = std::make_unique<BYTE[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

// An intact block with settings of its own: a payload pattern, an application and a user.
std::unique_ptr<_TPrivateDm> IntactBlock(BYTE seed) {
  std::unique_ptr<_TPrivateDm> ptBlock = privatedmtest::NewEmptyBlock();
  auto* pbPayload = reinterpret_cast<BYTE*>(&ptBlock->tPayload);
  // The cast wraps the pattern modulo 256: with seed 0x90, byte 112 is 0x90 + 112 = 256, stored as
  // 0. Blocks of different seeds differ in each of the 200 payload bytes, so a comparison tells
  // whose settings a block holds.
  for (DWORD i = 0; i < 200; ++i) pbPayload[i] = static_cast<BYTE>(seed + i);
  ptBlock->cbPayload = 200;
  // The seed doubles as the recorded paper size, which is why tests with seed 0x40 expect 0x40
  // where a call has no form to record.
  ptBlock->lLastMergedPaperSize = seed;
  std::strcpy(ptBlock->szApplicationPath, "C:\\Old\\earlier.exe");
  const std::u16string user = u"earlier-user";
  std::memcpy(ptBlock->wszUserName, user.c_str(), (user.size() + 1) * sizeof(WCHAR));
  // The checksum comes last because it has to match the finished payload; a payload byte changed
  // after this point makes the block count as damaged. The version, paper size and application can
  // change later without a new checksum, and tests below rely on that.
  StorePrivateDmChecksum(ptBlock.get());
  return ptBlock;
}

std::u16string TextAt(const _TPrivateDm* ptBlock, size_t offset) {
  const auto* pb = reinterpret_cast<const BYTE*>(ptBlock) + offset;
  std::u16string text;
  // Each character is copied out with memcpy, so the offset needs no alignment and no WCHAR
  // pointer is laid over the struct. The loop has no bound of its own: the text at the offset must
  // end in a zero character, as the user name written by IntactBlock does.
  for (WCHAR c; std::memcpy(&c, pb, sizeof(c)), c != 0; pb += sizeof(c)) text.push_back(c);
  return text;
}

// Widens byte by byte, which is right for ASCII text only; the callers pass case names and product
// types.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct TDriverFile {
  std::u16string name;
  std::string content;
};

// A driver with placeholder core files and the given dependent files, so the stand-in spooler can
// hold printers of it.
void InstallDriver(const std::u16string& driverName, const std::vector<TDriverFile>& dependentFiles) {
  const std::u16string staging = u"C:\\staging-" + driverName;
  spooler_test::MakeDirectory(staging);
  std::vector<TDriverFile> files = {{u"UNIDRV.DLL", "x"}, {u"UNIDRVUI.DLL", "x"}, {u"QXDATA.GPD", "x"}};
  // The given files are written next to the three placeholders, but only they are passed on as
  // dependent files below. That is how one suite gets a driver with an OEMDEF.INI and the other a
  // driver without any dependent file.
  files.insert(files.end(), dependentFiles.begin(), dependentFiles.end());
  for (const TDriverFile& file : files) spooler_test::WriteTextFile(staging + u"\\" + file.name, file.content);
  std::vector<std::u16string> dependents;
  for (const TDriverFile& file : dependentFiles) dependents.push_back(staging + u"\\" + file.name);
  // A failed ASSERT leaves this function only, not the suite setup that called it. The setup goes
  // on, and adding a printer of the missing driver then reports its own failure.
  ASSERT_TRUE(spooler_test::AddDriver(driverName, staging + u"\\UNIDRV.DLL", dependents)) << GetLastError();
}

// A printer of this machine (empty server) or of a print server ("\\srv"); the caller closes it.
HANDLE AddPlaceholderPrinter(const std::u16string& printerName, const std::u16string& driverName,
                             const std::u16string& server) {
  HANDLE added = spooler_test::AddPrinter(printerName, driverName, u"LPT1:", server);
  EXPECT_NE(added, nullptr) << GetLastError();
  if (added == nullptr || server.empty()) return added;
  // A user reaches a print server's printer by its full name.
  ClosePrinter(added);
  // The name is built as server, backslash, printer, for example \\oemsrv\OemCommonShared, and
  // kept in a mutable string because OpenPrinterW takes a non-const pointer. If opening fails, the
  // function returns null, which the suite teardown checks for before closing.
  std::u16string fullName = server + u"\\" + printerName;
  HANDLE opened = nullptr;
  EXPECT_TRUE(OpenPrinterW(fullName.data(), &opened, nullptr)) << GetLastError();
  return opened;
}

// A data file whose product type (product data key 1) is the given text.
std::u16string DataFileOfProductType(const char* productType) {
  std::u16string path = u"C:\\product-type-" + Wide(productType) + u".zdf";
  const std::string hostPath = standin::HostPath(path);
  // A file left by an earlier use of the same product type has to go first: sqlite3_open would
  // open it as it is, and CREATE TABLE would then fail on the existing table. The path depends on
  // the product type alone, so two calls with "7" give the same file.
  std::remove(hostPath.c_str());
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string(
                              "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                              "INSERT INTO PRODUCT_DATA VALUES (1, '") +
                          productType + "');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return path;
}

// A request of the calling process, whose identity, region and data-file connection are put back
// after each test.
class COemRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process image and the user name belong to the whole process, so a test that sets them
    // would change what later tests record. Both are saved before the test body runs and put back
    // in TearDown.
    m_previousImage = standin::ProcessImagePath();
    m_previousUser = standin::CurrentUserName();
    // The product type is read from the thread's open data file: none unless a test opens one.
    Database::RemoveAndCloseConnection();
    m_param.cbSize = sizeof(OEMDMPARAM);
    m_param.cbBufSize = PRIVATEDM_SIZE;
    // Discards messages logged before the test, so that a later Contains cannot be met by a line
    // from an earlier one.
    TakeLogMessages();
  }
  void TearDown() override {
    standin::SetProcessImagePath(m_previousImage);
    standin::SetCurrentUser(m_previousUser);
    standin::ResetLocale();
    // The connection belongs to the thread and outlives the test object. Left open, a file of
    // product type 7 would let width and length through in the tests that follow.
    Database::RemoveAndCloseConnection();
  }

  CZoruPrintOemCommon m_oem;
  // Value-initialized, so the block and devmode pointers are null until a test sets them; SetUp
  // fills in only the record size and the room, and the derived fixture adds the printer.
  OEMDMPARAM m_param{};

 private:
  std::u16string m_previousImage;
  std::u16string m_previousUser;
};

class CZoruPrintOemCommonTest : public COemRequestTest {
 protected:
  static void SetUpTestSuite() {
    // This driver has no dependent files and so no data file of its own. For its printers the
    // product type can come only from the file the thread has open, which the free-paper-size test
    // of this suite uses.
    InstallDriver(u"OemCommonDriver", {});
    s_hLocalPrinter = AddPlaceholderPrinter(u"OemCommonLocal", u"OemCommonDriver", u"");
    s_hNetworkPrinter = AddPlaceholderPrinter(u"OemCommonShared", u"OemCommonDriver", u"\\\\oemsrv");
  }
  static void TearDownTestSuite() {
    // A handle is null when adding or opening its printer failed in the suite setup.
    if (s_hLocalPrinter) ClosePrinter(s_hLocalPrinter);
    if (s_hNetworkPrinter) ClosePrinter(s_hNetworkPrinter);
  }

  void SetUp() override {
    COemRequestTest::SetUp();
    m_param.hPrinter = s_hLocalPrinter;
  }

  HRESULT Run(DWORD mode) { return m_oem.DevMode(mode, &m_param); }

  // Sets all four pointers on each call. The null defaults matter as much as the given values:
  // they drop public devmodes attached by an earlier call or loop pass, which may point to objects
  // that no longer exist. Printer and room are left as they are.
  void Attach(void* pIn, void* pOut, DEVMODEW* pPublicIn = nullptr, DEVMODEW* pPublicOut = nullptr) {
    m_param.pOEMDMIn = pIn;
    m_param.pOEMDMOut = pOut;
    m_param.pPublicDMIn = pPublicIn;
    m_param.pPublicDMOut = pPublicOut;
  }

  static HANDLE s_hLocalPrinter;
  static HANDLE s_hNetworkPrinter;
};

HANDLE CZoruPrintOemCommonTest::s_hLocalPrinter = nullptr;
HANDLE CZoruPrintOemCommonTest::s_hNetworkPrinter = nullptr;

TEST_F(CZoruPrintOemCommonTest, SizeAnswersTheBlockSizeWhateverTheRestOfTheRequest) {
  // A room of 7 bytes would be refused by the default, convert and merge modes. For the size
  // request the field is output: it comes back as 4196. The printer handle is still needed, as the
  // refused requests below show.
  m_param.cbBufSize = 7;
  m_param.pOEMDMIn = nullptr;
  m_param.pOEMDMOut = nullptr;
  EXPECT_EQ(Run(OEMDM_SIZE), S_OK);
  EXPECT_EQ(m_param.cbBufSize, 4196u);
}

TEST_F(CZoruPrintOemCommonTest, DefaultWritesABlockThatHoldsNoSettings) {
  // The fill byte 0xCD appears nowhere in the expected block, so a byte the call leaves unwritten
  // shows up as a difference.
  std::vector<BYTE> out(PRIVATEDM_SIZE, 0xCD);
  m_param.pOEMDMOut = out.data();
  ASSERT_EQ(Run(OEMDM_DEFAULT), S_OK);

  std::vector<BYTE> expected(PRIVATEDM_SIZE, 0);
  const BYTE header[28] = {0x64, 0x10, 0,    0,    0x49, 0x55, 0x58, 0x51, 1,    0,    0,    0,    0x1F, 0xA8,
                           0x33, 0x04, 0xC2, 0x2F, 0x4B, 0x43, 0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21};
  std::memcpy(expected.data(), header, sizeof(header));
  EXPECT_EQ(out, expected);
  // Beyond the header each byte is zero, the checksum included, and the block still passes. A
  // freshly made default block can therefore serve as the input of a later convert or merge.
  EXPECT_TRUE(CZoruPrintOemCommon::IsBlockIntact(reinterpret_cast<const _TPrivateDm*>(out.data())));
}

TEST_F(CZoruPrintOemCommonTest, NullRequestIsRefused) {
  // Clears the thread's last error first, so that ERROR_INVALID_DATA afterwards must come from
  // this call.
  SetLastError(0);
  EXPECT_EQ(m_oem.DevMode(OEMDM_SIZE, nullptr), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pOemDMParam is invalid"));
}

// One way to break a request that is otherwise complete. The spoil function may change the request
// record or the output block, and the message is the text that must appear in the log, so that a
// refusal for a different reason does not pass.
struct TRefusedRequest {
  const char* name;
  DWORD mode;
  std::function<void(OEMDMPARAM&, _TPrivateDm& out)> spoil;
  std::u16string message;
};

TEST_F(CZoruPrintOemCommonTest, BadRequestsFailWithTheirOwnLineAndLeaveTheOutputAlone) {
  // The missing printer is tried with the size request, which needs nothing else, so no other
  // check can be the cause. A room of 4195 is one byte short. An output block is accepted with a
  // size of 0 or 4196, so 100 counts as corrupted. The modes run from 1 to 4, which makes 5 the
  // first unknown one.
  const TRefusedRequest cases[] = {
      {"no printer", OEMDM_SIZE, [](OEMDMPARAM& p, _TPrivateDm&) { p.hPrinter = nullptr; },
       u" pOemDMParam->hPrinter is invalid"},
      {"default without output", OEMDM_DEFAULT, [](OEMDMPARAM& p, _TPrivateDm&) { p.pOEMDMOut = nullptr; },
       u" pOemDMParam->pOEMDMOut is invalid"},
      {"default into 4195 bytes", OEMDM_DEFAULT, [](OEMDMPARAM& p, _TPrivateDm&) { p.cbBufSize = 4195; },
       u"pOemDMParam->cbBufSize Invalid"},
      {"convert without input", OEMDM_CONVERT, [](OEMDMPARAM& p, _TPrivateDm&) { p.pOEMDMIn = nullptr; },
       u" pOemDMParam->pOEMDMIn is invalid"},
      {"merge without output", OEMDM_MERGE, [](OEMDMPARAM& p, _TPrivateDm&) { p.pOEMDMOut = nullptr; },
       u" pOemDMParam->pOEMDMOut is invalid"},
      {"merge into 4195 bytes", OEMDM_MERGE, [](OEMDMPARAM& p, _TPrivateDm&) { p.cbBufSize = 4195; },
       u"pOemDMParam->cbBufSize Invalid"},
      {"merge into a block of size 100", OEMDM_MERGE, [](OEMDMPARAM&, _TPrivateDm& out) { out.dwSize = 100; },
       u"pOEMDMOUT Corrupted"},
      {"unknown mode", 5, [](OEMDMPARAM&, _TPrivateDm&) {}, u"dwMode is invalid"},
  };
  for (const TRefusedRequest& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(1);
    std::unique_ptr<_TPrivateDm> ptOut = IntactBlock(2);
    Attach(ptIn.get(), ptOut.get());
    // The request record is shared by all passes, and a spoil function may have cleared the
    // printer or lowered the room. Both are put back here, before the next case is spoiled.
    m_param.hPrinter = s_hLocalPrinter;
    m_param.cbBufSize = PRIVATEDM_SIZE;
    c.spoil(m_param, *ptOut);
    // Taken after the spoiling, because one case changes the output block itself. Taken earlier,
    // the snapshot would hold size 4196 while the block holds 100, and the comparison would fail
    // even though the call wrote nothing.
    const std::vector<BYTE> outBefore = BytesOf(ptOut.get());
    SetLastError(0);
    TakeLogMessages();

    EXPECT_EQ(Run(c.mode), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(Contains(TakeLogMessages(), c.message));
    EXPECT_EQ(BytesOf(ptOut.get()), outBefore);
  }
}

// What the input of a convert or merge holds, and whether it may replace the output's settings.
struct TInputBlock {
  // The bytes come from a function, so each pass builds a fresh input. The table has static
  // storage and is built before the tests run; the blocks themselves are made only inside a
  // running test.
  const char* name;
  std::function<std::vector<BYTE>()> make;
  bool copied;
};

// The temporary block lives until the end of the full expression, so BytesOf still reads valid
// memory while it makes its copy.
std::vector<BYTE> BytesOfIntactBlock() { return BytesOf(IntactBlock(0x40).get()); }

const TInputBlock INPUT_BLOCKS[] = {
    {"intact", BytesOfIntactBlock, true},
    {"of an older version",
     [] {
       std::unique_ptr<_TPrivateDm> ptBlock = IntactBlock(0x40);
       // The version changes after the checksum was stored, and the block must still be copied. So
       // neither the checksum nor the check for an intact block may depend on the version.
       ptBlock->dwVersion = 0;  // the UI plug-in carries such blocks over to today's option ids
       return BytesOf(ptBlock.get());
     },
     true},
    {"with a payload byte changed",
     [] {
       std::vector<BYTE> bytes = BytesOfIntactBlock();
       // Byte 17 lies inside the 200 payload bytes in use. Flipping its lowest bit turns 0x40 + 17
       // = 0x51 into 0x50, and the stored checksum no longer matches, while size and signature
       // still do.
       bytes[OFFSET_PAYLOAD + 17] ^= 0x01;
       return bytes;
     },
     false},
    {"with a bad signature",
     [] {
       std::vector<BYTE> bytes = BytesOfIntactBlock();
       // The signature follows the four-byte size, so index 4 is its first byte.
       bytes[4] = 'X';
       return bytes;
     },
     false},
    {"all zero", [] { return std::vector<BYTE>(PRIVATEDM_SIZE, 0); }, false},
    // A shorter private part: nothing beyond its own size may be read.
    {"of 2048 bytes",
     [] {
       std::vector<BYTE> bytes = BytesOfIntactBlock();
       // Cuts off the second half and then states 2048 as the block's size, so the size field and
       // the real length agree. The size has to be compared with 4196 before anything that needs
       // the whole block, such as the checksum, is read.
       bytes.resize(2048);
       const DWORD size = 2048;
       std::memcpy(bytes.data(), &size, sizeof(size));
       return bytes;
     },
     false},
};

TEST_F(CZoruPrintOemCommonTest, ConvertAndMergeCopyOnlyAnIntactBlock) {
  standin::SetProcessImagePath(u"C:\\Program Files\\Plot\\plotapp.exe");
  for (DWORD mode : {static_cast<DWORD>(OEMDM_CONVERT), static_cast<DWORD>(OEMDM_MERGE)}) {
    for (const TInputBlock& input : INPUT_BLOCKS) {
      SCOPED_TRACE(std::string(input.name) + (mode == OEMDM_CONVERT ? " convert" : " merge"));
      const std::vector<BYTE> inBytes = input.make();
      std::unique_ptr<BYTE[]> in = CopyOf(inBytes);
      std::unique_ptr<_TPrivateDm> ptOut = IntactBlock(0x90);
      const std::vector<BYTE> outBefore = BytesOf(ptOut.get());
      DEVMODEW publicIn{};
      DEVMODEW publicOut{};
      // The devmode's dmFields stays zero, yet the 9 is expected in the private block: recording
      // the last paper size does not ask for DM_PAPERSIZE. The merge into the public output
      // devmode does ask for it.
      publicIn.dmPaperSize = 9;
      publicIn.dmCollate = DMCOLLATE_TRUE;
      Attach(in.get(), ptOut.get(), &publicIn, &publicOut);

      ASSERT_EQ(Run(mode), S_OK);
      EXPECT_EQ(m_param.cbBufSize, PRIVATEDM_SIZE);
      // The caller's input stays as it was.
      EXPECT_EQ(std::vector<BYTE>(in.get(), in.get() + inBytes.size()), inBytes);
      // The public fields are merged either way.
      EXPECT_EQ(publicOut.dmCollate, DMCOLLATE_TRUE);
      if (!input.copied) {
        // A damaged input is no error: the call answers S_OK, and the output keeps its own
        // settings, with seed 0x90, to the last byte. Paper size and application are not recorded
        // either.
        EXPECT_EQ(BytesOf(ptOut.get()), outBefore);
        continue;
      }
      // The input's bytes, with the call's paper size and application recorded.
      std::vector<BYTE> expected = inBytes;
      const DWORD paperSize = 9;
      std::memcpy(&expected[OFFSET_LAST_MERGED_PAPER], &paperSize, sizeof(paperSize));
      const char application[] = "C:\\Program Files\\Plot\\plotapp.exe";
      // Copies the terminating zero too. The new path has 33 characters and the earlier one 18, so
      // nothing of the old text remains behind it. The checksum bytes in the expected block are
      // not touched, so the call must leave them equal as well: they do not depend on paper size
      // or application. The printer is local, so the user name stays the input's.
      std::memcpy(&expected[OFFSET_APPLICATION], application, sizeof(application));
      EXPECT_EQ(BytesOf(ptOut.get()), expected);
    }
  }
}

TEST_F(CZoruPrintOemCommonTest, MergeIntoTheInputBlockItselfKeepsItsSettings) {
  std::unique_ptr<_TPrivateDm> ptBlock = IntactBlock(0x40);
  const std::vector<BYTE> payloadBefore = BytesOf(ptBlock.get());
  Attach(ptBlock.get(), ptBlock.get());
  ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
  EXPECT_TRUE(CZoruPrintOemCommon::IsBlockIntact(ptBlock.get()));
  const std::vector<BYTE> after = BytesOf(ptBlock.get());
  // The comparison starts at the user name and runs to the end of the block, which covers the
  // payload. The application path before it is left out, because the call records the path of the
  // process that runs the tests.
  EXPECT_TRUE(std::equal(after.begin() + OFFSET_USER, after.end(), payloadBefore.begin() + OFFSET_USER));
}

TEST_F(CZoruPrintOemCommonTest, LastMergedPaperSizeNamesOnlyAForm) {
  struct TCase {
    const char* name;
    bool publicIn;
    SHORT paperSize;
    DWORD expected;
  };
  // The input block carries 0x40 and the output starts as an empty block, so an expected 0x40
  // shows that the value came over with the copy and was not replaced. Size 256 means that width
  // and length describe the paper, and 0 means no size; neither is a form. The SHORT -5 is widened
  // with its sign to 0xFFFFFFFB.
  const TCase cases[] = {
      {"A4", true, 9, 9},
      {"negative size, sign-extended", true, -5, 0xFFFFFFFB},
      {"custom size", true, 256, 0x40},
      {"no size", true, 0, 0x40},
      {"no public devmode", false, 9, 0x40},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    DEVMODEW publicIn{};
    publicIn.dmFields = DM_PAPERSIZE;
    publicIn.dmPaperSize = c.paperSize;
    Attach(ptIn.get(), ptOut.get(), c.publicIn ? &publicIn : nullptr);
    ASSERT_EQ(Run(OEMDM_CONVERT), S_OK);
    EXPECT_EQ(DwordAt(ptOut.get(), OFFSET_LAST_MERGED_PAPER), c.expected);
  }
}

TEST_F(CZoruPrintOemCommonTest, ApplicationAndUserOfTheCall) {
  struct TCase {
    const char* name;
    std::u16string image;
    bool networkPrinter;
    std::u16string application;
    std::u16string user;
  };
  // The two answers are independent. The process decides the application: the spooler's own path
  // is not recorded, and the input's earlier one stays. The printer decides the user: alice is
  // recorded for the printer of a print server, while a local printer keeps earlier-user.
  const TCase cases[] = {
      {"application, local printer", u"C:\\Apps\\Draw\\draw.exe", false, u"C:\\Apps\\Draw\\draw.exe", u"earlier-user"},
      {"application, printer of a print server", u"C:\\Apps\\Draw\\draw.exe", true, u"C:\\Apps\\Draw\\draw.exe",
       u"alice"},
      // The spooler is no application: the block keeps the one that wrote it.
      {"spooler, local printer", u"C:\\Windows\\System32\\spoolsv.exe", false, u"C:\\Old\\earlier.exe",
       u"earlier-user"},
  };
  standin::SetCurrentUser(u"alice");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    standin::SetProcessImagePath(c.image);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    m_param.hPrinter = c.networkPrinter ? s_hNetworkPrinter : s_hLocalPrinter;
    Attach(ptIn.get(), ptOut.get());
    ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
    EXPECT_EQ(std::string(ptOut->szApplicationPath), std::string(c.application.begin(), c.application.end()));
    EXPECT_EQ(TextAt(ptOut.get(), OFFSET_USER), c.user);
    EXPECT_TRUE(CZoruPrintOemCommon::IsBlockIntact(ptOut.get()));
  }
}

// The public-field merge: which fields reach the output and which dmFields bits it gets.
struct TPublicMerge {
  // The expected function states only what changes. It is applied to a second devmode filled like
  // the output, so each field it does not mention must come through the merge unchanged.
  const char* name;
  std::function<void(DEVMODEW& in)> input;
  std::function<void(DEVMODEW& out)> expected;  // applied to the output as it was before the call
};

// The starting bits make both directions visible: DM_YRESOLUTION must disappear for a quality
// level, while DM_ORIENTATION and DM_SCALE must survive.
constexpr DWORD OUT_FIELDS_BEFORE = DM_SCALE | DM_YRESOLUTION | DM_ORIENTATION;

void FillOutputBefore(DEVMODEW& out) {
  out = DEVMODEW{};
  out.dmFields = OUT_FIELDS_BEFORE;
  out.dmPaperSize = 1;
  // Width and length are in tenths of a millimetre: 215.9 mm by 279.4 mm is Letter, matching size
  // 1. None of these starting values is zero, so an input field wrongly copied as zero is noticed.
  out.dmPaperWidth = 2159;
  out.dmPaperLength = 2794;
  out.dmPrintQuality = 300;
  out.dmYResolution = 300;
  out.dmMediaType = 1;
  out.dmCollate = DMCOLLATE_FALSE;
  out.dmScale = 100;
}

// Media type, quality, resolution and collate always follow the input, whatever its dmFields say.
void ExpectAlwaysMerged(DEVMODEW& out, DWORD media, SHORT quality, SHORT collate) {
  out.dmMediaType = media;
  out.dmPrintQuality = quality;
  out.dmCollate = collate;
  out.dmFields |= DM_MEDIATYPE | DM_PRINTQUALITY | DM_COLLATE;
  // A positive quality is a resolution in dpi and serves for y too: 600 gives dmYResolution 600
  // with its bit set. A level such as -3, or zero, has no dpi value, so the field becomes 0 and
  // the bit is removed.
  if (quality > 0) {
    out.dmYResolution = quality;
    out.dmFields |= DM_YRESOLUTION;
  } else {
    out.dmYResolution = 0;
    out.dmFields &= ~DM_YRESOLUTION;
  }
}

// The inputs set few bits on purpose. Size 9 reaches the output with DM_PAPERSIZE set; without the
// bit, or for size 256, the output keeps size 1. The fields named in ExpectAlwaysMerged move in
// each case, even as zeros: an input without a media type turns the output's 1 into 0.
const TPublicMerge PUBLIC_MERGES[] = {
    {"paper size named by its bit",
     [](DEVMODEW& in) {
       in.dmFields = DM_PAPERSIZE;
       in.dmPaperSize = 9;
       in.dmMediaType = 3;
       in.dmPrintQuality = 600;
       in.dmCollate = DMCOLLATE_TRUE;
     },
     [](DEVMODEW& out) {
       out.dmPaperSize = 9;
       out.dmFields |= DM_PAPERSIZE;
       ExpectAlwaysMerged(out, 3, 600, DMCOLLATE_TRUE);
     }},
    {"paper size without its bit",
     [](DEVMODEW& in) {
       in.dmPaperSize = 9;
       in.dmPrintQuality = 600;
     },
     [](DEVMODEW& out) { ExpectAlwaysMerged(out, 0, 600, 0); }},
    {"custom paper size",
     [](DEVMODEW& in) {
       in.dmFields = DM_PAPERSIZE;
       in.dmPaperSize = 256;
       in.dmPrintQuality = 600;
     },
     [](DEVMODEW& out) { ExpectAlwaysMerged(out, 0, 600, 0); }},
    {"paper width and length, negative as 32767",
     [](DEVMODEW& in) {
       // The width bit alone brings both extents over and sets both bits in the output. The
       // negative width becomes 32767, the largest SHORT, while the length 5000 is taken as it is.
       in.dmFields = DM_PAPERWIDTH;
       in.dmPaperWidth = -1;
       in.dmPaperLength = 5000;
       in.dmPrintQuality = 300;
     },
     [](DEVMODEW& out) {
       out.dmPaperWidth = 32767;
       out.dmPaperLength = 5000;
       out.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
       ExpectAlwaysMerged(out, 0, 300, 0);
     }},
    {"paper length alone is not merged",
     [](DEVMODEW& in) {
       in.dmFields = DM_PAPERLENGTH;
       in.dmPaperWidth = 1000;
       in.dmPaperLength = 5000;
       in.dmPrintQuality = 300;
     },
     [](DEVMODEW& out) { ExpectAlwaysMerged(out, 0, 300, 0); }},
    {"quality level clears the y resolution",
     [](DEVMODEW& in) {
       // The input names a y resolution of 600 and sets its bit, but neither is used: the output's
       // y resolution follows from dmPrintQuality alone, and -3 makes it 0.
       in.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
       in.dmPrintQuality = -3;
       in.dmYResolution = 600;
       in.dmMediaType = 7;
     },
     [](DEVMODEW& out) { ExpectAlwaysMerged(out, 7, -3, 0); }},
};

TEST_F(CZoruPrintOemCommonTest, PublicFieldsMergedIntoTheOutput) {
  for (const TPublicMerge& c : PUBLIC_MERGES) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    DEVMODEW publicIn{};
    c.input(publicIn);
    DEVMODEW publicOut;
    FillOutputBefore(publicOut);
    DEVMODEW expected;
    FillOutputBefore(expected);
    c.expected(expected);
    Attach(ptIn.get(), ptOut.get(), &publicIn, &publicOut);

    ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
    // Compares the whole structure, so a write to a field outside the merge rules fails too. The
    // expectation keeps DM_SCALE, which holds as long as the process running the tests is not an
    // application that must not scale.
    EXPECT_EQ(0, std::memcmp(&publicOut, &expected, sizeof(DEVMODEW)))
        << std::hex << "dmFields " << publicOut.dmFields << " expected " << expected.dmFields;
  }
}

TEST_F(CZoruPrintOemCommonTest, FreePaperSizeProductMergesWidthAndLengthWithoutTheirBit) {
  struct TCase {
    const char* productType;
    bool merged;
  };
  for (const TCase& c : {TCase{"7", true}, TCase{"5", false}}) {
    SCOPED_TRACE(c.productType);
    // Drops the file of the previous pass, so that the product type is read from the one opened
    // next.
    Database::RemoveAndCloseConnection();
    ASSERT_EQ(Database::GetInstance()->zorudb_open(DataFileOfProductType(c.productType).c_str()), SQLITE_OK);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    DEVMODEW publicIn{};
    // No width bit is set, so only product type 7 can let the extents through. Then 9144 is taken
    // as it is and -20 becomes 32767. With type 5 the output keeps its zeros and gets neither bit.
    publicIn.dmPaperWidth = 9144;
    publicIn.dmPaperLength = -20;
    DEVMODEW publicOut{};
    Attach(ptIn.get(), ptOut.get(), &publicIn, &publicOut);

    ASSERT_EQ(Run(OEMDM_CONVERT), S_OK);
    EXPECT_EQ(publicOut.dmPaperWidth, c.merged ? 9144 : 0);
    EXPECT_EQ(publicOut.dmPaperLength, c.merged ? 32767 : 0);
    EXPECT_EQ((publicOut.dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) != 0, c.merged);
  }
}

TEST_F(CZoruPrintOemCommonTest, ApplicationThatMustNotScaleLosesDmScale) {
  struct TCase {
    std::u16string image;
    bool scaleKept;
  };
  for (const TCase& c : {TCase{u"C:\\Apps\\Photoshop.exe", false}, TCase{u"C:\\Apps\\winword.exe", true}}) {
    SCOPED_TRACE(std::string(c.image.begin(), c.image.end()));
    standin::SetProcessImagePath(c.image);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    DEVMODEW publicIn{};
    DEVMODEW publicOut{};
    // The input devmode is all zero, so whether the bit stays depends on the process image alone.
    // The merge removes it from the output's own dmFields.
    publicOut.dmFields = DM_SCALE;
    Attach(ptIn.get(), ptOut.get(), &publicIn, &publicOut);
    ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
    EXPECT_EQ((publicOut.dmFields & DM_SCALE) != 0, c.scaleKept);
  }
}

TEST_F(CZoruPrintOemCommonTest, WithoutBothPublicDevmodesNoPublicFieldMoves) {
  std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
  std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
  DEVMODEW publicIn{};
  publicIn.dmFields = DM_PAPERSIZE;
  publicIn.dmPaperSize = 9;
  publicIn.dmMediaType = 3;
  DEVMODEW publicOut;
  FillOutputBefore(publicOut);
  const DEVMODEW outBefore = publicOut;
  // Two calls, each with one of the two public devmodes missing. Both must succeed, since the
  // private block can be converted without them. The second has an output but no input, and that
  // output must stay as it was to the last byte.
  Attach(ptIn.get(), ptOut.get(), &publicIn, nullptr);
  ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
  Attach(ptIn.get(), ptOut.get(), nullptr, &publicOut);
  ASSERT_EQ(Run(OEMDM_MERGE), S_OK);
  EXPECT_EQ(0, std::memcmp(&publicOut, &outBefore, sizeof(DEVMODEW)));
}

// The data file's default blocks: an intact block of its own for the United States and one for
// elsewhere.
constexpr BYTE kUnitedStatesSeed = 0x21;
constexpr BYTE kElsewhereSeed = 0x42;

// Gives the same bytes for the same column each time, so the tests can build the expected block
// again instead of reading it back from the data file. Any column name other than PRIVATE_US gives
// the block for elsewhere.
std::vector<BYTE> DefaultBlockOfProduct(const char* column) {
  return BytesOf(IntactBlock(std::string(column) == "PRIVATE_US" ? kUnitedStatesSeed : kElsewhereSeed).get());
}

// A product data file of a roll printer (product type 5) with its default blocks and the tables
// that make it a usable data file, changed by the given SQL.
std::u16string CopyOfProductDataFile(const std::u16string& name, const char* change) {
  std::u16string path = u"C:\\data-files\\" + name;
  CreateDirectoryW(u"C:\\data-files", nullptr);
  const std::string hostPath = standin::HostPath(path);
  std::remove(hostPath.c_str());
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE PRODUCT_DATA (KeyID INTEGER, KeyValue TEXT);"
                         "INSERT INTO PRODUCT_DATA VALUES (1, '5');"
                         "CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER);"
                         "INSERT INTO CAP_FEATURES_INFO VALUES (4114);"
                         "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER);"
                         "INSERT INTO CAP_OPTIONS_INFO VALUES (4114, 1);"
                         "CREATE TABLE FDT4115 (EKeyDword_PmReportedHorzDpi INTEGER);"
                         "INSERT INTO FDT4115 VALUES (600);"
                         "CREATE TABLE DEVMODES (PRIVATE_US BLOB, PRIVATE_NON_US BLOB);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "INSERT INTO DEVMODES VALUES (?, ?)", -1, &insert, nullptr), SQLITE_OK);
  const std::vector<BYTE> unitedStates = DefaultBlockOfProduct("PRIVATE_US");
  const std::vector<BYTE> elsewhere = DefaultBlockOfProduct("PRIVATE_NON_US");
  // SQLITE_STATIC makes SQLite use the vectors' memory without copying it. Both vectors must
  // therefore stay alive and unchanged until the statement has run, which is why they are named
  // variables and not temporaries.
  sqlite3_bind_blob(insert, 1, unitedStates.data(), static_cast<int>(unitedStates.size()), SQLITE_STATIC);
  sqlite3_bind_blob(insert, 2, elsewhere.data(), static_cast<int>(elsewhere.size()), SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  // The statement has to be finalized before sqlite3_close, which refuses to close a connection
  // that still has one.
  sqlite3_finalize(insert);
  // The other tables the driver reads, empty: these tests read none of them.
  for (const std::string& table : CZDFManager::TablesTheDriverReads()) {
    // IF NOT EXISTS leaves the tables filled above as they are and adds only those still absent.
    const std::string create = "CREATE TABLE IF NOT EXISTS " + table + " (Unused INTEGER)";
    EXPECT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // The case's own change runs last, when the rows it updates or deletes exist.
  EXPECT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return path;
}

// Installed as the driver's OEMDEF.INI, naming the cabinet and the data file. The tests store the
// path of a file of their own in the printer's data through UseDataFile.
constexpr char DRIVER_INI[] = "[ComponentFiles]\r\nZORU_ZDF_CAB_FILE=OEMDEF.CAB\r\nZORU_DB_DATA=LX44.ZDF\r\n";

class CZoruPrintOemCommonDefaultTest : public COemRequestTest {
 protected:
  static void SetUpTestSuite() {
    InstallDriver(u"OemDefaultDriver", {{u"OEMDEF.INI", DRIVER_INI}});
    s_hPrinter = AddPlaceholderPrinter(u"OemDefaultPrinter", u"OemDefaultDriver", u"");
  }
  static void TearDownTestSuite() {
    if (s_hPrinter) ClosePrinter(s_hPrinter);
  }

  void SetUp() override {
    COemRequestTest::SetUp();
    m_param.hPrinter = s_hPrinter;
  }

  // The printer's data file was extracted to that path earlier.
  static void UseDataFile(const std::u16string& path) {
    // The value stays with the printer, which the whole suite shares, until the next call replaces
    // it. Each test of this suite therefore sets its own file first. The byte count includes the
    // terminating zero, as REG_SZ data requires.
    std::u16string value = u"ZDFFile";
    ASSERT_EQ(SetPrinterDataW(s_hPrinter, value.data(), REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                              static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  static HANDLE s_hPrinter;
};

HANDLE CZoruPrintOemCommonDefaultTest::s_hPrinter = nullptr;

TEST_F(CZoruPrintOemCommonDefaultTest, DefaultBlockOfTheUsersRegion) {
  UseDataFile(CopyOfProductDataFile(u"product.zdf", ""));
  struct TCase {
    GEOID geoId;
    const char* column;
  };
  // 244 is the United States; 94 Germany, 242 the United Kingdom.
  for (const TCase& c : {TCase{244, "PRIVATE_US"}, TCase{94, "PRIVATE_NON_US"}, TCase{242, "PRIVATE_NON_US"}}) {
    SCOPED_TRACE(c.geoId);
    standin::SetUserGeoID(c.geoId);
    const std::vector<BYTE> expected = DefaultBlockOfProduct(c.column);
    ASSERT_EQ(expected.size(), PRIVATEDM_SIZE);
    std::vector<BYTE> out(PRIVATEDM_SIZE, 0xCD);
    m_param.pOEMDMOut = out.data();

    EXPECT_EQ(m_oem.DWReportDefaultDevmode(&m_param), ZORU_SUCCESS);
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(CZoruPrintOemCommon::IsBlockIntact(reinterpret_cast<const _TPrivateDm*>(out.data())));
  }
  // If the two blocks were equal, the loop above would pass whichever column was read.
  EXPECT_NE(DefaultBlockOfProduct("PRIVATE_US"), DefaultBlockOfProduct("PRIVATE_NON_US"));
}

// The product type that lets width and length through comes from the printer's own data file, not
// from whichever file the thread opened last.
TEST_F(CZoruPrintOemCommonDefaultTest, FreePaperSizeIsAskedOfThePrintersOwnDataFile) {
  struct TCase {
    const char16_t* printerFile;
    const char* printerChange;
    const char* threadProductType;
    bool merged;
  };
  // The thread's open file has the opposite product type in both cases, so asking the wrong file
  // gives the wrong answer each time. With a printer of type 7 and a thread file of type 5 the
  // extents 9144 and 20000 must pass; with the types swapped they must not.
  const TCase cases[] = {
      {u"free-size.zdf", "UPDATE PRODUCT_DATA SET KeyValue = '7' WHERE KeyID = 1", "5", true},
      {u"roll.zdf", "", "7", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.merged ? "free-size printer" : "roll printer");
    Database::RemoveAndCloseConnection();
    UseDataFile(CopyOfProductDataFile(c.printerFile, c.printerChange));
    ASSERT_EQ(Database::GetInstance()->zorudb_open(DataFileOfProductType(c.threadProductType).c_str()), SQLITE_OK);
    std::unique_ptr<_TPrivateDm> ptIn = IntactBlock(0x40);
    std::unique_ptr<_TPrivateDm> ptOut = privatedmtest::NewEmptyBlock();
    DEVMODEW publicIn{};
    publicIn.dmPaperWidth = 9144;
    publicIn.dmPaperLength = 20000;
    DEVMODEW publicOut{};
    m_param.pOEMDMIn = ptIn.get();
    m_param.pOEMDMOut = ptOut.get();
    m_param.pPublicDMIn = &publicIn;
    m_param.pPublicDMOut = &publicOut;

    ASSERT_EQ(m_oem.DevMode(OEMDM_MERGE, &m_param), S_OK);
    EXPECT_EQ(publicOut.dmPaperWidth, c.merged ? 9144 : 0);
    EXPECT_EQ(publicOut.dmPaperLength, c.merged ? 20000 : 0);
  }
}

TEST_F(CZoruPrintOemCommonDefaultTest, WithoutAFullDefaultBlockOnlyTheHeaderIsWritten) {
  struct TCase {
    const char* name;
    const char* change;
  };
  // The United States column is the one read for geo id 244, so that is the one changed. A block
  // of 4000 or 5000 bytes is not the 4196 expected and is treated like a missing one: nothing of
  // it is copied, yet the call succeeds.
  const TCase cases[] = {
      {"no row", "DELETE FROM DEVMODES"},
      {"a shorter block", "UPDATE DEVMODES SET PRIVATE_US = zeroblob(4000)"},
      {"a longer block", "UPDATE DEVMODES SET PRIVATE_US = zeroblob(5000)"},
      {"no block", "UPDATE DEVMODES SET PRIVATE_US = NULL"},
  };
  standin::SetUserGeoID(244);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Database::RemoveAndCloseConnection();
    UseDataFile(CopyOfProductDataFile(Wide(c.name) + u".zdf", c.change));
    std::vector<BYTE> out(PRIVATEDM_SIZE, 0xCD);
    m_param.pOEMDMOut = out.data();

    EXPECT_EQ(m_oem.DWReportDefaultDevmode(&m_param), ZORU_SUCCESS);
    // Only the first 12 bytes, which hold size, signature and version, are stamped. The rest keeps
    // the fill byte, so the caller's own content behind them survives and the block is not
    // cleared.
    std::vector<BYTE> expected(PRIVATEDM_SIZE, 0xCD);
    const BYTE header[12] = {0x64, 0x10, 0, 0, 0x49, 0x55, 0x58, 0x51, 1, 0, 0, 0};
    std::memcpy(expected.data(), header, sizeof(header));
    EXPECT_EQ(out, expected);
  }
}

// A data file that has a default block but cannot be read is not one without a block.
TEST_F(CZoruPrintOemCommonDefaultTest, AFailedReadOfTheDefaultBlockIsAFailure) {
  UseDataFile(CopyOfProductDataFile(u"unreadable.zdf", ""));
  standin::SetUserGeoID(244);
  std::vector<BYTE> out(PRIVATEDM_SIZE, 0xCD);
  m_param.pOEMDMOut = out.data();
  // The default block's read is the last step a whole call makes, counted on a second call (the
  // first one finds the data file usable, which later ones know).
  ASSERT_EQ(m_oem.DWReportDefaultDevmode(&m_param), ZORU_SUCCESS);
  // The count UINT64_MAX is out of reach, so no fault happens and the armed counter only counts
  // the data steps of a complete call. That number then names the last step, and arming the fault
  // with it makes exactly the read of the default block fail.
  standin::ArmFault(standin::FaultKind::kDataStep, UINT64_MAX);
  const DWORD whole = m_oem.DWReportDefaultDevmode(&m_param);
  const uint64_t steps = standin::FaultCallsSeen();
  standin::DisarmFault();
  ASSERT_EQ(whole, ZORU_SUCCESS);
  ASSERT_GT(steps, 0u);
  std::fill(out.begin(), out.end(), 0xCD);
  TakeLogMessages();

  standin::ArmFault(standin::FaultKind::kDataStep, steps);
  EXPECT_EQ(m_oem.DWReportDefaultDevmode(&m_param), ZORU_FAILURE);
  EXPECT_TRUE(standin::FaultFired());
  standin::DisarmFault();
  // Error 10 is SQLITE_IOERR. The failure has to be reported, where a file that merely lacks the
  // block gives ZORU_SUCCESS.
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Reading the default devmode of PRIVATE_US failed; error = 10"));
}

TEST_F(CZoruPrintOemCommonDefaultTest, BadRequestsAreRefusedWithoutWriting) {
  struct TCase {
    const char* name;
    std::function<void(OEMDMPARAM&)> spoil;
    std::u16string message;
  };
  const TCase cases[] = {
      {"no output", [](OEMDMPARAM& p) { p.pOEMDMOut = nullptr; }, u"oemDMParam->pOEMDMOut is invalid"},
      {"no printer", [](OEMDMPARAM& p) { p.hPrinter = nullptr; }, u"oemDMParam->hPrinter is invalid"},
      {"4195 bytes of room", [](OEMDMPARAM& p) { p.cbBufSize = 4195; }, u"oemDMParam->cbBufSize Invalid"},
  };
  UseDataFile(CopyOfProductDataFile(u"product.zdf", ""));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> placeholder(1);
    // Any non-null pointer will do here: it lets the case without an output set the pointer to
    // null, which is checked below before the real buffer is put in.
    m_param.pOEMDMOut = placeholder.data();
    m_param.hPrinter = s_hPrinter;
    m_param.cbBufSize = PRIVATEDM_SIZE;
    c.spoil(m_param);
    // Exactly the room the request states, so a write past it is caught.
    std::vector<BYTE> out(m_param.cbBufSize, 0xCD);
    if (m_param.pOEMDMOut) m_param.pOEMDMOut = out.data();
    SetLastError(0);
    TakeLogMessages();

    EXPECT_EQ(m_oem.DWReportDefaultDevmode(&m_param), ZORU_FAILURE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(Contains(TakeLogMessages(), c.message));
    EXPECT_EQ(out, std::vector<BYTE>(m_param.cbBufSize, 0xCD));
  }
  SetLastError(0);
  EXPECT_EQ(m_oem.DWReportDefaultDevmode(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"oemDMParam is invalid"));
}

}  // namespace
