// Test support of the feature model: records made as the capability ticket manager makes them,
// and a controller that records what the snapshot asks of it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"

namespace snapshottest {

// The record is zero-filled, so fields not set here read 0. A classId of 0 stands for the feature
// id itself.
inline _FEATURE_BASIC_INFO* BasicRecord(DWORD featureId, DWORD defaultOption, DWORD featureState = 3,
                                        DWORD classId = 0) {
  auto* basic = static_cast<_FEATURE_BASIC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_BASIC_INFO)));
  basic->dwSize = sizeof(*basic);
  basic->dwFeatureID = featureId;
  basic->dwClassID = classId != 0 ? classId : featureId;
  basic->dwFeatureState = featureState;
  basic->dwDefaultOption = defaultOption;
  // Set to 1 for the id range IsDocumentFeature accepts: 4116 gives 1, 5940 gives 0.
  basic->dwFirstChange = featureId >= 4113 && featureId <= 4372 ? 1 : 0;
  return basic;
}

// The one controlState argument fills both the display state and the control state, so the two
// start out equal.
inline _FEATURE_UI_INFO* UIRecord(DWORD featureId, DWORD userInput = 0, DWORD controlState = 3) {
  auto* ui = static_cast<_FEATURE_UI_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_UI_INFO)));
  ui->dwSize = sizeof(*ui);
  ui->dwFeatureID = featureId;
  ui->dwIsFeatureUserInput = userInput;
  ui->dwDisplayState = controlState;
  ui->dwControlState = controlState;
  return ui;
}

// The name must be shorter than ZORU_TEXT_CHARS: copy checks no bound and writes no terminator,
// and the zero fill is what ends both texts.
inline _ZORU_OPTION* OptionRecord(DWORD featureId, const std::u16string& name, DWORD state = 2) {
  auto* option = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  option->dwFeatureID = featureId;
  name.copy(option->wchDisplayName, name.size());
  name.copy(option->wchOptionName, name.size());
  option->dwOptionState = state;
  option->dwBaseState = state;
  // A record made yellow (4) starts with flag 1, the pair ChangeOptionState gives for a yellow
  // request without a clear.
  option->dwConstraintFlag = state == 4 ? 1 : 0;
  return option;
}

// What the snapshot asked of its controller.
class RecordingOwner : public IZoruSnapShotOwner {
 public:
  DWORD NotifyingFeature() const override { return notifying; }
  bool IsBuildingDocumentSheets() const override { return buildingSheets; }
  // Notes the feature id and drops the flag. No constraint is run, so a test sees no option
  // changed by one.
  DWORD ExecuteConstraints(DWORD featureId, DWORD flag) override {
    constraintRuns.push_back(featureId);
    return 0;
  }
  DWORD UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) override {
    applyList.emplace_back(featureId, optionId);
    return 0;
  }
  DWORD OnFeatureChanged(DWORD featureId, DWORD changeMode) override {
    changes.emplace_back(featureId, changeMode);
    return 0;
  }
  // Reported indexes are the option id plus 1000, so a mix-up of the two shows in a test: option 3
  // is reported as 1003, and GetOptionIdFromReportedIndex turns 1003 back into 3.
  DWORD GetReportedIndexFromOptionId(DWORD, DWORD optionId, LONG* index) override {
    *index = static_cast<LONG>(optionId) + 1000;
    return 0;
  }
  DWORD GetOptionIdFromReportedIndex(DWORD, LONG index, DWORD* optionId) override {
    *optionId = static_cast<DWORD>(index - 1000);
    return 0;
  }
  // Succeeds with null data, which leaves FreeData nothing to release.
  DWORD GetDataFromOptionID(DWORD, DWORD, void** data) override {
    *data = nullptr;
    return 0;
  }
  DWORD FreeData(DWORD, void**) override { return 0; }
  DWORD getFeatureCustomData(DWORD, void*) override { return 0; }

  DWORD notifying = 0;
  bool buildingSheets = false;
  std::vector<DWORD> constraintRuns;
  std::vector<std::pair<DWORD, DWORD>> applyList;
  std::vector<std::pair<DWORD, DWORD>> changes;
};

// A snapshot bound to a recording controller, with helpers that add features and options.
class SnapShotTest : public ::testing::Test {
 protected:
  void SetUp() override { snapshot.SetController(&owner); }

  // A feature with a UI record and its options in the order given (each added at the end).
  void AddFeature(DWORD featureId, DWORD defaultOption, const std::vector<DWORD>& options, DWORD userInput = 0) {
    // A failed ASSERT returns from this helper only; the calling test goes on with the feature
    // incomplete.
    ASSERT_EQ(snapshot.AddFeature(BasicRecord(featureId, defaultOption)), 0u);
    ASSERT_EQ(snapshot.AddInfoToFeature(featureId, UIRecord(featureId, userInput)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(snapshot.AddOption(featureId, option, OptionRecord(featureId, u"Option " + Number(option)), 1), 0u);
    }
  }
  static std::u16string Number(DWORD value) {
    // The text is plain digits, perhaps with no more than ASCII in it, so widening each char by
    // itself is enough.
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    // EXPECT is needed in the helpers that return a value, as ASSERT compiles only in functions
    // returning void. A failed look-up is reported and the function still returns.
    EXPECT_EQ(snapshot.GetCurrentSelectedOption(featureId, &option, &userValue), 0u);
    return option;
  }
  DWORD State(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    EXPECT_EQ(snapshot.GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  // The result is a whole copy, custom-data pointer included; that block stays the stored option's
  // and must not be freed through the copy.
  _ZORU_OPTION Option(DWORD featureId, DWORD optionId) {
    _ZORU_OPTION record{};
    EXPECT_EQ(snapshot.GetOptionInfo(featureId, optionId, &record), 0u);
    return record;
  }
  std::vector<DWORD> OptionIds(DWORD featureId) {
    std::vector<DWORD> ids;
    // The ids come out in sequence order, so tests can check where an option was inserted. The
    // null arguments are outputs not asked for.
    for (DWORD position = 0; position < snapshot.GetOptionCount(featureId); ++position) {
      DWORD id = 0;
      EXPECT_EQ(snapshot.GetOptionInfo(position, featureId, &id, nullptr, nullptr, nullptr, nullptr), 0u);
      ids.push_back(id);
    }
    return ids;
  }
  // The feature's journal bits, 0 without an entry.
  DWORD JournalBits(DWORD featureId) {
    // Uses find because indexing the map would add an entry, and the look-up would then change the
    // journal under test.
    auto entry = snapshot.GetJournal()->find(featureId);
    return entry == snapshot.GetJournal()->end() ? 0 : entry->second;
  }
  // The call gets the addresses of this helper's own parameters, so an id it writes back is lost
  // to the test; only the status comes out.
  DWORD Select(DWORD featureId, DWORD optionId, DWORD kind = 2, DWORD force = 1, DWORD allowReentry = 0) {
    return snapshot.SetCurrentSelectedOption(&featureId, &optionId, kind, 0, 0, force, allowReentry);
  }

  // Declared before the snapshot and so destroyed after it, which keeps the address passed in
  // SetUp valid for the snapshot's whole life.
  RecordingOwner owner;
  CZoruSnapShot snapshot;
};

// Feature 4116 with options 1 to 3 (default 1), its journal entry and the controller's record of
// changes emptied.
class JournalledFeatureTest : public SnapShotTest {
 protected:
  void SetUp() override {
    // The controller must be set before the feature is added, and the journal entry and changes
    // emptied after, so that a test sees only what it causes itself.
    SnapShotTest::SetUp();
    AddFeature(4116, 1, {1, 2, 3});
    snapshot.RemoveJournalEntry(4116);
    owner.changes.clear();
  }
};

}  // namespace snapshottest
