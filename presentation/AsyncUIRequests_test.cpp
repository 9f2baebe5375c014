#include "presentation/AsyncUIRequests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "common/diagnostics/ZLog.h"
#include "ZLogTestSupport.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "standin/Resources.h"

namespace {

// What the launchers were asked, and what they answer.
std::u16string g_url;
int g_defaultCalls = 0;
int g_registeredCalls = 0;
int g_answer = 1;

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
    EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, kRecording), c.reply) << c.mode;
    EXPECT_EQ(g_registeredCalls, c.registeredCalls);
    EXPECT_EQ(g_defaultCalls, 1 - c.registeredCalls);
    EXPECT_EQ(g_url, u"http://h/p");
  }
  EXPECT_EQ(std::u16string(AsyncUIRequests::ReplyOK), u"<![CDATA[OK]]>");
  EXPECT_EQ(std::u16string(AsyncUIRequests::ReplyCancel), u"<![CDATA[Cancel]]>");
}

TEST_F(LaunchBrowserRequest, WithoutABlockTheReplyIsCancel) {
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(nullptr, kRecording), AsyncUIRequests::ReplyCancel);
  EXPECT_EQ(g_defaultCalls + g_registeredCalls, 0);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"Entering EvtDlgAsyncUIEntryPointLaunchBrowser()");
  EXPECT_EQ(log[0].classAndMethod, u"EvtDlgAsyncUIEntryPointLaunchBrowser");
  EXPECT_EQ(log[1].message, u"Exiting EvtDlgAsyncUIEntryPointLaunchBrowser()");
}

TEST_F(LaunchBrowserRequest, AnAddressFillingItsFieldIsCutWithinIt) {
  // No terminator in the 260 characters, and the mode right behind them.
  _TBrowserLaunchBlock block = {};
  for (WCHAR& c : block.szUrl) c = u'a';
  block.dwBrowserMode = 0x00410041;
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, kRecording), AsyncUIRequests::ReplyOK);
  EXPECT_EQ(g_url, std::u16string(MAX_PATH - 1, u'a'));
}

TEST_F(LaunchBrowserRequest, AnExceptionIsCaughtAndGivesNoReply) {
  const AsyncUIRequests::BrowserLaunchers throwing = {&Throwing, &Throwing};
  const _TBrowserLaunchBlock block = Block(u"http://h/p", 2);
  EXPECT_EQ(AsyncUIRequests::LaunchBrowser(&block, throwing), nullptr);
  const auto log = zlogtest::TakeProcessLog();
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
  _TBrowserLaunchBlock block = Block(u"file:///C:/Windows/System32/cmd.exe", 0);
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
  zlogtest::TakeProcessLog();
  entry(nullptr);
  ZLogMessage(LogLevel::General, u"OcelviewExports", __LINE__, u"from the test program");
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front().module, u"Presentation");
  EXPECT_EQ(log.front().message, u"Entering EvtDlgAsyncUIEntryPointLaunchBrowser()");
  EXPECT_EQ(log.back().module, u"UIPlugin");
  EXPECT_EQ(log.back().message, u"from the test program");
  FreeLibrary(module);
}

}  // namespace
