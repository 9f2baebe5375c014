#include "standin/CommonPropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// What the pages and the function of the test sheet heard.
struct Heard {
  std::vector<WORD> reasons;
  std::vector<UINT> notifications;
  ULONG_PTR result = 0;
  const PSPINFO* info = nullptr;
  HANDLE hComPropSheet = nullptr;
};
Heard* g_heard = nullptr;

INT_PTR PageProcedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    g_heard->info = reinterpret_cast<const PSPINFO*>(reinterpret_cast<const BYTE*>(page) + page->dwSize);
  }
  if (message == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
    g_heard->notifications.push_back(notify->hdr.code);
  }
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
      if (title[0] == u'C') info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, handle, 0);
    }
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

TEST_F(CommonPropertySheetTest, WithoutAScreenTheSheetIsCancelled) {
  DWORD result = 99;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, &SheetFunction, 0, &result), 0);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL));
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), PSN_RESET), 2);
  EXPECT_EQ(heard.reasons.back(), PROPSHEETUI_REASON_DESTROY);
}

}  // namespace
