// The rendering plug-in's COM surface as the core driver meets it: the class factory, the
// interfaces answered, the plug-in's information, the hook table, the optional methods, the
// printing mode and the PDEV's life cycle on a devmode the block exporter wrote.
#include "commonrenderextn/entry/IQXGL2RenderCB.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JobTestSupport.h"
#include "ProcessorTestSupport.h"
#include "common/devmode/TPrivateDm.h"
#include "commonrenderextn/entry/IQXGL2RenderCF.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "FailEachCall.h"

namespace {

// The core driver's helper as it answers QueryInterface, with a reference count to check.
class PublishedHelper : public outputtest::CRecordingDriverHelper {
 public:
  // Even IUnknown is refused here, so publishing succeeds only if the callbacks ask for the helper
  // interface itself.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IPrintOemDriverUni)) return E_NOINTERFACE;
    *ppv = static_cast<IPrintOemDriverUni*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  // The first reference belongs to the test. A count of 2 therefore means the callbacks hold
  // exactly one, and 1 means they hold none. Release never deletes, as the helper lives on the
  // stack or in the fixture.
  ULONG references = 1;
};

// An object that is no helper.
class NoHelper : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the object lives on the stack and nothing may delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

constexpr CLSID kOtherClass = {0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xED}};
// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}: the UI plug-in's interface.
constexpr IID kUiPluginInterface = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};

// Takes the path of a COM client: class object first, then the instance. The factory is released
// at once, since the callbacks do not depend on it. The caller owns the one reference returned and
// must release it.
IPrintOemUni3* NewCallbacks() {
  void* factory = nullptr;
  EXPECT_EQ(IQXGL2RenderCF::GetClassObject(CLSID_OEMRENDER, IID_IClassFactory, &factory), S_OK);
  void* callbacks = nullptr;
  EXPECT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IPrintOemUni3, &callbacks), S_OK);
  static_cast<IClassFactory*>(factory)->Release();
  return static_cast<IPrintOemUni3*>(callbacks);
}

TEST(RenderClassFactoryTest, OnlyTheRenderingClassIsServed) {
  // A non-null start value makes the later null check prove that the refusal cleared the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(IQXGL2RenderCF::GetClassObject(kOtherClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(IQXGL2RenderCF::GetClassObject(CLSID_OEMRENDER, IID_IClassFactory, nullptr), E_POINTER);
  // The class is right, but the object asked here is the factory, which does not answer the
  // plug-in's own interface.
  EXPECT_EQ(IQXGL2RenderCF::GetClassObject(CLSID_OEMRENDER, IID_IPrintOemUni, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

TEST(RenderClassFactoryTest, FactoryRefusesAggregationAndUnknownInterfaces) {
  void* factory = nullptr;
  ASSERT_EQ(IQXGL2RenderCF::GetClassObject(CLSID_OEMRENDER, IID_IUnknown, &factory), S_OK);
  auto* cf = static_cast<IClassFactory*>(factory);
  // Any non-null outer object will do, because aggregation is refused before the outer is used.
  NoHelper outer;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(cf->CreateInstance(&outer, IID_IPrintOemUni3, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(cf->CreateInstance(nullptr, IID_IPrintOemUni3, nullptr), E_POINTER);
  // Here the callbacks object is created and then refuses the interface, so the factory has to
  // drop it again.
  EXPECT_EQ(cf->CreateInstance(nullptr, kUiPluginInterface, &object), E_NOINTERFACE);
  EXPECT_EQ(cf->QueryInterface(IID_IClassFactory, nullptr), E_INVALIDARG);
  // Zero shows that GetClassObject left only the caller's reference and that the refused calls
  // added none.
  EXPECT_EQ(cf->Release(), 0u);
}

TEST(RenderClassFactoryTest, OnlyTheServerLockKeepsTheLibrary) {
  IPrintOemUni3* callbacks = NewCallbacks();
  ASSERT_NE(callbacks, nullptr);
  // The callbacks object is alive at this point and yet S_OK is expected: only LockServer calls
  // count.
  EXPECT_EQ(IQXGL2RenderCF::CanUnloadNow(), S_OK);
  // This factory is on the stack, so it must never be released: a count of zero would delete it.
  // The lock count is shared by the whole library, so each lock needs its unlock or later tests
  // would see it.
  IQXGL2RenderCF factory;
  factory.LockServer(TRUE);
  EXPECT_EQ(IQXGL2RenderCF::CanUnloadNow(), S_FALSE);
  factory.LockServer(FALSE);
  EXPECT_EQ(IQXGL2RenderCF::CanUnloadNow(), S_OK);
  callbacks->Release();
}

TEST(RenderCallbacksTest, AnswersTheRenderingInterfacesOnly) {
  IPrintOemUni3* callbacks = NewCallbacks();
  for (const IID& iid : {IID_IUnknown, IID_IPrintOemUni, IID_IPrintOemUni2, IID_IPrintOemUni3}) {
    void* object = nullptr;
    EXPECT_EQ(callbacks->QueryInterface(iid, &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(callbacks));
    // Balances the reference the successful query added, which is what lets the last Release of
    // the test reach zero.
    callbacks->Release();
  }
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(callbacks->QueryInterface(kUiPluginInterface, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Clears the thread's last error, so that the value read below can only come from the refused
  // call.
  SetLastError(0);
  EXPECT_EQ(callbacks->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(callbacks->Release(), 0u);
}

struct InfoCase {
  const char* name;
  DWORD mode;
  DWORD size;
  HRESULT result;
  DWORD needed;  // 99: left as it was
  DWORD value;   // 0: not written
};

const InfoCase kInfoCases[] = {
    {"Signature", 1, 4, S_OK, 4, 0x51585549},
    {"InterfaceVersion", 2, 4, S_OK, 4, 0x10000},
    {"Version", 3, 4, S_OK, 4, 1},
    {"WrongSizeTellsTheSize", 1, 8, E_FAIL, 4, 0},
    {"UnknownMode", 4, 4, E_FAIL, 99, 0},
};

class GetInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(GetInfoTest, AnswersItsThreeValues) {
  const InfoCase& c = GetParam();
  IPrintOemUni3* callbacks = NewCallbacks();
  // Two values, because the wrong-size case announces 8 bytes and the buffer must really be that
  // large.
  DWORD buffer[2] = {};
  // 99 is no size GetInfo reports, so finding it again proves that an unknown mode wrote nothing.
  DWORD needed = 99;
  EXPECT_EQ(callbacks->GetInfo(c.mode, buffer, c.size, &needed), c.result);
  EXPECT_EQ(needed, c.needed);
  EXPECT_EQ(buffer[0], c.value);
  callbacks->Release();
}

INSTANTIATE_TEST_SUITE_P(Table, GetInfoTest, ::testing::ValuesIn(kInfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCallbacksTest, GetInfoNeedsItsBuffers) {
  IPrintOemUni3* callbacks = NewCallbacks();
  DWORD value = 0;
  DWORD needed = 0;
  EXPECT_EQ(callbacks->GetInfo(1, nullptr, 4, &needed), E_FAIL);
  EXPECT_EQ(callbacks->GetInfo(1, &value, 4, nullptr), E_FAIL);
  callbacks->Release();
}

TEST(RenderCallbacksTest, EnableDriverHandsOverTheHookTable) {
  IPrintOemUni3* callbacks = NewCallbacks();
  DRVENABLEDATA ded{};
  EXPECT_EQ(callbacks->EnableDriver(0x20000, sizeof(ded), &ded), E_FAIL);
  // 15 is one byte short of the 16 that DRVENABLEDATA takes with 64-bit pointers: two 4-byte
  // members and one pointer.
  EXPECT_EQ(callbacks->EnableDriver(0x10000, 15, &ded), E_FAIL);
  EXPECT_EQ(callbacks->EnableDriver(0x10000, 16, nullptr), E_FAIL);
  ASSERT_EQ(callbacks->EnableDriver(0x10000, 16, &ded), S_OK);
  EXPECT_EQ(ded.iDriverVersion, 0x10000u);
  ASSERT_EQ(ded.c, 23u);
  std::vector<ULONG> indexes;
  for (ULONG i = 0; i < ded.c; ++i) {
    indexes.push_back(ded.pdrvfn[i].iFunc);
    EXPECT_NE(ded.pdrvfn[i].pfn, nullptr);
  }
  // The order is compared as well as the content, so a hook added, dropped or moved in the table
  // must be changed here and in the count of 23 too.
  EXPECT_EQ(indexes, (std::vector<ULONG>{12, 19, 18, 20, 70, 69, 74, 71, 68, 23, 14, 15,
                                         16, 17, 31, 33, 32, 24, 35, 34, 58, 57, 37}));
  callbacks->Release();
}

TEST(RenderCallbacksTest, OptionalMethodsByExactName) {
  IPrintOemUni3* callbacks = NewCallbacks();
  // The names sit in writable arrays because the method takes a non-const PSTR. The longest,
  // "GetPDEVAdjustment", needs 18 of the 20 characters with its terminator.
  char names[][20] = {"GetPDEVAdjustment", "SetBandSize", "WritePrinter", "setbandsize", "DownloadPattern", ""};
  const HRESULT expected[] = {S_OK, S_OK, S_OK, S_FALSE, S_FALSE, S_FALSE};
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(callbacks->GetImplementedMethod(names[i]), expected[i]) << i;
  EXPECT_EQ(callbacks->GetImplementedMethod(nullptr), S_FALSE);
  callbacks->Release();
}

// The count runs 1, then 2 after the first publishing, still 2 after the second, 1 after
// DisableDriver, 2 after publishing again, and 1 once the callbacks are deleted. Both ways of
// giving up the helper are thus covered.
TEST(RenderCallbacksTest, PublishingKeepsOneHelperReference) {
  PublishedHelper helper;
  NoHelper notAHelper;
  IPrintOemUni3* callbacks = NewCallbacks();
  EXPECT_EQ(callbacks->PublishDriverInterface(nullptr), E_FAIL);
  EXPECT_EQ(callbacks->PublishDriverInterface(&notAHelper), E_FAIL);
  EXPECT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  EXPECT_EQ(helper.references, 2u);
  EXPECT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  EXPECT_EQ(helper.references, 2u);
  EXPECT_EQ(callbacks->DisableDriver(), S_OK);
  EXPECT_EQ(helper.references, 1u);
  EXPECT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  callbacks->Release();
  EXPECT_EQ(helper.references, 1u);
}

// Null arguments are enough, as these methods answer without looking at them.
TEST(RenderCallbacksTest, UnusedMethodsAreNotImplemented) {
  IPrintOemUni3* callbacks = NewCallbacks();
  EXPECT_EQ(callbacks->CommandCallback(nullptr, 0, 0, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(callbacks->FilterGraphics(nullptr, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(callbacks->DownloadPattern(nullptr, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(callbacks->MemoryUsage(nullptr, nullptr), E_NOTIMPL);
  callbacks->Release();
}

TEST(RenderCallbacksTest, WritePrinterWithoutBytesWritesNothing) {
  IPrintOemUni3* callbacks = NewCallbacks();
  DEVOBJ pdev{};
  // The 7 must survive both calls, which shows that the count is not even set to zero.
  DWORD written = 7;
  EXPECT_EQ(callbacks->WritePrinter(&pdev, nullptr, 10, &written), S_OK);
  EXPECT_EQ(callbacks->WritePrinter(nullptr, &written, 4, &written), S_OK);
  EXPECT_EQ(written, 7u);
  callbacks->Release();
}

TEST(RenderCallbacksTest, DefaultDevmodeInAShortBufferFails) {
  IPrintOemUni3* callbacks = NewCallbacks();
  // The 0xAB filling reveals a partial write: after the failure all 100 bytes must still hold it.
  std::vector<BYTE> block(100, 0xAB);
  OEMDMPARAM param{};
  param.cbSize = sizeof(param);
  param.hPrinter = reinterpret_cast<HANDLE>(1);
  param.pOEMDMOut = block.data();
  param.cbBufSize = static_cast<DWORD>(block.size());
  EXPECT_EQ(callbacks->DevMode(OEMDM_DEFAULT, &param), E_FAIL);
  EXPECT_EQ(block, std::vector<BYTE>(100, 0xAB));
  // The size query passes no output buffer; the answer comes back in cbBufSize.
  OEMDMPARAM size{};
  size.cbSize = sizeof(size);
  size.hPrinter = reinterpret_cast<HANDLE>(1);
  EXPECT_EQ(callbacks->DevMode(OEMDM_SIZE, &size), S_OK);
  EXPECT_EQ(size.cbBufSize, static_cast<DWORD>(PRIVATEDM_SIZE));
  callbacks->Release();
}

// The PDEV's life on the callbacks, on a printer of the test.
class RenderPdevTest : public jobtest::PrinterWithRollsTest {
 protected:
  void SetUp() override {
    PrinterWithRollsTest::SetUp();
    settings = jobtest::JobSettings();
    callbacks = NewCallbacks();
  }
  void TearDown() override {
    // The job processor has to go while the callbacks and the base fixture's printer still exist,
    // so the base TearDown comes last. Tests whose enable failed have a null pdevOEM and skip
    // this.
    if (pdev.pdevOEM) callbacks->DisablePDEV(&pdev);
    callbacks->Release();
    PrinterWithRollsTest::TearDown();
  }

  // Plays the core driver's part: it builds the PDEV from the current settings, calls EnablePDEV
  // and stores the returned processor. Settings must be changed before this call. It overwrites
  // pdev, so a test that still needs an earlier processor must copy pdev first.
  HRESULT Enable() {
    devmode.Write(settings);
    pdev = rendertest::PdevOf(devmode, printer);
    PDEVOEM oem = nullptr;
    const HRESULT result =
        callbacks->EnablePDEV(&pdev, name, 0, nullptr, sizeof(gdi), &gdi, sizeof(devinfo), &devinfo, &unidrv, &oem);
    // Stored on failure too. As oem starts as null, a failed enable that set nothing leaves
    // TearDown nothing to delete.
    pdev.pdevOEM = oem;
    return result;
  }
  // Null until Enable has succeeded, so tests check the result of Enable before using it.
  CPrintJobProcessor* Processor() const { return static_cast<CPrintJobProcessor*>(pdev.pdevOEM); }

  rendertest::TestDevmode devmode;
  rendertest::Settings settings;
  DEVOBJ pdev{};
  WCHAR name[3] = u"P1";
  PublishedHelper helper;
  DRVENABLEDATA unidrv{0x10000, 0, nullptr};
  GDIINFO gdi = processortest::LetterGdiInfo();
  DEVINFO devinfo{};
  IPrintOemUni3* callbacks = nullptr;
};

TEST_F(RenderPdevTest, EnablePdevNeedsThePublishedHelper) {
  SetLastError(0);
  EXPECT_EQ(Enable(), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(pdev.pdevOEM, nullptr);
}

TEST_F(RenderPdevTest, ObjectModeJobHooksTheDrawingCalls) {
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  ASSERT_EQ(Enable(), S_OK);
  ASSERT_NE(Processor(), nullptr);
  EXPECT_EQ(Processor()->GetState(), static_cast<DWORD>(JobState_PdevEnabled));
  DWORD hooks = 0;
  EXPECT_EQ(callbacks->DriverDMS(&pdev, &hooks, sizeof(hooks), nullptr), S_OK);
  EXPECT_EQ(hooks, 0x3A5EBu);
  // DriverDMS also moves the job on, from JobState_PdevEnabled to JobState_NoDocument.
  EXPECT_EQ(Processor()->GetState(), static_cast<DWORD>(JobState_NoDocument));
}

TEST_F(RenderPdevTest, SleekModeJobLeavesTheDrawingToTheCoreDriver) {
  // Must be set before Enable, which writes the settings into the devmode. This value selects
  // raster printing.
  settings.enums[EKeyEnum_LfSendJobAsBitmap] = 2;
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  ASSERT_EQ(Enable(), S_OK);
  // Starting from 7 shows that DriverDMS really writes 0, although it returns E_FAIL.
  DWORD hooks = 7;
  EXPECT_EQ(callbacks->DriverDMS(&pdev, &hooks, sizeof(hooks), nullptr), E_FAIL);
  EXPECT_EQ(hooks, 0u);
  EXPECT_EQ(callbacks->DriverDMS(&pdev, nullptr, 4, nullptr), E_FAIL);
}

TEST_F(RenderPdevTest, AdjustmentsPassTheirAnswersOn) {
  BOOL done = 7;
  DWORD out[4] = {};
  devmode.Write(settings);
  // The PDEV is built without EnablePDEV: adjustments are answered with the published helper and
  // the devmode, before a job processor exists.
  pdev = rendertest::PdevOf(devmode, printer);
  EXPECT_EQ(callbacks->GetPDEVAdjustment(&pdev, 4, out, 8, &done), E_FAIL);
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  EXPECT_EQ(callbacks->GetPDEVAdjustment(&pdev, 4, out, 8, &done), S_OK);
  EXPECT_EQ(done, TRUE);
  // An adjustment type the plug-in does not handle gives S_FALSE, distinct from the E_FAIL of a
  // missing helper above.
  EXPECT_EQ(callbacks->GetPDEVAdjustment(&pdev, 32, out, 8, &done), S_FALSE);
}

TEST_F(RenderPdevTest, BandSizeOfAPageAndItsRefusals) {
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  ASSERT_EQ(Enable(), S_OK);
  DWORD rows = 0;
  EXPECT_EQ(callbacks->SetBandSize(&pdev, 0, 1000, 1000, 5000, &rows), S_OK);
  // The band is smaller than both the page of 1000 rows and the allowed maximum of 5000.
  EXPECT_EQ(rows, 496u);
  EXPECT_EQ(callbacks->SetBandSize(&pdev, 0, 0, 1000, 5000, &rows), E_NOTIMPL);
  EXPECT_EQ(callbacks->SetBandSize(nullptr, 0, 1000, 1000, 5000, &rows), E_NOTIMPL);
  // A page of only 20 rows is refused as well, although none of its values is zero.
  EXPECT_EQ(callbacks->SetBandSize(&pdev, 0, 100, 20, 5000, &rows), E_NOTIMPL);
}

TEST_F(RenderPdevTest, ResetMovesTheJobToTheNewPdev) {
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  ASSERT_EQ(Enable(), S_OK);
  // Keeps hold of the first processor, because the second Enable overwrites pdev. Two processors
  // are alive from then on.
  DEVOBJ old = pdev;
  Processor()->SetState(JobState_BetweenPages);
  pdev.pdevOEM = nullptr;
  ASSERT_EQ(Enable(), S_OK);
  EXPECT_EQ(callbacks->ResetPDEV(&old, &pdev), S_OK);
  // Processor() is now the second one. Without the reset it would still be in
  // JobState_PdevEnabled, so this state can only have come from the old job.
  EXPECT_EQ(Processor()->GetState(), static_cast<DWORD>(JobState_BetweenPages));
  EXPECT_EQ(callbacks->DisablePDEV(&old), S_OK);
  EXPECT_EQ(old.pdevOEM, nullptr);
  SetLastError(0);
  // DisablePDEV has cleared old.pdevOEM, so there is no job left to move and the reset fails.
  EXPECT_EQ(callbacks->ResetPDEV(&old, &pdev), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// Out of memory at an allocation of a PDEV's enable or reset is answered to the core driver, never
// thrown at it: the method fails (or absorbs the failure) and the next run starts clean. The reset
// is swept whole; of the enable's many allocations about kEnableFaults spread over the road.
TEST_F(RenderPdevTest, EnableAndResetAnswerOutOfMemory) {
  constexpr uint64_t kEnableFaults = 40;
  ASSERT_EQ(callbacks->PublishDriverInterface(&helper), S_OK);
  ASSERT_EQ(Enable(), S_OK);
  // This processor stays alive through all runs as the source of each reset.
  DEVOBJ old = pdev;
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "ResetPDEV" : "EnablePDEV");
    const auto run = [&](uint64_t nth) {
      pdev = rendertest::PdevOf(devmode, printer);
      PDEVOEM oem = nullptr;
      const auto enable = [&] {
        return callbacks->EnablePDEV(&pdev, name, 0, nullptr, sizeof(gdi), &gdi, sizeof(devinfo), &devinfo, &unidrv,
                                     &oem);
      };
      // For the reset, the new PDEV is enabled before the fault is armed, so that only the
      // allocations of ResetPDEV are counted.
      if (reset) {
        EXPECT_EQ(enable(), S_OK);
      }
      HRESULT answer = S_OK;
      {
        // The fault is armed for this inner block only; the checks and the clean-up below must be
        // able to allocate.
        const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
        EXPECT_NO_THROW(answer = reset ? callbacks->ResetPDEV(&old, &pdev) : enable());
      }
      // S_OK is allowed because a failed allocation may be absorbed, or nth may lie beyond the
      // last one.
      EXPECT_TRUE(answer == S_OK || answer == E_FAIL) << std::hex << answer;
      pdev.pdevOEM = oem;
      // Each run deletes what it made, or processors would pile up over the sweep.
      if (pdev.pdevOEM) callbacks->DisablePDEV(&pdev);
    };
    standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, run, reset ? 0 : kEnableFaults);
  }
  // Gives the first processor back to TearDown, which disables only pdev; otherwise it would leak.
  pdev = old;
}

}  // namespace
