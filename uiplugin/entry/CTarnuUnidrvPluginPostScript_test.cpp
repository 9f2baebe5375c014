// The core driver's PostScript features on Apply: the ids collected from the data file and each
// current option told to the core driver as one keyword pair of a double-zero-terminated list.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "standin/Paths.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

namespace {

// The core driver's UI helper as far as the plug-in uses it here: the keyword lists it is given.
class RecordingCoreUI : public IPrintCoreUI2 {
 public:
  // One SetOptions call as received, copied because the caller frees its buffer soon after the
  // call.
  struct Call {
    POEMUIOBJ object;
    DWORD flags;
    std::string list;  // every byte given, the padding zeros included
  };

  HRESULT STDMETHODCALLTYPE SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                                       PDWORD pdwResult) override {
    // Built with the given length, as a string made from the pointer alone would end at the zero
    // after the keyword and lose the value.
    calls.push_back({poemuiobj, dwFlags, std::string(pmszFeatureOptionBuf, cbIn)});
    *pdwResult = SETOPTIONS_RESULT_NO_CONFLICT;
    return S_OK;
  }
  // Answers for the one interface the fake stands for and refuses the rest, with the out pointer
  // set to null as COM requires.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = IsEqualIID(riid, IID_IPrintCoreUI2) ? this : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
  }
  // Fixed counts: the fake is a member of the fixture, so its lifetime does not depend on
  // references and Release must not delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The methods from here on just complete the interface so that the class can be instantiated; a
  // call to one fails with E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOptions(POEMUIOBJ, DWORD, PCSTR, DWORD, PSTR, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(POEMUIOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE WhyConstrained(POEMUIOBJ, DWORD, PCSTR, PCSTR, PSTR, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetGlobalAttribute(POEMUIOBJ, DWORD, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetFeatureAttribute(POEMUIOBJ, DWORD, PCSTR, PCSTR, PDWORD, PBYTE, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetOptionAttribute(POEMUIOBJ, DWORD, PCSTR, PCSTR, PCSTR, PDWORD, PBYTE, DWORD,
                                               PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFeatures(POEMUIOBJ, DWORD, PSTR, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumOptions(POEMUIOBJ, DWORD, PCSTR, PSTR, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QuerySimulationSupport(HANDLE, DWORD, PBYTE, DWORD, PDWORD) override { return E_NOTIMPL; }

  std::vector<Call> calls;
};

// Three of the core driver's features added to the sample printer's data file: a switch with the
// options "True" and "False", a timeout the user types in, and one the keyword map does not know.
constexpr char kPostScriptFeatures[] =
    "INSERT INTO CAP_FEATURES_INFO (FeatureID, ClassID, FeatureState, DefaultOption, DefaultNonUS, RangeMax,"
    " RangeMin, uiDataStore, IsFeatureUserInput) VALUES"
    " (4360, 0, 1, 1, 1, 0, 0, 2, 0), (4350, 0, 1, 1, 1, 0, 0, 3, 0), (4351, 0, 1, 180, 180, 3600, 0, 2, 1);"
    "INSERT INTO CAP_OPTIONS_INFO (FeatureID, OptionID, OptionName, OptionState, Category) VALUES"
    " (4360, 1, 'Off', 2, '0'), (4350, 1, 'True', 2, '0'), (4350, 2, 'False', 2, '0'), (4351, 180, '180', 2, '0');";

class PostScriptFeaturesTest : public controllertest::SamplePrinterTest {
 protected:
  // The plug-in is released while coreUI and the parameters it was given still exist, since
  // members are destroyed only after TearDown.
  void TearDown() override {
    plugin->Release();
    SamplePrinterTest::TearDown();
  }

  // The plug-in with the core UI helper and the model of an open printing-preferences sheet.
  void OpenSheet() {
    ASSERT_EQ(plugin->PublishDriverInterface(&coreUI), S_OK);
    plugin->Init();
    // Zero-filled, so dmDriverExtra is 0 and no private block follows the public fields. The
    // parameters point into this vector, so it must not be resized once the sheet is open.
    devmode.assign(sizeof(DEVMODEW), 0);
    auto* publicDevmode = reinterpret_cast<DEVMODEW*>(devmode.data());
    publicDevmode->dmSize = sizeof(DEVMODEW);
    parameters.cbSize = sizeof(parameters);
    parameters.poemuiobj = &uiObject;
    parameters.pPublicDM = publicDevmode;
    PROPSHEETUI_INFO info{};
    info.Reason = PROPSHEETUI_REASON_INIT;
    // The controller keeps this pointer beyond the call, which is why the parameters are a fixture
    // member while info can be local.
    info.lParamInit = reinterpret_cast<LPARAM>(&parameters);
    // Only the parameters it keeps are looked at here.
    static_cast<void>(plugin->Controller()->DocumentPropertySheets(&info, 0, printer, nullptr));
    ASSERT_EQ(plugin->Controller()->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    // SetOptionForPSSettings takes the UI object from these parameters, so the tests rely on the
    // controller holding this very object and not a copy.
    ASSERT_EQ(plugin->Controller()->SheetParameters(), &parameters);
  }

  // Counted like any COM object, so it is given up through Release in TearDown and not deleted.
  CTarnuUnidrvPlugin* plugin = new CTarnuUnidrvPlugin();
  RecordingCoreUI coreUI;
  OEMUIOBJ uiObject{sizeof(OEMUIOBJ), nullptr};
  OEMUIPSPARAM parameters{};
  std::vector<BYTE> devmode;
};

// Covers the three ways a pair is formed: 4350 sends the name of its default option, 4351 takes
// user input and sends the number 180 itself, and 4360 is not in the keyword map and goes out
// under the fallback "WrongId".
TEST_F(PostScriptFeaturesTest, ApplyTellsTheCoreDriverEachFeatureByItsKeyword) {
  ChangeDataFile(kPostScriptFeatures);
  OpenSheet();
  EXPECT_EQ(plugin->UpdateSnapshotToDevMode(&parameters), 0u);

  ASSERT_EQ(plugin->PSFeatureCount(), 3u);
  // The rows were inserted as 4360, 4350, 4351, but the ids are expected in ascending order, and
  // the sent lists below follow the same order.
  EXPECT_EQ(plugin->PSFeatureIds(), (std::vector<DWORD>{4350, 4351, 4360}));
  using namespace std::string_literals;
  // The s suffix keeps the zeros inside each literal. The timeout is split in two because "\0180"
  // would be read as the octal escape \01 followed by "80". Each list is keyword, value and four
  // zeros long: "%AddEuro" and "True" give 8 + 4 + 4 = 16 bytes, one zero after the keyword and
  // three after the value.
  const std::vector<std::string> expected = {"%AddEuro\0True\0\0\0"s,
                                             "%JobTimeout\0"
                                             "180\0\0\0"s,
                                             "WrongId\0Off\0\0\0"s};
  ASSERT_EQ(coreUI.calls.size(), expected.size());
  for (size_t index = 0; index < expected.size(); ++index) {
    // Adds the index to a failure message, as the three checks below are the same for every call.
    SCOPED_TRACE(index);
    EXPECT_EQ(coreUI.calls[index].list, expected[index]);
    EXPECT_EQ(coreUI.calls[index].flags, static_cast<DWORD>(SETOPTIONS_FLAG_KEEP_CONFLICT));
    EXPECT_EQ(coreUI.calls[index].object, &uiObject);
  }
}

TEST_F(PostScriptFeaturesTest, TheChosenOptionIsSentAndOnlyWhileASheetsUIObjectIsHeld) {
  ChangeDataFile(kPostScriptFeatures);
  OpenSheet();
  IZoruSnapShot* snapshot = plugin->Controller()->GetSnapShot();
  const DWORD feature = 4350;
  const DWORD isFalse = 2;
  // Moves the feature from its default 1, "True", to 2, "False", in the snapshot alone; nothing is
  // sent until SetOptionForPSSettings runs.
  ASSERT_EQ(snapshot->SetCurrentSelectedOptionWithoutConstraints(&feature, &isFalse, 0, 0, 0, 1, 0), 0u);
  // The ids must be collected first, because SetOptionForPSSettings loops over the count found
  // here and sends nothing while it is 0.
  plugin->CheckForPSSettings();
  plugin->SetOptionForPSSettings();
  ASSERT_EQ(coreUI.calls.size(), 3u);
  // The length is given because the constructor would otherwise stop at the first zero: 8 for the
  // keyword, 5 for "False" and 4 zeros make 17.
  EXPECT_EQ(coreUI.calls[0].list, std::string("%AddEuro\0False\0\0\0", 17));

  // The controller holds a pointer to these parameters, so it sees the change at once. The values
  // are still read, but without a UI object no call is made and the count stays at 3.
  parameters.poemuiobj = nullptr;
  plugin->SetOptionForPSSettings();
  EXPECT_EQ(coreUI.calls.size(), 3u);
}

// With the data file unchanged the count query yields 0, so collecting ends before any id is read
// and the sending loop has no turn.
TEST_F(PostScriptFeaturesTest, TheSampleDataFileHasNoneAndNothingIsSent) {
  OpenSheet();
  EXPECT_EQ(plugin->UpdateSnapshotToDevMode(&parameters), 0u);
  EXPECT_EQ(plugin->PSFeatureCount(), 0u);
  EXPECT_TRUE(coreUI.calls.empty());
}

// Two states end in the same error: before Init() there is no controller, and after it there is a
// controller without a snapshot. Collecting without a controller returns quietly and leaves the
// count at 0.
TEST_F(PostScriptFeaturesTest, WithoutTheControllerNothingIsCollectedOrSent) {
  plugin->CheckForPSSettings();
  EXPECT_EQ(plugin->PSFeatureCount(), 0u);
  SetLastError(0);
  plugin->SetOptionForPSSettings();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  plugin->Init();  // a controller without its model
  // Cleared again, or the error left by the first refusal would satisfy the check below even if
  // the second call reported nothing.
  SetLastError(0);
  plugin->SetOptionForPSSettings();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
