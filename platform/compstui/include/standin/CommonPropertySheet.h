// A common property sheet without a screen: the driver's property-sheet function adds its pages
// at INIT; a page with a template (hInstance and pszTemplate) is a modeless dialog made from it
// through the dialog manager, a child of the sheet's window, so its controls exist; a page without
// one is a plain window. Pages receive their messages (WM_INITDIALOG with the page record and its
// PSPINFO, WM_NOTIFY with the sheet's notifications); choosing a page tells the page that goes
// PSN_KILLACTIVE and the one that comes PSN_SETACTIVE; PSM_CHANGED and PSM_UNCHANGED of each page
// make the Apply button's state; Apply and Cancel reach every page; closing the sheet tells the
// function the result and then destroys it. Tests (and the core driver's UI host) drive it in place
// of a person; CommonPropertySheetUIW hands the sheet it opens to the handler a test expects.
#pragma once

#include <windows.h>
#include <compstui.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "standin/TreeViewPage.h"

namespace standin {

class CommonPropertySheet {
 public:
  // A page the functions added: a dialog page with its window, or a tree-view page of the
  // common property sheet.
  struct Page {
    std::u16string title;
    HWND window = nullptr;  // null for a tree-view page
    DLGPROC procedure = nullptr;
    std::vector<BYTE> record;            // the PROPSHEETPAGEW as added, followed by its PSPINFO
    BYTE insertType = 0;                 // the INSERTPSUIPAGE_INFO type of an inserted page
    std::unique_ptr<TreeViewPage> tree;  // a tree-view page described by a COMPROPSHEETUI
  };

  // Runs the function's INIT (lParam is handed to it as lParamInit); null when it refuses (0).
  static std::unique_ptr<CommonPropertySheet> Open(PFNPROPSHEETUI function, LPARAM lParam);
  // A sheet still open is cancelled and closed.
  ~CommonPropertySheet();
  CommonPropertySheet(const CommonPropertySheet&) = delete;
  CommonPropertySheet& operator=(const CommonPropertySheet&) = delete;

  const std::vector<Page>& Pages() const { return m_pages; }
  // The page the functions chose to show first (an index into Pages()).
  size_t StartPage() const { return m_startPage; }
  // The page shown now.
  size_t CurrentPage() const { return m_currentPage; }
  HWND SheetWindow() const { return m_sheetWindow; }
  // Whether a page reported changes (PSM_CHANGED, not taken back by PSM_UNCHANGED) since the last
  // Apply: the Apply button is enabled.
  bool HasChanges() const { return !m_changedPages.empty(); }
  // The results the pages reported through CPSFUNC_SET_RESULT, in order.
  const std::vector<LONG_PTR>& ReportedResults() const { return m_reportedResults; }

  // A person chooses a page's tab: the page shown hears PSN_KILLACTIVE (a non-zero answer keeps
  // it), the chosen one PSN_SETACTIVE. False when the page is none or the change was refused.
  bool SelectPage(size_t index);

  // A message to a page's window (0 for a page without one).
  LRESULT SendToPage(size_t index, UINT message, WPARAM wParam, LPARAM lParam);
  // PSN_APPLY to every page; false when a page refused (PSNRET_INVALID).
  bool Apply();
  // PSN_RESET to every page.
  void Cancel();
  // OK applies and closes, Cancel cancels and closes: the function hears SET_RESULT and then
  // DESTROY. Returns the result (CPSUI_OK or CPSUI_CANCEL).
  LONG Close(bool ok);
  bool IsClosed() const { return m_closed; }
  // What Close returned; CPSUI_CANCEL while open.
  LONG LastResult() const { return m_result; }

 private:
  CommonPropertySheet(PFNPROPSHEETUI function, LPARAM lParam);
  static LONG_PTR Dispatch(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);
  static LRESULT SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LONG_PTR AddPage(const PROPSHEETPAGEW* page);
  LONG_PTR InsertPage(const INSERTPSUIPAGE_INFO* insert);
  LONG_PTR AddTreeViewPage(const COMPROPSHEETUI* description, BYTE insertType);
  LONG Call(WORD reason, ULONG_PTR result);
  void NotifyPages(UINT code);

  // The page's window: a dialog from its template, or a plain window.
  HWND MakePageWindow(Page& page, const PROPSHEETPAGEW& record);
  void Show(size_t index);
  void DestroyPageWindows();

  PFNPROPSHEETUI m_function;
  LPARAM m_lParam;
  PROPSHEETUI_INFO m_info{};
  std::vector<Page> m_pages;
  size_t m_startPage = 0;
  size_t m_currentPage = 0;
  HWND m_sheetWindow = nullptr;
  std::set<HWND> m_changedPages;
  std::vector<LONG_PTR> m_reportedResults;
  bool m_closed = false;
  bool m_refused = false;
  LONG m_result = CPSUI_CANCEL;
};

// Test control of CommonPropertySheetUIW, which cannot wait for a person here: the next sheet it
// opens is handed to the first handler expected, which drives it (pages, robot actions on their
// controls, Apply) and closes it with OK or Cancel. A sheet the handler leaves open, or a sheet
// nobody expected, is cancelled. Not a platform API.
using PropertySheetHandler = std::function<void(CommonPropertySheet& sheet)>;
void ExpectPropertySheet(PropertySheetHandler handler);
// Expectations not yet met.
size_t PendingPropertySheets();
void ClearPropertySheets();

}  // namespace standin
