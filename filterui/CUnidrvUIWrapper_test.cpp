// A wrapper whose core library was never loaded: no export is forwarded, each answers 0 and says
// which entry point is missing; the private capability needs no core library.
#include "filterui/CUnidrvUIWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "FilterTestSupport.h"
#include "filterui/CFilterUISettingsManager.h"
#include "filterui/FilterDevmode.h"
#include "standin/Faults.h"

namespace {

TEST(CUnidrvUIWrapperTest, MissingEntryPointsAnswerZero) {
  CUnidrvUIWrapper wrapper;
  // A set info pointer sends DrvDocumentPropertySheets down its forwarding branch; null with a
  // zero lParam would answer -1 instead of the 0 expected here.
  PROPSHEETUI_INFO info{};
  // Each name serves twice, as the method in the log and as the tail of the pointer's name, so it
  // has to match both spellings. Casting to uintptr_t lets DWORD, BOOL, LONG and INT results share
  // one function type. The capability index is 1 because the private index would be answered
  // without the library.
  const std::vector<std::pair<std::u16string, std::function<uintptr_t()>>> exports = {
      {u"DrvSplDeviceCaps", [&] { return wrapper.DrvSplDeviceCaps(nullptr, nullptr, 1, nullptr, 0, nullptr); }},
      {u"DevQueryPrintEx", [&] { return static_cast<uintptr_t>(wrapper.DevQueryPrintEx(nullptr)); }},
      {u"DrvConvertDevMode",
       [&] { return static_cast<uintptr_t>(wrapper.DrvConvertDevMode(nullptr, nullptr, nullptr, nullptr, 0)); }},
      {u"DrvDeviceCapabilities", [&] { return wrapper.DrvDeviceCapabilities(nullptr, nullptr, 1, nullptr, nullptr); }},
      {u"DrvDevicePropertySheets", [&] { return static_cast<uintptr_t>(wrapper.DrvDevicePropertySheets(&info, 0)); }},
      {u"DrvDocumentEvent",
       [&] { return static_cast<uintptr_t>(wrapper.DrvDocumentEvent(nullptr, nullptr, 0, 0, nullptr, 0, nullptr)); }},
      {u"DrvDocumentPropertySheets",
       [&] { return static_cast<uintptr_t>(wrapper.DrvDocumentPropertySheets(&info, 0)); }},
      {u"DrvDriverEvent", [&] { return static_cast<uintptr_t>(wrapper.DrvDriverEvent(0, 0, nullptr, 0)); }},
      {u"DrvPrinterEvent", [&] { return static_cast<uintptr_t>(wrapper.DrvPrinterEvent(nullptr, 0, 0, 0)); }},
      {u"DrvQueryColorProfile",
       [&] {
         return static_cast<uintptr_t>(wrapper.DrvQueryColorProfile(nullptr, nullptr, 0, nullptr, nullptr, nullptr));
       }},
      {u"DrvQueryJobAttributes",
       [&] { return static_cast<uintptr_t>(wrapper.DrvQueryJobAttributes(nullptr, nullptr, 0, nullptr)); }},
      {u"DrvUpgradePrinter", [&] { return static_cast<uintptr_t>(wrapper.DrvUpgradePrinter(1, nullptr)); }},
  };
  // Drops what earlier tests logged, so the first row sees only its own lines.
  zlogtest::TakeProcessLog();
  for (const auto& [name, call] : exports) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(call(), 0u);
    const auto log = zlogtest::TakeProcessLog();
    EXPECT_TRUE(filtertest::Logged(log, u"CUnidrvUIWrapper::" + name, u"Function pointer m_fpfn" + name + u" is null"));
    // The exiting line is still written, because a null pointer makes Call return 0 and throws
    // nothing.
    EXPECT_TRUE(filtertest::Logged(log, u"CUnidrvUIWrapper::" + name, u"Exiting"));
  }
  // Checked outside the table: this method answers an HRESULT and writes no exiting line. The
  // untouched null shows that no object came with S_OK.
  void* object = nullptr;
  EXPECT_EQ(wrapper.DrvDllGetClassObject(IID_IUnknown, IID_IClassFactory, &object), S_OK);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), u"CUnidrvUIWrapper::DrvDllGetClassObject",
                                 u"Function pointer m_fpfnDllGetClassObject is null"));
}

TEST(CUnidrvUIWrapperTest, LoadWithoutAModuleFails) {
  CUnidrvUIWrapper wrapper;
  // Stops before the module's path is asked for, so no library is loaded.
  EXPECT_FALSE(wrapper.Load(nullptr));
  EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), u"CUnidrvUIWrapper::Load", u"hModule is NULL"));
}

TEST(CUnidrvUIWrapperTest, DocumentPropertiesWithoutHeader) {
  CUnidrvUIWrapper wrapper;
  EXPECT_EQ(wrapper.DrvDocumentPropertySheets(nullptr, 0), -1);
  EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), u"CUnidrvUIWrapper::DrvDocumentPropertySheets",
                                 u"Exiting; pDPHdr is NULL"));
}

TEST(CUnidrvUIWrapperTest, PrivateModesAreAnsweredWithoutTheCoreLibraryOnlyWithAnOutput) {
  CUnidrvUIWrapper wrapper;
  // The zeroed input has a dmDriverExtra of 0, too small for a private block, so no settings
  // manager is made and the private reply has to work without one.
  std::vector<BYTE> input(sizeof(DEVMODEW));
  reinterpret_cast<DEVMODEW*>(input.data())->dmSize = sizeof(DEVMODEW);
  // The filler differs from the byte expected below, so that byte can only have come from the
  // reply.
  std::vector<BYTE> output(400, 0xEE);
  DOCUMENTPROPERTYHEADER header{};
  header.pdmIn = reinterpret_cast<DEVMODEW*>(input.data());
  header.pdmOut = reinterpret_cast<DEVMODEW*>(output.data());
  header.cbOut = static_cast<DWORD>(output.size());
  header.fMode = 0x100A;
  // With no library loaded a forwarded call answers 0, so this 1 shows that the mode was answered
  // by the filter itself.
  EXPECT_EQ(wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 1);
  // A DEVMODEW takes 220 bytes, so this is the first byte behind the public part.
  EXPECT_EQ(output[220], 0x58);
  // 0x100B is no private mode: it goes to the (missing) core library.
  header.fMode = 0x100B;
  EXPECT_EQ(wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 0);
  header.fMode = 0x180A;
  // Both private branches require an output, so without one the mode is forwarded and meets the
  // missing entry point.
  header.pdmOut = nullptr;
  EXPECT_EQ(wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), u"CUnidrvUIWrapper::DrvDocumentPropertySheets",
                                 u"Function pointer m_fpfnDrvDocumentPropertySheets is null"));
}

}  // namespace

namespace {

// A call without UI whose header points into the struct's own two buffers. It must not be copied:
// the copy's header would still point into the original's vectors.
struct NoUiCall {
  std::vector<BYTE> input;
  std::vector<BYTE> output = std::vector<BYTE>(sizeof(DEVMODEW) + 8, 0);
  DOCUMENTPROPERTYHEADER header{};
  explicit NoUiCall(std::vector<BYTE> in) : input(std::move(in)) {
    header.pdmIn = filtertest::Public(input);
    header.pdmOut = filtertest::Public(output);
    header.cbOut = static_cast<DWORD>(output.size());
    header.fMode = DM_OUT_BUFFER;
    // Set by hand, since no core library is loaded to fill the output.
    header.pdmOut->dmSize = sizeof(DEVMODEW);
  }
};

TEST(CUnidrvUIWrapperTest, ForwardedCallTakesThePaperOfTheInputsPrivateSettings) {
  NoUiCall call(filtertest::DevmodeWithSettings(PRIVATEDM_SIZE + 12));
  // Paper 1 is DMPAPER_LETTER and 9 is DMPAPER_A4. Input and output both start at 1, so the 9
  // expected below can only come from the private settings.
  call.header.pdmIn->dmPaperSize = 1;
  call.header.pdmIn->dmPaperLength = 0;
  call.header.pdmOut->dmPaperSize = 1;
  CUnidrvUIWrapper wrapper;
  // The result is ignored: Call answers 0 for the missing library, yet the fix-up still runs on
  // the output, and that is what is measured.
  wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&call.header));
  EXPECT_EQ(call.header.pdmOut->dmPaperSize, 9);
  EXPECT_EQ(call.header.pdmOut->dmPaperLength, 2794);  // the letter page height of the settings
  // In tenths of a millimetre: 2100 is the 210 mm width of A4, and the 2794 above is 279.4 mm, or
  // 11 inches.
  EXPECT_EQ(call.header.pdmOut->dmPaperWidth, 2100);
}

// Memory running out while the input's settings are read runs on to the entry, which fails the
// call: the read never just answers false, which the forwarded call takes for a block without
// settings and so fixes up another paper.
TEST(CUnidrvUIWrapperTest, SettingsReadShortOfMemoryAreNeverTakenForNone) {
  std::vector<BYTE> input = filtertest::DevmodeWithSettings(PRIVATEDM_SIZE + 12);
  const _TPrivateDm* const block = PrivateBlockOf(filtertest::Public(input));
  ASSERT_NE(block, nullptr);
  // Fails the first allocation, then the second, and so on, until a pass ends without the fault
  // firing. If reading made three allocations, passes 1 to 3 would fire and pass 4 would run
  // undisturbed and end the loop.
  for (uint64_t nth = 1;; ++nth) {
    bool read = false;
    bool threw = false;
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      // Built inside the try block, so an allocation failing in the constructor counts as a throw
      // too.
      CFilterUISettingsManager manager;
      read = manager.Init(block);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    // Asked before disarming, so the answer belongs to this pass.
    const bool fired = standin::FaultFired();
    standin::DisarmFault();
    // The one outcome refused is false without an exception, which the caller would take for a
    // block that holds no settings.
    EXPECT_TRUE(read || threw) << "allocation " << nth;
    if (!fired) break;
  }
}

TEST(CUnidrvUIWrapperTest, UnusablePrivateBlocksAreLoggedAndGiveNoSettings) {
  CUnidrvUIWrapper wrapper;
  // Exactly PRIVATEDM_SIZE gets past the size test, which turns away only smaller values, and is
  // then refused by IsValidPrivateDevmode. That is why a log line is expected here, while a
  // devmode with no private part is passed over silently.
  NoUiCall exact(filtertest::DevmodeWithSettings(PRIVATEDM_SIZE));
  exact.header.pdmIn->dmPaperSize = 1;
  exact.header.pdmIn->dmPaperLength = 0;
  exact.header.pdmOut->dmPaperSize = 1;
  zlogtest::TakeProcessLog();
  wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&exact.header));
  // Without settings the output keeps paper 1, unlike the forwarded call above, which ends with 9.
  EXPECT_EQ(exact.header.pdmOut->dmPaperSize, 1);
  EXPECT_TRUE(filtertest::Logged(zlogtest::TakeProcessLog(), u"CUnidrvUIWrapper::DrvDocumentPropertySheets",
                                 u"pDPHdr->pdmIn Invalid"));

  // A signed block with right checksums that holds no settings.
  std::vector<BYTE> empty(sizeof(DEVMODEW) + PRIVATEDM_SIZE + 12);
  filtertest::Public(empty)->dmSize = sizeof(DEVMODEW);
  filtertest::Public(empty)->dmDriverExtra = PRIVATEDM_SIZE + 12;
  // The block takes the last PRIVATEDM_SIZE bytes, which leaves the 12 extra bytes between it and
  // the public part.
  InitializeEmptyPrivateDm(reinterpret_cast<_TPrivateDm*>(empty.data() + empty.size() - PRIVATEDM_SIZE));
  NoUiCall holdsNothing(empty);
  wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&holdsNothing.header));
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(filtertest::Logged(log, u"CUnidrvUIWrapper::DrvDocumentPropertySheets",
                                 u"Initializing the FilterUi Settings Manager Failed"));
  // One failure leaves two lines: Init names the step that failed, and its caller reports that no
  // settings could be read.
  EXPECT_TRUE(filtertest::Logged(log, u"CFilterUISettingsManager::Init", u"Init[Zoru private DEVMODE] Failed"));
}

}  // namespace
