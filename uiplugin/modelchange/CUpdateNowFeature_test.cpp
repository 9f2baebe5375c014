#include "uiplugin/modelchange/CUpdateNowFeature.h"

#include <gtest/gtest.h>
#include <winreg.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/CurrentUser.h"
#include "standin/HostIo.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "standin/Spooler.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

constexpr char16_t kGuid[] = u"{0C1E2A3B-4D5E-6F70-8192-A3B4C5D6E7F8}";
// The last part repeats kGuid, and the two must stay the same: StoreCustomisations stores kGuid as
// QXRestrictedUserGuid, while the user helpers open this path directly.
constexpr char16_t kUserKey[] = u"Software\\Corvane\\{0C1E2A3B-4D5E-6F70-8192-A3B4C5D6E7F8}";
constexpr DWORD kLX44 = 4401;

// The sample printer's device settings with its model list: 1 the family's standard model, 2 ask
// the printer, 3 the LX44.
class UpdateNowTest : public controllertest::SamplePrinterTest {
 protected:
  // The model is stored first, so that Initialize already finds the LX44. A fatal failure here
  // keeps the test body from running, which is why the tests use feature without a null check.
  void SetUp() override {
    SamplePrinterTest::SetUp();
    standin::ClearModalDialogs();
    StoreModel(kLX44);
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    // The pointer comes from the controller, so a test that replaces the controller has to fetch
    // it again.
    feature = dynamic_cast<CUpdateNowFeature*>(controller->FeatureObject(4185));
    ASSERT_NE(feature, nullptr);
  }
  // The controller was initialised with the base fixture's printer handle and therefore goes
  // before the base tears down.
  void TearDown() override {
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // Writes the printer's data behind the feature's back. Callers follow it with CreateOptionPost
  // or a new controller, so that the feature reads the new value.
  void StoreModel(DWORD modelId) {
    ASSERT_EQ(SetPrinterDataW(printer, u"UpdateNowModelId", REG_DWORD, reinterpret_cast<const BYTE*>(&modelId),
                              sizeof(modelId)),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // The status is not looked at: a value that cannot be read comes back as 0, the same as a stored
  // 0.
  DWORD StoredModel() {
    DWORD stored = 0;
    DWORD type = 0;
    DWORD needed = 0;
    GetPrinterDataW(printer, u"UpdateNowModelId", &type, reinterpret_cast<BYTE*>(&stored), sizeof(stored), &needed);
    return stored;
  }
  // EXPECT is used because the ASSERT macros return without a value and so only compile in void
  // functions.
  DWORD Selected() {
    DWORD option = 0;
    EXPECT_EQ(controller->GetSnapShot()->GetCurrentSelectedOption(4185, &option, nullptr), 0u);
    return option;
  }
  // Changes only the snapshot and runs no constraints; the printer's data keeps the old model
  // until OnApplySettings. The call takes addresses, hence the local copy of the feature id.
  void Choose(DWORD option) {
    DWORD featureId = 4185;
    ASSERT_EQ(controller->GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(&featureId, &option, 2, 1, 0, 1, 0),
              0u);
  }
  // The customisations a model keeps: custom papers, printer-wide QuickSets and their counters, the
  // device's address, and the current user's keys of this printer.
  void StoreCustomisations() {
    const DWORD one = 1;
    // Each write creates its key along with the value. The names must match those checked after a
    // reset letter for letter, since an absence check on a misspelt key would pass without proving
    // anything.
    for (const char16_t* key : {u"PrinterDriverData\\PaperList\\Poster", u"QXPresetRoot\\CustomShortcutPoolData",
                                u"QXPresetRoot\\CoustomShortcutCountData"}) {
      ASSERT_EQ(SetPrinterDataExW(printer, key, u"Kept", REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one)),
                static_cast<DWORD>(ERROR_SUCCESS));
    }
    SetText(u"PrinterDriverData", u"QXEWSIPAddress", u"192.0.2.7,0");
    SetText(u"QXPresetRoot", u"QXRestrictedUserGuid", kGuid);
    // RegCreateKeyExW creates the missing levels of the path too. The Inner level gives every
    // sub-key a child of its own, so a delete that handles only childless keys would leave them
    // behind. UserSubKeys counts just the first level, which makes three.
    for (const char16_t* sub : {u"QXLocalMedia", u"CustomShortcutPoolData", u"QXCustomForms"}) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::u16string(kUserKey) + u"\\" + sub + u"\\Inner").c_str(), 0,
                                nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
    // The loop above has already created the user's key, so opening it is enough. The value sits
    // directly under the key to show that a reset removes sub-keys but not values.
    HKEY user = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kUserKey, 0, KEY_ALL_ACCESS, &user), ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueExW(user, u"RestrictedUserQSCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one)),
        ERROR_SUCCESS);
    RegCloseKey(user);
  }
  // The size is in bytes and includes the terminator: a text of 11 characters is stored as 12 * 2
  // = 24 bytes.
  void SetText(const char16_t* key, const char16_t* value, const std::u16string& text) {
    ASSERT_EQ(SetPrinterDataExW(printer, key, value, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // Called without a buffer: ERROR_MORE_DATA means that there are sub-key names to return, so it
  // proves the key just as success does. Any other status counts as absent.
  bool PrinterKeyExists(const char16_t* key) {
    DWORD needed = 0;
    const DWORD status = EnumPrinterKeyW(printer, key, nullptr, 0, &needed);
    return status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
  }
  // With a buffer of size 0 an existing value that holds data answers ERROR_MORE_DATA, so that
  // status is the sign of success here.
  bool PrinterValueExists(const char16_t* key, const char16_t* value) {
    DWORD type = 0;
    DWORD needed = 0;
    return GetPrinterDataExW(printer, key, value, &type, nullptr, 0, &needed) == ERROR_MORE_DATA;
  }
  // Gives the direct sub-keys only. A missing user key gives an empty list as well; the reset test
  // also calls UserValueExists to tell the two cases apart.
  static std::vector<std::u16string> UserSubKeys() {
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
      WCHAR name[MAX_PATH] = {};
      // The call overwrites chars with the length of the name, so it has to be set to the buffer
      // size again on every round.
      DWORD chars = MAX_PATH;
      if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
  }
  static bool UserValueExists(const char16_t* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool found = RegQueryValueExW(key, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }
  // The printer name passed on stays LX44 whatever the model is, so LX99 means that the same
  // printer now reports another model.
  void SetDevice(const std::u16string& model, DWORD failing = 0) {
    standin::HostIoPrinter device;
    device.model = model;
    device.failingCalls = failing;
    ASSERT_TRUE(standin::SetHostIoPrinter(u"LX44", device));
  }

  std::unique_ptr<CZoruConfigController> controller;
  CUpdateNowFeature* feature = nullptr;
};

TEST_F(UpdateNowTest, TheListShowsTheStoredModel) {
  const struct {
    DWORD stored;
    DWORD option;
  } rows[] = {{kLX44, 3}, {0, 1}, {45, 1}, {46, 1}};
  // No stored model (0) and both standard ids (45 and 46) lead to option 1; only 4401 leads to
  // option 3.
  for (const auto& row : rows) {
    StoreModel(row.stored);
    EXPECT_EQ(feature->CreateOptionPost(), 0u);
    EXPECT_EQ(Selected(), row.option) << row.stored;
    EXPECT_EQ(feature->AppliedOption(), row.option) << row.stored;
  }
  // A model the table does not know selects nothing.
  Choose(2);
  // None of the rows above selects option 2, so finding it still selected proves that the unknown
  // id 77 left the selection alone.
  StoreModel(77);
  EXPECT_EQ(feature->CreateOptionPost(), 0u);
  EXPECT_EQ(Selected(), 2u);
  WCHAR name[MAX_PATH] = {};
  EXPECT_EQ(feature->GetModelNameForId(kLX44, name), 1u);
  EXPECT_EQ(std::u16string(name), u"LX44");
  EXPECT_EQ(feature->GetModelNameForId(77, name), 0u);
  // The sample driver is of a known family and the printer is local: the list stays as it is.
  EXPECT_EQ(controller->GetSnapShot()->GetAssociatedCurrentControlState(4185), 3u);
}

TEST_F(UpdateNowTest, ApplyingTheStandardModelStoresItAndResetsTheOldModelsCustomisations) {
  StoreCustomisations();
  Choose(1);
  EXPECT_EQ(feature->OnApplySettings(), 0u);
  // Option 1 stores 45 rather than 46 because the sample printer is not of product type 3.
  EXPECT_EQ(StoredModel(), 45u);
  EXPECT_EQ(feature->AppliedOption(), 1u);
  EXPECT_FALSE(PrinterKeyExists(u"PrinterDriverData\\PaperList"));
  EXPECT_FALSE(PrinterKeyExists(u"QXPresetRoot\\CustomShortcutPoolData"));
  EXPECT_FALSE(PrinterKeyExists(u"QXPresetRoot\\CoustomShortcutCountData"));
  EXPECT_FALSE(PrinterValueExists(u"PrinterDriverData", u"QXEWSIPAddress"));
  // What is not the old model's stays: the user's GUID, the values directly under the user's key.
  EXPECT_TRUE(PrinterValueExists(u"QXPresetRoot", u"QXRestrictedUserGuid"));
  // No sub-keys but a readable value: the user's key itself must have survived the reset.
  EXPECT_TRUE(UserSubKeys().empty());
  EXPECT_TRUE(UserValueExists(u"RestrictedUserQSCount"));
  // Back to the LX44: a change again, with nothing left to delete.
  Choose(3);
  EXPECT_EQ(feature->OnApplySettings(), 0u);
  EXPECT_EQ(StoredModel(), kLX44);
  EXPECT_EQ(feature->ModelId(), kLX44);
}

// The option stays the applied one here, so the device's different answer must have no effect: no
// question, no message box, no reset.
TEST_F(UpdateNowTest, ApplyingWithoutAChangeDoesNothingEvenWhenThePrinterChanged) {
  StoreCustomisations();
  SetDevice(u"LX99");
  standin::ClearScreen();
  EXPECT_EQ(feature->OnApplySettings(), 0u);
  EXPECT_EQ(StoredModel(), kLX44);
  EXPECT_EQ(UserSubKeys().size(), 3u);
  EXPECT_TRUE(standin::ShownMessageBoxes().empty());
  // A stored model the list does not know: the sheets opened and applied as they are keep it and
  // every customisation.
  StoreModel(77);
  // The assignment destroys the old controller, so feature must not be used until it is fetched
  // from the new one.
  controller = std::make_unique<CZoruConfigController>();
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  feature = dynamic_cast<CUpdateNowFeature*>(controller->FeatureObject(4185));
  ASSERT_NE(feature, nullptr);
  const std::vector<std::u16string> userKeys = UserSubKeys();
  EXPECT_EQ(feature->OnApplySettings(), 0u);
  EXPECT_EQ(StoredModel(), 77u);
  EXPECT_EQ(UserSubKeys(), userKeys);
  EXPECT_TRUE(PrinterKeyExists(u"PrinterDriverData\\PaperList"));
  // A feature that was never attached to a controller has no printer to work on and must fail.
  CUpdateNowFeature lone;
  EXPECT_EQ(lone.OnApplySettings(), ZORU_FAILURE);
}

TEST_F(UpdateNowTest, AModelChangeKeepsOtherUsersData) {
  StoreCustomisations();
  const std::u16string first = standin::CurrentUserName();
  standin::SetCurrentUser(u"someone-else");
  // Runs as the second user, so it writes the printer-wide data once more and creates a separate
  // set of user keys. Only the first user's set may go.
  StoreCustomisations();
  standin::SetCurrentUser(first);
  Choose(1);
  EXPECT_EQ(feature->OnApplySettings(), 0u);
  EXPECT_TRUE(UserSubKeys().empty());
  standin::SetCurrentUser(u"someone-else");
  EXPECT_EQ(UserSubKeys().size(), 3u);
  standin::SetCurrentUser(first);
}

TEST_F(UpdateNowTest, AskingThePrinterTellsTheAnswerAndFollowsIt) {
  // The rows build on each other and must keep their order. The first two leave model 45 and the
  // three user keys; the third changes to the LX44 and removes the keys; the fourth finds the LX44
  // already stored.
  const struct {
    const char16_t* device;
    DWORD failing;
    DWORD stored;
    DWORD selected;
    size_t userKeysLeft;
    const char16_t* text;
  } rows[] = {
      {u"LX44", standin::HostIoPrinterInfo, 45, 1, 3,
       u"The printer could not be asked for its model. The model stays Standard model."},
      {u"LX99", 0, 45, 1, 3,
       u"The printer reports the model LX99, which this driver does not know. The model stays Standard model."},
      {u"LX44", 0, kLX44, 3, 0, u"The printer is a LX44. The driver now prints for this model."},
      {u"LX44", 0, kLX44, 3, 0, u"The printer is a LX44, the model already chosen."},
  };
  StoreModel(45);
  ASSERT_EQ(feature->CreateOptionPost(), 0u);
  StoreCustomisations();
  for (const auto& row : rows) {
    standin::ClearScreen();
    // The answer has to be queued before OnApplySettings, which opens the box, and after
    // ClearScreen has dropped the previous row's boxes.
    standin::ExpectMessageBox(IDOK);
    SetDevice(row.device, row.failing);
    Choose(2);
    EXPECT_EQ(feature->OnApplySettings(), 0u);
    // The pointer difference is the index of the row, printed when the check fails.
    EXPECT_EQ(StoredModel(), row.stored) << &row - rows;
    EXPECT_EQ(Selected(), row.selected) << &row - rows;
    EXPECT_EQ(UserSubKeys().size(), row.userKeysLeft) << &row - rows;
    const auto boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << &row - rows;
    EXPECT_EQ(boxes.front().text, row.text);
    EXPECT_EQ(boxes.front().caption, u"Printer model");
    // 0xF0 keeps only the icon bits of the style, so button flags do not affect the comparison.
    EXPECT_EQ(boxes.front().style & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
  }
}

// A user who may not change the printer's data picks another model, or the printer reports one:
// the model cannot be stored, so nothing changes and nothing of his is reset; he is told why, and
// the list shows the model it showed.
TEST_F(UpdateNowTest, AModelThatCannotBeStoredChangesAndResetsNothing) {
  // The LX44 picked from the list, and the printer asked, which reports the LX44.
  const DWORD chosenOptions[] = {3, 2};
  StoreModel(45);
  ASSERT_EQ(feature->CreateOptionPost(), 0u);
  StoreCustomisations();
  const std::u16string user = standin::CurrentUserName();
  // The right is taken away only now, because StoreModel and StoreCustomisations write printer
  // data and assert that this succeeds.
  standin::SetRestrictedUser(user, true);
  SetDevice(u"LX44");
  for (const DWORD chosen : chosenOptions) {
    SCOPED_TRACE(chosen);
    standin::ClearScreen();
    standin::ExpectMessageBox(IDOK);
    // The second pass needs no new setup: the first must have left model 45 and option 1 in place.
    Choose(chosen);
    EXPECT_EQ(feature->OnApplySettings(), 0u);
    EXPECT_EQ(StoredModel(), 45u);
    EXPECT_EQ(feature->ModelId(), 45u);
    EXPECT_EQ(Selected(), 1u);
    EXPECT_EQ(feature->AppliedOption(), 1u);
    EXPECT_EQ(UserSubKeys().size(), 3u);
    EXPECT_TRUE(PrinterKeyExists(u"PrinterDriverData\\PaperList"));
    const auto boxes = standin::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().text,
              u"The model cannot be changed: you may not change this printer's data. Ask an administrator. The model "
              u"stays Standard model, and nothing was reset.");
    EXPECT_EQ(boxes.front().style & 0xF0u, static_cast<UINT>(MB_ICONWARNING));
  }
  standin::SetRestrictedUser(user, false);
}

}  // namespace
