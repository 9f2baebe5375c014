/*
 * Prepares a document tree for tests: SetUp puts four features into the snapshot, and MakeTree
 * builds a page of tree rows and fills its widgets from them, so it must run after SetUp. The
 * sub-feature callbacks note each call as text and answer from fields that a test can change
 * beforehand.
 */
#include "TreeViewTestSupport.h"

#include "presentation/widgets/WidgetTypes.h"

namespace widgettest {

// The mode decides what the untyped pointers must be: mode 0 writes an int to `out`, mode 3 writes
// the lists there, and mode 4 reads choices from `in`. The call is noted before the mode is
// tested, so refused modes show up in the record too.
DWORD SubFeatureCallbacks::EscapeSubFeature(DWORD featureId, DWORD mode, void* in, void* out) {
  calls.push_back("EscapeSubFeature " + std::to_string(featureId) + " mode " + std::to_string(mode));
  switch (mode) {
    case 0:
      *static_cast<int*>(out) = reportedCount;
      return 0;
    case 3:
      // The lists point into this object's own members, so they are valid only while it lives and
      // show later changes to them.
      if (listsGiven) *static_cast<FontSubstitutionLists*>(out) = {&subFeatures, &choices, &current};
      return listsGiven ? 0 : ZORU_FAILURE;
    case 4:
      // Stored as a copy, so a test can look at the choices after the caller's are gone.
      handedOver.push_back(*static_cast<const FontSubstitutionChoices*>(in));
      return 0;
    default:
      return ZORU_FAILURE;
  }
}

DWORD SubFeatureCallbacks::RefreshAppliedSelections() {
  calls.push_back("RefreshAppliedSelections");
  return 0;
}

DWORD SubFeatureCallbacks::AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) {
  calls.push_back("AddNotification " + std::to_string(featureId) + " " + std::to_string(optionId) + " " +
                  std::to_string(reason) + " " + std::to_string(kind));
  return 0;
}

void TreeViewTest::SetUp() {
  WidgetPageTest::SetUp();
  ASSERT_NE(localizer.Library(), nullptr);
  AddFeature(4114, 2, {1, 2, 3});
  std::vector<DWORD> numbers(99);
  // Option n sits at index n - 1, which gives the options 1 to 99.
  for (DWORD number = 1; number <= 99; ++number) numbers[number - 1] = number;
  AddFeature(4235, 5, numbers);
  AddFeature(6089, 1, {1});
  AddFeature(4118, 1, {1, 2});
  const DWORD copies = 4235;
  _FEATURE_INFO* info = nullptr;
  ASSERT_EQ(snapshot.GetFeatureInfo(&copies, &info), 0u);
  // Written through the pointer that the snapshot returned, next to the same limits as the options
  // above.
  info->pBasicInfo->lRangeMin = 1;
  info->pBasicInfo->lRangeMax = 99;
  const DWORD fonts = 6089;
  ASSERT_EQ(snapshot.GetFeatureInfo(&fonts, &info), 0u);
  info->pUIInfo->dwCategoryID = 2;
  ASSERT_EQ(snapshot.SetFeatureState(4118, 0), 0u);
}

void TreeViewTest::TearDown() {
  FreeLibrary(localizer.Library());
  WidgetPageTest::TearDown();
}

std::vector<WidgetRow> TreeViewTest::DefaultRows() const {
  // Control id, group, feature, type, state, string id ("Paper size", "Copies", "Font substitution").
  std::vector<WidgetRow> rows = {
      {1401, 0, 4114, WidgetType::CPSUITreeView, 3, 3455},
      {1402, 0, 4235, WidgetType::CPSUITreeViewDevice, 3, 9535},
      {1403, 0, 6089, WidgetType::CPSUITreeView, 3, 9559},
      {1404, 0, 4118, WidgetType::CPSUITreeView, 3, 9501},
  };
  for (WidgetRow& row : rows) row.levelId = 1;
  return rows;
}

CZoruWidgetGroup* TreeViewTest::MakeTree(const std::vector<WidgetRow>& rows) {
  // An empty list stands for the default rows, so a page without rows cannot be asked for here.
  CZoruWidgetGroup* group = tree.AddPage(kWindow, kContainer, rows.empty() ? DefaultRows() : rows);
  for (CZoruWidget* widget : group->Widgets()) controller.FillWidgetFromSnapshot(widget, &snapshot, 1);
  return group;
}

}  // namespace widgettest
