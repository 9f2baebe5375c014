/*
 * Checks that feature selections are written to and read back from the registry, separately for
 * each user of a printer. The fixture holds one snapshot: a test puts selections into it, saves
 * them, changes the snapshot or the current user, then reads back and looks at what is selected.
 * The raw stored bytes are compared as well, so the record layout is fixed here and not only the
 * round trip. Other tests damage the printer's data or the stored value and expect the earlier
 * selections to stand.
 */
#include "uiplugin/controller/cZoruRegFeatureDataAccess.h"

#include <gtest/gtest.h>
#include <winreg.h>
#include <winspool.h>

#include <memory>
#include <vector>

#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "DriverTestSupport.h"
#include "standin/CurrentUser.h"
#include "WorkerTestSupport.h"

namespace {

// Three features kept per user, a printer with its user GUID, and two users.
class RegFeatureDataTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    DriverPackageTest::SetUp();
    standin::SetCurrentUser(u"first");
    AddPrinter(u"R1");
    handle = Open(u"R1");
    service = std::make_unique<CPrinterService>(handle);
    // GetPresetRootPath builds the user's key from this GUID, so without it every save in these
    // tests would fail before touching the registry.
    ASSERT_EQ(service->CreateGUID(), 0u);
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    for (DWORD feature : {4175u, 4185u, 4218u}) {
      ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(feature, 1, 1, 4121)), 0u);
      ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
      for (DWORD option : {1u, 2u, 3u}) {
        ASSERT_EQ(controller.snapshot.AddOption(feature, option, snapshottest::OptionRecord(feature, u"x"), 1), 0u);
      }
      controller.owners[feature] = 4121;
    }
  }
  void TearDown() override { standin::SetCurrentUser(u""); }
  // Sets the three things a save reads for a feature: the option, the option's state and the
  // control state. A failed assertion here returns only from this helper, not from the test that
  // called it.
  void Choose(DWORD featureId, DWORD optionId, DWORD optionState, DWORD controlState) {
    ASSERT_EQ(controller.snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
    ASSERT_EQ(controller.snapshot.SetOptionState(featureId, optionId, optionState, 0), 0u);
    ASSERT_EQ(controller.snapshot.SetAssociatedControlState(featureId, controlState), 0u);
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    EXPECT_EQ(controller.snapshot.GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }
  // The raw value of the current user, or an empty vector when the path, the key or the value is
  // missing. The buffer holds 16 records; a larger value would fail the query and also come back
  // empty.
  std::vector<BYTE> Stored() {
    WCHAR path[MAX_PATH] = {};
    if (access.GetPresetRootPath(worker.get(), path) != 0) return {};
    RegistryKey key;
    const std::u16string store = std::u16string(path) + u"\\RegFeatureDataStore";
    if (RegOpenKeyExW(HKEY_CURRENT_USER, store.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return {};
    std::vector<BYTE> bytes(256);
    DWORD size = static_cast<DWORD>(bytes.size());
    if (RegQueryValueExW(key.get(), u"RegFeatureStore", nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS) {
      return {};
    }
    bytes.resize(size);
    return bytes;
  }

  HANDLE handle = nullptr;
  std::unique_ptr<CPrinterService> service;
  workertest::FakeController controller;
  // Declared after the service and the controller, whose addresses it works with, so it is
  // destroyed before them.
  std::unique_ptr<CZoruConfigWorker> worker;
  cZoruRegFeatureDataAccess access{&controller.snapshot};
};

// Lays out each number lowest byte first without using CRegistry, so a change of byte order in the
// code under test shows up. For example 4175 (0x104F) becomes 4F 10 00 00.
std::vector<BYTE> Records(std::initializer_list<DWORD> numbers) {
  std::vector<BYTE> bytes;
  for (DWORD number : numbers) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(number >> shift));
  }
  return bytes;
}

// The save collects all records in memory and writes them in one go, so the failure on the second
// id also drops the record already built for 4185.
TEST_F(RegFeatureDataTest, ASelectionThatCannotBeReadLeavesTheStoreAsItWas) {
  Choose(4175, 2, 2, 3);
  ASSERT_EQ(access.SaveFeatureDataToReg({4175}, worker.get()), 0u);
  // 4999 is not in the model: no record of an option 0 is written for it, nor any other.
  EXPECT_EQ(access.SaveFeatureDataToReg({4185, 4999}, worker.get()), ZORU_FAILURE);
  EXPECT_EQ(Stored(), Records({4175, 3, 2, 2}));
}

TEST_F(RegFeatureDataTest, EachUserKeepsTheirOwnSelectionsOfThePrinter) {
  Choose(4175, 2, 2, 3);
  Choose(4185, 3, 4, 2);
  Choose(4218, 1, 2, 3);
  EXPECT_EQ(access.SaveFeatureDataToReg({4175, 4185, 4218}, worker.get()), 0u);
  // Feature id, control state, option id, option state per feature, in the order listed.
  EXPECT_EQ(Stored(), Records({4175, 3, 2, 2, 4185, 2, 3, 4, 4218, 3, 1, 2}));

  // Only the registry's user changes here; the snapshot is shared, so the selections made for the
  // first user are still in it.
  standin::SetCurrentUser(u"second");
  EXPECT_TRUE(Stored().empty());
  Choose(4175, 1, 2, 3);
  EXPECT_EQ(access.SaveFeatureDataToReg({4175}, worker.get()), 0u);
  EXPECT_EQ(Stored(), Records({4175, 3, 1, 2}));

  // Back to the first user, from other selections: theirs come back, whatever order they are in.
  standin::SetCurrentUser(u"first");
  Choose(4175, 3, 2, 3);
  Choose(4185, 1, 2, 3);
  EXPECT_EQ(access.ReadFeatureDataFromReg(3, worker.get()), 0u);
  EXPECT_EQ(Current(4175), 2u);
  EXPECT_EQ(Current(4185), 3u);
  DWORD state = 0;
  EXPECT_EQ(controller.snapshot.GetOptionStateFromOptionID(4185, 3, &state), 0u);
  EXPECT_EQ(state, 4u);
  EXPECT_EQ(controller.snapshot.GetAssociatedCurrentControlState(4185), 2u);
  // The second user's one record, though three are asked for.
  standin::SetCurrentUser(u"second");
  EXPECT_EQ(access.ReadFeatureDataFromReg(3, worker.get()), 0u);
  EXPECT_EQ(Current(4175), 1u);
  // The second user's store has no record for 4185, so it keeps the option 3 that the first user's
  // read left in the snapshot.
  EXPECT_EQ(Current(4185), 3u);
}

// A save without a usable GUID fails, while a read still returns 0, because having nothing to
// restore is no error.
TEST_F(RegFeatureDataTest, WithoutAWellFormedGuidNothingIsWrittenOrRead) {
  for (const std::u16string& guid : {std::u16string(), std::u16string(u"..\\other"), std::u16string(u"not-a-guid")}) {
    ASSERT_EQ(SetPrinterDataExW(handle, CRegistry::GuidKey, CRegistry::GuidValue, REG_SZ,
                                reinterpret_cast<BYTE*>(const_cast<char16_t*>(guid.c_str())),
                                static_cast<DWORD>((guid.size() + 1) * sizeof(WCHAR))),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(access.SaveFeatureDataToReg({4175}, worker.get()), 0x10000002u);
    EXPECT_EQ(access.ReadFeatureDataFromReg(1, worker.get()), 0u);
  }
  RegistryKey root;
  // With an empty GUID the path would shrink to the root shared by all printers; no store may have
  // appeared there.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Corvane\\RegFeatureDataStore", 0, KEY_READ, root.put()),
            ERROR_SUCCESS);
  EXPECT_TRUE(CRegistry::IsWellFormedUserGuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"));
  // One digit short of the 36 characters, then one digit too many.
  EXPECT_FALSE(CRegistry::IsWellFormedUserGuid(u"0f8fad5b-d9cb-469f-a165-70867728950"));
  EXPECT_FALSE(CRegistry::IsWellFormedUserGuid(u"0f8fad5b-d9cb-469f-a165-70867728950e0"));
}

// A printer without its preset root has no user key: nothing is stored, and a stored value of
// the user's is not read back.
TEST_F(RegFeatureDataTest, WithoutThePrintersPresetRootNothingIsWrittenOrRead) {
  Choose(4175, 2, 2, 3);
  ASSERT_EQ(access.SaveFeatureDataToReg({4175}, worker.get()), 0u);
  // Taken before the GUID key is deleted, since Stored() needs the same path and would return
  // nothing afterwards.
  const std::vector<BYTE> stored = Stored();
  ASSERT_EQ(stored, Records({4175, 3, 2, 2}));
  ASSERT_EQ(DeletePrinterKeyW(handle, CRegistry::GuidKey), static_cast<DWORD>(ERROR_SUCCESS));
  WCHAR path[MAX_PATH] = {};
  EXPECT_EQ(access.GetPresetRootPath(worker.get(), path), 0x10000002u);
  // Differs from the stored option 2, so a record that was wrongly applied would show in the last
  // check.
  Choose(4175, 3, 2, 3);
  EXPECT_EQ(access.SaveFeatureDataToReg({4175}, worker.get()), 0x10000002u);
  EXPECT_EQ(access.ReadFeatureDataFromReg(1, worker.get()), 0u);
  EXPECT_EQ(Current(4175), 3u);
}

// The value is read only as far as it holds whole records, and no further than asked.
TEST_F(RegFeatureDataTest, AStoredValueIsReadOnlyAsFarAsItHoldsWholeRecords) {
  const std::vector<BYTE> two = Records({4175, 3, 2, 2, 4185, 3, 3, 2});
  // 31 bytes are no multiple of 16, so the whole value is refused, including its intact first
  // record.
  const std::vector<BYTE> cut(two.begin(), two.end() - 1);
  struct Case {
    const char* name;
    std::vector<BYTE> value;
    DWORD asked;
    DWORD first;   // 4175 afterwards
    DWORD second;  // 4185 afterwards
  };
  // In the last case the fourth number of each record decides: option state 3 is refused, so 4175
  // stays at 1, while state 4 is accepted and 4185 moves to 3.
  for (const Case& c :
       {Case{"two records, both asked", two, 2, 2, 3}, Case{"two records, one asked", two, 1, 2, 1},
        Case{"two records, five asked", two, 5, 2, 3}, Case{"a record cut short", cut, 2, 1, 1},
        Case{"an option stored hidden, one stored with a warning", Records({4175, 3, 2, 3, 4185, 3, 3, 4}), 2, 1, 3}}) {
    SCOPED_TRACE(c.name);
    // The snapshot lives through all cases, so both features go back to option 1, which no stored
    // record names.
    Choose(4175, 1, 2, 3);
    Choose(4185, 1, 2, 3);
    WCHAR path[MAX_PATH] = {};
    ASSERT_EQ(access.GetPresetRootPath(worker.get(), path), 0u);
    RegistryKey key;
    // The value is written directly because a save produces whole records only. Creating the key
    // also creates its missing parents, so no earlier save is needed.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::u16string(path) + u"\\RegFeatureDataStore").c_str(), 0, nullptr,
                              0, KEY_SET_VALUE, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), u"RegFeatureStore", 0, REG_BINARY, c.value.data(),
                             static_cast<DWORD>(c.value.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(access.ReadFeatureDataFromReg(c.asked, worker.get()), 0u);
    EXPECT_EQ(Current(4175), c.first);
    EXPECT_EQ(Current(4185), c.second);
  }
}

}  // namespace
