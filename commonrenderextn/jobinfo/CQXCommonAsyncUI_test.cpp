// The end-of-job browser launch: the request's exact bytes, the desktop's replies read as the job
// expects them, and the whole exchange through the spooler's channel to the presentation library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DriverTestSupport.h"
#include "SettingsTestSupport.h"
#include "common/data/Database.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyCallback.h"
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyDataObject.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "standin/AsyncUI.h"
#include "standin/Shell.h"

using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

constexpr WCHAR kAddress[] = u"http://192.0.2.7/jobs/4711";

TEST(AsyncPrintUIRequestTest, TheTextAndTheLaunchBlockLieInTheBytesSent) {
  _TBrowserLaunchBlock block{};
  std::memcpy(block.szUrl, kAddress, sizeof(kAddress));
  block.dwBrowserMode = 2;
  WCHAR buffer[CQXCommon::AsyncRequestChars] = {};
  CQXCommon::BuildAsyncPrintUIRequest(buffer, u"ocelview.dll", block);  // a 12-character name

  const std::u16string text(buffer);
  EXPECT_EQ(
      text,
      u"<?xml version=\"1.0\" ?><asyncPrintUIRequest xmlns=\"http://schemas.microsoft.com/2003/print/asyncui/v1/"
      u"request\"><v1><requestOpen><customData dll=\"ocelview.dll\" entrypoint=\"EvtDlgAsyncUIEntryPointLaunchBrowser\""
      u" bidi=\"true\"></customData></requestOpen></v1></asyncPrintUIRequest>");
  EXPECT_EQ(text.size(), 274u);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(buffer);
  EXPECT_EQ(std::memcmp(bytes + 550, &block, sizeof(block)), 0);  // bytes 550 to 1,074
  EXPECT_LE(550 + sizeof(block), CPrintOEMAsyncNotifyDataObject::DataBytes);
  // The rest of the buffer must still be zero, which shows that neither the formatting nor the
  // copy wrote beyond the block.
  for (size_t at = 550 + sizeof(block); at < sizeof(buffer); ++at) ASSERT_EQ(bytes[at], 0) << at;
}

// The rows fix which part of a reply decides. A CustomUI answer outweighs the message box button,
// an OK in front of the element does not count, and an unknown reply gives 0. In seven of the ten
// rows previous is the opposite of expected, so a result merely carried over would fail.
TEST(AsyncPrintUIReplyTest, RepliesAreReadAsTheDesktopMeansThem) {
  const struct {
    const char16_t* reply;
    DWORD previous;
    DWORD expected;
  } cases[] = {
      {u"<replyCustomUI>OK</replyCustomUI>", 0, 1},
      {u"<CustomUI>OK</CustomUI><messageBoxUI><buttonID>2</buttonID></messageBoxUI>", 0, 1},
      {u"<CustomUI>Cancel</CustomUI><messageBoxUI><buttonID>1</buttonID></messageBoxUI>", 1, 0},
      {u"OK before <CustomData>Cancel</CustomData>", 0, 0},
      {u"<CustomData><![CDATA[OK]]></CustomData>", 0, 1},
      {u"<messageBoxUI><buttonID>1</buttonID></messageBoxUI>", 0, 1},
      {u"<messageBoxUI><buttonID>2</buttonID></messageBoxUI>", 1, 0},
      {u"<buttonID>1</buttonID><messageBoxUI/>", 0, 0},
      {u"nothing the desktop says", 1, 0},
      {u"customui OK", 0, 0},  // the words are matched with their case
  };
  for (const auto& c : cases) {
    const std::u16string reply = c.reply;
    EXPECT_EQ(CPrintOEMAsyncNotifyCallback::EvaluateReply(reinterpret_cast<const BYTE*>(reply.c_str()),
                                                          static_cast<ULONG>((reply.size() + 1) * 2), c.previous),
              c.expected)
        << std::string(reply.begin(), reply.end());
  }
  // With no data at all the previous result is kept.
  EXPECT_EQ(CPrintOEMAsyncNotifyCallback::EvaluateReply(nullptr, 0, 1), 1u);
  // The reply's size bounds the reading, terminated or not.
  const std::u16string cut = u"<CustomUI>OK";
  // The 20 bytes cover ten characters, exactly <CustomUI>, so the OK behind them must not be seen.
  // The result is 0 although the previous one was 1.
  EXPECT_EQ(CPrintOEMAsyncNotifyCallback::EvaluateReply(reinterpret_cast<const BYTE*>(cut.c_str()), 20, 1), 0u);
}

TEST(AsyncPrintUIRequestTest, TheDataObjectLendsItsCopyWhileReferenced) {
  WCHAR buffer[CQXCommon::AsyncRequestChars] = {};
  buffer[0] = u'<';
  auto* data = new CPrintOEMAsyncNotifyDataObject(buffer, ASYNC_BROWSER_NOTIFICATION_TYPE);
  BYTE* bytes = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  // The size pointer is required: without it the call is refused and no data is lent.
  EXPECT_EQ(data->AcquireData(&bytes, nullptr, &type), E_INVALIDARG);
  ASSERT_EQ(data->AcquireData(&bytes, &size, &type), S_OK);
  EXPECT_EQ(size, 1155u);
  EXPECT_EQ(bytes[0], '<');
  // The address must differ from the caller's buffer, which proves that the object holds its own
  // copy.
  EXPECT_NE(reinterpret_cast<const void*>(bytes), reinterpret_cast<const void*>(buffer));
  EXPECT_TRUE(IsEqualGUID(*type, ASYNC_BROWSER_NOTIFICATION_TYPE));
  EXPECT_EQ(data->ReleaseData(), S_OK);
  void* other = nullptr;
  EXPECT_EQ(data->QueryInterface(IID_IPrintAsyncNotifyCallback, &other), E_NOINTERFACE);
  EXPECT_EQ(data->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  // Read straight after the refused call, before another call can change the thread's last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The count reaches 0 with this one release, so acquiring and releasing the data left no extra
  // reference behind.
  EXPECT_EQ(data->Release(), 0u);
}

// Gives each test an open printer P1 with launches and log messages cleared after the set-up, so
// that what a test finds there comes from its own calls.
class BrowserLaunchTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    AddPrinter(u"P1");
    printer = Open(u"P1");
    standin::ClearShellLaunches();
    TakeLogMessages();
  }
  void TearDown() override {
    standin::SetAsyncUIReply(standin::AsyncUIReply::RunEntryPoint);
    // The wait is a static member, so a shortened value would otherwise carry over into later
    // tests.
    CQXCommon::AsyncReplyWaitMilliseconds = 60000;
    ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    DriverPackageTest::TearDown();
  }

  static std::vector<std::u16string> LaunchedPrograms() {
    std::vector<std::u16string> programs;
    for (const standin::ShellLaunch& launch : standin::ShellLaunches()) programs.push_back(launch.program);
    return programs;
  }

  HANDLE printer = nullptr;
};

// The desktop runs the presentation library's entry point, which opens the address.
TEST_F(BrowserLaunchTest, TheDesktopOpensTheAddressAndSaysSo) {
  // Launch flag 0 takes the channel as long as the platform's major version is at least 6.
  EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(printer, 0, kAddress, 1), 1u);
  EXPECT_EQ(LaunchedPrograms(), std::vector<std::u16string>{kAddress});

  struct Case {
    standin::AsyncUIReply reply;
    DWORD expected;
  } cases[] = {{standin::AsyncUIReply::ReplyOk, 1},
               {standin::AsyncUIReply::ReplyCancel, 0},
               {standin::AsyncUIReply::CloseWithoutData, 0},
               {standin::AsyncUIReply::NoAnswer, 0}};
  // Without this the NoAnswer row would hold the test for the full 60,000 ms.
  CQXCommon::AsyncReplyWaitMilliseconds = 300;  // a desktop that never answers
  for (const Case& c : cases) {
    standin::SetAsyncUIReply(c.reply);
    EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(printer, 0, kAddress, 2), c.expected)
        << static_cast<int>(c.reply);
  }
  // The single launch is the one from the first call; the four replies above answer without
  // opening anything.
  EXPECT_EQ(LaunchedPrograms().size(), 1u);
}

// Launch flag 1 opens the browser from the job itself, as on older systems; no request is sent.
TEST_F(BrowserLaunchTest, TheJobOpensTheBrowserItselfWhenAsked) {
  // A request would now be answered with Cancel and give 0, so the 1 expected below can come only
  // from the direct launch.
  standin::SetAsyncUIReply(standin::AsyncUIReply::ReplyCancel);
  EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(printer, 1, kAddress, 1), 1u);
  EXPECT_EQ(LaunchedPrograms(), std::vector<std::u16string>{kAddress});
  // The null address reaches the browser launcher itself on this path, so the result is 0 but the
  // request branch's message must not appear in the log.
  EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(printer, 1, nullptr, 1), 0u);
  EXPECT_FALSE(Contains(TakeLogMessages(), u"BrowserPath is NULL"));
}

TEST_F(BrowserLaunchTest, NoAddressOrNoPrinterSendsNothing) {
  // A request that was sent would be answered OK and give 1, so each 0 below shows that none went
  // out.
  standin::SetAsyncUIReply(standin::AsyncUIReply::ReplyOk);
  EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(printer, 0, nullptr, 1), 0u);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"BrowserPath is NULL"));
  // With a null printer handle no printer name can be read, and the launch stops before the
  // request is built.
  EXPECT_EQ(CQXCommon::LaunchBrowserByPrintEnvironment(nullptr, 0, kAddress, 1), 0u);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Printer Name or  Message is NULL"));
  EXPECT_TRUE(LaunchedPrograms().empty());
}

}  // namespace
