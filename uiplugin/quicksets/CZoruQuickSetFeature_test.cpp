#include "uiplugin/quicksets/CZoruQuickSetFeature.h"

#include <gtest/gtest.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "RecordBytesTestSupport.h"
#include "WindowRobot.h"
#include "ZLogTestSupport.h"

#include "common/diagnostics/VOZException.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CRegistry.h"
#include "ControllerTestSupport.h"
#include "FailEachCall.h"
#include "standin/CurrentUser.h"
#include "uiplugin/colouradjust/CZoruAdvancedGrayscaleFeature.h"
#include "standin/Faults.h"
#include "standin/Locale.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "standin/Spooler.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/forms/UserFormStore.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using quicksettest::Dword;
using quicksettest::Text;

constexpr DWORD kPaperSize = 4114;
constexpr DWORD kQuality = 4115;
constexpr DWORD kMediaType = 4116;
constexpr DWORD kPaperSource = 4117;
constexpr DWORD kOrientation = 4118;
constexpr DWORD kColour = 4136;
constexpr DWORD kCopies = 4235;
constexpr DWORD kPhotos = 3;
constexpr DWORD kA4 = 3;
constexpr DWORD kFirstAdminId = 0x400001F4;
constexpr DWORD kGermany = 94;
constexpr DWORD kUnitedStates = 244;
constexpr WCHAR kPool[] = u"QXPresetRoot\\CustomShortcutPoolData";
constexpr WCHAR kCounters[] = u"QXPresetRoot\\CoustomShortcutCountData";

class QuickSetTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    administrator = standin::CurrentUserName();
    ASSERT_EQ(CRegistry::CreateUserGuid(printer), 0u);
    standin::ClearModalDialogs();
    standin::ClearScreen();
  }
  void TearDown() override {
    controller.reset();
    standin::ClearScreen();
    standin::SetCurrentUser(administrator);
    SamplePrinterTest::TearDown();
  }

  // Another user of the machine, who opens the printer as such a user may.
  void BecomeUser(const std::u16string& name, bool restricted) {
    controller.reset();
    ClosePrinter(printer);
    printer = nullptr;
    standin::SetCurrentUser(name);
    standin::SetRestrictedUser(name, restricted);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr,
                               static_cast<ACCESS_MASK>(restricted ? PRINTER_ACCESS_USE : PRINTER_ALL_ACCESS)};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, &defaults));
  }

  // The property sheets built and opened.
  CZoruQuickSetFeature& Open() {
    controller = std::make_unique<CZoruConfigController>();
    EXPECT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    quickSets = dynamic_cast<CZoruQuickSetFeature*>(controller->FeatureObject(CZoruQuickSetFeature::QuickSetFeature));
    EXPECT_NE(quickSets, nullptr);
    EXPECT_EQ(quickSets->OnUserOpen(nullptr), 0u);
    return *quickSets;
  }
  IZoruSnapShot* Snapshot() { return controller->GetSnapShot(); }
  CZoruConfigWorker* Worker() { return controller->Worker(); }
  DWORD Now(DWORD featureId) { return Current(Snapshot(), featureId); }
  // The user's choice of a document feature, followed by the notification the controller sends.
  void Choose(DWORD featureId, DWORD optionId) {
    DWORD owner = 0;
    ASSERT_EQ(Worker()->GetClassIDForFeature(featureId, &owner), 0u);
    ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(owner, &featureId, &optionId), 0u);
    EXPECT_EQ(quickSets->OnNotify(featureId), 0u);
  }
  void PickQuickSet(DWORD optionId) {
    const DWORD feature = CZoruQuickSetFeature::QuickSetFeature;
    ASSERT_EQ(
        Worker()->SetCurrentSelectedOptionWithoutConstraints(CZoruQuickSetFeature::QuickSetClass, &feature, &optionId),
        0u);
    EXPECT_EQ(quickSets->OnNotify(feature), 0u);
  }
  DWORD ControlState(DWORD control) { return Worker()->GetAssociatedCurrentControlState(control); }
  // Save As, the name typed, Save; with failingWrite, that registry write of Save fails (true when
  // it did).
  bool Save(const std::u16string& name, uint64_t failingWrite = 0) {
    EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::SaveAsControl), 0u);
    _ZORU_OPTION box{};
    EXPECT_EQ(Worker()->GetOptionInfo(CZoruQuickSetFeature::NameBoxControl, 1, &box), 0u);
    std::fill(std::begin(box.wchDisplayName), std::end(box.wchDisplayName), 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), ZORU_TEXT_CHARS - 1), box.wchDisplayName);
    EXPECT_EQ(
        Worker()->SetOptionInfo(CZoruQuickSetFeature::QuickSetClass, CZoruQuickSetFeature::NameBoxControl, 1, &box),
        0u);
    EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::NameBoxControl), 0u);
    if (failingWrite != 0) standin::ArmFault(standin::FaultKind::kRegistryWrite, failingWrite);
    EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::SaveControl), 0u);
    const bool failed = failingWrite != 0 && standin::FaultFired();
    standin::DisarmFault();
    return failed;
  }
  bool Lists(DWORD optionId) {
    const std::vector<DWORD> ids = OptionIds(Snapshot(), CZoruQuickSetFeature::QuickSetFeature);
    return std::find(ids.begin(), ids.end(), optionId) != ids.end();
  }
  std::vector<BYTE> PrinterWideValue(const std::u16string& name) {
    DWORD type = 0;
    DWORD needed = 0;
    GetPrinterDataExW(printer, kPool, name.c_str(), &type, nullptr, 0, &needed);
    std::vector<BYTE> value(needed);
    if (GetPrinterDataExW(printer, kPool, name.c_str(), &type, value.data(), needed, &needed) != ERROR_SUCCESS) {
      return {};
    }
    return value;
  }
  void PutPrinterWideValue(const std::u16string& name, const std::vector<BYTE>& value) {
    ASSERT_EQ(
        SetPrinterDataExW(printer, kPool, name.c_str(), REG_BINARY, value.data(), static_cast<DWORD>(value.size())),
        0u);
  }
  DWORD Counter(LPCWSTR value) {
    DWORD data = 0;
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataExW(printer, kCounters, value, &type, reinterpret_cast<BYTE*>(&data), sizeof data, &needed) !=
        0) {
      return 0xFFFFFFFF;
    }
    return data;
  }
  std::vector<BYTE> PerUserValue(LPCWSTR subKey, const std::u16string& name) {
    HKEY opened = nullptr;
    if (!CRegistry::GetGUIDKeyForRestrictedUser(printer, subKey, &opened, 0)) return {};
    RegistryKey key(opened);
    DWORD needed = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, &needed) != ERROR_SUCCESS) return {};
    std::vector<BYTE> value(needed);
    RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, value.data(), &needed);
    return value;
  }
  // The values of the custom sets' store and of its counters, with their names as stored: the
  // printer's, or the current user's.
  std::vector<std::pair<std::u16string, std::vector<BYTE>>> Stored(bool perUser) {
    std::vector<std::pair<std::u16string, std::vector<BYTE>>> values;
    if (!perUser) {
      for (LPCWSTR key : {kPool, kCounters}) {
        DWORD needed = 0;
        DWORD count = 0;
        EnumPrinterDataExW(printer, key, nullptr, 0, &needed, &count);
        std::vector<BYTE> buffer(needed);
        if (EnumPrinterDataExW(printer, key, buffer.data(), needed, &needed, &count) != ERROR_SUCCESS) continue;
        const auto* entries = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
          values.emplace_back(entries[i].pValueName,
                              std::vector<BYTE>(entries[i].pData, entries[i].pData + entries[i].cbData));
        }
      }
      return values;
    }
    for (LPCWSTR subKey : {CZoruQuickSetFeature::UserPoolKey, CZoruQuickSetFeature::UserCountKey}) {
      HKEY opened = nullptr;
      if (!CRegistry::GetGUIDKeyForRestrictedUser(printer, subKey, &opened, 0)) continue;
      RegistryKey key(opened);
      for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {};
        DWORD chars = MAX_PATH;
        std::vector<BYTE> data(4096);
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValueW(key.get(), index, name, &chars, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS) break;
        data.resize(size);
        values.emplace_back(name, data);
      }
    }
    return values;
  }
  // The message boxes shown since the last look, by their texts.
  std::vector<std::u16string> Messages() {
    std::vector<std::u16string> texts;
    for (const standin::ShownMessageBox& box : standin::ShownMessageBoxes()) texts.push_back(box.text);
    standin::ClearScreen();
    return texts;
  }

  std::u16string administrator;
  std::unique_ptr<CZoruConfigController> controller;
  CZoruQuickSetFeature* quickSets = nullptr;
};

TEST_F(QuickSetTest, PredefinedSetsComeFromTheDataFileWithTheRegionalValues) {
  struct Row {
    GEOID nation;
    DWORD drawingPaper;
    DWORD posterPaper;
  };
  for (const Row& row : {Row{kUnitedStates, 12, 13}, Row{kGermany, 19, 20}}) {
    standin::SetUserGeoID(row.nation);
    const CZoruQuickSetFeature& sets = Open();
    EXPECT_EQ(sets.QuickSetFeatureList(),
              (std::vector<DWORD>{kPaperSize, kQuality, kMediaType, kPaperSource, kOrientation, kColour, kCopies}));
    const auto& predefined = sets.PredefinedSets();
    ASSERT_EQ(predefined.count(u"Default"), 1u);
    const std::map<DWORD, DWORD> defaults = {{4114, 0}, {4115, 2}, {4116, 1}, {4117, 0},
                                             {4118, 0}, {4136, 1}, {4235, 1}};
    EXPECT_EQ(predefined.at(u"Default").featureMap, defaults);
    EXPECT_EQ(predefined.at(u"Default").type, quicksets::TypePredefined);
    const QUICKSETDETAILS& drawing = predefined.at(u"A1 drawing, plain paper, draft");
    EXPECT_EQ(drawing.dwOptionID, 4u);
    EXPECT_EQ(drawing.featureMap.at(kPaperSize), row.drawingPaper) << row.nation;
    EXPECT_EQ(drawing.featureMap.at(kQuality), 1u);
    EXPECT_EQ(predefined.at(u"Poster on photo gloss, best").featureMap.at(kPaperSize), row.posterPaper);
    // The regional table's values stay with their own set: Photos has no paper.
    EXPECT_EQ(predefined.at(u"Photos").featureMap.at(kPaperSize), 0u);
  }
}

TEST_F(QuickSetTest, ASavedSetIsStoredAsItsRecordWithTheCounters) {
  Open();
  Choose(kPaperSize, kA4);
  Choose(kQuality, 3);
  Choose(kMediaType, 6);
  Save(u"Plots");
  const DWORD values[] = {kA4, 3, 6, Now(kPaperSource), Now(kOrientation), Now(kColour), Now(kCopies)};
  std::vector<BYTE> expected;
  Dword(&expected, kFirstAdminId);
  Text(&expected, u"Plots");
  Dword(&expected, quicksets::TypePrinterWide);
  Text(&expected, u"A4");
  Dword(&expected, 210000);
  Dword(&expected, 297000);
  const std::vector<DWORD>& list = quickSets->QuickSetFeatureList();
  for (size_t i = 0; i < list.size(); ++i) {
    Dword(&expected, list[i]);
    Dword(&expected, values[i]);
  }
  expected.resize(8 * list.size() + 1064, 0);
  EXPECT_EQ(PrinterWideValue(u"Plots"), expected);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::LastUsedIdValue), kFirstAdminId);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 1u);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::VersionValue), 1u);
  // The new set is listed, selected and deletable; the next one continues the ids.
  EXPECT_TRUE(Lists(kFirstAdminId));
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::DeleteControl), ControlState::ShownFocused);
  DWORD noSetState = 0;
  EXPECT_EQ(Snapshot()->GetOptionStateFromOptionID(CZoruQuickSetFeature::QuickSetFeature, CZoruQuickSetFeature::NoSet,
                                                   &noSetState),
            0u);
  EXPECT_EQ(noSetState, OptionState::Hidden);
  Save(u"More plots");
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId + 1);
  EXPECT_TRUE(Messages().empty());
  // The administrator's test write stays behind.
  DWORD dummy = 7;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer, CZoruQuickSetFeature::WriteTestValue, nullptr, reinterpret_cast<BYTE*>(&dummy),
                            sizeof dummy, &needed),
            0u);
  EXPECT_EQ(dummy, 0u);
}

// A save whose store fails at any of its writes (the two counters, then the set's value) leaves the
// list, the selection and the stores as they were; the next save takes the id that one would have.
TEST_F(QuickSetTest, ASaveThatCannotBeStoredLeavesTheSetsAsTheyWere) {
  Open();
  Save(u"Plots");
  const std::vector<BYTE> plots = PrinterWideValue(u"Plots");
  for (const uint64_t failing : {1u, 2u, 3u}) {
    SCOPED_TRACE(failing);
    EXPECT_TRUE(Save(u"More plots", failing));
    EXPECT_FALSE(Lists(kFirstAdminId + 1));
    EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId);
    EXPECT_TRUE(PrinterWideValue(u"More plots").empty());
    EXPECT_EQ(PrinterWideValue(u"Plots"), plots);
    EXPECT_EQ(Counter(CZoruQuickSetFeature::LastUsedIdValue), kFirstAdminId);
    EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 1u);
  }
  Save(u"More plots");
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId + 1);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 2u);
}

// Replacing a set by a name that differs only in letter case stores its registry value again under
// the new spelling. Each registry write of the save failed in turn, from the first: while the save
// fails, the replaced set stays stored whole (bytes and spelling), listed and chosen, and the
// counters as they were; the first failed write the save survives leaves the set under the new
// spelling.
TEST_F(QuickSetTest, ASetRespelledThatCannotBeStoredStaysWholeUnderItsOldSpelling) {
  struct Row {
    bool perUser;
    const char16_t* stored;
    const char16_t* respelled;
  };
  for (const Row& row : {Row{false, u"Plot", u"plot"}, Row{true, u"Mine", u"MINE"}}) {
    SCOPED_TRACE(row.perUser ? "a user's set" : "a printer-wide set");
    if (row.perUser) BecomeUser(u"alice", true);
    Open();
    Save(row.stored);
    const DWORD stored = Now(CZoruQuickSetFeature::QuickSetFeature);
    const auto before = Stored(row.perUser);
    ASSERT_EQ(before.front().first, row.stored);
    const auto ownSets = [&] { return row.perUser ? quickSets->PerUserSets() : quickSets->PrinterWideSets(); };
    uint64_t failing = 1;
    for (;; ++failing) {
      standin::ExpectMessageBox(IDYES);
      const bool fired = Save(row.respelled, failing);
      EXPECT_EQ(Messages(), std::vector<std::u16string>{u"A QuickSet of this name exists. Replace it?"});
      if (!fired || Now(CZoruQuickSetFeature::QuickSetFeature) != stored) break;
      EXPECT_EQ(Stored(row.perUser), before) << failing;
      EXPECT_TRUE(Lists(stored)) << failing;
      ASSERT_EQ(ownSets().size(), 1u) << failing;
      EXPECT_EQ(ownSets().begin()->first, row.stored) << failing;
    }
    // The writes failed reached past the delete of the old spelling: the set written again.
    EXPECT_GT(failing, 5u);
    EXPECT_FALSE(Lists(stored));
    ASSERT_EQ(ownSets().size(), 1u);
    EXPECT_EQ(ownSets().begin()->first, row.respelled);
    const auto after = Stored(row.perUser);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().first, row.respelled);
  }
}

TEST_F(QuickSetTest, AnAdministratorsSetIsEveryUsersAndAUsersSetIsHisAlone) {
  EXPECT_EQ(Open().IsUserRestricted(), 0u);
  Save(u"Shared");
  BecomeUser(u"alice", true);
  CZoruQuickSetFeature& alice = Open();
  EXPECT_EQ(alice.IsUserRestricted(), 1u);
  EXPECT_TRUE(Lists(kFirstAdminId));
  PickQuickSet(kFirstAdminId);
  // Alice may not delete the administrator's set.
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::DeleteControl), ControlState::ShownDisabled);
  Choose(kMediaType, 2);
  Save(u"Mine");
  // Her first id continues from 500 (a custom set exists); it lives under her own key.
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), 501u);
  EXPECT_EQ(PerUserValue(CZoruQuickSetFeature::UserPoolKey, u"Mine").size(), 8 * 7 + 1064u);
  EXPECT_TRUE(PrinterWideValue(u"Mine").empty());
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::DeleteControl), ControlState::ShownFocused);

  BecomeUser(u"bob", true);
  const CZoruQuickSetFeature& bob = Open();
  EXPECT_EQ(bob.PrinterWideSets().count(u"Shared"), 1u);
  EXPECT_TRUE(bob.PerUserSets().empty());
  EXPECT_FALSE(Lists(501));

  BecomeUser(administrator, false);
  const CZoruQuickSetFeature& admin = Open();
  EXPECT_EQ(admin.PrinterWideSets().count(u"Shared"), 1u);
  EXPECT_TRUE(admin.PerUserSets().empty());

  BecomeUser(u"alice", true);
  EXPECT_EQ(Open().PerUserSets().count(u"Mine"), 1u);
  EXPECT_TRUE(Lists(501));
}

// A set left by a change stays chosen: Save As offers to keep the new settings until they return.
// Building the sheets makes the machine's key of the printer-wide sets for a user who may change
// the printer's data. Another user's sheets leave it to such a user, and his every opening logs no
// error for a key he may not make.
TEST_F(QuickSetTest, TheSheetsMakeTheMachinesKeyOfThePrinterWideSetsForAnAdministrator) {
  const std::u16string key =
      u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\LX44\\QXPresetRoot\\"
      u"CustomShortcutPoolData";
  const auto exists = [&key] {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
  };
  const auto linesOfFeatureInit = [] {
    std::vector<std::u16string> lines;
    for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
      if (record.classAndMethod == u"CZoruQuickSetFeature::FeatureInit") {
        lines.push_back(record.categories + u": " + record.message);
      }
    }
    return lines;
  };
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
  BecomeUser(u"alice", true);
  zlogtest::TakeProcessLog();
  ASSERT_FALSE(exists());
  Open();
  Open();
  EXPECT_FALSE(exists());
  const std::u16string leftTo = u"General: The " + key + u" key is left to a user who may change the printer's data";
  EXPECT_EQ(linesOfFeatureInit(), (std::vector<std::u16string>{leftTo, leftTo}));
  BecomeUser(administrator, false);
  Open();
  EXPECT_TRUE(exists());
  EXPECT_EQ(linesOfFeatureInit(),
            (std::vector<std::u16string>{u"General: SUCCESS: The " + key + u" key is created successfully"}));
  EXPECT_FALSE(quickSets->QuickSetFeatureList().empty());
}

// Memory running out at each allocation of the feature's start in turn, for a user who may change
// the printer's data and for one who may not: whatever it answers, the start gives back every
// block it took, the printer's name among them.
TEST_F(QuickSetTest, ShortOfMemoryTheStartGivesBackThePrintersName) {
  for (const bool restricted : {false, true}) {
    SCOPED_TRACE(restricted ? "restricted" : "administrator");
    BecomeUser(restricted ? u"alice" : administrator, restricted);
    Open();
    standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
      CZoruQuickSetFeature started;
      try {
        const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
        static_cast<void>(started.FeatureInit(Worker(), CZoruQuickSetFeature::QuickSetClass, nullptr));
      } catch (const std::bad_alloc&) {
        // The start gave up where memory ran out, as a C++ allocation says it,
      } catch (const VOZException&) {
        // or as the driver's own allocations say it.
      }
    });
  }
}

TEST_F(QuickSetTest, ASetLeftByAChangeStaysChosenWithSaveAsUntilTheSettingsReturn) {
  Open();
  PickQuickSet(kPhotos);
  EXPECT_EQ(Now(kQuality), 3u);
  EXPECT_EQ(Now(kMediaType), 6u);
  EXPECT_EQ(Now(kColour), 1u);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
  Choose(kMediaType, 1);
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kPhotos);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::DeleteControl), ControlState::ShownDisabled);
  Choose(kQuality, 1);
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kPhotos);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
  Choose(kQuality, 3);
  Choose(kMediaType, 6);
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kPhotos);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
}

// 48, from the real advanced greyscale: its reset, which puts the grey-balance pads back, is a
// change the chosen set is compared with again. The sample's sets record no pad, so a recorded
// feature changed unseen stands for the pads' values the reset changes.
TEST_F(QuickSetTest, AGreyscaleResetComparesTheChosenSetAgain) {
  Open();
  PickQuickSet(kPhotos);
  constexpr DWORD kReset = CZoruAdvancedGrayscaleFeature::FeatureGrayscaleReset;
  auto* greyscale = dynamic_cast<CZoruAdvancedGrayscaleFeature*>(controller->FeatureObject(kReset));
  ASSERT_NE(greyscale, nullptr);
  DWORD feature = kMediaType;
  DWORD plain = 1;
  ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(kMediaType, &feature, &plain), 0u);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
  EXPECT_EQ(greyscale->OnNotify(kReset), 0u);
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kPhotos);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
}

// The predefined Default, LineDrawings and Photos record 0 for the paper, its source and the
// orientation: the user's choices of those stay, and do not count as leaving the set.
TEST_F(QuickSetTest, ASetsRecordedZeroLeavesTheFeatureAsTheUserHasIt) {
  constexpr DWORD kLandscape = 2;
  constexpr DWORD kDefaultSet = 1;
  constexpr DWORD kLineDrawings = 2;
  for (DWORD set : {kDefaultSet, kLineDrawings, kPhotos}) {
    SCOPED_TRACE(set);
    Open();
    Choose(kOrientation, kLandscape);
    PickQuickSet(set);
    EXPECT_EQ(Now(kOrientation), kLandscape);
    EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), set);
    EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
    // Opened again on these settings, the set is still the one they match.
    controller.reset();
    Open();
    Choose(kOrientation, kLandscape);
    EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownDisabled);
  }
}

TEST_F(QuickSetTest, APredefinedSetKeepsThePaperTheUserChose) {
  Open();
  Choose(kPaperSize, kA4);
  PickQuickSet(4);  // the A1 drawing
  EXPECT_EQ(Now(kPaperSize), kA4);
  EXPECT_EQ(Now(kQuality), 1u);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
}

// The document's paper, source and copies as the sheets open, where the chosen set (Default
// settings, which records no paper or source) holds another value, are the user's: a predefined
// set picked then keeps them, and the settings differ from it.
TEST_F(QuickSetTest, APredefinedSetKeepsWhatTheDocumentHadWhenTheSheetsOpened) {
  constexpr DWORD kA3 = 17;
  constexpr DWORD kRoll2 = 401;
  constexpr DWORD kA1Drawing = 4;
  controller = std::make_unique<CZoruConfigController>();
  ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  quickSets = dynamic_cast<CZoruQuickSetFeature*>(controller->FeatureObject(CZoruQuickSetFeature::QuickSetFeature));
  ASSERT_NE(quickSets, nullptr);
  // The document's settings, loaded before the set is checked against them.
  for (auto [feature, option] : {std::pair{kPaperSize, kA3}, {kPaperSource, kRoll2}, {kCopies, DWORD{3}}}) {
    DWORD owner = 0;
    ASSERT_EQ(Worker()->GetClassIDForFeature(feature, &owner), 0u);
    ASSERT_EQ(Worker()->SetCurrentSelectedOptionWithoutConstraints(owner, &feature, &option), 0u);
  }
  EXPECT_EQ(quickSets->CreateOptionPost(), 0u);
  // Three copies leave the set's one: Save As is offered.
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
  EXPECT_EQ(quickSets->OnUserOpen(nullptr), 0u);
  PickQuickSet(kA1Drawing);
  EXPECT_EQ(Now(kPaperSize), kA3);
  EXPECT_EQ(Now(kPaperSource), kRoll2);
  EXPECT_EQ(Now(kCopies), 3u);
  EXPECT_EQ(Now(kQuality), 1u);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
}

TEST_F(QuickSetTest, SaveChecksTheNameWithItsMessage) {
  Open();
  Save(u"Shared");
  const DWORD shared = Now(CZoruQuickSetFeature::QuickSetFeature);
  struct Row {
    const char16_t* name;
    int answer;            // of the question, when one is asked
    const char16_t* text;  // the message shown
    bool saved;
  };
  const Row rows[] = {
      {u"   ", IDOK, u"Please enter a name.", false},
      {u"  Photos ", IDOK, u"This name belongs to another QuickSet. Please choose another name.", false},
      {u"shared", IDNO, u"A QuickSet of this name exists. Replace it?", false},
      {u"a\\..\\b", IDOK, u"A QuickSet name has at most 259 characters and no backslash or control characters.", false},
      {u"", IDOK, u"Please enter a name.", false},
  };
  for (const Row& row : rows) {
    standin::ExpectMessageBox(row.answer);
    Save(row.name);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{row.text}) << std::string(row.name, row.name + 3);
    EXPECT_EQ(quickSets->PrinterWideSets().size(), 1u);
    EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), shared);
  }
  // An empty name box keeps Save disabled; a typed name enables it.
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveControl), ControlState::ShownDisabled);
  // Too long for a name: the box holds 259 characters, the store takes no more.
  EXPECT_FALSE(CZoruQuickSetFeature::IsStorableName(std::u16string(260, u'x')));
  EXPECT_TRUE(CZoruQuickSetFeature::IsStorableName(std::u16string(259, u'x')));
  // Replacing gives the set a new id and the spelling of the new name.
  standin::ExpectMessageBox(IDYES);
  Save(u" SHARED ");
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"A QuickSet of this name exists. Replace it?"});
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), shared + 1);
  EXPECT_FALSE(Lists(shared));
  ASSERT_EQ(quickSets->PrinterWideSets().size(), 1u);
  EXPECT_EQ(quickSets->PrinterWideSets().begin()->first, u"SHARED");
  EXPECT_EQ(PrinterWideValue(u"SHARED").size(), 8 * 7 + 1064u);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 1u);
  // A restricted user can never take a printer-wide set's name.
  BecomeUser(u"alice", true);
  Open();
  standin::ExpectMessageBox(IDOK);
  Save(u"shared");
  EXPECT_EQ(Messages(),
            std::vector<std::u16string>{u"This name belongs to another QuickSet. Please choose another name."});
  EXPECT_TRUE(quickSets->PerUserSets().empty());
}

TEST_F(QuickSetTest, SaveAsOpensTheLayoutsSaveDialogWhoseSaveStoresTheNameTyped) {
  constexpr WORD kSaveDialog = 258;
  constexpr int kNameBox = 1680, kSaveButton = 1681;
  Open();
  ASSERT_EQ(controller->CreateConstraints(CZoruConstraintManager::ModeInteractive), 0u);
  bool saveWaitedForAName = false;
  bool nameEnabledSave = false;
  standin::ExpectDialog(kSaveDialog, [&](const standin::ModalDialog& dialog) {
    HWND save = GetDlgItem(dialog.window, kSaveButton);
    saveWaitedForAName = !IsWindowEnabled(save);
    ASSERT_TRUE(usertest::WindowRobot::Type(GetDlgItem(dialog.window, kNameBox), u"Site plan"));
    nameEnabledSave = IsWindowEnabled(save) != FALSE;
    EXPECT_TRUE(usertest::WindowRobot::Click(save));
  });
  // Save As pressed on the paper page: its option written as a button writes it, then the
  // notification, which runs the feature and the constraint that opens the dialog.
  DWORD saveAs = CZoruQuickSetFeature::SaveAsControl;
  DWORD pressed = 1;
  ASSERT_EQ(
      Worker()->SetCurrentSelectedOptionWithoutConstraints(CZoruQuickSetFeature::QuickSetClass, &saveAs, &pressed), 0u);
  EXPECT_EQ(controller->OnNotify(saveAs, 0), 0u);
  EXPECT_EQ(standin::PendingDialogs(), 0u);
  EXPECT_TRUE(saveWaitedForAName);
  EXPECT_TRUE(nameEnabledSave);
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId);
  EXPECT_EQ(DisplayName(Snapshot(), CZoruQuickSetFeature::QuickSetFeature, kFirstAdminId), u"Site plan");
  EXPECT_EQ(PrinterWideValue(u"Site plan").size(), 8 * quickSets->QuickSetFeatureList().size() + 1064);
}

TEST_F(QuickSetTest, DeleteAsksAndRemovesTheSetFromTheListAndTheStore) {
  Open();
  Save(u"Plots");
  standin::ClearScreen();
  standin::ExpectMessageBox(IDCANCEL);
  EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::DeleteControl), 0u);
  // The question speaks of the set, under the QuickSets' own caption.
  ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(standin::ShownMessageBoxes()[0].caption, u"QuickSets");
  EXPECT_EQ(standin::ShownMessageBoxes()[0].text, u"Delete the selected entry?");
  EXPECT_TRUE(Lists(kFirstAdminId));
  EXPECT_FALSE(PrinterWideValue(u"Plots").empty());
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::DeleteControl), 0u);
  EXPECT_FALSE(Lists(kFirstAdminId));
  EXPECT_TRUE(PrinterWideValue(u"Plots").empty());
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 0u);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownFocused);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::DeleteControl), ControlState::ShownDisabled);
  // The ids go on from the last one while the sheets stay open, and start again once none is stored.
  Save(u"Again");
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId + 1);
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::DeleteControl), 0u);
  Open();
  Save(u"Fresh");
  EXPECT_EQ(Now(CZoruQuickSetFeature::QuickSetFeature), kFirstAdminId);
}

// A delete whose store cannot be written keeps the set stored whole and listed.
TEST_F(QuickSetTest, ADeleteThatCannotBeStoredKeepsTheSet) {
  Open();
  Save(u"Plots");
  const std::vector<BYTE> plots = PrinterWideValue(u"Plots");
  standin::ExpectMessageBox(IDOK);
  standin::ArmFault(standin::FaultKind::kRegistryWrite, 1);
  EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::DeleteControl), 0u);
  EXPECT_TRUE(standin::FaultFired());
  standin::DisarmFault();
  EXPECT_TRUE(Lists(kFirstAdminId));
  EXPECT_EQ(PrinterWideValue(u"Plots"), plots);
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 1u);
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(quickSets->OnNotify(CZoruQuickSetFeature::DeleteControl), 0u);
  EXPECT_FALSE(Lists(kFirstAdminId));
  EXPECT_TRUE(PrinterWideValue(u"Plots").empty());
  EXPECT_EQ(Counter(CZoruQuickSetFeature::AdminCountValue), 0u);
}

TEST_F(QuickSetTest, ASetNamingADeletedPaperIsCorrectedToTheDefaultPaper) {
  DWORD formId = 0;
  Open();  // the printer's custom size limits come from its data file
  ASSERT_EQ(UserFormStore(printer).Add(u"Banner", 400000, 600000, false, &formId), UserFormStore::Result::Added);
  Open();
  Choose(kPaperSize, formId);
  Save(u"Banners");
  std::vector<BYTE> stored = PrinterWideValue(u"Banners");
  ASSERT_FALSE(stored.empty());
  const size_t paperValue = 22 + 2 * 7 + 2 * 6 + 4;  // the first pair is the paper size's
  EXPECT_EQ(stored[paperValue] | (stored[paperValue + 1] << 8), static_cast<int>(formId));
  // The form goes: the custom paper size tells the QuickSets, which correct the stored set.
  DWORD deleted = formId;
  ASSERT_EQ(Worker()->FeatureEscape(kPaperSize, kPaperSize, escape::ESCAPE_REMOVE_PDO_OPTION, &deleted, nullptr), 0u);
  DWORD paperDefault = 0;
  ASSERT_EQ(Worker()->GetDefaultOption(kPaperSize, &paperDefault), 0u);
  stored = PrinterWideValue(u"Banners");
  EXPECT_EQ(static_cast<DWORD>(stored[paperValue] | (stored[paperValue + 1] << 8)), paperDefault);
  EXPECT_EQ(ControlState(CZoruQuickSetFeature::SaveAsControl), ControlState::ShownEnabled);
}

// A set keeps its form's name: when the form's id has passed to another form, picking the set asks
// the paper size for the form of that name, and selects it.
TEST_F(QuickSetTest, ASetsFormIsFoundByNameWhenItsIdPassedToAnotherForm) {
  Open();  // the printer's custom size limits come from its data file
  const UserFormStore forms(printer);
  DWORD saved = 0;
  ASSERT_EQ(forms.Add(u"Banner", 400000, 600000, false, &saved), UserFormStore::Result::Added);
  Open();
  Choose(kPaperSize, saved);
  Save(u"Banners");
  ASSERT_EQ(forms.Delete(u"Banner"), UserFormStore::Result::Deleted);
  DWORD poster = 0;
  DWORD banner = 0;
  ASSERT_EQ(forms.Add(u"Poster", 500000, 700000, false, &poster), UserFormStore::Result::Added);
  ASSERT_EQ(forms.Add(u"Banner", 400000, 600000, false, &banner), UserFormStore::Result::Added);
  ASSERT_EQ(poster, saved);
  ASSERT_NE(banner, saved);
  Open();
  PickQuickSet(kFirstAdminId);
  EXPECT_EQ(Now(kPaperSize), banner);
}

TEST_F(QuickSetTest, AStoredSetOfTheOlderLayoutIsUpgradedAndWrittenBack) {
  struct Row {
    DWORD storedSource;
    DWORD storedMedia;
    DWORD source;
    DWORD media;
  };
  // An older paper source id translates the media type too; a current one keeps it as stored.
  for (const Row& row : {Row{268, 106, 400, 6}, Row{400, 102, 400, 102}}) {
    std::vector<BYTE> older;
    Dword(&older, kFirstAdminId);
    Text(&older, u"Old");
    Dword(&older, quicksets::TypePrinterWide);
    const std::pair<DWORD, DWORD> pairs[] = {{kPaperSize, kA4},
                                             {kQuality, 2},
                                             {kMediaType, row.storedMedia},
                                             {kPaperSource, row.storedSource},
                                             {kOrientation, 1},
                                             {kColour, 1},
                                             {kCopies, 2}};
    for (const auto& [feature, value] : pairs) {
      Dword(&older, feature);
      Dword(&older, value);
    }
    older.resize(1056, 0);
    PutPrinterWideValue(u"Old", older);
    const CZoruQuickSetFeature& sets = Open();
    ASSERT_EQ(sets.PrinterWideSets().count(u"Old"), 1u) << row.storedSource;
    const QUICKSETDETAILS& set = sets.PrinterWideSets().at(u"Old");
    EXPECT_EQ(set.featureMap.at(kPaperSource), row.source);
    EXPECT_EQ(set.featureMap.at(kMediaType), row.media);
    EXPECT_EQ(set.wcsFormName, u"A4");
    EXPECT_EQ(set.dwPaperWidth, 210000u);
    EXPECT_EQ(set.dwPaperHeight, 297000u);
    const std::vector<BYTE> rewritten = PrinterWideValue(u"Old");
    ASSERT_EQ(rewritten.size(), 8 * 7 + 1064u);
    const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(rewritten.data(), rewritten.size(), 7);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->extended);
    EXPECT_EQ(read->formName, u"A4");
  }
}

TEST_F(QuickSetTest, AMalformedStoredValueIsLeftOut) {
  PutPrinterWideValue(u"Broken", std::vector<BYTE>(1100, 0x41));
  PutPrinterWideValue(u"Low", quicksets::EncodeRecord(QUICKSETDETAILS{7, u"Low", 3, u"", 0, 0, {}}, {kPaperSize}));
  const CZoruQuickSetFeature& sets = Open();
  EXPECT_TRUE(sets.PrinterWideSets().empty());
  EXPECT_FALSE(Lists(7));
}

}  // namespace
