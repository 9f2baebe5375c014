// Test support of the worker and the feature objects: a controller with a snapshot, the classes
// that own its features and the feature-class objects, without a data file.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SnapShotTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace workertest {

// The snapshot, whose current option of a feature named unreadable cannot be read although the
// feature is held: a record the snapshot keeps but cannot give.
class UnreadableSnapShot : public CZoruSnapShot {
 public:
  DWORD GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) override {
    if (unreadable.count(featureId) != 0) return ZORU_FAILURE;
    return CZoruSnapShot::GetCurrentSelectedOption(featureId, optionId, userValue);
  }
  std::set<DWORD> unreadable;
};

class FakeController : public snapshottest::RecordingOwner, public IZoruWorkerHost {
 public:
  FakeController() { snapshot.SetController(this); }
  IZoruSnapShot* GetSnapShot() override { return hasSnapshot ? &snapshot : nullptr; }
  DWORD GetClassID(DWORD featureId, DWORD* classId) override {
    auto owner = owners.find(featureId);
    if (owner == owners.end()) return 0x10000002;
    *classId = owner->second;
    return 0;
  }
  DWORD GetFeatureClass(DWORD classId, IZoruFeature** feature) override {
    auto object = objects.find(classId);
    if (object != objects.end()) *feature = object->second;
    return 0;
  }
  CPrinterService* GetPrinterService() override { return printerService; }
  HMODULE GetResourceModule() override { return resources; }

  UnreadableSnapShot snapshot;
  bool hasSnapshot = true;
  std::map<DWORD, DWORD> owners;           // feature id -> class id
  std::map<DWORD, IZoruFeature*> objects;  // class id -> object (not owned)
  CPrinterService* printerService = nullptr;
  HMODULE resources = nullptr;  // not owned
};

// The PrintSchema names of a feature ("0" for none), as the snapshot holds them.
inline _FEATURE_PTPC_INFO* SchemaNames(const std::u16string& nameSpace, const std::u16string& name,
                                       const std::u16string& displayName = u"") {
  auto* names = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
  nameSpace.copy(names->wchVocabNameSpace, ZORU_TEXT_CHARS - 1);
  name.copy(names->wchVocabMap, ZORU_TEXT_CHARS - 1);
  displayName.copy(names->wchDisplayName, ZORU_TEXT_CHARS - 1);
  return names;
}

// A controller, its worker, and helpers that add features owned by a class; on a fixture of its
// own (a printer with a simulated device, say) when a test needs one.
template <class Base = ::testing::Test>
class WorkerTestOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
  }

  void AddFeature(DWORD featureId, DWORD classId, DWORD defaultOption, const std::vector<DWORD>& options,
                  DWORD userInput = 0) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, defaultOption, 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId, userInput)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(
          controller.snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, Name(option)), 1), 0u);
    }
    controller.owners[featureId] = classId;
  }
  // A feature whose current option is a number from least to most (the copies), with option 1.
  void AddRangedFeature(DWORD featureId, DWORD classId, LONG least, LONG most) {
    auto* basic = snapshottest::BasicRecord(featureId, 1, 3, classId);
    basic->lRangeMin = least;
    basic->lRangeMax = most;
    ASSERT_EQ(controller.snapshot.AddFeature(basic), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId, 1)), 0u);
    ASSERT_EQ(controller.snapshot.AddOption(featureId, 1, snapshottest::OptionRecord(featureId, u"1"), 1), 0u);
    controller.owners[featureId] = classId;
  }
  // One escape to a feature object, its in data the option and its in/out data the feature, as
  // the selecting escape takes them: whether it succeeded is whether the option became current
  // (the feature keeping its option otherwise).
  struct EscapeRow {
    DWORD escape;
    DWORD feature;
    DWORD option;
    bool selects;
  };
  void ExpectEscapes(IZoruFeature& object, DWORD requester, std::initializer_list<EscapeRow> rows) {
    for (const EscapeRow& row : rows) {
      const DWORD before = Current(row.feature);
      DWORD feature = row.feature;
      DWORD option = row.option;
      const DWORD status = object.FeatureEscape(requester, row.escape, &option, &feature);
      EXPECT_EQ(status == 0, row.selects) << row.escape << " " << row.feature;
      EXPECT_EQ(Current(row.feature), row.selects ? row.option : before) << row.escape << " " << row.feature;
    }
  }
  // PrintSchema names of an option and of a feature, as the data file's PC tables give them.
  void NameOption(DWORD featureId, DWORD optionId, const char16_t* nameSpace, const char16_t* vocabMap,
                  DWORD identity = 0) {
    _ZORU_OPTION option{};
    ASSERT_EQ(worker->GetOptionInfo(featureId, optionId, &option), 0u);
    std::u16string(nameSpace).copy(option.wchVocabNameSpace, 259);
    std::u16string(vocabMap).copy(option.wchVocabMap, 259);
    option.dwPTIdentityOption = identity;
    ASSERT_EQ(controller.snapshot.SetOptionInfo(featureId, optionId, &option), 0u);
  }
  void NameFeature(DWORD featureId, const char16_t* nameSpace, const char16_t* vocabMap) {
    auto* names = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
    std::u16string(nameSpace).copy(names->wchVocabNameSpace, 259);
    std::u16string(vocabMap).copy(names->wchVocabMap, 259);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, names), 0u);
  }
  static std::u16string Name(DWORD option) {
    std::string text = "Option " + std::to_string(option);
    return std::u16string(text.begin(), text.end());
  }
  DWORD State(DWORD featureId, DWORD optionId) {
    DWORD state = 0;
    EXPECT_EQ(controller.snapshot.GetOptionStateFromOptionID(featureId, optionId, &state), 0u);
    return state;
  }
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    EXPECT_EQ(worker->GetCurrentSelectedOption(featureId, &option, nullptr), 0u);
    return option;
  }
  std::vector<DWORD> OptionIds(DWORD featureId) {
    std::vector<DWORD> ids;
    for (DWORD position = 0; position < worker->GetOptionCount(featureId); ++position) {
      DWORD id = 0;
      EXPECT_EQ(worker->GetOptionInfo(position, featureId, &id, nullptr, nullptr, nullptr, nullptr), 0u);
      ids.push_back(id);
    }
    return ids;
  }

  FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
};

class WorkerTest : public WorkerTestOn<> {};

}  // namespace workertest
