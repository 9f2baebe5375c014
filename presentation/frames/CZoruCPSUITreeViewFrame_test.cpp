#include "presentation/frames/CZoruCPSUITreeViewFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TreeViewTestSupport.h"
#include "WindowRobot.h"
#include "presentation/frames/IZoruFrameHost.h"
#include "presentation/frames/TreeViewFrameSlot.h"
#include "standin/CommonPropertySheet.h"

namespace {

class TreeViewFrameTest;
// The sheet function is static and is opened with a parameter of 0, so it reaches the running
// fixture through this pointer; SetUp sets it and TearDown clears it.
TreeViewFrameTest* g_test = nullptr;

// Keeps the callbacks pointer without owning it; the fixture passes its own subCallbacks, so an
// Apply that goes through the host is recorded there.
class RecordingHost : public IZoruFrameHost {
 public:
  explicit RecordingHost(IZoruConfigUICallbacksIntf* callbacks) : callbacks(callbacks) {}
  DWORD SetActivePage(DWORD windowId) override {
    activePages.push_back(windowId);
    return 0;
  }
  DWORD RefreshPage(CZoruWidgetGroup*) override { return 0; }
  IZoruConfigUICallbacksIntf* GetOwnerCallbacks() override { return callbacks; }
  CStringLocalize* GetStringLocalizer() override { return nullptr; }
  CZoruFrame* GetFrame() override { return nullptr; }
  DWORD ChangesTakenWhole() override { return 0; }

  IZoruConfigUICallbacksIntf* callbacks;
  std::vector<DWORD> activePages;
};

class TreeViewFrameTest : public widgettest::TreeViewTest {
 protected:
  void SetUp() override {
    TreeViewTest::SetUp();
    g_test = this;
    MakeTree({});
  }
  void TearDown() override {
    // The sheet goes before the frame, whose destructor frees the records the page was inserted
    // from; the base fixture with the groups goes last.
    sheet.reset();
    frame.reset();
    g_test = nullptr;
    TreeViewTest::TearDown();
  }

  // The sheet's INIT: the frame inserts the tree-view page of the groups.
  static LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM) {
    // Only the INIT call builds a frame; on any other reason a new one would replace the frame
    // whose records the sheet is using.
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    g_test->frame = MakeTreeViewFrame(g_test->Resources(), info);
    // The start key 110 is the tree group's window id, the same number the first test finds in
    // activePages.
    g_test->frame->CreateFrames(&g_test->controller, &g_test->resultSlot, 1, g_test->Resources(), 110, &g_test->host);
    return 1;
  }

  void Open() {
    sheet = standin::CommonPropertySheet::Open(&SheetFunction, 0);
    ASSERT_NE(sheet, nullptr);
    // One tree group must give exactly one page, and the line below relies on it when it takes
    // page 0.
    ASSERT_EQ(sheet->Pages().size(), 1u);
    page = sheet->Pages()[0].tree.get();
    ASSERT_NE(page, nullptr);
    ShowWindow(sheet->SheetWindow(), SW_SHOW);
  }

  RecordingHost host{&subCallbacks};
  std::unique_ptr<CZoruFrame> frame;
  ULONG_PTR resultSlot = 0;
  std::unique_ptr<standin::CommonPropertySheet> sheet;
  standin::TreeViewPage* page = nullptr;
};

TEST_F(TreeViewFrameTest, ThePageListsEveryFeatureAndSubFeature) {
  Open();
  EXPECT_EQ(resultSlot, 1u);  // the sheet's handle of its first page
  EXPECT_EQ(sheet->StartPage(), 0u);
  // Two leading spaces mark a sub-feature row, here the three fonts under Font substitution.
  EXPECT_EQ(page->Rows(), (std::vector<std::u16string>{u"Paper size: Option 2", u"Copies: 5", u"Font substitution",
                                                       u"  Arial: No substitution", u"  Courier New: No substitution",
                                                       u"  Times New Roman: Mono"}));
  // Opening the page activated it.
  EXPECT_EQ(tree.activePages, std::vector<DWORD>{110});
  const auto* described = static_cast<CZoruCPSUITreeViewFrame*>(frame.get())->Record(0);
  ASSERT_NE(described, nullptr);
  // Every feature item carries its number from 101 on; sub-feature items carry none.
  std::vector<int> ids;
  for (WORD index = 0; index < described->cOptItem; ++index) ids.push_back(described->pOptItem[index].DMPubID);
  // Seven items stand against six rows: the three zeros are the fonts, and the item numbered 104
  // has no row in the list above.
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 0, 0, 0, 104}));
}

TEST_F(TreeViewFrameTest, AnOptionPickedWithTheRobotReachesTheSnapshot) {
  // Option 1 is marked before Open, so the state is already there when the frame fills its
  // records.
  EXPECT_EQ(snapshot.SetOptionState(4114, 1, 4, 0), 0u);
  Open();
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Paper size: Option 2"));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(page->Choices(), u"Option 3"));
  // The pick goes straight into the snapshot, with no Apply needed, and the row text follows it.
  EXPECT_EQ(Current(4114), 3u);
  EXPECT_EQ(page->Rows()[0], u"Paper size: Option 3");
  EXPECT_TRUE(sheet->HasChanges());
  // The option a constraint marks carries the warning overlay.
  const auto* described = static_cast<CZoruCPSUITreeViewFrame*>(frame.get())->Record(0);
  // Option 1 is the first choice and so sits at pOptParam[0]; masking with the flag leaves any
  // other flags out of the comparison.
  EXPECT_EQ(described->pOptItem[0].pOptType->pOptParam[0].Flags & OPTPF_OVERLAY_WARNING_ICON,
            OPTPF_OVERLAY_WARNING_ICON);
}

TEST_F(TreeViewFrameTest, ASubFeatureChangeIsAppliedToItsFeature) {
  Open();
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Courier New: No substitution"));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(page->Choices(), u"Mono"));
  // Unlike a feature's option, a sub-feature pick is held back: nothing is handed over until
  // Apply.
  EXPECT_TRUE(subCallbacks.handedOver.empty());
  EXPECT_TRUE(sheet->Apply());
  ASSERT_EQ(subCallbacks.handedOver.size(), 1u);
  EXPECT_EQ(subCallbacks.handedOver[0], (FontSubstitutionChoices{{1, 1}}));
  // Exactly one call is expected, so an Apply that ran the settings twice would fail here.
  EXPECT_EQ(std::count(subCallbacks.calls.begin(), subCallbacks.calls.end(), "ApplySettings"), 1);
}

TEST_F(TreeViewFrameTest, WithoutTheSheetsFunctionNoPageIsAdded) {
  // The zeroed info has no sheet function: the record is still filled, giving a count of 1, but
  // the handle stays 0.
  PROPSHEETUI_INFO info{};
  CZoruCPSUITreeViewFrame alone(Resources(), &info);
  EXPECT_EQ(alone.CreateFrames(&controller, &resultSlot, 1, Resources(), 110, &host), 0);
  EXPECT_EQ(resultSlot, 0u);
  EXPECT_EQ(alone.RecordCount(), 1u);
  // With null frame data CreateFrames returns before it looks at the groups, so the count stays 0.
  CZoruCPSUITreeViewFrame withoutData(Resources(), nullptr);
  EXPECT_EQ(withoutData.CreateFrames(&controller, &resultSlot, 1, Resources(), 110, &host), 0);
  EXPECT_EQ(withoutData.RecordCount(), 0u);
}

}  // namespace
