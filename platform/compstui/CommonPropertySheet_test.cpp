/*
 * Tests a property sheet that a callback fills with pages: the callback adds them during its INIT
 * call, the pages' procedures record what the sheet sends them, and the tests drive the sheet and
 * compare the record. The callbacks get no pointer to the fixture, so they write through g_heard
 * or g_pages, which a fixture sets before a sheet opens and clears after the test. One group uses
 * pages without templates; the other loads dialog templates from a module and looks at windows,
 * page changes and change marks.
 */
#include "standin/CommonPropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/Resources.h"

namespace {

// What the pages and the function of the test sheet heard.
struct Heard {
  std::vector<WORD> reasons;
  // Both pages append to this one list, so counts add up over the pages: one Apply that reaches
  // both gives two PSN_APPLY.
  std::vector<UINT> notifications;
  ULONG_PTR result = 0;
  // Each page overwrites this at its WM_INITDIALOG, so the last one to start is left here. It
  // points behind the page record the sheet handed over, and the test reads it while the sheet is
  // open.
  const PSPINFO* info = nullptr;
  HANDLE hComPropSheet = nullptr;
  // The pages refuse Apply.
  bool refuseApply = false;
};
// The procedures use this without a null check, so it has to be set before Open and stay set until
// the sheet is gone. A sheet held in a test body ends before TearDown clears this.
Heard* g_heard = nullptr;

INT_PTR PageProcedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    // The PSPINFO lies directly behind the page record, so the record's own dwSize gives the
    // offset to it.
    g_heard->info = reinterpret_cast<const PSPINFO*>(reinterpret_cast<const BYTE*>(page) + page->dwSize);
  }
  if (message == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
    g_heard->notifications.push_back(notify->hdr.code);
    if (notify->hdr.code == PSN_APPLY && g_heard->refuseApply) {
      // A dialog procedure returns just whether it handled the message. The answer itself goes
      // into DWLP_MSGRESULT, and TRUE makes it count.
      SetWindowLongPtrW(window, DWLP_MSGRESULT, PSNRET_INVALID);
      return TRUE;
    }
  }
  // Any command counts as a change here, so a test can mark a page with a bare WM_COMMAND. The
  // wParam of PSM_CHANGED names the page that changed.
  if (message == WM_COMMAND) SendMessageW(GetParent(window), PSM_CHANGED, reinterpret_cast<WPARAM>(window), 0);
  return 0;
}

LONG SheetFunction(PPROPSHEETUI_INFO info, LPARAM) {
  g_heard->reasons.push_back(info->Reason);
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    g_heard->hComPropSheet = info->hComPropSheet;
    for (LPCWSTR title : {u"Paper", u"Color"}) {
      PROPSHEETPAGEW page{};
      page.dwSize = sizeof(page);
      page.dwFlags = PSP_USETITLE;
      page.pszTitle = title;
      page.pfnDlgProc = &PageProcedure;
      const LONG_PTR handle =
          info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
      EXPECT_NE(handle, 0);
      // The start page is named by its handle. Of the two titles only "Color" begins with C, so
      // the sheet opens on the second page, index 1.
      if (title[0] == u'C') info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, handle, 0);
    }
    // The third page is of the tree-view kind, with a zero where the description's address goes.
    // The first test expects it to be listed, but with no window.
    INSERTPSUIPAGE_INFO tree{
        sizeof(INSERTPSUIPAGE_INFO), PSUIPAGEINSERT_PCOMPROPSHEETUI, INSPSUIPAGE_MODE_LAST_CHILD, 0, 0, 0};
    EXPECT_NE(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&tree)),
              0);
  }
  if (info->Reason == PROPSHEETUI_REASON_SET_RESULT) g_heard->result = info->Result;
  return 1;
}

class CommonPropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override { g_heard = &heard; }
  void TearDown() override { g_heard = nullptr; }
  Heard heard;
};

TEST_F(CommonPropertySheetTest, PagesHearTheSheetAndApplyClosesWithOk) {
  auto sheet = standin::CommonPropertySheet::Open(&SheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->Pages().size(), 3u);
  EXPECT_EQ(sheet->Pages()[0].title, u"Paper");
  EXPECT_EQ(sheet->Pages()[2].window, nullptr);
  EXPECT_EQ(sheet->StartPage(), 1u);
  ASSERT_NE(heard.info, nullptr);
  EXPECT_EQ(heard.info->hComPropSheet, heard.hComPropSheet);
  EXPECT_EQ(heard.notifications, (std::vector<UINT>{PSN_SETACTIVE}));

  EXPECT_FALSE(sheet->HasChanges());
  sheet->SendToPage(0, WM_COMMAND, 0, 0);
  EXPECT_TRUE(sheet->HasChanges());
  EXPECT_TRUE(sheet->Apply());
  EXPECT_FALSE(sheet->HasChanges());
  EXPECT_EQ(sheet->Close(true), CPSUI_OK);
  EXPECT_EQ(heard.result, static_cast<ULONG_PTR>(CPSUI_OK));
  EXPECT_EQ(heard.reasons,
            (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_SET_RESULT, PROPSHEETUI_REASON_DESTROY}));
  // Two pages heard Apply twice (Apply, then the closing Apply).
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), PSN_APPLY), 4);
}

// The page that refuses Apply stops it: the pages after it are not told, and nothing is applied.
TEST_F(CommonPropertySheetTest, APageThatRefusesApplyStopsIt) {
  auto sheet = standin::CommonPropertySheet::Open(&SheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->SelectPage(0));
  sheet->SendToPage(0, WM_COMMAND, 0, 0);
  heard.refuseApply = true;
  heard.notifications.clear();
  EXPECT_FALSE(sheet->Apply());
  // The flag makes both pages refuse, so a count of 2 would mean that Apply went on past the first
  // refusal.
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), PSN_APPLY), 1);
  EXPECT_TRUE(sheet->HasChanges());
  heard.refuseApply = false;
  EXPECT_EQ(sheet->Close(false), CPSUI_CANCEL);
}

TEST_F(CommonPropertySheetTest, WithoutAScreenTheSheetIsCancelled) {
  DWORD result = 99;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, &SheetFunction, 0, &result), 0);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL));
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), PSN_RESET), 2);
  EXPECT_EQ(heard.reasons.back(), PROPSHEETUI_REASON_DESTROY);
}

// Pages made from the templates of a module: what each page heard, and its changes told to the
// sheet.
struct TemplatePages {
  HMODULE module = nullptr;
  std::vector<std::pair<HWND, UINT>> heard;  // page, notification
  LONG_PTR killAnswer = 0;                   // a page's answer to PSN_KILLACTIVE
  std::vector<HWND> initialised;
};
TemplatePages* g_pages = nullptr;

INT_PTR TemplatePageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_pages->initialised.push_back(window);
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
    g_pages->heard.emplace_back(window, notify->hdr.code);
    // Zero lets the page go and TRUE keeps it. The answer is written for this notification alone;
    // the others are just recorded.
    if (notify->hdr.code == PSN_KILLACTIVE) SetWindowLongPtrW(window, DWLP_MSGRESULT, g_pages->killAnswer);
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // Checked is a change; unchecked takes it back.
    const bool checked = IsDlgButtonChecked(window, LOWORD(wParam)) == BST_CHECKED;
    SendMessageW(GetParent(window), checked ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(window), 0);
    return TRUE;
  }
  return FALSE;
}

LONG TemplateSheetFunction(PPROPSHEETUI_INFO info, LPARAM) {
  if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
  // The order of the ids sets the page indices, 301 at 0 and 302 at 1. No start page is named, so
  // the tests expect the first one to be shown.
  for (WORD id : {301, 302}) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.hInstance = reinterpret_cast<HINSTANCE>(g_pages->module);
    page.pszTemplate = MAKEINTRESOURCEW(id);
    page.pfnDlgProc = &TemplatePageProcedure;
    info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
  }
  return 1;
}

class TemplatePagesTest : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    pages.module = LoadLibraryW(standin::ModuleBesideProgram("rsrc_pages_fixture.dll").c_str());
    ASSERT_NE(pages.module, nullptr);
    g_pages = &pages;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the sheets' state is cleared while g_pages and the
    // module still stand, and the window system goes last.
    standin::ClearPropertySheets();
    g_pages = nullptr;
    FreeLibrary(pages.module);
    WindowSystemTest::TearDown();
  }
  std::vector<UINT> HeardBy(HWND page) const {
    std::vector<UINT> codes;
    for (const auto& [window, code] : pages.heard) {
      if (window == page) codes.push_back(code);
    }
    return codes;
  }
  TemplatePages pages;
};

TEST_F(TemplatePagesTest, APageWithATemplateIsADialogWithItsControls) {
  auto sheet = standin::CommonPropertySheet::Open(&TemplateSheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->Pages().size(), 2u);
  HWND first = sheet->Pages()[0].window;
  HWND second = sheet->Pages()[1].window;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(GetDlgItem(first, 3011), nullptr);
  EXPECT_NE(GetDlgItem(second, 3021), nullptr);
  EXPECT_EQ(GetParent(first), sheet->SheetWindow());
  EXPECT_EQ(pages.initialised, (std::vector<HWND>{first, second}));
  // The start page is shown, the other hidden.
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));
  EXPECT_EQ(HeardBy(first), (std::vector<UINT>{PSN_SETACTIVE}));
}

TEST_F(TemplatePagesTest, ChoosingAPageTellsTheOneThatGoesAndTheOneThatComes) {
  auto sheet = standin::CommonPropertySheet::Open(&TemplateSheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  HWND first = sheet->Pages()[0].window;
  HWND second = sheet->Pages()[1].window;
  EXPECT_TRUE(sheet->SelectPage(1));
  EXPECT_EQ(sheet->CurrentPage(), 1u);
  EXPECT_EQ(HeardBy(first), (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE}));
  EXPECT_EQ(HeardBy(second), (std::vector<UINT>{PSN_SETACTIVE}));
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));
  // A page that refuses to go stays.
  pages.killAnswer = TRUE;
  EXPECT_FALSE(sheet->SelectPage(0));
  EXPECT_EQ(sheet->CurrentPage(), 1u);
  EXPECT_FALSE(sheet->SelectPage(5));
}

TEST_F(TemplatePagesTest, ApplyIsEnabledWhileAnyPageHasAChange) {
  auto sheet = standin::CommonPropertySheet::Open(&TemplateSheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  HWND first = sheet->Pages()[0].window;
  HWND second = sheet->Pages()[1].window;
  ASSERT_TRUE(usertest::WindowRobot::Click(first, 3011));
  EXPECT_TRUE(sheet->HasChanges());
  ASSERT_TRUE(sheet->SelectPage(1));
  // Clicking twice checks the button and clears it again, so the page sends PSM_CHANGED and then
  // PSM_UNCHANGED.
  ASSERT_TRUE(usertest::WindowRobot::Click(second, 3021));
  ASSERT_TRUE(usertest::WindowRobot::Click(second, 3021));
  // The second page took its change back; the first page's stands.
  EXPECT_TRUE(sheet->HasChanges());
  ASSERT_TRUE(sheet->SelectPage(0));
  ASSERT_TRUE(usertest::WindowRobot::Click(first, 3011));
  EXPECT_FALSE(sheet->HasChanges());
}

// The function of a sheet whose pages report the result on Apply, as the driver's pages do.
LONG ReportingSheetFunction(PPROPSHEETUI_INFO info, LPARAM lParam) {
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    // The result is sent during INIT, ahead of the pages, so the sheet already holds it when Open
    // returns. The sheet's own handle is given as the one that reports.
    info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(info->hComPropSheet),
                          CPSUI_OK);
  }
  return TemplateSheetFunction(info, lParam);
}

TEST_F(TemplatePagesTest, TheResultsThePagesReportAreKept) {
  auto sheet = standin::CommonPropertySheet::Open(&ReportingSheetFunction, 0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->ReportedResults(), (std::vector<LONG_PTR>{CPSUI_OK}));
}

TEST_F(TemplatePagesTest, TheExpectedHandlerDrivesTheSheetTheDriverOpens) {
  struct Case {
    bool ok;
    DWORD result;
  } cases[] = {{true, CPSUI_OK}, {false, CPSUI_CANCEL}};
  for (const Case& c : cases) {
    // Both passes share the fixture's record, so what the first pass heard would otherwise add to
    // the second count.
    pages.heard.clear();
    bool handled = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      // Set ahead of the checks: a failed ASSERT leaves just this lambda, and the test below must
      // still learn that the handler ran.
      handled = true;
      ASSERT_TRUE(sheet.SelectPage(1));
      ASSERT_TRUE(usertest::WindowRobot::Click(sheet.Pages()[1].window, 3021));
      EXPECT_TRUE(sheet.HasChanges());
      sheet.Close(c.ok);
    });
    EXPECT_EQ(standin::PendingPropertySheets(), 1u);
    DWORD result = 99;
    // The queued handler runs inside this call, so what the lambda captured by reference is still
    // alive, and the number of pending handlers drops from 1 to 0.
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, &TemplateSheetFunction, 0, &result), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, c.result) << c.ok;
    EXPECT_EQ(standin::PendingPropertySheets(), 0u);
    // Closing with OK tells the pages PSN_APPLY and cancelling tells them PSN_RESET. Either way
    // both pages hear it once, which makes 2.
    const UINT closing = c.ok ? PSN_APPLY : PSN_RESET;
    EXPECT_EQ(std::count_if(pages.heard.begin(), pages.heard.end(),
                            [&](const std::pair<HWND, UINT>& heard) { return heard.second == closing; }),
              2);
  }
}

}  // namespace
