#include "uiplugin/model/CZoruSnapShot.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "SnapShotTestSupport.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

using snapshottest::BasicRecord;
using snapshottest::OptionRecord;
using snapshottest::SnapShotTest;
using snapshottest::UIRecord;

class SnapShotRecordsTest : public SnapShotTest {};

TEST_F(SnapShotRecordsTest, NewFeaturesGoToTheFrontAndAddingAgainDiscardsTheOldRecord) {
  for (DWORD feature : {4114u, 4115u, 4116u}) ASSERT_EQ(snapshot.AddFeature(BasicRecord(feature, 1)), 0u);
  std::list<DWORD> stored;
  // Every feature stored per user (uiDataStore 1) lists the sequence order.
  for (DWORD feature : {4114u, 4115u, 4116u}) {
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(snapshot.GetFeatureInfo(&feature, &info), 0u);
    info->pBasicInfo->dwUiDataStore = 1;
  }
  EXPECT_EQ(snapshot.GetStoredFeatureIDs(&stored), 3u);
  EXPECT_EQ(stored, (std::list<DWORD>{4116, 4115, 4114}));

  AddFeature(4114, 1, {1, 2, 3});
  EXPECT_EQ(snapshot.GetOptionCount(4114), 3u);
  ASSERT_EQ(snapshot.AddFeature(BasicRecord(4114, 1)), 0u);
  EXPECT_EQ(snapshot.GetOptionCount(4114), 0u);
}

TEST_F(SnapShotRecordsTest, AddingAFeatureMakesTheCurrentOptionPreviousAndTheDefaultCurrent) {
  _FEATURE_BASIC_INFO* basic = BasicRecord(4115, 3);
  basic->dwCurrentOption = 7;
  ASSERT_EQ(snapshot.AddFeature(basic), 0u);
  EXPECT_EQ(basic->dwPreviousOption, 7u);
  EXPECT_EQ(basic->dwCurrentOption, 3u);
  EXPECT_EQ(snapshot.AddFeature(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(SnapShotRecordsTest, RecordsOfAFeatureNotHeldAreRefused) {
  // The UI and PrintSchema records are freed (a leak checker sees it), the tree-view record stays
  // the caller's.
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, UIRecord(4114)), ZORU_FAILURE);
  auto* names = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, names), ZORU_FAILURE);
  auto* treeView = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
  EXPECT_EQ(snapshot.AddInfoToFeature(4114, 5, treeView), ZORU_FAILURE);
  LocalFree(treeView);
}

TEST_F(SnapShotRecordsTest, TreeViewOptionsAreHeldInTheReverseOfTheirAdding) {
  AddFeature(4116, 1, {1, 2});
  for (DWORD option : {10u, 11u, 12u}) {
    auto* record = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
    record->dwOptionID = option;
    ASSERT_EQ(snapshot.AddInfoToFeature(4116, option, record), 0u);
  }
  std::vector<DWORD> order;
  for (DWORD position = 0; position < snapshot.GetTreeViewOptionCount(4116); ++position) {
    DWORD id = 0;
    ASSERT_EQ(snapshot.GetTreeViewOptionInfo(position, 4116, &id), 0u);
    order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<DWORD>{12, 11, 10}));
  DWORD id = 0;
  EXPECT_EQ(snapshot.GetTreeViewOptionInfo(3, 4116, &id), ZORU_FAILURE);
  _TREEVIEW_FEATURE_INFO record{};
  EXPECT_EQ(snapshot.GetTreeViewOptionInfo(4116, 11, &record), 0u);
  EXPECT_EQ(record.dwOptionID, 11u);
}

TEST_F(SnapShotRecordsTest, StateSettersOfAnAbsentFeatureAreQuietAndOfAFeatureWithoutUiRecordFail) {
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), 0u);
  EXPECT_EQ(snapshot.SetFeatureState(4118, 2), 0u);
  EXPECT_EQ(snapshot.SetFeatureDisplayState(4118, 2), ZORU_FAILURE);
  DWORD feature = 4118;
  DWORD state = 0;
  EXPECT_EQ(snapshot.QueryFeatureState(&feature, &state), ZORU_FEATURE_NOT_FOUND);

  ASSERT_EQ(snapshot.AddFeature(BasicRecord(4118, 1)), 0u);
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), ZORU_FEATURE_NOT_FOUND);
  EXPECT_EQ(snapshot.SetFeatureDisplayState(4118, 2), ZORU_FEATURE_NOT_FOUND);
  EXPECT_EQ(snapshot.GetAssociatedCurrentControlState(4118), 0u);
  ASSERT_EQ(snapshot.AddInfoToFeature(4118, UIRecord(4118)), 0u);
  EXPECT_EQ(snapshot.SetAssociatedControlState(4118, 2), 0u);
  EXPECT_EQ(snapshot.GetAssociatedCurrentControlState(4118), 2u);
  EXPECT_EQ(snapshot.SetFeatureState(4118, 0), 0u);
  EXPECT_EQ(snapshot.QueryFeatureState(&feature, &state), 0u);
  EXPECT_EQ(state, 0u);
}

TEST_F(SnapShotRecordsTest, DocumentFeatureAndSupportOptionTables) {
  struct Case {
    DWORD feature;
    DWORD option;
    DWORD document;
    DWORD support;
  };
  for (const Case& c : {Case{4112, 1, 0, 0}, Case{4113, 1, 1, 0}, Case{4372, 1, 1, 0}, Case{4373, 1, 0, 0},
                        Case{5940, 1, 1, 0}, Case{5950, 1, 1, 0}, Case{5951, 1, 0, 0}, Case{4114, 99999, 1, 1},
                        Case{4116, 254, 1, 1}, Case{4116, 99999, 1, 0}, Case{4114, 254, 1, 0}}) {
    DWORD flag = 7;
    EXPECT_EQ(snapshot.IsDocumentFeatureID(c.feature, &flag), 0u);
    EXPECT_EQ(flag, c.document) << c.feature;
    EXPECT_EQ(snapshot.IsSupportOption(c.feature, c.option, &flag), 0u);
    EXPECT_EQ(flag, c.support) << c.feature << "/" << c.option;
  }
}

class ConflictListTest : public SnapShotTest {};

TEST_F(ConflictListTest, OneEntryPerDocumentFeature) {
  EXPECT_EQ(snapshot.AddToConflictList(4114, 5), 0u);
  EXPECT_EQ(snapshot.AddToConflictList(4114, 9), 0u);
  ASSERT_EQ(snapshot.ConflictList().size(), 1u);
  EXPECT_EQ(snapshot.ConflictList().front(), std::make_pair(4114u, 5u));
  EXPECT_EQ(snapshot.AddToConflictList(6079, 1), ZORU_FAILURE);
  EXPECT_EQ(snapshot.RemoveFromConflictList(4114), 0u);
  EXPECT_EQ(snapshot.RemoveFromConflictList(4114), ZORU_ENTRY_NOT_FOUND);
  EXPECT_EQ(snapshot.RemoveFromConflictList(6079), ZORU_FAILURE);
  snapshot.AddToConflictList(4115, 1);
  EXPECT_EQ(snapshot.ClearConflictList(), ZORU_FAILURE);
  EXPECT_TRUE(snapshot.ConflictList().empty());
}

TEST_F(ConflictListTest, ASelectedYellowOptionEntersTheListAndLeavesItWhenEnabled) {
  AddFeature(4116, 1, {1, 2});
  ASSERT_EQ(snapshot.SetOptionState(4116, 1, 4, 0), 0u);
  ASSERT_EQ(snapshot.ConflictList().size(), 1u);
  EXPECT_EQ(snapshot.UpdateConflictList(4116, 2), ZORU_FAILURE);  // 2 is not current
  ASSERT_EQ(snapshot.SetOptionState(4116, 1, 2, 0), 0u);
  EXPECT_TRUE(snapshot.ConflictList().empty());
}

struct SourceVisit {
  DWORD target;
  DWORD option;
  DWORD source;
};

DWORD RecordSource(void* manager, DWORD target, DWORD option, DWORD source) {
  static_cast<std::vector<SourceVisit>*>(manager)->push_back({target, option, source});
  return 0;
}

TEST_F(ConflictListTest, ConstraintSourcesAreVisitedInOrderForAYellowOptionOnly) {
  AddFeature(4116, 1, {1, 2});
  snapshot.AddConstraintSource(4115, 4116);
  snapshot.AddConstraintSource(4115, 4116);
  snapshot.AddConstraintSource(4114, 4116);
  std::vector<SourceVisit> visits;
  EXPECT_EQ(snapshot.EnumConstraintSources(4116, 2, &visits, RecordSource), 0u);
  EXPECT_TRUE(visits.empty());
  ASSERT_EQ(snapshot.SetOptionState(4116, 2, 4, 0), 0u);
  EXPECT_EQ(snapshot.EnumConstraintSources(4116, 2, &visits, RecordSource), 0u);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].source, 4114u);
  EXPECT_EQ(visits[1].source, 4115u);
  EXPECT_EQ(snapshot.EnumConstraintSources(4117, 2, &visits, RecordSource), ZORU_ENTRY_NOT_FOUND);
}

}  // namespace
