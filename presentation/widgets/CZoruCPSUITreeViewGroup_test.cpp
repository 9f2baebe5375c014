#include "presentation/widgets/CZoruCPSUITreeViewGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeViewTestSupport.h"
#include "presentation/widgets/CZoruCPSUITreeView.h"
#include "presentation/widgets/WidgetTypes.h"

namespace {

using widgettest::TreeViewTest;
using widgettest::WidgetRow;

// The item of the record at an index, with what a test compares.
struct ItemView {
  BYTE level;
  DWORD flags;
  LONG sel;
  BYTE dmPubId;
  std::u16string name;
  int type;  // -1 without choices
  int count;
};

// Replaces null pointers with values that cannot match an expectation by accident. A missing type
// becomes -1 because 0 is itself a valid option type.
ItemView View(const OPTITEM& item) {
  return ItemView{item.Level,
                  item.Flags,
                  item.Sel,
                  item.DMPubID,
                  item.pName != nullptr ? item.pName : u"?",
                  item.pOptType != nullptr ? item.pOptType->Type : -1,
                  item.pOptType != nullptr ? item.pOptType->Count : 0};
}

bool operator==(const ItemView& a, const ItemView& b) {
  return a.level == b.level && a.flags == b.flags && a.sel == b.sel && a.dmPubId == b.dmPubId && a.name == b.name &&
         a.type == b.type && a.count == b.count;
}

// Lets a failed comparison print the whole item. The name is narrowed character by character,
// which suits the plain ASCII names used here.
std::ostream& operator<<(std::ostream& out, const ItemView& item) {
  return out << "{level " << int(item.level) << " flags " << item.flags << " sel " << item.sel << " id "
             << int(item.dmPubId) << " " << std::string(item.name.begin(), item.name.end()) << " type " << item.type
             << " x" << item.count << "}";
}

// The record a tree-view frame hands over, freed as the frame frees it.
struct Described {
  COMPROPSHEETUI record{};
  // Releases only what the record's receiver owns, each block by the means it was allocated with.
  // The items are left to the group. A record that was never filled has a null page and frees
  // nothing.
  ~Described() {
    if (record.pDlgPage == nullptr) return;
    delete[] record.pDlgPage->pTabName;
    delete[] record.pOptItemName;
    LocalFree(record.pDlgPage);
  }
};

// Plays the page's part by calling the record's callback with the item at the given index as
// current. The index must lie within the record's items, even for reasons that ignore the item,
// such as Apply.
LONG Call(COMPROPSHEETUI& record, WORD reason, int item) {
  CPSUICBPARAM parameters{};
  parameters.cbSize = sizeof(parameters);
  parameters.Reason = reason;
  parameters.pOptItem = record.pOptItem;
  parameters.cOptItem = record.cOptItem;
  parameters.pCurItem = &record.pOptItem[item];
  parameters.UserData = record.UserData;
  return record.pfnCallBack(&parameters);
}

class CZoruCPSUITreeViewGroupTest : public TreeViewTest {};

TEST_F(CZoruCPSUITreeViewGroupTest, DescribesEveryWidgetAndSubFeature) {
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  const COMPROPSHEETUI& record = described.record;
  // 128 is the size of the structure in a 64-bit build, as 40 is for the page record below.
  EXPECT_EQ(record.cbSize, 128);
  EXPECT_EQ(record.Flags, CPSUIF_UPDATE_PERMISSION | CPSUIF_ICONID_AS_HICON | CPSUIF_ABOUT_CALLBACK);
  EXPECT_EQ(std::u16string(record.pCallerName), u"Zoru");
  EXPECT_EQ(std::u16string(record.pHelpFile), u"");
  EXPECT_EQ(std::u16string(record.pOptItemName), u"Document settings");
  EXPECT_EQ(record.UserData, reinterpret_cast<ULONG_PTR>(group));
  EXPECT_EQ(record.cDlgPage, 1);
  EXPECT_EQ(record.CallerVersion, 0x0100);
  EXPECT_EQ(record.OptItemVersion, 0x0400);
  ASSERT_NE(record.pDlgPage, nullptr);
  EXPECT_EQ(record.pDlgPage->cbSize, 40);
  EXPECT_EQ(record.pDlgPage->DlgTemplateID, DP_STD_TREEVIEWPAGE);
  // Four widget items and three sub-feature items.
  ASSERT_EQ(record.cOptItem, 7);
  // The ids 101 to 104 go to the widget items alone, and the three fonts between them keep 0. Sel
  // is a list position for the paper size but the number itself for the copies. The hidden
  // orientation item has OPTIF_HIDE as its only flag.
  const std::vector<ItemView> expected = {
      {1, OPTIF_CALLBACK, 1, 101, u"Paper size", TVOT_COMBOBOX, 3},
      {1, OPTIF_CALLBACK, 5, 102, u"Copies", TVOT_UDARROW, 2},
      {1, OPTIF_CALLBACK | OPTIF_COLLAPSE, 0, 103, u"Font substitution", -1, 0},
      {2, OPTIF_CALLBACK, 0, 0, u"Arial", TVOT_COMBOBOX, 2},
      {2, OPTIF_CALLBACK, 0, 0, u"Courier New", TVOT_COMBOBOX, 2},
      {2, OPTIF_CALLBACK, 1, 0, u"Times New Roman", TVOT_COMBOBOX, 2},
      {1, OPTIF_HIDE, 0, 104, u"Orientation", TVOT_COMBOBOX, 2},
  };
  for (size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(View(record.pOptItem[index]), expected[index]) << index;
  }
  EXPECT_EQ(std::u16string(record.pOptItem[0].pOptType->pOptParam[2].pData), u"Option 3");
  EXPECT_EQ(std::u16string(record.pOptItem[5].pOptType->pOptParam[1].pData), u"Mono");
  // The limits of the arrow control, 1 to 99, sit in the second entry.
  EXPECT_EQ(record.pOptItem[1].pOptType->pOptParam[1].IconID, 1u);
  EXPECT_EQ(record.pOptItem[1].pOptType->pOptParam[1].lParam, 99);
  // A widget item leads back to its widget, whereas the first font's item, at index 3, carries
  // nothing.
  EXPECT_EQ(record.pOptItem[0].UserData, reinterpret_cast<ULONG_PTR>(group->WidgetOf(1401)));
  EXPECT_EQ(record.pOptItem[3].UserData, 0u);
}

TEST_F(CZoruCPSUITreeViewGroupTest, AChosenOptionReachesTheSnapshotAndConstraintsAreMarked) {
  CZoruWidgetGroup* group = MakeTree({});
  // Puts option 3 into state 4, one of the two states shown with a warning, before the page is
  // described.
  EXPECT_EQ(snapshot.SetOptionState(4114, 3, 4, 0), 0u);
  Described described;
  group->FillComPropSheet(&described.record);
  OPTITEM& paper = described.record.pOptItem[0];
  // Position 2 holds option 3, so the snapshot is expected to receive 3 and not 2.
  paper.Sel = 2;
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SEL_CHANGED, 0), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(Current(4114), 3u);
  EXPECT_NE(paper.Flags & OPTIF_CHANGED, 0u);
  // The warning belongs on the marked option only; its neighbour at position 1 must stay without
  // it.
  EXPECT_EQ(paper.pOptType->pOptParam[2].Flags & OPTPF_OVERLAY_WARNING_ICON, OPTPF_OVERLAY_WARNING_ICON);
  EXPECT_EQ(paper.pOptType->pOptParam[1].Flags & OPTPF_OVERLAY_WARNING_ICON, 0);
  // A number item carries its number.
  described.record.pOptItem[1].Sel = 12;
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SEL_CHANGED, 1), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(Current(4235), 12u);
  // A sub-feature item has no widget: nothing reaches the snapshot.
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SEL_CHANGED, 3), CPSUICB_ACTION_NONE);
}

// A medium added to the list later gets an id past the others: the choices carry the ids, so
// every option can be shown, picked and marked.
TEST_F(CZoruCPSUITreeViewGroupTest, OptionIdsThatDoNotRunFromOneAreShownPickedAndMarked) {
  const DWORD media = 4116;
  // The ids have gaps on purpose. Code that took an id for a position plus one would pass with 1
  // and 2 but fail with 78 and 254.
  AddFeature(media, 254, {1, 2, 78, 254});
  EXPECT_EQ(snapshot.SetOptionState(media, 2, 4, 0), 0u);
  EXPECT_EQ(snapshot.SetOptionState(media, 78, 8, 0), 0u);
  CZoruWidgetGroup* group = MakeTree({{1405, 0, media, WidgetType::CPSUITreeView, 3, 0}});
  Described described;
  group->FillComPropSheet(&described.record);
  ASSERT_EQ(described.record.cOptItem, 1);
  OPTITEM& item = described.record.pOptItem[0];
  ASSERT_NE(item.pOptType, nullptr);
  ASSERT_EQ(item.pOptType->Count, 4);
  std::vector<std::u16string> names;
  for (WORD j = 0; j < item.pOptType->Count; ++j) names.emplace_back(item.pOptType->pOptParam[j].pData);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Option 1", u"Option 2", u"Option 78", u"Option 254"}));
  EXPECT_EQ(item.Sel, 3);  // the current option, 254
  // Position 2 is the option with id 78.
  item.Sel = 2;
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SEL_CHANGED, 0), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(Current(media), 78u);
  // A constraint's mark and a questionable option's both show the warning.
  std::vector<bool> marked;
  for (WORD j = 0; j < item.pOptType->Count; ++j) {
    marked.push_back((item.pOptType->pOptParam[j].Flags & OPTPF_OVERLAY_WARNING_ICON) != 0);
  }
  EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false}));
  const DWORD first = 1;
  // Changes the current option behind the page's back. Activation then has to read it again and
  // move Sel to position 0, where option 1 stands.
  EXPECT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&media, &first, 2, 0, 0, 1, 0), 0u);
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SETACTIVE, 0), CPSUICB_ACTION_REINIT_ITEMS);
  EXPECT_EQ(item.Sel, 0);
}

TEST_F(CZoruCPSUITreeViewGroupTest, ActivationReadsEveryItemAgainAndRecordsThePage) {
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  const DWORD paperSize = 4114;
  const DWORD option = 3;
  // Option 3 becomes current in the snapshot alone, so the item shows position 2 only if
  // activation reads it again.
  EXPECT_EQ(snapshot.SetCurrentSelectedOptionWithoutConstraints(&paperSize, &option, 2, 0, 0, 1, 0), 0u);
  // Disables the copies widget, which is item 1. The flag has to appear on that item and not on
  // item 0.
  group->WidgetOf(1402)->SetState(ControlState::ShownDisabled);
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_SETACTIVE, 0), CPSUICB_ACTION_REINIT_ITEMS);
  EXPECT_EQ(described.record.pOptItem[0].Sel, 2);
  EXPECT_EQ(described.record.pOptItem[0].Level, 0);
  EXPECT_NE(described.record.pOptItem[1].Flags & OPTIF_DISABLED, 0u);
  EXPECT_EQ(described.record.pOptItem[0].Flags & OPTIF_DISABLED, 0u);
  // Activation hands the group's window id to the owner as the active page.
  EXPECT_EQ(tree.activePages, std::vector<DWORD>{110});
  // The value was pushed, not reported as the user's change.
  EXPECT_TRUE(tree.changes.empty());
}

TEST_F(CZoruCPSUITreeViewGroupTest, ApplyHandsOverOnlyTheChangedSubFeatures) {
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  // Item 4 is Courier New, the second of the three fonts, so its key in the choices handed over is
  // 1.
  OPTITEM& courier = described.record.pOptItem[4];
  courier.Sel = 1;
  // Set by hand, as the page would after a user's change. Apply goes by this flag and does not
  // compare selections.
  courier.Flags |= OPTIF_CHANGEONCE;
  // Drops the calls made while the record was being filled, so that the list below holds those of
  // the Apply alone.
  subCallbacks.calls.clear();
  EXPECT_EQ(Call(described.record, CPSUICB_REASON_APPLYNOW, 0), CPSUICB_ACTION_NONE);
  ASSERT_EQ(subCallbacks.handedOver.size(), 1u);
  EXPECT_EQ(subCallbacks.handedOver[0], (FontSubstitutionChoices{{1, 1}}));
  // The order is part of the expectation: the choices arrive before the settings are applied, and
  // the baseline is refreshed last.
  EXPECT_EQ(subCallbacks.calls,
            (std::vector<std::string>{"EscapeSubFeature 6089 mode 0", "EscapeSubFeature 6089 mode 4", "ApplySettings",
                                      "RefreshAppliedSelections"}));
}

// An Apply the devmode cannot take, or that runs out of memory on its way, keeps the sheet from
// closing and records no applied baseline.
TEST_F(CZoruCPSUITreeViewGroupTest, AnApplyTheDevmodeCannotTakeKeepsTheSheetOpen) {
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  // Covers both ways to fail, first a returned failure and then running out of memory. In the
  // second round the result is set to success, so only the memory failure can keep the sheet open.
  for (const bool outOfMemory : {false, true}) {
    SCOPED_TRACE(outOfMemory);
    subCallbacks.applyResult = outOfMemory ? ZORU_SUCCESS : ZORU_FAILURE;
    subCallbacks.applyOutOfMemory = outOfMemory;
    subCallbacks.calls.clear();
    EXPECT_EQ(Call(described.record, CPSUICB_REASON_APPLYNOW, 0), CPSUICB_ACTION_NO_APPLY_EXIT);
    // No font was changed, so there is no mode 4 call, and RefreshAppliedSelections must be absent
    // after a failed ApplySettings.
    EXPECT_EQ(subCallbacks.calls, (std::vector<std::string>{"EscapeSubFeature 6089 mode 0", "ApplySettings"}));
  }
}

TEST_F(CZoruCPSUITreeViewGroupTest, MoreSubFeaturesThanCountedStayInsideTheArray) {
  // The feature reports one sub-feature although its lists name three fonts. The array then has 4
  // + 1 = 5 slots, and the fonts beyond the first are dropped.
  subCallbacks.reportedCount = 1;
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  ASSERT_EQ(described.record.cOptItem, 5);
  EXPECT_EQ(View(described.record.pOptItem[3]), (ItemView{2, OPTIF_CALLBACK, 0, 0, u"Arial", TVOT_COMBOBOX, 2}));
  // The orientation item directly follows the single font and keeps its number, so the surplus
  // fonts neither displaced nor overwrote it.
  EXPECT_EQ(View(described.record.pOptItem[4]).dmPubId, 104);
}

TEST_F(CZoruCPSUITreeViewGroupTest, SubFeaturesWithoutListsAddNoItems) {
  // With no lists handed over, the fill stops at the first list it checks, which is the one named
  // in the logged text. Only the four widget items remain.
  subCallbacks.listsGiven = false;
  subCallbacks.reportedCount = 0;
  CZoruWidgetGroup* group = MakeTree({});
  Described described;
  group->FillComPropSheet(&described.record);
  EXPECT_EQ(described.record.cOptItem, 4);
  EXPECT_TRUE(widgettest::Logged(u"CZoruCPSUITreeViewGroup::VFillOptItemInfoforSubFeatures",
                                 u"currentSelectedOptionSettings.first.first is invalid"));
}

TEST_F(CZoruCPSUITreeViewGroupTest, AListWithOneOptionHasNoChoices) {
  AddFeature(4117, 0, {7});
  WidgetRow row{1405, 0, 4117, WidgetType::CPSUITreeView, 3, 0};
  CZoruWidgetGroup* group = MakeTree({row});
  Described described;
  group->FillComPropSheet(&described.record);
  ASSERT_EQ(described.record.cOptItem, 1);
  // One option leaves nothing to choose, so the item has no type and its selection is -1, meaning
  // no position.
  EXPECT_EQ(described.record.pOptItem[0].pOptType, nullptr);
  EXPECT_EQ(described.record.pOptItem[0].Sel, -1);
}

TEST_F(CZoruCPSUITreeViewGroupTest, ItemsPastTheCallersNumbersGetNone) {
  std::vector<WidgetRow> rows;
  // One row more than there are numbers: the item at index 154 gets 101 + 154 = 255, and the next
  // would need 256, which does not fit in a byte.
  for (LONG index = 0; index < 156; ++index) rows.push_back({2000 + index, 0, 4114, WidgetType::CPSUITreeView});
  CZoruWidgetGroup* group = MakeTree(rows);
  Described described;
  group->FillComPropSheet(&described.record);
  ASSERT_EQ(described.record.cOptItem, 156);
  EXPECT_EQ(described.record.pOptItem[154].DMPubID, 255);
  EXPECT_EQ(described.record.pOptItem[155].DMPubID, DMPUB_NONE);
}

TEST_F(CZoruCPSUITreeViewGroupTest, ANullRecordIsIgnoredAndAFillAgainReplacesTheItems) {
  CZoruWidgetGroup* group = MakeTree({});
  group->FillComPropSheet(nullptr);
  Described first;
  group->FillComPropSheet(&first.record);
  Described second;
  // Frees the array the first record points to, so only the second record's items may be read from
  // here on. The first record still owns its page and texts, which its destructor releases.
  group->FillComPropSheet(&second.record);
  EXPECT_EQ(second.record.cOptItem, 7);
  EXPECT_EQ(static_cast<CZoruCPSUITreeViewGroup*>(group)->Items(), second.record.pOptItem);
}

}  // namespace
