// The property-sheet pages of a sheet container (frame kind 1): one page per page group, added to
// the common property sheet the platform builds for the UI plug-in, each run by PropertyPageProc.
// The frame owns the page records, their titles, page contexts and activation contexts.
#pragma once

#include <windows.h>
#include <compstui.h>

#include <memory>
#include <vector>

#include "common/ownership/LocalBlock.h"
#include "presentation/frames/CZoruFrame.h"
#include "presentation/frames/ZoruPageContext.h"

class CZoruCPSUIFrame : public CZoruFrame {
 public:
  // frameData: the PROPSHEETUI_INFO of the property-sheet call.
  CZoruCPSUIFrame(HMODULE resources, void* frameData) : CZoruFrame(resources, frameData) {}
  ~CZoruCPSUIFrame() override;

  int CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int one, HMODULE resources, DWORD startPageKey,
                   IZoruFrameHost* controller) override;
  // WM_INITDIALOG keeps the page's PSPINFO; PSN_SETACTIVE stores the page and refreshes the
  // widgets; PSN_APPLY applies the settings and reports the result; PSN_RESET reports Cancel; PSN_HELP
  // acts as a click on the page's help button. 1.
  int OnPageNotify(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;

  size_t PageCount() const { return m_pageCount; }
  const PROPSHEETPAGEW* Page(size_t index) const;

 private:
  // The one page that applies for the frame on each Apply: the first page made.
  bool IsApplyingPage(HWND page);
  void ReportResult(LONG_PTR result);

  PFNCOMPROPSHEET m_pfnComPropSheet = nullptr;
  const PSPINFO* m_pageInfo = nullptr;
  LocalBlock m_pages;
  size_t m_pageCount = 0;
  std::vector<LocalBlock> m_titles;
  std::vector<std::unique_ptr<_ZORU_PAGE_CONTEXT>> m_contexts;
  std::vector<HWND> m_pageWindows;  // each context's page window, once made
  std::vector<HANDLE> m_activationContexts;
  HWND m_applyingPage = nullptr;
};

// The dialog procedure of every page of a CZoruCPSUIFrame.
INT_PTR CALLBACK PropertyPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
