// Asynchronous UI requests on a notification channel: what the print-UI host reads from a request,
// how it answers under each setting, and which libraries it refuses to run.
#include "AsyncNotifyChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include "AsyncReplyData.h"
#include "AsyncUIHost.h"
#include "SpoolerTestSupport.h"
#include "standin/AsyncUI.h"

namespace {

constexpr PrintAsyncNotificationType kType = {
    0xF6853F92, 0xEB31, 0x4E23, {0xB6, 0xE7, 0xFD, 0x69, 0x05, 0x61, 0x53, 0xF0}};

// Lays a request out as the host reads it: the text, its terminating zero, then the raw data. The
// text "ab" with two data bytes gives (2 + 1) * 2 + 2 = 8 bytes.
std::vector<BYTE> RequestBytes(const std::u16string& text, const std::vector<BYTE>& data) {
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// The request without its terminating zero.
std::vector<BYTE> Unterminated(const std::vector<BYTE>& bytes) {
  // Takes off one character, which is the zero only when no data follows the text; input shorter
  // than that gives an empty result instead of a wrapped size.
  const size_t kept = bytes.size() >= sizeof(char16_t) ? bytes.size() - sizeof(char16_t) : 0;
  return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
}

std::u16string Request(const std::u16string& library, const std::u16string& entryPoint) {
  return u"<?xml version=\"1.0\" ?><asyncPrintUIRequest><v1><requestOpen><customData dll=\"" + library +
         u"\" entrypoint=\"" + entryPoint + u"\" bidi=\"true\"></customData></requestOpen></v1></asyncPrintUIRequest>";
}

// Records what reaches the driver's side of the channel.
class RecordingCallback : public IPrintAsyncNotifyCallback {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Never deletes, since the callback lives on the test's stack; the count can therefore still be
  // read after the channel has gone.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  // Runs on the answering thread. The promise can be set only once, so a second answer to the same
  // request would throw instead of passing unnoticed.
  HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject* data) override {
    BYTE* bytes = nullptr;
    ULONG size = 0;
    PrintAsyncNotificationType* type = nullptr;
    EXPECT_EQ(data->AcquireData(&bytes, &size, &type), S_OK);
    EXPECT_TRUE(IsEqualGUID(*type, kType));
    std::u16string text(reinterpret_cast<const char16_t*>(bytes));
    // The size counts the terminating zero: a two-character reply has to report 6 bytes.
    EXPECT_EQ(size, (text.size() + 1) * sizeof(char16_t));
    data->ReleaseData();
    heard.set_value(u"reply:" + text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel*, IPrintAsyncNotifyDataObject* data) override {
    heard.set_value(data ? u"closed with data" : u"closed");
    return S_OK;
  }

  // Starts with the test's own reference, so a count back at 1 means the channel has returned what
  // it took.
  std::atomic<ULONG> references{1};
  std::promise<std::u16string> heard;
};

class AsyncNotifyChannelTest : public spooler_test::InstalledPrinterTest {
 protected:
  void TearDown() override {
    // The setting outlives the test that makes it, so it is put back here and cannot decide the
    // answers of the next test.
    standin::SetAsyncUIReply(standin::AsyncUIReply::RunEntryPoint);
    InstalledPrinterTest::TearDown();
  }

  // Sends a request and answers what the callback heard, or "nothing" after a short wait.
  std::u16string Exchange(const std::vector<BYTE>& request) {
    RecordingCallback callback;
    std::future<std::u16string> heard = callback.heard.get_future();
    IPrintAsyncNotifyChannel* channel = nullptr;
    PrintAsyncNotificationType type = kType;
    EXPECT_EQ(Router()(printer.c_str(), &type, kPerUser, kBiDirectional, &callback, &channel), S_OK);
    // The data object is built from text, so the request's bytes are packed two to a character,
    // with the zero inside the text and the data behind it kept as they are. An odd last byte
    // would be dropped.
    std::u16string text(request.size() / 2, u'\0');
    std::memcpy(text.data(), request.data(), text.size() * 2);
    auto* data = new spoolss::AsyncReplyData(text, kType);
    EXPECT_EQ(channel->SendNotification(data), S_OK);
    // Released while the answer may still be pending, which holds only because SendNotification
    // has copied the bytes.
    data->Release();
    std::u16string result =
        heard.wait_for(std::chrono::seconds(heardWithin)) == std::future_status::ready ? heard.get() : u"nothing";
    channel->Release();
    // The answering thread gives its references back when it ends.
    for (int i = 0; i < 200 && callback.references != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above lasts at most about 200 * 5 ms, one second. The callback is a local of this
    // function, so a reference still held here would be left pointing at a dead object.
    EXPECT_EQ(callback.references, 1u);
    return result;
  }

  // Fetches the function by name from the loaded library, as a caller without an import of it
  // would. The library is not freed, so the pointer stays valid for the whole test.
  static PFN_RouterCreatePrintAsyncNotificationChannel Router() {
    HMODULE module = LoadLibraryW(u"spoolss.dll");
    EXPECT_NE(module, nullptr);
    return reinterpret_cast<PFN_RouterCreatePrintAsyncNotificationChannel>(
        reinterpret_cast<void*>(GetProcAddress(module, "RouterCreatePrintAsyncNotificationChannel")));
  }

  // Seconds to wait for the callback. A request that is answered ends the wait early; only one
  // that stays unanswered uses all of it.
  int heardWithin = 10;
};

TEST(AsyncUIHostTest, ReadsTheLibraryTheEntryPointAndTheDataBehindTheText) {
  const std::vector<BYTE> block = {1, 2, 3, 4};
  auto parsed = spoolss::AsyncUIHost::ParseRequest(RequestBytes(Request(u"ocelview.dll", u"Entry"), block));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->library, u"ocelview.dll");
  EXPECT_EQ(parsed->entryPoint, u"Entry");
  // Four bytes went in, yet the parsed block has the minimum size: short data is filled up, and
  // the fifth byte checked below is a zero.
  ASSERT_EQ(parsed->data.size(), spoolss::AsyncUIHost::MinimumDataBytes);
  EXPECT_EQ(std::vector<BYTE>(parsed->data.begin(), parsed->data.begin() + 5), (std::vector<BYTE>{1, 2, 3, 4, 0}));

  // Each entry breaks one condition of a readable request. In "attribute outside the element" the
  // entry point is present but belongs to the inner x element, so it must not count for
  // customData.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } refused[] = {
      {"no terminating zero", Unterminated(RequestBytes(Request(u"a.dll", u"E"), {}))},
      {"no entry point", RequestBytes(u"<customData dll=\"a.dll\" bidi=\"true\"></customData>", {})},
      {"empty entry point", RequestBytes(Request(u"a.dll", u""), {})},
      {"attribute outside the element", RequestBytes(u"<customData dll=\"a.dll\"><x entrypoint=\"E\"/>", {})},
      {"no customData", RequestBytes(u"<customUI dll=\"a.dll\" entrypoint=\"E\"/>", {})},
      {"odd byte count", {'<'}},
  };
  for (const Case& c : refused) EXPECT_FALSE(spoolss::AsyncUIHost::ParseRequest(c.bytes)) << c.what;
}

TEST_F(AsyncNotifyChannelTest, TheSettingChoosesTheDesktopsAnswer) {
  const std::vector<BYTE> request = RequestBytes(Request(u"ocelview.dll", u"Entry"), std::vector<BYTE>(524));
  standin::SetAsyncUIReply(standin::AsyncUIReply::ReplyOk);
  EXPECT_EQ(Exchange(request), u"reply:" + spoolss::AsyncUIHost::ReplyDocument(u"<![CDATA[OK]]>"));
  standin::SetAsyncUIReply(standin::AsyncUIReply::ReplyCancel);
  EXPECT_EQ(Exchange(request), u"reply:" + spoolss::AsyncUIHost::ReplyDocument(u"<![CDATA[Cancel]]>"));
  standin::SetAsyncUIReply(standin::AsyncUIReply::CloseWithoutData);
  EXPECT_EQ(Exchange(request), u"closed");
  standin::SetAsyncUIReply(standin::AsyncUIReply::NoAnswer);
  // Silence can only be shown by waiting the full time, so the wait is cut from ten seconds to
  // one.
  heardWithin = 1;
  EXPECT_EQ(Exchange(request), u"nothing");
}

// Only a library of the printer's own driver runs, found by its bare name.
TEST_F(AsyncNotifyChannelTest, LibrariesOutsideThePrintersDriverNeverRun) {
  // GetProcAddress is a real export of kernel32.dll, so that case would find its entry point if
  // the library were not refused first. The two paths end in the name of a driver file, which
  // shows that a matching last part is not enough.
  for (const char16_t* library : {u"kernel32.dll", u"..\\UNIDRV.DLL", u"C:\\staging\\x\\UNIDRV.DLL", u"nosuch.dll"}) {
    SCOPED_TRACE(std::string(library, library + std::char_traits<char16_t>::length(library)));
    EXPECT_EQ(Exchange(RequestBytes(Request(library, u"GetProcAddress"), {})), u"closed");
  }
  // A driver file that is no library, or lacks the entry point, closes the channel too.
  EXPECT_EQ(Exchange(RequestBytes(Request(u"QXI40.INI", u"Entry"), {})), u"closed");
}

TEST_F(AsyncNotifyChannelTest, RefusesWhatCannotBeAnswered) {
  RecordingCallback callback;
  PrintAsyncNotificationType type = kType;
  // A value that is not null, so the check below proves that a refused call clears the caller's
  // pointer and does not merely leave it alone.
  IPrintAsyncNotifyChannel* channel = reinterpret_cast<IPrintAsyncNotifyChannel*>(1);
  EXPECT_EQ(Router()(printer.c_str(), &type, kPerUser, kBiDirectional, &callback, nullptr), E_POINTER);
  EXPECT_EQ(Router()(printer.c_str(), &type, kPerUser, kUniDirectional, &callback, &channel), E_INVALIDARG);
  EXPECT_EQ(channel, nullptr);
  EXPECT_EQ(Router()(printer.c_str(), &type, kPerUser, kBiDirectional, nullptr, &channel), E_INVALIDARG);
  EXPECT_EQ(Router()(nullptr, &type, kPerUser, kBiDirectional, &callback, &channel), E_INVALIDARG);
  EXPECT_EQ(Router()(printer.c_str(), nullptr, kPerUser, kBiDirectional, &callback, &channel), E_INVALIDARG);
  EXPECT_EQ(Router()(u"No such printer", &type, kPerUser, kBiDirectional, &callback, &channel),
            HRESULT_FROM_WIN32(ERROR_INVALID_PRINTER_NAME));

  ASSERT_EQ(Router()(printer.c_str(), &type, kPerUser, kBiDirectional, &callback, &channel), S_OK);
  PrintAsyncNotificationType other = kType;
  // Changes the lowest bit alone, 0xF6853F92 to 0xF6853F93, so the refusal shows that a nearly
  // equal type is not accepted.
  other.Data1 ^= 1;
  auto* foreign = new spoolss::AsyncReplyData(u"x", other);
  // Must come before CloseChannel: a closed channel answers E_FAIL before it looks at the type,
  // which would hide this result.
  EXPECT_EQ(channel->SendNotification(foreign), E_INVALIDARG);
  EXPECT_EQ(channel->SendNotification(nullptr), E_INVALIDARG);
  EXPECT_EQ(channel->CloseChannel(nullptr), S_OK);
  auto* data = new spoolss::AsyncReplyData(u"x", kType);
  // The data has the right type this time, so the closed channel is the only reason left to fail.
  EXPECT_EQ(channel->SendNotification(data), E_FAIL);
  data->Release();
  foreign->Release();
  channel->Release();
  // Needs no waiting loop, unlike Exchange: every send was refused before a thread was started, so
  // the Release above dropped the last reference and the channel gave the callback back at once.
  // The refused router calls must not have kept a reference either.
  EXPECT_EQ(callback.references, 1u);
}

}  // namespace
