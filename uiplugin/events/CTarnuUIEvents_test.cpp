/*
 * Sends CTarnuUIEvents the events of an application's device context and checks what comes back:
 * the result word, the options selected in the model and the devmode handed out. The first tests
 * use a bare object with null arguments or hand-made buffers. The fixture tests run on the sample
 * printer: DefaultDevmode builds a devmode whose public fields agree with the mirrors in its
 * block, a test changes a public field, CreateDC sends it in, and Current and KeyOf read the
 * outcome from the snapshot and the block. A devmode handed out goes back through Release. The
 * last test calls MergeFromPublicDevmode directly, without an event.
 */
#include "uiplugin/events/CTarnuUIEvents.h"

#include <gtest/gtest.h>
#include <winddiui.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/events/DocEventRecords.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

using controllertest::SamplePrinterTest;

// A core helper that records the options it is told.
class RecordingCoreHelper : public IPrintCoreHelper {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is constant because the tests hold the helper as a local or a fixture member; a
  // Release must not delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetOption(const DEVMODEW*, DWORD, PCSTR, PCSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOptions(PDEVMODEW, DWORD, BOOL, const PRINT_FEATURE_OPTION* pairs, DWORD count, PDWORD,
                                       PDWORD) override {
    // Copied into strings because the pairs belong to the caller. The list is not cleared between
    // calls, so a test sees the options of several calls in order.
    for (DWORD i = 0; i < count; ++i) options.push_back(std::string(pairs[i].pszFeature) + "=" + pairs[i].pszOption);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODEW*, DWORD, PCSTR, PCSTR**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODEW*, DWORD, PCSTR, PCSTR, const PRINT_FEATURE_OPTION**,
                                           DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR, PCSTR**, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR, PCWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR, PCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID, IUnknown*, DWORD, REFIID, LPVOID*) override {
    return E_NOTIMPL;
  }
  std::vector<std::string> options;
};

// The query is answered without a controller, devmode object or printer, so all of them are null
// here.
TEST(DocumentEventFilterTest, TheFourDeviceContextEventsAreAskedFor) {
  CTarnuUIEvents events;
  struct Filter {
    DOCEVENT_FILTER header;
    // DOCEVENT_FILTER ends in an array of one event. These three words follow it directly and give
    // it room for the four events.
    DWORD more[3];
  };
  Filter shortList{};
  // Room for two when four are needed: the object reports the four, returns none rather than a
  // partial list, and still counts the call as a success.
  shortList.header.cElementsAllocated = 2;
  // An arbitrary start value, so that a result word left untouched can be told from one that was
  // written.
  int result = 7;
  EXPECT_EQ(events.DocumentEvent(nullptr, nullptr, nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0,
                                 &shortList, &result, nullptr),
            S_OK);
  EXPECT_EQ(shortList.header.cElementsNeeded, 4u);
  EXPECT_EQ(shortList.header.cElementsReturned, 0u);
  EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);

  Filter fullList{};
  fullList.header.cElementsAllocated = 4;
  EXPECT_EQ(events.DocumentEvent(nullptr, nullptr, nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0,
                                 &fullList, &result, nullptr),
            S_OK);
  EXPECT_EQ(fullList.header.cElementsReturned, 4u);
  // In the platform's numbering these are the events before and after creating a device context,
  // then before and after resetting one.
  const DWORD expected[] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(fullList.header.aDocEventCall, expected, sizeof(expected)), 0);

  // No list: nothing answered; another event: unsupported; no result word: -1.
  result = 7;
  EXPECT_EQ(events.DocumentEvent(nullptr, nullptr, nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr,
                                 &result, nullptr),
            S_OK);
  EXPECT_EQ(result, 7);
  // Event 5, the start of a document, is not among the four. The call itself succeeds and the
  // refusal stands only in the result word.
  EXPECT_EQ(events.DocumentEvent(nullptr, nullptr, nullptr, nullptr, 5, 0, nullptr, 0, nullptr, &result, nullptr),
            S_OK);
  EXPECT_EQ(result, DOCUMENTEVENT_UNSUPPORTED);
  // Without a result word there is nowhere to put an answer, so the return value itself has to
  // tell the failure.
  EXPECT_EQ(events.DocumentEvent(nullptr, nullptr, nullptr, nullptr, 5, 0, nullptr, 0, nullptr, nullptr, nullptr),
            static_cast<HRESULT>(0xFFFFFFFF));
}

// Sizes go in as microns and come out as points of 1/72 inch: 215900 / 25400 = 8.5 inches, times
// 72 = 612; 279400 / 25400 = 11 inches, times 72 = 792.
TEST(CustomPageSizeTest, ThePageSizeGoesToTheCoreDriverInPoints) {
  std::vector<BYTE> bytes(PUBLIC_DEVMODE_SIZE + PRIVATEDM_SIZE + 8, 0);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = PUBLIC_DEVMODE_SIZE;
  // The driver's part is declared 8 bytes longer than the block, matching the buffer allocated
  // above.
  devmode->dmDriverExtra = PRIVATEDM_SIZE + 8;
  _TPrivateDm* block = PrivateDmOfDevmode(devmode);
  InitializeEmptyPrivateDm(block);
  block->dwPageWidthMicrons = 215900;
  block->dwPageHeightMicrons = 279400;
  // The margins turn into the offsets of the second call: 5000 microns are 14.17 points and give
  // 14, 10000 microns are 28.35 points and give 28.
  block->dwLeftMarginMicrons = 5000;
  block->dwTopMarginMicrons = 10000;
  RecordingCoreHelper helper;
  CTarnuUIEvents events;

  // The paper size is set together with an explicit length and width. In this case the option
  // carries offsets of 0 0, although the block holds margins.
  devmode->dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  events.SetCustomPageSize(devmode, static_cast<DWORD>(bytes.size()), block, &helper);
  EXPECT_EQ(devmode->dmPaperSize, 32767);
  // The length and width bits must be gone and the paper size bit kept, so the form number alone
  // tells the page size.
  EXPECT_EQ(devmode->dmFields, static_cast<DWORD>(DM_PAPERSIZE));
  EXPECT_EQ(block->dwFlags, PRIVATEDM_FLAG_CUSTOM_PAGE_SIZE);

  // The second call runs on the devmode and block as the first one left them, custom page flag
  // included, but with no field marked as set.
  devmode->dmFields = 0;
  // The public fields count in tenths of a millimetre, so 2159 by 2794 is the same page as in the
  // block and the expected size stays 612 by 792.
  devmode->dmPaperWidth = 2159;
  devmode->dmPaperLength = 2794;
  events.SetCustomPageSize(devmode, static_cast<DWORD>(bytes.size()), block, &helper);
  // Both calls are checked at once, because the helper has gathered their options in order.
  EXPECT_EQ(helper.options, (std::vector<std::string>{"%CustomPageSize=612 792 0 0 ShortEdge",
                                                      "%CustomPageSize=612 792 14 28 ShortEdge"}));
}

// A plug-in's devmode object, settings manager and controller on the sample printer, and an
// application's devmode made from the model's defaults.
class DocumentEventTest : public SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    ASSERT_TRUE(manager.Init(printer));
    // The devmode object works through this manager, so it has to be connected before the first
    // event is sent.
    devmodeObject.SetSettingsManager(&manager);
    // Built last because it needs the printer the base fixture has set up. DefaultDevmode uses a
    // model and managers of its own, so the fixture's manager is not touched by it.
    applicationDevmode = DefaultDevmode();
  }
  void TearDown() override {
    // The controller goes first, while what the base fixture set up for the printer is still
    // there.
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // The driver's default devmode as the model writes it, with some choices of its own
  // (feature -> option).
  std::vector<BYTE> DefaultDevmode(const std::map<DWORD, DWORD>& choices = {}) {
    // 16 bytes more than the public part and the block, and counted in dmDriverExtra below, so
    // that tests can see whether the full driver part is carried along.
    std::vector<BYTE> bytes(PUBLIC_DEVMODE_SIZE + PRIVATEDM_SIZE + 16, 0);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSize = PUBLIC_DEVMODE_SIZE;
    devmode->dmSpecVersion = 0x401;
    devmode->dmDriverExtra = PRIVATEDM_SIZE + 16;
    devmode->dmCopies = 1;
    InitializeEmptyPrivateDm(PrivateDmOfDevmode(devmode));
    CZoruConfigController model;
    EXPECT_EQ(model.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    for (auto [featureId, optionId] : choices) {
      // Set without constraints so that the choices stand in the block exactly as the test names
      // them, with no other feature adjusted.
      EXPECT_EQ(model.GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(&featureId, &optionId, 0, 0, 0, 1, 0),
                0u);
    }
    CZoruSettingsManager writer;
    EXPECT_TRUE(writer.Init(printer));
    CZoruDevmode object;
    object.SetSettingsManager(&writer);
    _TPrivateDm* block = PrivateDmOfDevmode(devmode);
    EXPECT_TRUE(object.GetCurrentDevmode(block, &model));
    // The public fields and the block's mirrors as the core driver's merge leaves them.
    DWORD mirrors[9] = {};
    // Keys 301 to 309 hold the public values in the order used below: orientation, media type,
    // source, quality, paper size, ICM intent, ICM method, collate and copies.
    for (DWORD i = 0; i < 9; ++i) EXPECT_TRUE(writer.GetDword(301 + i, &mirrors[i])) << i;
    // Each public field gets the same value as its mirror in the block. A merge takes a difference
    // between the two as the application's choice, so a devmode from here carries none until a
    // test changes a field.
    devmode->dmOrientation = static_cast<SHORT>(block->lPublicOrientation = static_cast<LONG>(mirrors[0]));
    devmode->dmMediaType = block->dwPublicMediaType = mirrors[1];
    devmode->dmDefaultSource = static_cast<SHORT>(block->lPublicDefaultSource = static_cast<LONG>(mirrors[2]));
    devmode->dmPrintQuality = static_cast<SHORT>(block->lPublicPrintQuality = static_cast<LONG>(mirrors[3]));
    devmode->dmPaperSize = static_cast<SHORT>(block->lPublicPaperSize = static_cast<LONG>(mirrors[4]));
    devmode->dmICMIntent = block->dwPublicICMIntent = mirrors[5];
    devmode->dmICMMethod = block->dwPublicICMMethod = mirrors[6];
    // The setting and the public field count differently: a setting of 2 means collated and
    // becomes 1, anything else becomes 0. The mirror takes the public form, since it is the public
    // field it is compared with.
    devmode->dmCollate = static_cast<SHORT>(mirrors[7] == 2 ? 1 : 0);
    block->dwCollate = static_cast<DWORD>(devmode->dmCollate);
    devmode->dmCopies = static_cast<SHORT>(block->lPublicCopies = static_cast<LONG>(mirrors[8]));
    return bytes;
  }
  // CREATEDCPRE with an application's devmode; the working copy handed out, or null.
  HRESULT CreateDC(DEVMODEW* devmode, DEVMODEW** handedOut, int* result) {
    // A new controller stands for a plug-in object that has just been loaded. It is passed without
    // Initialize, so the event has to set up the model by itself.
    controller = std::make_unique<CZoruConfigController>();
    return CreateDCAgain(devmode, handedOut, result);
  }
  // CREATEDCPRE to the plug-in object of the previous event.
  HRESULT CreateDCAgain(DEVMODEW* devmode, DEVMODEW** handedOut, int* result) {
    // The record holds the application's own devmode pointer. The device name is what the default
    // devmode source is later asked for.
    DOCEVENT_CREATEDCPRE record{nullptr, const_cast<LPWSTR>(u"LX44"), devmode, FALSE};
    *handedOut = nullptr;
    // The output buffer is one pointer, not a devmode: the event stores the address of its working
    // copy there.
    return events.DocumentEvent(controller.get(), &devmodeObject, printer, nullptr, DOCUMENTEVENT_CREATEDCPRE,
                                sizeof(record), &record, sizeof(DEVMODEW*), handedOut, result, &helper);
  }
  DWORD KeyOf(DEVMODEW* devmode, DWORD key) {
    // A fresh manager reads the block, so the value comes from the devmode passed in and not from
    // settings the fixture's manager still holds.
    CZoruSettingsManager reader;
    EXPECT_TRUE(reader.Init(printer));
    EXPECT_TRUE(reader.ImportFromDevmode(PrivateDmOfDevmode(devmode), 0));
    DWORD value = 0;
    EXPECT_TRUE(reader.GetDword(key, &value));
    return value;
  }
  // Sends the event that follows the creation, in which the object takes the copy back and clears
  // the pointer. Only this parameter is cleared; the caller's own pointer keeps the old address
  // and must not be used afterwards.
  void Release(DEVMODEW* handedOut) {
    int result = 0;
    EXPECT_EQ(events.DocumentEvent(controller.get(), &devmodeObject, printer, nullptr, DOCUMENTEVENT_CREATEDCPOST,
                                   sizeof(DEVMODEW*), &handedOut, 0, nullptr, &result, &helper),
              S_OK);
    EXPECT_EQ(handedOut, nullptr);
  }

  // Declared before the devmode object that points to it, so it is destroyed after that object.
  CZoruSettingsManager manager;
  CZoruDevmode devmodeObject;
  CTarnuUIEvents events;
  RecordingCoreHelper helper;
  std::unique_ptr<CZoruConfigController> controller;
  std::vector<BYTE> applicationDevmode;
};

TEST_F(DocumentEventTest, AnApplicationsCopiesReachTheModelAndTheHandedOutDevmode) {
  auto* devmode = reinterpret_cast<DEVMODEW*>(applicationDevmode.data());
  // Only the public field changes. The mirror in the block keeps the default, and that difference
  // marks the copies as chosen by the application.
  devmode->dmCopies = 3;
  devmode->dmFields |= DM_COPIES;
  DEVMODEW* handedOut = nullptr;
  int result = 0;
  ASSERT_EQ(CreateDC(devmode, &handedOut, &result), S_OK);
  ASSERT_NE(handedOut, nullptr);
  EXPECT_NE(handedOut, devmode);
  EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);
  // Exactly one feature: fields that agree with their mirrors must not be reported as changed.
  EXPECT_EQ(events.ApplicationChangedFeatures(), std::list<DWORD>{4235});
  EXPECT_EQ(Current(controller->GetSnapShot(), 4235), 3u);
  EXPECT_EQ(handedOut->dmCopies, 3);
  EXPECT_TRUE(IsPrivateDevmodeValid(handedOut));
  // The count has to reach the private block too, not just the public field, or the two parts of
  // the devmode would contradict each other.
  EXPECT_EQ(KeyOf(handedOut, 360), 3u);
  Release(handedOut);
}

// One plug-in object sees every device context of the application: each event takes its own devmode.
TEST_F(DocumentEventTest, EachEventOnOnePluginTakesItsOwnDevmode) {
  // Created once, outside the loop, and used with CreateDCAgain, so that state left by one event
  // would show in the next.
  controller = std::make_unique<CZoruConfigController>();
  // The counts go up and then down. If the 5 of the second event were kept, the third would fail
  // with 5 in place of 2.
  for (const SHORT copies : {3, 5, 2}) {
    SCOPED_TRACE(copies);
    std::vector<BYTE> bytes = DefaultDevmode();
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmCopies = copies;
    devmode->dmFields |= DM_COPIES;
    DEVMODEW* handedOut = nullptr;
    int result = 0;
    ASSERT_EQ(CreateDCAgain(devmode, &handedOut, &result), S_OK);
    ASSERT_NE(handedOut, nullptr);
    EXPECT_EQ(Current(controller->GetSnapShot(), 4235), static_cast<DWORD>(copies));
    EXPECT_EQ(handedOut->dmCopies, copies);
    EXPECT_EQ(KeyOf(handedOut, 360), static_cast<DWORD>(copies));
    Release(handedOut);
  }
}

TEST_F(DocumentEventTest, AnApplicationsChoiceRunsTheConstraintsOfAFreshPlugin) {
  // Stored with photo gloss and borderless printing; the application then chose plain paper.
  const DWORD media = TARNU_FEATURE_MEDIATYPE;
  const DWORD borderless = 4119;
  // The option keys follow the order of the features, so a feature's distance from the first
  // document feature is also its key's distance from the first option key.
  const DWORD borderlessKey = borderless - TARNU_FEATURE_FIRST_DOCUMENT + EKeyDword_FirstFeatureOption;
  applicationDevmode = DefaultDevmode({{media, 6}, {borderless, 2}});
  auto* devmode = reinterpret_cast<DEVMODEW*>(applicationDevmode.data());
  // Makes sure borderless printing is really on in the stored block. Otherwise finding it off at
  // the end would prove nothing.
  ASSERT_EQ(KeyOf(devmode, borderlessKey), 2u);
  LONG plainIndex = 0;
  {
    // dmMediaType carries the index reported for an option and not the option id, so a model used
    // only for this translates option 1 into its index.
    CZoruConfigController model;
    ASSERT_EQ(model.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    ASSERT_EQ(model.GetReportedIndexFromOptionId(media, 1, &plainIndex), 0u);
  }
  // The mirror still holds the index of photo gloss, so the merge sees a change made by the
  // application.
  devmode->dmMediaType = static_cast<DWORD>(plainIndex);
  devmode->dmFields |= DM_MEDIATYPE;
  DEVMODEW* handedOut = nullptr;
  int result = 0;
  ASSERT_EQ(CreateDC(devmode, &handedOut, &result), S_OK);
  ASSERT_NE(handedOut, nullptr);
  EXPECT_EQ(Current(controller->GetSnapShot(), media), 1u);
  // No borderless printing on plain paper, in the model and in the devmode the job gets.
  EXPECT_EQ(Current(controller->GetSnapShot(), borderless), 1u);
  EXPECT_EQ(KeyOf(handedOut, borderlessKey), 1u);
  ASSERT_NE(controller->ConstraintManager(), nullptr);
  // The test creates no constraints itself, so the manager found here was made during the event,
  // in the mode without a user to ask.
  EXPECT_EQ(controller->ConstraintManager()->Mode(), CZoruConstraintManager::ModeBackground);
  Release(handedOut);
}

TEST_F(DocumentEventTest, AnUnchangedValidDevmodeIsHandedOutAsACopy) {
  auto* devmode = reinterpret_cast<DEVMODEW*>(applicationDevmode.data());
  DEVMODEW* handedOut = nullptr;
  int result = 0;
  ASSERT_EQ(CreateDC(devmode, &handedOut, &result), S_OK);
  ASSERT_NE(handedOut, nullptr);
  // Compares the full length, including the 16 bytes behind the block: with nothing to merge, the
  // event must not alter a single byte.
  EXPECT_EQ(std::memcmp(handedOut, devmode, applicationDevmode.size()), 0);
  Release(handedOut);
}

TEST_F(DocumentEventTest, ADevmodeWithoutTheBlockFallsBackToTheDefaultWithTheApplicationsPublicPart) {
  // Replaces the spooler as the source of the default devmode, and checks that the name in the
  // event's record arrives there.
  events.SetDefaultDevmodeSource([this](HANDLE, LPCWSTR name) {
    EXPECT_EQ(std::u16string(name), u"LX44");
    return DefaultDevmode();
  });
  // Copies the public structure alone. The driver part stays behind, and the extra size of 0 says
  // so.
  DEVMODEW application = *reinterpret_cast<DEVMODEW*>(applicationDevmode.data());
  application.dmDriverExtra = 0;
  application.dmCopies = 5;
  // Copies is the only field marked as set, so it is the only public choice the default devmode
  // should take over.
  application.dmFields = DM_COPIES;
  DEVMODEW* handedOut = nullptr;
  int result = 0;
  ASSERT_EQ(CreateDC(&application, &handedOut, &result), S_OK);
  ASSERT_NE(handedOut, nullptr);
  // The size of the driver part comes from the default devmode, which shows that the block was
  // taken from there.
  EXPECT_EQ(handedOut->dmDriverExtra, PRIVATEDM_SIZE + 16);
  EXPECT_EQ(handedOut->dmCopies, 5);
  EXPECT_EQ(KeyOf(handedOut, 360), 5u);
  Release(handedOut);
}

TEST_F(DocumentEventTest, RefusedEventsHandNothingOut) {
  // An empty vector means that no default can be had. As the application's devmode has no block
  // either, there is nothing to build a working copy from.
  events.SetDefaultDevmodeSource([](HANDLE, LPCWSTR) { return std::vector<BYTE>(); });
  DEVMODEW application{};
  application.dmSize = PUBLIC_DEVMODE_SIZE;
  DEVMODEW* handedOut = nullptr;
  int result = 0;
  EXPECT_EQ(CreateDC(&application, &handedOut, &result), E_FAIL);
  EXPECT_EQ(handedOut, nullptr);
  DOCEVENT_CREATEDCPRE record{nullptr, nullptr, &application, FALSE};
  // Announces 24 bytes for a record of 32, so the record counts as incomplete and is refused.
  EXPECT_EQ(events.DocumentEvent(controller.get(), &devmodeObject, printer, nullptr, DOCUMENTEVENT_CREATEDCPRE, 24,
                                 &record, sizeof(DEVMODEW*), &handedOut, &result, &helper),
            E_FAIL);
  // A reset without any input record has to fail as well, and not fall back to the devmode of an
  // earlier event.
  EXPECT_EQ(events.DocumentEvent(controller.get(), &devmodeObject, printer, nullptr, DOCUMENTEVENT_RESETDCPRE, 0,
                                 nullptr, sizeof(DEVMODEW*), &handedOut, &result, &helper),
            E_FAIL);
}

}  // namespace

namespace {

TEST_F(SamplePrinterTest, MergedPublicFieldsRunTheConstraintsOfTheirFeatures) {
  CZoruConfigController controller;
  ASSERT_EQ(controller.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  // The merge is called directly here, with no event to set up the constraints, so the test
  // creates them before merging.
  controller.CreateConstraints(CZoruConstraintManager::ModeInteractive);
  IZoruSnapShot* snapshot = controller.GetSnapShot();
  const DWORD media = 4116;
  const DWORD borderless = 4119;
  const DWORD photoGloss = 6;
  const DWORD on = 2;
  // Both options are set past the constraints to give a fixed starting point; from there, only the
  // merge can switch borderless printing off.
  ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&media, &photoGloss, 0, 0, 0, 1, 0), 0u);
  ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&borderless, &on, 0, 0, 0, 1, 0), 0u);
  LONG plainIndex = 0;
  LONG glossIndex = 0;
  ASSERT_EQ(controller.GetReportedIndexFromOptionId(media, 1, &plainIndex), 0u);
  ASSERT_EQ(controller.GetReportedIndexFromOptionId(media, photoGloss, &glossIndex), 0u);

  // The application chose plain paper behind the driver's back; every other field is as mirrored.
  DEVMODEW publicDevmode{};
  publicDevmode.dmSize = PUBLIC_DEVMODE_SIZE;
  publicDevmode.dmMediaType = static_cast<DWORD>(plainIndex);
  // Marked as set, but equal to its mirror, so it must not count as a choice.
  publicDevmode.dmICMIntent = 2;
  publicDevmode.dmFields = DM_MEDIATYPE | DM_ICMINTENT;
  _TPrivateDm block{};
  block.dwPublicMediaType = static_cast<DWORD>(glossIndex);
  block.dwPublicICMIntent = 2;
  CTarnuUIEvents events;
  EXPECT_EQ(events.MergeFromPublicDevmode(&controller, &publicDevmode, &block), S_OK);
  EXPECT_EQ(Current(snapshot, media), 1u);
  // No borderless printing on plain paper.
  EXPECT_EQ(Current(snapshot, borderless), 1u);

  // Nothing differs from the mirror: nothing is merged.
  block.dwPublicMediaType = static_cast<DWORD>(plainIndex);
  // E_FAIL is also the answer when there was nothing to merge, so a caller cannot take it as a
  // sign of damage.
  EXPECT_EQ(events.MergeFromPublicDevmode(&controller, &publicDevmode, &block), E_FAIL);
  // Nor is a field whose dmFields bit is clear, whatever it holds.
  block.dwPublicMediaType = static_cast<DWORD>(glossIndex);
  // The media type differs from its mirror again, but without its bit the field is not the
  // application's to set. The model keeps option 1 from the first merge.
  publicDevmode.dmFields = DM_ICMINTENT;
  EXPECT_EQ(events.MergeFromPublicDevmode(&controller, &publicDevmode, &block), E_FAIL);
  EXPECT_EQ(Current(snapshot, media), 1u);
}

}  // namespace
