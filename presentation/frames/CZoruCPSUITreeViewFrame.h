// The tree-view page(s) of a tree-view container (frame kind 7): one common property sheet
// description per tree-view group, inserted into the sheet the platform builds for the UI plug-in.
// The page runs inside the common property sheet; its activation, Apply and About reach the
// groups through their callback. The frame owns the description records, their page records and
// texts; the items belong to the groups.
#pragma once

#include <windows.h>
#include <compstui.h>

#include "common/ownership/LocalBlock.h"
#include "presentation/frames/CZoruFrame.h"

class CZoruCPSUITreeViewFrame : public CZoruFrame {
 public:
  // frameData: the PROPSHEETUI_INFO of the property-sheet call.
  CZoruCPSUITreeViewFrame(HMODULE resources, void* frameData) : CZoruFrame(resources, frameData) {}
  ~CZoruCPSUITreeViewFrame() override;

  int CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int one, HMODULE resources, DWORD startPageKey,
                   IZoruFrameHost* controller) override;
  // WM_INITDIALOG keeps the page's PSPINFO; PSN_APPLY applies the settings and reports the result;
  // PSN_RESET reports Cancel. 1.
  int OnPageNotify(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;

  size_t RecordCount() const { return m_recordCount; }
  const COMPROPSHEETUI* Record(size_t index) const;

 private:
  void ReportResult(LONG_PTR result);

  PFNCOMPROPSHEET m_pfnComPropSheet = nullptr;
  const PSPINFO* m_pageInfo = nullptr;
  IZoruFrameHost* m_host = nullptr;
  LocalBlock m_records;
  size_t m_recordCount = 0;
};
