// The job helpers' texts: names, comment and accounting lines, sanitising, cutting on a character
// boundary; the job's record, the document name, the forced-port copy and the strings library.
#include "commonrenderextn/jobinfo/CQXCommon.h"

#include <gtest/gtest.h>
#include <winreg.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "common/data/Database.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "SettingsTestSupport.h"
#include "common/strings/CStringLocalize.h"
#include "commonrenderextn/jobinfo/ConfigReader.h"
#include "common/strings/TextEncoding.h"
#include "DriverTestSupport.h"
#include "standin/Clock.h"
#include "standin/CurrentUser.h"

using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// BGetJobInfo hands the job's record over as a block of the local heap, so the fixture's
// unique_ptr must give it back with LocalFree and not with delete.
struct LocalFreeDeleter {
  void operator()(void* block) const { LocalFree(block); }
};

// The text is taken by value because SanitizeForEncoding edits the buffer in place. The result is
// rebuilt from c_str() so that it ends at the first terminator: a text that was emptied still has
// its old size() until then.
std::u16string Sanitized(std::u16string text, LPCWSTR encoding, BOOL* replaced = nullptr) {
  const BOOL result = CQXCommon::SanitizeForEncoding(text.data(), encoding);
  if (replaced) *replaced = result;
  return std::u16string(text.c_str());
}

std::u16string ComputerName() {
  // MAX_COMPUTERNAME_LENGTH does not count the terminator, hence the extra element. The zeroed
  // buffer makes a failed call give an empty name.
  WCHAR name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
  GetComputerNameW(name, &chars);
  return name;
}

// Each UTF-16 unit becomes one char, so only ASCII comes through unchanged. It suits computer
// names, UUIDs and trace output, but it is no conversion to UTF-8.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(SanitizeForEncodingTest, EachEncodingLetsItsOwnCharactersThrough) {
  // One character gives one "~", so a CR LF pair gives two. Quotes and control characters are
  // replaced under UTF8 and 8bitEncoding alike, while "/" is replaced under UTF8 and kept under
  // 7bitEncoding. UTF8 passes only part of Unicode: Chinese and Cyrillic letters stay, the snowman
  // U+2603 does not. A null encoding gives the same result as 7bitEncoding for the accented
  // letter.
  const struct {
    const char16_t* text;
    LPCWSTR encoding;
    const char16_t* result;
  } cases[] = {
      {u"caf\u00E9", u"8bitEncoding", u"caf\u00E9"},
      {u"caf\u00E9", u"7bitEncoding", u"caf~"},
      {u"caf\u00E9", u"UTF8", u"caf\u00E9"},
      {u"caf\u00E9", nullptr, u"caf~"},
      {u"a\"b\r\nc", u"UTF8", u"a~b~~c"},
      {u"a\"b\tc", u"8bitEncoding", u"a~b~c"},
      {u"plans/2026", u"UTF8", u"plans~2026"},
      {u"plans/2026", u"7bitEncoding", u"plans/2026"},
      {u"\u4E2D\u6587 \u2603 \u007F", u"UTF8", u"\u4E2D\u6587 ~ ~"},
      {u"\u0100x", u"8bitEncoding", u"~x"},
      {u"x\uFFEF\u200B\u0416", u"UTF8", u"x~~\u0416"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sanitized(c.text, c.encoding), c.result) << Narrow(c.text);
  }
}

TEST(SanitizeForEncodingTest, ATextOfReplacementsOnlyBecomesEmpty) {
  BOOL replaced = FALSE;
  // When every character had to be replaced, nothing of the text is left to show, so the result is
  // empty instead of "~~". GetUserDocumentInfo's substitute for an unusable user name is tested
  // further down.
  EXPECT_EQ(Sanitized(u"\u2603\u2603", u"UTF8", &replaced), u"");
  EXPECT_TRUE(replaced);
  // Tildes that were in the text from the start are not replacements: the text stays and the
  // answer is FALSE.
  EXPECT_EQ(Sanitized(u"~~", u"UTF8", &replaced), u"~~");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(TextEncodingName(4), std::u16string(u"UTF8Subset"));
  // 5 is the first number after the named encodings. The refusal test below relies on it having no
  // name.
  EXPECT_EQ(TextEncodingName(5), nullptr);
}

TEST(CutUtf8Test, ATextIsCutOnACharacterBoundary) {
  std::string text(74, 'a');
  text += "\xC3\xA9\xC3\xA9";  // two two-byte characters from byte 75 on
  // The text has 74 + 4 = 78 bytes. A plain cut after 75 would keep the lead byte C3 without its
  // A9, so the cut moves back to 74.
  CQXCommon::CutUtf8(text.data(), 75);
  EXPECT_EQ(std::string(text.c_str()), std::string(74, 'a'));
  std::string ascii(80, 'b');
  CQXCommon::CutUtf8(ascii.data(), 75);
  // Every ASCII byte is a boundary, so here the full 75 bytes are kept.
  EXPECT_EQ(std::string(ascii.c_str()), std::string(75, 'b'));
  // These six bytes are below the limit. The whole string is compared, not just the part up to a
  // terminator, so any write into it would show.
  std::string fits = "\xE2\x98\x83 ok";
  CQXCommon::CutUtf8(fits.data(), 75);
  EXPECT_EQ(fits, "\xE2\x98\x83 ok");
}

TEST(GetPdlNameTest, NamesOfTheLanguages) {
  // The index is the language number. 0 and 7 lie on either side of the named languages 1 to 6,
  // and both give "Unknown".
  const char* names[] = {"Unknown", "PCL5", "PCL6", "PostScript", "PCL3", "QXGL2", "PCL3GUI", "Unknown"};
  for (DWORD language = 0; language < std::size(names); ++language) {
    EXPECT_STREQ(CQXCommon::GetPdlName(language), names[language]);
  }
}

// Gives each test a printer "P1", a fixed user and clock, and a zeroed record. A test calls
// StartJob to get a job on that printer, then passes the job and the record to the helpers.
class JobInfoTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    // The accounting time stamp is compared as text, so the zone is fixed along with the clock:
    // 10:04:05 on 2 March 2026 must read 20260302100405 on any build machine. tzset makes the C
    // library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    SYSTEMTIME now = {};
    now.wYear = 2026;
    now.wMonth = 3;
    now.wDay = 2;
    now.wHour = 10;
    now.wMinute = 4;
    now.wSecond = 5;
    standin::SetFixedSystemTime(now);
    // The user name is shared by the whole process, so the old one is kept here for TearDown to
    // put back.
    previousUser = standin::CurrentUserName();
    standin::SetCurrentUser(u"plotter-operator");
    AddPrinter(u"P1");
    printer = Open(u"P1");
    record = std::make_unique<_TOemPdev>();
    // Zeroing leaves the record's texts empty and its switches off. Tests also count on it when
    // they copy a text into a field without its terminator.
    std::memset(static_cast<void*>(record.get()), 0, sizeof(_TOemPdev));
    record->m_eEncoding = 1;
    // Source 1 takes the name from the job itself; the override test sets 2 to take it from the
    // record.
    record->m_dwUserNameSource = 1;
    record->m_dwDocumentNameSource = 1;
    pdev.hPrinter = printer;
  }
  // The job is ended before its handle is closed. The user, the clock and the database connection
  // outlast a single test, so they are reset here before the base class clears up.
  void TearDown() override {
    if (printer) {
      EndDocPrinter(printer);
      ClosePrinter(printer);
    }
    standin::SetCurrentUser(previousUser);
    standin::ResetClock();
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }

  // A job on P1 and its record as the helpers read it.
  JOB_INFO_2W* StartJob(const std::u16string& documentName) {
    EndDocPrinter(printer);  // one job at a time on the handle
    // DOC_INFO_1W wants a writable pointer, so the name is copied; the copy has to live until
    // StartDocPrinterW returns.
    std::u16string name = documentName;
    DOC_INFO_1W doc{name.data(), nullptr, nullptr};
    const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(jobId, 0u);
    JOB_INFO_2W* info = nullptr;
    EXPECT_TRUE(CQXCommon::BGetJobInfo(printer, jobId, &info));
    // This frees the record of the job before it, so a pointer from an earlier StartJob is dead
    // after the next call.
    job.reset(info);
    return info;
  }

  // The ASSERT macros return from the function they stand in, which is why this one returns void.
  static void SetMachineText(LPCWSTR keyPath, LPCWSTR value, const std::u16string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: a text of 4 characters is written as 10
    // bytes.
    ASSERT_EQ(RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Both texts belong to the caller and are freed here once copied. A null text is returned as "",
  // so a test that must tell null from empty calls GetUserDocumentInfo itself.
  std::pair<std::string, std::string> UserAndDocument(const JOB_INFO_2W* info) {
    LPSTR user = nullptr;
    LPSTR document = nullptr;
    EXPECT_TRUE(CQXCommon::GetUserDocumentInfo(record.get(), printer, info, &user, &document));
    std::pair<std::string, std::string> texts{user ? user : "", document ? document : ""};
    LocalFree(user);
    LocalFree(document);
    return texts;
  }

  std::u16string previousUser;
  HANDLE printer = nullptr;
  DEVOBJ pdev{};
  std::unique_ptr<_TOemPdev> record;
  std::unique_ptr<JOB_INFO_2W, LocalFreeDeleter> job;
};

TEST_F(JobInfoTest, TheJobsRecordNamesTheDocumentByItsFileName) {
  // The name mixes both separators, and the last one, a backslash, decides where the file name
  // starts.
  const JOB_INFO_2W* info = StartJob(u"C:\\plans/site\\floor plan.dwg");
  EXPECT_EQ(std::u16string(info->pDocument), u"floor plan.dwg");
  EXPECT_EQ(std::u16string(info->pUserName), u"plotter-operator");
  EXPECT_EQ(std::u16string(info->pMachineName), u"\\\\" + ComputerName());
  // No job has the number 9999, and a failed lookup must leave the pointer null so that the caller
  // has nothing to free.
  JOB_INFO_2W* none = nullptr;
  EXPECT_FALSE(CQXCommon::BGetJobInfo(printer, 9999, &none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(JobInfoTest, UserAndDocumentNamesInUtf8) {
  // Each accented letter becomes two bytes of UTF-8, while the snowman is outside the permitted
  // set and becomes "~".
  const JOB_INFO_2W* info = StartJob(u"R\u00E9sum\u00E9 \u2603.dwg");
  EXPECT_EQ(UserAndDocument(info),
            std::make_pair(std::string("plotter-operator"), std::string("R\xC3\xA9sum\xC3\xA9 ~.dwg")));
  // A document name of 80 bytes is sent as its first 75, never half a character.
  StartJob(std::u16string(74, u'x') + u"\u00E9\u00E9\u00E9");
  // The 75th byte is the first half of an accented letter, so 74 bytes remain. The record is read
  // through job because info was freed by the StartJob just above.
  EXPECT_EQ(UserAndDocument(job.get()).second, std::string(74, 'x'));
  StartJob(std::u16string(80, u'y'));
  EXPECT_EQ(UserAndDocument(job.get()).second, std::string(75, 'y'));
}

TEST_F(JobInfoTest, OverridesFromTheDevmodeCannotOpenACommandOfTheirOwn) {
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  // The quote would end the quoted PJL value and the line break would start a new command. Each of
  // the three characters becomes "~", so the "@PJL" after them stays plain text inside the value.
  const std::u16string user = u"Bob\"\r\n@PJL SET COPIES = 99";
  const std::u16string document = u"Plan\" B";
  // The terminator is not copied; the zeroed record supplies it.
  std::copy(user.begin(), user.end(), record->m_wszUserNameOverride);
  std::copy(document.begin(), document.end(), record->m_wszDocumentNameOverride);
  record->m_dwUserNameSource = 2;
  record->m_dwDocumentNameSource = 2;
  EXPECT_EQ(UserAndDocument(info), std::make_pair(std::string("Bob~~~@PJL SET COPIES = 99"), std::string("Plan~ B")));
}

TEST_F(JobInfoTest, AUserNameOutsideTheEncodingIsReplacedByTheLocalizedSubstitute) {
  // Both characters are outside the encoding, so sanitising leaves an empty name and the
  // substitute takes its place.
  standin::SetCurrentUser(u"\u2603\u2603");
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  EXPECT_EQ(UserAndDocument(info).first, "Untitled");
  // Without the strings library: the built-in text.
  LPSTR user = nullptr;
  LPSTR document = nullptr;
  // With a null printer there is nothing to find the strings library through. The built-in text is
  // in capitals, which tells it apart from the library's "Untitled".
  ASSERT_TRUE(CQXCommon::GetUserDocumentInfo(record.get(), nullptr, info, &user, &document));
  EXPECT_STREQ(user, "UNTITLED");
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Did not get the string specified by the ID. Hardcoding the string"));
  LocalFree(user);
  LocalFree(document);
}

TEST_F(JobInfoTest, AnEncodingWithoutANameAndMissingArgumentsAreRefused) {
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  // 5 has no encoding name, so the call must fail before it hands out a text; user is still null
  // afterwards.
  record->m_eEncoding = 5;
  LPSTR user = nullptr;
  LPSTR document = nullptr;
  EXPECT_FALSE(CQXCommon::GetUserDocumentInfo(record.get(), printer, info, &user, &document));
  EXPECT_EQ(user, nullptr);
  // Each row leaves out exactly one argument, and the logged text must name that one.
  const struct {
    _TOemPdev* record;
    const JOB_INFO_2W* job;
    LPSTR* user;
    LPSTR* document;
    const char16_t* text;
  } refusals[] = {{nullptr, info, &user, &document, u"poempdev is invalid"},
                  {record.get(), nullptr, &user, &document, u"pji2 is invalid"},
                  {record.get(), info, nullptr, &document, u"ppstrUser is invalid"},
                  {record.get(), info, &user, nullptr, u"ppstrDocument is invalid"}};
  for (const auto& refusal : refusals) {
    EXPECT_FALSE(CQXCommon::GetUserDocumentInfo(refusal.record, printer, refusal.job, refusal.user, refusal.document));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(Contains(TakeLogMessages(), refusal.text));
  }
}

TEST_F(JobInfoTest, TheCommentNamesThePrinterAndTheCoreDriversVersion) {
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  CHAR comment[CQXCommon::JobLanguageBytes] = {};
  // The sample package's driver file is not the core driver: no comment.
  EXPECT_FALSE(CQXCommon::GetCommentInformation(record.get(), printer, info, comment));
  const std::vector<std::u16string> log = TakeLogMessages();
  EXPECT_TRUE(Contains(log, u"File OCELRENDER.DLL not same as requested"));
  EXPECT_TRUE(Contains(log, u"Failed to get the details to use for COMMENT PJL"));

  // A driver whose file is the core driver, with its version.
  const std::u16string staging = u"C:\\staging\\core\\";
  CreateDirectoryW(u"C:\\staging", nullptr);
  CreateDirectoryW(staging.c_str(), nullptr);
  const std::u16string installed = drivertest::DriverDirectoryFile(u"");
  // The file must be called UNIDRV.DLL to count as the core driver. Its content is the strings
  // library, which has a version resource for the comment line to show.
  ASSERT_TRUE(CopyFileW((installed + u"QXSTRINGS.DLL").c_str(), (staging + u"UNIDRV.DLL").c_str(), FALSE));
  for (const char16_t* file : {u"QXI41LX.INI", u"QXI41LX.CAB"}) {
    ASSERT_TRUE(CopyFileW((installed + file).c_str(), (staging + file).c_str(), FALSE));
  }
  std::u16string driverPath = staging + u"UNIDRV.DLL";
  // The list is a run of terminated names closed by one more terminator. The zeros are added as
  // single characters because a literal converted to a string would end at the first one.
  std::u16string dependents = std::u16string(u"QXI41LX.INI") + u'\0' + u"QXI41LX.CAB" + u'\0' + u'\0';
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPWSTR>(u"Core Driver Test");
  driver.pDriverPath = driverPath.data();
  driver.pDataFile = const_cast<LPWSTR>(u"QXI41LX.INI");
  driver.pConfigFile = const_cast<LPWSTR>(u"QXI41LX.INI");
  driver.pDependentFiles = dependents.data();
  // The level, 3, must match the DRIVER_INFO_3W structure that is passed.
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES)) << GetLastError();
  PRINTER_INFO_2W printerInfo{};
  // The quotes in the name must come out as "~", or they would end the quoted comment early.
  printerInfo.pPrinterName = const_cast<LPWSTR>(u"Plotter \"North\"");
  printerInfo.pDriverName = driver.pName;
  printerInfo.pPortName = const_cast<LPWSTR>(u"FILE:");
  printerInfo.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
  HANDLE corePrinter = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printerInfo));
  ASSERT_NE(corePrinter, nullptr) << GetLastError();
  // Only the structure is copied: its other texts still belong to info, which must therefore
  // outlive coreJob.
  JOB_INFO_2W coreJob = *info;
  coreJob.pPrinterName = printerInfo.pPrinterName;
  ASSERT_TRUE(CQXCommon::GetCommentInformation(record.get(), corePrinter, &coreJob, comment));
  EXPECT_STREQ(comment, "@PJL COMMENT \"Plotter ~North~; Unidrv 1.0.0.0\"\n");
  ClosePrinter(corePrinter);
}

TEST_F(JobInfoTest, TheAccountingBlock) {
  // The quotes check that a text from the registry is sanitised like one from the job; it returns
  // as "Ocel ~Test~ Platform" in JobAcct11.
  SetMachineText(u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"ProductName", u"Ocel \"Test\" Platform");
  const std::u16string appPath = drivertest::DriverDirectoryFile(u"QXSTRINGS.DLL");
  std::copy(appPath.begin(), appPath.end(), record->m_wszAppPath);
  // The project is stored from the start, but its line JobAcct8 must not appear until
  // m_bJobAccountIdPresent is set further down.
  const std::u16string project = u"Bridge\r\nwing";
  std::copy(project.begin(), project.end(), record->m_wszJobAccountId);
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  CHAR block[CQXCommon::JobLanguageBytes] = {};
  // Language 5 is what GetPdlName calls QXGL2, the text expected in JobAcct13; the second call
  // passes 4 and gets PCL3.
  ASSERT_TRUE(CQXCommon::BGetJobAttributes(record.get(), &pdev, info, 5, block));
  // The call makes the job's UUID and leaves it in the record, so the expected text can only be
  // put together afterwards. 36 characters are 32 hexadecimal digits and four hyphens.
  const std::string uuid = Narrow(record->m_wszJobUuid);
  EXPECT_EQ(uuid.size(), 36u);
  const std::string computer = Narrow(ComputerName());
  const std::string expected =
      "@PJL SET JOBATTR = \"JobAcct1=plotter-operator\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct2=" +
      computer +
      "\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct3=" +
      computer +
      "\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct4=20260302100405\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct5=" +
      uuid +
      "\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct6=Driver texts\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct7=1.0.0.0\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct11=Ocel ~Test~ Platform\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct12=6.2(Build 9200 : )\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct13=QXGL2\"\r\n"
      "@PJL SET JOBATTR = \"JobAcct14=1.0.0.0\"\r\n";
  EXPECT_EQ(std::string(block), expected);

  // The project line with its selector, the extra line with its own.
  record->m_bJobAccountIdPresent = TRUE;
  record->m_eJobHeaderInfo = 1;
  ASSERT_TRUE(CQXCommon::BGetJobAttributes(record.get(), &pdev, info, 4, block));
  const std::string withExtras(block);
  // The two selected lines belong between JobAcct7 and JobAcct11. The project's line break has
  // become two tildes, and JobAcct9 is sent even though it is empty.
  EXPECT_NE(withExtras.find("@PJL SET JOBATTR = \"JobAcct7=1.0.0.0\"\r\n"
                            "@PJL SET JOBATTR = \"JobAcct8=Bridge~~wing\"\r\n"
                            "@PJL SET JOBATTR = \"JobAcct9=\"\r\n"
                            "@PJL SET JOBATTR = \"JobAcct11="),
            std::string::npos);
  EXPECT_NE(withExtras.find("JobAcct13=PCL3\""), std::string::npos);
  // A new call makes a new UUID, so two blocks never share one here.
  EXPECT_NE(Narrow(record->m_wszJobUuid), uuid);
}

// A user name longer than the header's USERNAME line or its accounting attribute holds is cut to
// each, and the log names the limit and its unit; a name that fits is not logged.
TEST_F(JobInfoTest, AUserNameCutForTheHeaderIsLogged) {
  // Other messages may be in the process log as well, so only the lines about the user name are
  // kept, in the order they were written.
  const auto cutLines = [] {
    std::vector<std::u16string> lines;
    for (const std::u16string& message : zlogtest::TakeProcessLogMessages()) {
      if (message.find(u"user name of") != std::u16string::npos) lines.push_back(message);
    }
    return lines;
  };
  // 255 fits both the 259 characters of the USERNAME line and the 255 bytes of the attribute; 300
  // exceeds both.
  for (const size_t length : {255u, 300u}) {
    SCOPED_TRACE(length);
    standin::SetCurrentUser(std::u16string(length, u'u'));
    const JOB_INFO_2W* info = StartJob(u"plan.dwg");
    // Drops what starting the job logged, so that the lines compared below come from the two calls
    // that follow.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(UserAndDocument(info).first, std::string(std::min<size_t>(length, 259), 'u'));
    CHAR block[CQXCommon::JobLanguageBytes] = {};
    ASSERT_TRUE(CQXCommon::BGetJobAttributes(record.get(), &pdev, info, 5, block));
    // Either length ends as 255 letters in the attribute: the shorter name fits exactly and the
    // longer one is cut to it.
    EXPECT_NE(std::string(block).find("\"JobAcct1=" + std::string(255, 'u') + "\""), std::string::npos);
    if (length == 255) {
      EXPECT_TRUE(cutLines().empty());
    } else {
      EXPECT_EQ(cutLines(),
                (std::vector<std::u16string>{
                    u"The job's user name of 300 characters is cut to 259 characters for the job's USERNAME",
                    u"The job's user name of 300 bytes in UTF-8 is cut to 255 bytes for its accounting attribute "
                    u"JobAcct1"}));
    }
  }
}

TEST_F(JobInfoTest, LongTextsLeaveOutTheirLinesNotTheBlock) {
  const std::u16string project(255, u'p');
  std::copy(project.begin(), project.end(), record->m_wszJobAccountId);
  record->m_bJobAccountIdPresent = TRUE;
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  CHAR block[CQXCommon::JobLanguageBytes] = {};
  // A line costs 32 bytes besides its value, 29 before it and 3 after, so a name of 200 takes 232
  // bytes and the project of 255 takes 287. Together they are meant to overfill the block.
  const std::string longName(200, 'n');
  CQXCommon::SetJobAccountValues(0, longName.c_str(), longName.c_str(), longName.c_str(), "20260302100405", "u", block,
                                 u"", u"", Narrow(project).c_str(), "", record.get(), printer, 5);
  const std::string text(block);
  EXPECT_LT(text.size(), CQXCommon::JobLanguageBytes);
  EXPECT_EQ(text.find("@PJL SET JOBATTR = \"JobAcct1=" + longName + "\"\r\n"), 0u);
  // JobAcct13 comes after the project line that did not fit. A line without room is skipped, and a
  // shorter one behind it is still added.
  EXPECT_NE(text.find("JobAcct13=QXGL2"), std::string::npos);
  EXPECT_EQ(text.find("JobAcct8="), std::string::npos);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"QXStrCpy Failed to append the Accounting commands"));
  (void)info;
}

TEST_F(JobInfoTest, AMissingProductNameKeyLeavesItsLineOut) {
  // The user profiles registered while the printer was initialised made the key; a machine
  // without it is the case here.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  const JOB_INFO_2W* info = StartJob(u"plan.dwg");
  CHAR block[CQXCommon::JobLanguageBytes] = {};
  ASSERT_TRUE(CQXCommon::BGetJobAttributes(record.get(), &pdev, info, 5, block));
  // Only the line that needs the key is missing; the Windows version in JobAcct12 is still sent.
  EXPECT_EQ(std::string(block).find("JobAcct11"), std::string::npos);
  EXPECT_NE(std::string(block).find("JobAcct12=6.2(Build 9200 : )"), std::string::npos);
  const std::vector<std::u16string> log = TakeLogMessages();
  // Error 2 is ERROR_FILE_NOT_FOUND, which is what opening an absent key returns.
  EXPECT_TRUE(
      Contains(log, u"Failed to open the registry key SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion ;error=2"));
  EXPECT_TRUE(Contains(log, u"GetAppInfo() Failed"));
}

TEST_F(JobInfoTest, AMachineNameIsSentWithoutItsLeadingBackslashes) {
  // The structure is copied so that its machine name can be exchanged without touching the block
  // that job owns and frees.
  JOB_INFO_2W info = *StartJob(u"plan.dwg");
  info.pMachineName = const_cast<LPWSTR>(u"\\\\HOST-7");
  CHAR block[CQXCommon::JobLanguageBytes] = {};
  ASSERT_TRUE(CQXCommon::BGetJobAttributes(record.get(), &pdev, &info, 5, block));
  EXPECT_NE(std::string(block).find("\"JobAcct2=HOST-7\""), std::string::npos);
}

TEST_F(JobInfoTest, TheDomainIsTheAccountsDomain) {
  WCHAR domain[CQXCommon::TextChars] = {};
  ASSERT_TRUE(CQXCommon::GetDomainName(domain));
  // A local account belongs to no network domain; Windows gives the computer's name as its domain.
  EXPECT_EQ(std::u16string(domain), ComputerName());
}

TEST_F(JobInfoTest, ThePrinterNameTheTemporaryPathAndTheStringsLibrary) {
  LPWSTR name = nullptr;
  ASSERT_TRUE(CQXCommon::GetPrinterName(printer, &name));
  EXPECT_EQ(std::u16string(name), u"P1");
  LocalFree(name);
  EXPECT_FALSE(CQXCommon::GetPrinterName(nullptr, &name));
  EXPECT_TRUE(Contains(TakeLogMessages(), u"printer handle is invalid"));

  LPWSTR path = nullptr;
  ASSERT_TRUE(CQXCommon::BGetTempPath(&path, u"[j0001]-[p01].bmp"));
  WCHAR temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  EXPECT_EQ(std::u16string(path), std::u16string(temp) + u"[j0001]-[p01].bmp");
  LocalFree(path);
  // A name that does not fit gives no path (and keeps no memory).
  const std::u16string tooLong(MAX_PATH, u'n');
  EXPECT_FALSE(CQXCommon::BGetTempPath(&path, tooLong.c_str()));
  EXPECT_EQ(path, nullptr);

  CStringLocalize* strings = CStringLocalize::Init(printer);
  ASSERT_NE(strings, nullptr);
  ASSERT_NE(strings->Library(), nullptr);
  // A second Init gives the same instance and only raises its count, so two calls of Release are
  // needed before Instance() is null.
  EXPECT_EQ(CStringLocalize::Init(printer), strings);
  WCHAR text[MAX_PATH] = {};
  const DWORD id = 174;
  EXPECT_EQ(CStringLocalize::LoadLocalizedString(&id, text), ZORU_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Untitled");
  CStringLocalize::Release();
  CStringLocalize::Release();
  EXPECT_EQ(CStringLocalize::Instance(), nullptr);
}

TEST_F(JobInfoTest, TheDocumentNameKeepsTheFileNameOfAPath) {
  // With state 7 the name may be changed; with 0, at the end of this test, the call still succeeds
  // but leaves the name alone.
  record->m_dwJobState = 7;
  const std::u16string stored = u"kept";
  std::copy(stored.begin(), stored.end(), record->m_wszDocumentName);
  // A text without a separator is no path, so the stored name is kept and not replaced by the
  // text.
  EXPECT_TRUE(CQXCommon::UpdateJobName(&pdev, record.get(), u"no separator"));
  EXPECT_EQ(std::u16string(record->m_wszDocumentName), u"kept");
  EXPECT_TRUE(CQXCommon::UpdateJobName(&pdev, record.get(), u"C:\\plans\\floor.dwg"));
  EXPECT_EQ(std::u16string(record->m_wszDocumentName), u"floor.dwg");
  // Both kinds of separator count and the last one wins. "b.pdf" is shorter than the "floor.dwg"
  // it replaces, so a missing terminator would show here.
  EXPECT_TRUE(CQXCommon::UpdateJobName(&pdev, record.get(), u"http://host/dir\\a/b.pdf"));
  EXPECT_EQ(std::u16string(record->m_wszDocumentName), u"b.pdf");
  record->m_dwJobState = 0;
  EXPECT_TRUE(CQXCommon::UpdateJobName(&pdev, record.get(), u"C:\\other.dwg"));
  EXPECT_EQ(std::u16string(record->m_wszDocumentName), u"b.pdf");
}

TEST_F(JobInfoTest, TheForcedPortCopyAppendsToItsFile) {
  CreateDirectoryW(u"C:\\ZLOG", nullptr);
  // The length is given in bytes without the terminator: ESC and "%-12345X" make 9. The second
  // write adds 6, and the file must hold all 15 in order.
  ASSERT_EQ(CQXCommon::WritetoPrnFile("\x1B%-12345X", 9), ZORU_SUCCESS);
  ASSERT_EQ(CQXCommon::WritetoPrnFile("@PJL\r\n", 6), ZORU_SUCCESS);
  EXPECT_EQ(zlogtest::ReadBytes(u"C:\\ZLOG\\forcedPort.prn"), std::string("\x1B%-12345X@PJL\r\n"));
}

TEST_F(JobInfoTest, TheForcedPortCopyIsDeletedForANewDocument) {
  CreateDirectoryW(u"C:\\ZLOG", nullptr);
  ASSERT_EQ(CQXCommon::WritetoPrnFile("@PJL\r\n", 6), ZORU_SUCCESS);
  TakeLogMessages();
  CQXCommon::CleanupForcedPortPrnFile();
  EXPECT_EQ(GetFileAttributesW(u"C:\\ZLOG\\forcedPort.prn"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"File successfully deleted"));
  // The file is already gone at the second call. That is an ordinary case: it may be logged, but
  // nothing may reach the standard error stream.
  testing::internal::CaptureStderr();
  CQXCommon::CleanupForcedPortPrnFile();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const auto messages = TakeLogMessages();
  EXPECT_TRUE(Contains(messages, u"File does not exit"));
  EXPECT_TRUE(Contains(messages, u"Error deleting the file ;error=2"));
}

TEST_F(JobInfoTest, TheForcedPortCountsOnlyWhereTheMachineAllowsIt) {
  // An answer of 0 has several causes, so the logged line shows which check decided. The value
  // must match exactly: "True" fails on its capital, and with a CR LF line end the value is no
  // longer just "true".
  const struct {
    const char* file;
    bool allowed;
    DWORD answer;
    const char16_t* line;
  } cases[] = {
      {nullptr, true, 0, u"ReadFromFile() Failed"},
      {"ForceLocalPort=true\n", false, 0, u"ForceLocalPort is not allowed on this machine"},
      {"ForceLocalPort=true\n", true, 1, u"ForceLocalPort value in VOZ config file is True"},
      {"ForceLocalPort=True\n", true, 0, u"ForceLocalPort value in VOZ config file is False"},
      {"ForceLocalPort=true\r\n", true, 0, u"ForceLocalPort value in VOZ config file is False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    if (c.file) {
      zlogtest::WriteTextFile(u"C:\\ZLOG\\DIRORI.cfg",
                              std::string("logs_debug=0,0,16383\nlogs_output_target=0\n") + c.file);
    } else {
      zlogtest::WriteTextFile(u"C:\\ZLOG\\DIRORI.cfg", "logs_debug=0,0,16383\nlogs_output_target=0\n");
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ConfigReader::ForcedPortKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // Not allowed is written as an explicit 0, so the value exists in every case and its number
    // decides.
    const DWORD allowed = c.allowed ? 1 : 0;
    RegSetValueExW(key, ConfigReader::ForcedPortValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&allowed), 4);
    RegCloseKey(key);
    TakeLogMessages();
    EXPECT_EQ(ConfigReader::GetForcePortValueFromVOZConfigFile(), c.answer);
    EXPECT_TRUE(Contains(TakeLogMessages(), c.line));
  }
}

}  // namespace
