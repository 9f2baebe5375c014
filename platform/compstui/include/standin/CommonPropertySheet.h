// A common property sheet without a screen: the driver's property-sheet function adds its pages
// at INIT; the pages are windows that receive their messages (WM_INITDIALOG with the page record
// and its PSPINFO, WM_NOTIFY with the sheet's notifications); Apply and Cancel reach every page;
// closing the sheet tells the function the result and then destroys it. Tests (and the core
// driver's UI host) drive it in place of a person.
#pragma once

#include <windows.h>
#include <compstui.h>

#include <memory>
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
  HWND SheetWindow() const { return m_sheetWindow; }
  // Whether a page reported changes (PSM_CHANGED) since the last Apply.
  bool HasChanges() const { return m_changed; }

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

 private:
  CommonPropertySheet(PFNPROPSHEETUI function, LPARAM lParam);
  static LONG_PTR Dispatch(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);
  static LRESULT SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LONG_PTR AddPage(const PROPSHEETPAGEW* page);
  LONG_PTR InsertPage(const INSERTPSUIPAGE_INFO* insert);
  LONG_PTR AddTreeViewPage(const COMPROPSHEETUI* description, BYTE insertType);
  LONG Call(WORD reason, ULONG_PTR result);
  void NotifyPages(UINT code);

  PFNPROPSHEETUI m_function;
  LPARAM m_lParam;
  PROPSHEETUI_INFO m_info{};
  std::vector<Page> m_pages;
  size_t m_startPage = 0;
  HWND m_sheetWindow = nullptr;
  bool m_changed = false;
  bool m_closed = false;
  bool m_refused = false;
};

}  // namespace standin
