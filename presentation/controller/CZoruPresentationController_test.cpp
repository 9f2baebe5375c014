#include "presentation/controller/CZoruPresentationController.h"

#include <gtest/gtest.h>
#include <compstui.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "FailEachCall.h"
#include "WindowRobot.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "common/tickets/CZoruTicketManager.h"
#include "presentation/frames/CZoruCPSUIFrame.h"
#include "presentation/widgets/CZoruRadioButton.h"
#include "presentation/widgets/WidgetTypes.h"
#include "standin/CommonPropertySheet.h"
#include "standin/ModalDialogs.h"
#include "standin/Resources.h"
#include "uiplugin/contract/ZoruRequestBlock.h"
#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace {

using usertest::WindowRobot;
using widgettest::WidgetRow;

constexpr DWORD kLastActivePage = 4297;
constexpr DWORD kPending = 6079;
constexpr LONG kCollate = 4118;   // check box 1758 on window 122
constexpr LONG kDuplex = 4120;    // check box 1010 on window 101
constexpr LONG kDelivery = 4119;  // radios 1760 and 1761 (group 1759) on window 122
constexpr LONG kOkButton = 4121;  // push button 1678 on window 101, ends a pop-up with OK
constexpr LONG kCopies = 4235;    // integer box 1409 on window 122
constexpr LONG kTitleText = 6594;

struct LayoutWindow {
  LONG windowId;
  std::vector<WidgetRow> rows;
  LONG titleStringId = 0;
};

struct LayoutContainer {
  std::u16string name;
  LONG containerId;
  DWORD frameKind;
  std::vector<LayoutWindow> windows;
};

// The layout tables of a data file, held in memory.
class TableLayout : public CZoruTicketManager {
 public:
  explicit TableLayout(std::vector<LayoutContainer> containers) : m_containers(std::move(containers)) {}

  DWORD SetTicket(LPCWSTR path) override {
    ticket = path;
    return 0;
  }
  DWORD GetFrameTypefromContainerName(LPCWSTR name, DWORD* kind) override {
    const LayoutContainer* container = Find(name);
    *kind = container != nullptr ? container->frameKind : 0;
    return container != nullptr ? 0 : ZORU_FAILURE;
  }
  DWORD EnumContainer(LPCWSTR name, ZoruEnumCallback callback, LONG_PTR user) override {
    const LayoutContainer* container = Find(name);
    if (container == nullptr) return ZORU_FAILURE;
    CZoruContainerInfo info(container->containerId);
    return callback(&info, user);
  }
  DWORD EnumWindows(DWORD containerId, ZoruEnumCallback callback, LONG_PTR user, BOOL) override {
    for (const LayoutContainer& container : m_containers) {
      if (static_cast<DWORD>(container.containerId) != containerId) continue;
      for (const LayoutWindow& window : container.windows) {
        CZoruWindowInfo info;
        info.m_ContainerID = container.containerId;
        info.m_WindowID = window.windowId;
        info.m_WindowStringID = window.titleStringId;
        callback(&info, user);
      }
    }
    return 0;
  }
  DWORD EnumWidgets(DWORD containerId, DWORD windowId, ZoruEnumCallback callback, LONG_PTR user) override {
    for (const LayoutContainer& container : m_containers) {
      if (static_cast<DWORD>(container.containerId) != containerId) continue;
      for (const LayoutWindow& window : container.windows) {
        if (static_cast<DWORD>(window.windowId) != windowId) continue;
        for (const WidgetRow& row : window.rows) {
          std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record(row);
          callback(record.get(), user);
        }
      }
    }
    return 0;
  }

  std::u16string ticket;

 private:
  const LayoutContainer* Find(LPCWSTR name) const {
    for (const LayoutContainer& container : m_containers) {
      if (container.name == name) return &container;
    }
    return nullptr;
  }
  std::vector<LayoutContainer> m_containers;
};

// The UI plug-in's side: a change is pending while a feature differs from its applied option;
// Apply makes the current options the applied ones.
class SheetCallbacks : public widgettest::RecordingCallbacks {
 public:
  SheetCallbacks(HMODULE resources, IZoruSnapShot& snapshot) : RecordingCallbacks(resources), m_snapshot(snapshot) {}

  void Remember(DWORD featureId) { m_applied[featureId] = Current(featureId); }
  DWORD OnNotify(DWORD featureId, DWORD flag) override {
    RecordingCallbacks::OnNotify(featureId, flag);
    DWORD pending = 1;
    for (const auto& [feature, option] : m_applied) {
      if (Current(feature) != option) pending = 2;
    }
    const DWORD pendingFeature = kPending;
    // An option that is current already keeps its selection.
    static_cast<void>(m_snapshot.SetUserSelectedOption(&pendingFeature, &pending));
    return 0;
  }
  DWORD SetCheckPoint(DWORD featureId, DWORD flag) override {
    // The UI plug-in lets out of memory run to the entry the platform called.
    if (checkPointOutOfMemory) throw std::bad_alloc();
    return RecordingCallbacks::SetCheckPoint(featureId, flag);
  }
  DWORD ApplySettings() override {
    calls.push_back("ApplySettings");
    if (applyFails) return ZORU_FAILURE;
    if (applyOutOfMemory) throw std::bad_alloc();
    for (auto& [feature, option] : m_applied) option = Current(feature);
    const DWORD pendingFeature = kPending;
    const DWORD nothing = 1;
    // An option that is current already keeps its selection.
    static_cast<void>(m_snapshot.SetUserSelectedOption(&pendingFeature, &nothing));
    return 0;
  }
  DWORD RefreshAppliedSelections() override {
    calls.push_back("RefreshAppliedSelections");
    return 0;
  }
  bool applyFails = false;  // the devmode cannot take the settings
  bool applyOutOfMemory = false;
  bool checkPointOutOfMemory = false;

 private:
  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    EXPECT_EQ(m_snapshot.GetCurrentSelectedOption(featureId, &option, &userValue), 0u);
    return option;
  }
  IZoruSnapShot& m_snapshot;
  std::map<DWORD, DWORD> m_applied;
};

const std::vector<LayoutContainer> kLayout = {
    {u"DocPropSheet",
     2,
     1,
     {{101, {{1010, 0, kDuplex, WidgetType::CheckBox}}},
      {122,
       {{1758, 0, kCollate, WidgetType::CheckBox},
        {1760, 1759, kDelivery, WidgetType::RadioButton},
        {1761, 1759, kDelivery, WidgetType::RadioButton}}},
      {123, {{1725, 0, 4999, WidgetType::Button}}}}},
    {u"Finishing",
     3,
     2,
     {{101, {{1010, 0, kDuplex, WidgetType::CheckBox}, {1678, 0, kOkButton, 5, 3, 0, 0, 0, 0, 1}}}}},
    {u"Typed", 5, 1, {{122, {{1409, 0, kCopies, WidgetType::IntEditBox, 3, 0, 0, 0, 0, 0, 1, 100}}}}},
    {u"OwnerDrawnList", 8, 1, {{102, {{1397, 0, kDuplex, WidgetType::CheckBox}}}}},
    {u"TypedOnTheSecondPage",
     7,
     1,
     {{101, {{1010, 0, kDuplex, WidgetType::CheckBox}}},
      {122, {{1409, 0, kCopies, WidgetType::IntEditBox, 3, 0, 0, 0, 0, 0, 1, 100}}}}},
    {u"Titled", 6, 2, {{101, {{1010, 0, kDuplex, WidgetType::CheckBox}}, kTitleText}}},
    {u"SplitDelivery",
     4,
     1,
     {{101, {{1010, 0, kDelivery, WidgetType::RadioButton}}},
      {122, {{1760, 1759, kDelivery, WidgetType::RadioButton}}}}},
};

class CZoruPresentationControllerTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    // As the common property sheet has registered them before any pop-up opens.
    RegisterCommonControls();
    AddFeature(kLastActivePage, 101, {101, 122, 123});
    AddFeature(kPending, 1, {1, 2});
    AddFeature(kCollate, 1, {1, 2});
    AddFeature(kDuplex, 1, {1, 2});
    AddFeature(kDelivery, 1, {1, 2});
    AddFeature(kOkButton, 1, {0, 1});
    AddFeature(kCopies, 50, {50});
    for (DWORD feature : {kCollate, kDuplex, kDelivery}) sheetCallbacks.Remember(feature);
  }
  void TearDown() override {
    standin::ClearPropertySheets();
    // The localizer was this test's.
    CStringLocalize::SetSharedInstance(nullptr);
    WidgetPageTest::TearDown();
  }

  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
  }

  ZoruRequestBlock Request(const std::u16string& container, void* frameData) {
    ZoruRequestBlock request{};
    request.dwSize = ZoruSheetRequestBytes;
    request.dwVersion = ZoruRequestVersion;
    request.pFrameContext = frameData;
    request.hResourceModule = resources.Get();
    container.copy(request.wcsContainerName, container.size());
    std::u16string path = u"C:\\layout.zdf";
    path.copy(request.wcsLayoutTicketPath, path.size());
    return request;
  }

  // The document sheet: the controller adds its pages at INIT.
  std::unique_ptr<standin::CommonPropertySheet> OpenSheet(const std::u16string& container = u"DocPropSheet") {
    g_test = this;
    m_container = container;
    return standin::CommonPropertySheet::Open(&SheetFunction, 0);
  }

  static LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM) {
    if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
    CZoruPresentationControllerTest& test = *g_test;
    test.sheetRequest = test.Request(test.m_container, info);
    if (test.setUpFails) {
      CZoruPresentationController presentation;
      EXPECT_EQ(presentation.ShowUI(&test.sheetCallbacks, &test.snapshot, &test.layout, &test.sheetRequest,
                                    &test.localizer, 1),
                0u);
      return -1;
    }
    test.shown = test.sheetController.ShowUI(&test.sheetCallbacks, &test.snapshot, &test.layout, &test.sheetRequest,
                                             &test.localizer, 1);
    return 1;
  }

  // A pop-up request for the window of the container.
  ZoruRequestBlock PopupRequest(const std::u16string& container, DWORD windowId) {
    ZoruRequestBlock request = Request(container, nullptr);
    request.pFrameContext = &request.popup;
    request.popup.dwDialogID = windowId;
    return request;
  }

  // Ends a pop-up the way a person does: "ok" (its OK button), "cancel", "esc" or "close".
  static void EndPopup(HWND dialog, const std::string& end, int okButton) {
    if (end == "ok") WindowRobot::Click(dialog, okButton);
    if (end == "cancel") SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (end == "esc") WindowRobot::Key(dialog, VK_ESCAPE);
    if (end == "close") SendMessageW(dialog, WM_CLOSE, 0, 0);
  }

  // A number typed on page 122 of the container's sheet and not left reaches the snapshot before
  // the settings are applied.
  void ExpectTypedNumberApplied(const std::u16string& container);

  // The page of a window on the sheet.
  HWND PageOf(const standin::CommonPropertySheet& sheet, WORD windowId) {
    for (const auto& page : sheet.Pages()) {
      const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(page.record.data());
      if (record->pszTemplate == MAKEINTRESOURCEW(windowId)) return page.window;
    }
    return nullptr;
  }

  static CZoruPresentationControllerTest* g_test;
  std::u16string m_container;
  TableLayout layout{kLayout};
  CStringLocalize localizer{u""};
  SheetCallbacks sheetCallbacks{resources.Get(), snapshot};
  CZoruPresentationController sheetController;
  ZoruRequestBlock sheetRequest{};
  DWORD shown = ZORU_FAILURE;
  bool setUpFails = false;  // the sheet's set-up fails once its pages are made
};

CZoruPresentationControllerTest* CZoruPresentationControllerTest::g_test = nullptr;

TEST_F(CZoruPresentationControllerTest, TheSheetGivesItsPagesInRowOrderAndStartsAtTheLastActivePage) {
  Select(kLastActivePage, 122);
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(shown, 0u);
  EXPECT_EQ(layout.ticket, u"C:\\layout.zdf");
  EXPECT_EQ(sheetRequest.dwFrameKind, 1u);
  ASSERT_EQ(sheet->Pages().size(), 3u);
  std::vector<WORD> templates;
  for (const auto& page : sheet->Pages()) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(page.record.data());
    templates.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(record->pszTemplate)));
    EXPECT_EQ(record->dwSize, 104u);
    EXPECT_NE(record->dwFlags & PSP_USETITLE, 0u);
    EXPECT_EQ(record->pfnDlgProc, &PropertyPageProc);
    EXPECT_EQ(record->hInstance, reinterpret_cast<HINSTANCE>(resources.Get()));
    // The pages run under this library's manifest only when it has one; none in a test program.
    EXPECT_EQ(record->dwFlags & PSP_USEFUSIONCONTEXT, 0u);
  }
  EXPECT_EQ(templates, (std::vector<WORD>{101, 122, 123}));
  EXPECT_EQ(sheet->StartPage(), 1u);
  EXPECT_EQ(sheetRequest.hPage, 3u);  // the last page's handle
  // The pages are the templates' dialogs with their controls, filled from the snapshot.
  HWND page = PageOf(*sheet, 122);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_EQ(IsDlgButtonChecked(page, 1758), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 1760), BST_CHECKED);
  // Only what the rows place is shown: the check box, the radio group's caption and buttons, not
  // the template's other controls with their placeholders.
  for (int shown : {1758, 1759, 1760, 1761}) EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, shown))) << shown;
  for (int unused : {1408, 1409, 1210}) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, unused))) << unused;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, unused))) << unused;
  }
}

TEST_F(CZoruPresentationControllerTest, WithoutALastActivePageInTheFrameNoStartPageIsSet) {
  struct Case {
    DWORD lastActive;
  } cases[] = {{123}, {101}};
  for (const Case& c : cases) {
    Select(kLastActivePage, c.lastActive);
    CZoruPresentationController controller;
    TableLayout twoPages({{u"DocPropSheet", 2, 1, {{101, {}}, {122, {}}}}});
    std::vector<LONG_PTR> starts;
    PROPSHEETUI_INFO info{};
    info.hComPropSheet = &starts;
    info.pfnComPropSheet = [](HANDLE sheet, UINT function, LPARAM first, LPARAM) -> LONG_PTR {
      static LONG_PTR next = 0;
      if (function == CPSFUNC_SET_HSTARTPAGE) static_cast<std::vector<LONG_PTR>*>(sheet)->push_back(first);
      return function == CPSFUNC_ADD_PROPSHEETPAGEW ? ++next : 0;
    };
    ZoruRequestBlock request = Request(u"DocPropSheet", &info);
    ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &twoPages, &request, &localizer, 1), 0u);
    EXPECT_EQ(starts.size(), c.lastActive == 101 ? 1u : 0u) << c.lastActive;
  }
}

TEST_F(CZoruPresentationControllerTest, ActivatingAPageStoresItAndRefreshesTheChangedFeatures) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Current(kLastActivePage), 101u);
  HWND page = PageOf(*sheet, 122);
  ASSERT_EQ(IsDlgButtonChecked(page, 1758), BST_UNCHECKED);
  // Another page's feature changed the collation in the model.
  Select(kCollate, 2);
  ASSERT_TRUE(sheet->SelectPage(1));
  EXPECT_EQ(Current(kLastActivePage), 122u);
  EXPECT_EQ(IsDlgButtonChecked(page, 1758), BST_CHECKED);
  ASSERT_TRUE(sheet->SelectPage(2));
  EXPECT_EQ(Current(kLastActivePage), 123u);
}

TEST_F(CZoruPresentationControllerTest, AChangeEnablesApplyAndItsUndoDisablesIt) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->SelectPage(1));
  HWND page = PageOf(*sheet, 122);
  ASSERT_TRUE(WindowRobot::Click(page, 1758));
  EXPECT_EQ(Current(kCollate), 2u);
  EXPECT_EQ(Current(kPending), 2u);
  EXPECT_TRUE(sheet->HasChanges());
  ASSERT_TRUE(WindowRobot::Click(page, 1761));
  EXPECT_EQ(Current(kDelivery), 2u);
  ASSERT_TRUE(WindowRobot::Click(page, 1758));
  EXPECT_TRUE(sheet->HasChanges());
  ASSERT_TRUE(WindowRobot::Click(page, 1760));
  EXPECT_EQ(Current(kPending), 1u);
  EXPECT_FALSE(sheet->HasChanges());
  // The change went the whole way: check point, the value, the notification.
  const std::vector<std::string> expected = {"SetCheckPoint 4118", "OnNotify 4118"};
  EXPECT_EQ(std::vector<std::string>(sheetCallbacks.calls.begin(), sheetCallbacks.calls.begin() + 2), expected);
}

TEST_F(CZoruPresentationControllerTest, ApplyAppliesOnceAndReportsOk) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  for (size_t index : {1u, 2u, 0u}) ASSERT_TRUE(sheet->SelectPage(index));
  ASSERT_TRUE(WindowRobot::Click(PageOf(*sheet, 101), 1010));
  ASSERT_TRUE(sheet->HasChanges());
  sheetCallbacks.calls.clear();
  EXPECT_TRUE(sheet->Apply());
  EXPECT_EQ(sheetCallbacks.calls, (std::vector<std::string>{"ApplySettings", "RefreshAppliedSelections"}));
  EXPECT_EQ(sheet->ReportedResults(), (std::vector<LONG_PTR>{CPSUI_OK}));
  EXPECT_EQ(Current(kPending), 1u);
  EXPECT_FALSE(sheet->HasChanges());
  EXPECT_EQ(sheet->Close(false), CPSUI_CANCEL);
  EXPECT_EQ(sheet->ReportedResults(), (std::vector<LONG_PTR>{CPSUI_OK, CPSUI_CANCEL}));
}

// Settings the devmode cannot take: the page refuses the Apply, nothing is reported as applied
// and the change stays pending; the next Apply that succeeds reports it.
TEST_F(CZoruPresentationControllerTest, AnApplyTheDevmodeCannotTakeKeepsTheSheetOpenAndTheChangePending) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WindowRobot::Click(PageOf(*sheet, 101), 1010));
  ASSERT_TRUE(sheet->HasChanges());
  sheetCallbacks.calls.clear();
  sheetCallbacks.applyFails = true;
  EXPECT_FALSE(sheet->Apply());
  EXPECT_EQ(sheetCallbacks.calls, std::vector<std::string>{"ApplySettings"});
  EXPECT_TRUE(sheet->ReportedResults().empty());
  EXPECT_TRUE(sheet->HasChanges());
  EXPECT_TRUE(
      widgettest::Logged(u"CZoruCPSUIFrame::OnPageNotify", u"The settings could not be applied; the sheet stays open"));
  sheetCallbacks.applyFails = false;
  // Memory running out in the Apply is refused the same way, the exception kept from the window system.
  sheetCallbacks.calls.clear();
  sheetCallbacks.applyOutOfMemory = true;
  EXPECT_FALSE(sheet->Apply());
  EXPECT_EQ(sheetCallbacks.calls, std::vector<std::string>{"ApplySettings"});
  EXPECT_TRUE(sheet->ReportedResults().empty());
  EXPECT_TRUE(sheet->HasChanges());
  sheetCallbacks.applyOutOfMemory = false;
  EXPECT_TRUE(sheet->Apply());
  EXPECT_EQ(sheet->ReportedResults(), (std::vector<LONG_PTR>{CPSUI_OK}));
  EXPECT_FALSE(sheet->HasChanges());
}

// A change stopped on its way by memory running out (here its check point): the settings are not
// applied from then on, not even after a later change that is taken whole; the sheet stays open.
TEST_F(CZoruPresentationControllerTest, AChangeLeftUnfinishedKeepsTheSheetFromApplying) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->SelectPage(1));
  HWND page = PageOf(*sheet, 122);
  sheetCallbacks.checkPointOutOfMemory = true;
  // The page's procedure lets no exception out into the window system.
  EXPECT_NO_THROW(WindowRobot::Click(page, 1758));
  sheetCallbacks.checkPointOutOfMemory = false;
  EXPECT_EQ(Current(kCollate), 1u);
  ASSERT_TRUE(WindowRobot::Click(page, 1761));
  EXPECT_EQ(Current(kDelivery), 2u);
  sheetCallbacks.calls.clear();
  EXPECT_FALSE(sheet->Apply());
  EXPECT_TRUE(sheetCallbacks.calls.empty());
  EXPECT_TRUE(sheet->ReportedResults().empty());
  EXPECT_TRUE(widgettest::Logged(u"CZoruPresentationController::ChangesTakenWhole",
                                 u"A change could not be taken whole; the settings are not applied"));
  EXPECT_EQ(sheet->Close(true), CPSUI_CANCEL);
}

// A sheet whose set-up fails after the pages were made is never shown and hears no DESTROY: the
// plug-in lets the presentation go at once, and the sheet destroys the page windows afterwards.
TEST_F(CZoruPresentationControllerTest, PagesOfASheetWhoseSetUpFailedOutliveTheirFrameSafely) {
  setUpFails = true;
  EXPECT_EQ(OpenSheet(), nullptr);
}

TEST_F(CZoruPresentationControllerTest, ApplyTakesThePagesTypedNumbersFirst) { ExpectTypedNumberApplied(u"Typed"); }

// The first page made applies for the sheet, and the sheet tells it first: a number typed on the
// second page is taken all the same before the settings are applied.
TEST_F(CZoruPresentationControllerTest, ApplyTakesANumberTypedOnTheSecondPageFirst) {
  ExpectTypedNumberApplied(u"TypedOnTheSecondPage");
}

void CZoruPresentationControllerTest::ExpectTypedNumberApplied(const std::u16string& container) {
  auto sheet = OpenSheet(container);
  ASSERT_NE(sheet, nullptr);
  // The person is on that page.
  ASSERT_TRUE(sheet->SelectPage(sheet->Pages().size() - 1));
  HWND box = GetDlgItem(PageOf(*sheet, 122), 1409);
  ASSERT_EQ(usertest::TextOf(box), u"50");
  // Typed but not left: the value is taken when the page is applied.
  SendMessageW(box, EM_SETSEL, 0, -1);
  SendMessageW(box, WM_CHAR, VK_BACK, 0);
  ASSERT_TRUE(WindowRobot::Type(box, u"30"));
  sheetCallbacks.calls.clear();
  EXPECT_TRUE(sheet->Apply());
  EXPECT_EQ(sheetCallbacks.calls, (std::vector<std::string>{"SetCheckPoint 4235", "OnNotify 4235", "ApplySettings",
                                                            "RefreshAppliedSelections"}));
  EXPECT_EQ(sheetController.WidgetController()->WidgetOf(1409)->GetValue(), 30);
  EXPECT_EQ(sheet->ReportedResults(), (std::vector<LONG_PTR>{CPSUI_OK}));
}

// The list asks its rows' height while the page's controls are made, before the page is bound.
TEST_F(CZoruPresentationControllerTest, AnOwnerDrawnListOnAPageHasRowsOf54Pixels) {
  auto sheet = OpenSheet(u"OwnerDrawnList");
  ASSERT_NE(sheet, nullptr);
  HWND page = PageOf(*sheet, 102);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(SendDlgItemMessageW(page, 1730, LB_GETITEMHEIGHT, 0, 0), 54);
}

// Memory running out while the pages are made: the page array's is thrown with its line, any
// other is thrown or absorbed; nothing is left behind.
TEST_F(CZoruPresentationControllerTest, APageArrayThatCannotBeMadeIsThrown) {
  PROPSHEETUI_INFO info{};
  info.pfnComPropSheet = [](HANDLE, UINT function, LPARAM, LPARAM) -> LONG_PTR {
    return function == CPSFUNC_ADD_PROPSHEETPAGEW ? 7 : 0;
  };
  int thrown = 0;
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    ZoruRequestBlock request = Request(u"DocPropSheet", nullptr);
    CZoruPresentationController controller;
    ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, 1), 0u);
    zlogtest::TakeProcessLog();
    ULONG_PTR slot = 0;
    try {
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      // Unthrown, the pages are whole (a failure a log line absorbed included).
      controller.CreateFrame(1, &slot, &info, resources.Get(), 0);
      EXPECT_EQ(slot, 7u);
    } catch (const VOZException& exception) {
      ++thrown;
      EXPECT_EQ(exception.Code(), E_OUTOFMEMORY);
      EXPECT_TRUE(widgettest::Logged(u"CZoruCPSUIFrame::CreateFrames",
                                     u"Throwing error = -2147024882 message = "
                                     u"Allocation failed"));
    } catch (const std::bad_alloc&) {
    }
  });
  EXPECT_EQ(thrown, 1);
}

TEST_F(CZoruPresentationControllerTest, HelpOnAPageIsAClickOnItsHelpControl) {
  auto sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  zlogtest::TakeProcessLog();
  NMHDR help{sheet->SheetWindow(), 0, static_cast<UINT>(PSN_HELP)};
  sheet->SendToPage(0, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&help));
  // The page has no control 9.
  EXPECT_TRUE(widgettest::Logged(u"CZoruWidgetGroup::ProcessNotificationMessage", u"hwndChild is invalid"));
}

TEST_F(CZoruPresentationControllerTest, APopupTakesItsTitleFromTheWindowsString) {
  CStringLocalize strings(standin::ModuleBesideProgram("QXSTRINGS.DLL").c_str());
  std::u16string title;
  standin::ExpectDialog(101, [&](const standin::ModalDialog& dialog) {
    WCHAR text[100] = {};
    GetWindowTextW(dialog.window, text, 100);
    title = text;
    SendMessageW(dialog.window, WM_COMMAND, IDCANCEL, 0);
  });
  ZoruRequestBlock request = PopupRequest(u"Titled", 101);
  CZoruPresentationController controller;
  ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &strings, 2), 0u);
  EXPECT_EQ(title, u"About the driver");
  EXPECT_TRUE(standin::ModalFaults().empty());
}

TEST_F(CZoruPresentationControllerTest, APopupKeepsItsChangesOnOkAndRevertsThemOnCancelOrClose) {
  struct Case {
    const char* end;
    DWORD duplexAfter;
  } cases[] = {{"ok", 2}, {"cancel", 1}, {"esc", 1}, {"close", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Select(kDuplex, 1);
    const std::string end = c.end;
    standin::ExpectDialog(101, [&](const standin::ModalDialog& dialog) {
      ASSERT_TRUE(WindowRobot::Click(dialog.window, 1010));
      EXPECT_EQ(Current(kDuplex), 2u);
      EndPopup(dialog.window, end, 1678);
    });
    ZoruRequestBlock request = PopupRequest(u"Finishing", 101);
    CZoruPresentationController controller;
    ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, 2), 0u);
    EXPECT_EQ(request.dwFrameKind, 2u);
    EXPECT_EQ(standin::PendingDialogs(), 0u);
    EXPECT_EQ(Current(kDuplex), c.duplexAfter);
    // Without an owner the pop-up takes the foreground window.
    EXPECT_EQ(request.popup.hParentWindow, GetForegroundWindow());
  }
  EXPECT_TRUE(standin::ModalFaults().empty());
}

TEST_F(CZoruPresentationControllerTest, APopupOfAWindowWithoutGroupStillCloses) {
  // Window 122 is not a window of the pop-up's container: the dialog has no widgets.
  struct Case {
    const char* end;  // "other": other commands only
    bool ended;
    INT_PTR result;
  } cases[] = {{"other", false, 0}, {"ok", true, 0}, {"cancel", true, 0}, {"esc", true, 0}, {"close", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    standin::ClearModalDialogs();
    const std::string end = c.end;
    standin::ExpectDialog(122, [&](const standin::ModalDialog& dialog) {
      // Other commands, and OK with a notification code, leave it open.
      SendMessageW(dialog.window, WM_COMMAND, 1758, 0);
      SendMessageW(dialog.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_DOUBLECLICKED), 0);
      // Window 122 has no OK button: OK is the command a default button would send.
      if (end == "ok") {
        SendMessageW(dialog.window, WM_COMMAND, IDOK, 0);
      } else {
        EndPopup(dialog.window, end, 0);
      }
    });
    ZoruRequestBlock request = PopupRequest(u"Finishing", 122);
    CZoruPresentationController controller;
    ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, 2), 0u);
    ASSERT_EQ(controller.WidgetController()->GroupOf(122), nullptr);
    const std::vector<standin::ModalRun> runs = standin::ModalRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].ended, c.ended);
    if (c.ended) {
      EXPECT_EQ(runs[0].result, c.result);
    }
    // Left open, the dialog is a fault of the script (the stand-in closes it).
    EXPECT_EQ(standin::ModalFaults().empty(), c.ended);
  }
  standin::ClearModalDialogs();
}

TEST_F(CZoruPresentationControllerTest, AnUnknownContainerFailsWithFrameKindZero) {
  ZoruRequestBlock request = Request(u"NoSuchContainer", nullptr);
  request.dwFrameKind = 9;
  CZoruPresentationController controller;
  EXPECT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, 1), ZORU_FAILURE);
  EXPECT_EQ(request.dwFrameKind, 0u);
  EXPECT_EQ(controller.GetFrame(), nullptr);
  EXPECT_EQ(CStringLocalize::Instance(), &localizer);
}

TEST_F(CZoruPresentationControllerTest, AMissingArgumentFailsButTheLocalizerIsInstalled) {
  ZoruRequestBlock request = Request(u"DocPropSheet", nullptr);
  CZoruPresentationController controller;
  EXPECT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, nullptr, &localizer, 1), ZORU_FAILURE);
  EXPECT_EQ(CStringLocalize::Instance(), &localizer);
  EXPECT_EQ(controller.ShowUI(nullptr, &snapshot, &layout, &request, &localizer, 1), ZORU_FAILURE);
  EXPECT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, nullptr, 1), ZORU_FAILURE);
  EXPECT_EQ(controller.WidgetController(), nullptr);
}

TEST_F(CZoruPresentationControllerTest, ModesAboveTwoCountAsPopups) {
  struct Case {
    DWORD mode;
    int widgetMode;
  } cases[] = {{1, 1}, {2, 2}, {5, 2}};
  for (const Case& c : cases) {
    ZoruRequestBlock request = Request(u"DocPropSheet", nullptr);
    CZoruPresentationController controller;
    ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, c.mode), 0u);
    EXPECT_EQ(controller.WidgetController()->Mode(), c.widgetMode) << c.mode;
    // No frame data: no frame.
    EXPECT_EQ(controller.GetFrame(), nullptr);
  }
}

TEST_F(CZoruPresentationControllerTest, RadioRowsOfOneFeatureInTwoWindowsMakeOneRadioWidget) {
  ZoruRequestBlock request = Request(u"SplitDelivery", nullptr);
  CZoruPresentationController controller;
  ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &layout, &request, &localizer, 1), 0u);
  CZoruWidgetController& widgets = *controller.WidgetController();
  ASSERT_EQ(widgets.FindFeatureWidgets(kDelivery).size(), 1u);
  auto* radio = static_cast<CZoruRadioButton*>(widgets.FindFeatureWidgets(kDelivery).front());
  EXPECT_EQ(radio->ButtonCount(), 2);
  EXPECT_EQ(radio->GetPageInfo(), widgets.GroupOf(101));
  EXPECT_TRUE(widgets.GroupOf(122)->Widgets().empty());
  EXPECT_EQ(controller.GetFeatureForControl(1760), static_cast<DWORD>(kDelivery));
  EXPECT_EQ(controller.GetFeatureForControl(1999), 0u);
}

TEST_F(CZoruPresentationControllerTest, RowsOfFeaturesTheSnapshotLacksAreSkipped) {
  TableLayout lacking({{u"DocPropSheet", 2, 1, {{101, {{1010, 0, 4444, WidgetType::CheckBox}}}}}});
  ZoruRequestBlock request = Request(u"DocPropSheet", nullptr);
  CZoruPresentationController controller;
  ASSERT_EQ(controller.ShowUI(&callbacks, &snapshot, &lacking, &request, &localizer, 1), 0u);
  EXPECT_EQ(controller.WidgetController()->WidgetOf(1010), nullptr);
  EXPECT_NE(controller.WidgetController()->GroupOf(101), nullptr);
}

TEST_F(CZoruPresentationControllerTest, ANullWidgetChangeFails) {
  CZoruPresentationController controller;
  EXPECT_EQ(controller.ReportWidgetChange(nullptr, 1), ZORU_FAILURE);
  EXPECT_EQ(controller.SetActivePage(101), ZORU_FAILURE);
}

}  // namespace
