/*
 * Turns each tree-view group into a COMPROPSHEETUI record and inserts it as a page through the
 * function pointer found in the frame data. CreateFrames runs first, since it stores the host that
 * the notification handler later consults. WM_INITDIALOG then supplies the page info, without
 * which no result can be reported to the sheet. An Apply passes through the host and its callbacks
 * before the result is set, and a refusal at either stage leaves the result unset.
 */
#include "presentation/frames/CZoruCPSUITreeViewFrame.h"

#include <vector>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "presentation/frames/IZoruFrameHost.h"
#include "presentation/widgets/CZoruWidgetController.h"
#include "presentation/widgets/CZoruWidgetGroup.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

bool IsTreeViewGroup(const CZoruWidgetGroup* group) {
  return group != nullptr && (group->Kind() == GroupKind::DocumentTree || group->Kind() == GroupKind::DeviceTree);
}

}  // namespace

CZoruCPSUITreeViewFrame::~CZoruCPSUITreeViewFrame() {
  auto* records = BlockAs<COMPROPSHEETUI>(m_records);
  for (size_t index = 0; records != nullptr && index < m_recordCount; ++index) {
    COMPROPSHEETUI& record = records[index];
    // The block was allocated zeroed, so a null page record means the fill never got as far as
    // attaching one.
    if (record.pDlgPage == nullptr) continue;
    // The tab name is reachable only through the page record, so it has to go before that record
    // is freed.
    delete[] record.pDlgPage->pTabName;
    delete[] record.pOptItemName;
    LocalFree(record.pDlgPage);
  }
}

// The pointer leads into the frame's own block and is valid only as long as the frame; an index at
// or past the count gives null.
const COMPROPSHEETUI* CZoruCPSUITreeViewFrame::Record(size_t index) const {
  return index < m_recordCount ? &BlockAs<COMPROPSHEETUI>(m_records)[index] : nullptr;
}

int CZoruCPSUITreeViewFrame::CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int, HMODULE,
                                          DWORD startPageKey, IZoruFrameHost* controller) {
  auto* info = static_cast<PROPSHEETUI_INFO*>(FrameData());
  if (groups == nullptr || info == nullptr) return 0;
  m_host = controller;
  m_pfnComPropSheet = info->pfnComPropSheet;
  // The registry lists the groups last added first: the pages go in the order they were added.
  std::vector<CZoruWidgetGroup*> trees;
  for (auto each = groups->Groups().rbegin(); each != groups->Groups().rend(); ++each) {
    if (IsTreeViewGroup(*each)) trees.push_back(*each);
  }
  if (trees.empty()) return 0;
  LocalBlock records(LocalAlloc(LPTR, sizeof(COMPROPSHEETUI) * trees.size()));
  if (!records) {
    ThrowVOZException(u"CZoruCPSUITreeViewFrame::CreateFrames", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  }
  // The member takes the block before any record is filled, because the destructor finds the
  // records through it if a fill throws.
  m_records = std::move(records);
  auto* filled = BlockAs<COMPROPSHEETUI>(m_records);
  for (size_t index = 0; index < trees.size(); ++index) {
    // Counted as it is filled, so that the destructor frees what a failing fill left behind.
    m_recordCount = index + 1;
    trees[index]->FillComPropSheet(&filled[index]);
  }
  // Insertion starts only once every record is filled, so a throwing fill leaves no page in the
  // sheet.
  for (size_t index = 0; index < trees.size(); ++index) {
    INSERTPSUIPAGE_INFO insert{sizeof(INSERTPSUIPAGE_INFO),
                               PSUIPAGEINSERT_PCOMPROPSHEETUI,
                               INSPSUIPAGE_MODE_LAST_CHILD,
                               reinterpret_cast<ULONG_PTR>(&filled[index]),
                               0,
                               0};
    const LONG_PTR handle =
        m_pfnComPropSheet != nullptr
            ? m_pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert))
            : 0;
    // Each pass overwrites the slot, so with several trees it ends up holding the handle of the
    // last page, or 0 without a sheet function.
    if (resultSlot != nullptr) *resultSlot = static_cast<ULONG_PTR>(handle);
    // The start page is named by the handle the insertion just returned, so this must follow it.
    if (m_pfnComPropSheet != nullptr && static_cast<DWORD>(trees[index]->WindowID()) == startPageKey) {
      m_pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, handle, 0);
    }
  }
  return 0;
}

void CZoruCPSUITreeViewFrame::ReportResult(LONG_PTR result) {
  if (m_pageInfo == nullptr || m_pageInfo->pfnComPropSheet == nullptr) return;
  m_pageInfo->pfnComPropSheet(m_pageInfo->hComPropSheet, CPSFUNC_SET_RESULT,
                              reinterpret_cast<LPARAM>(m_pageInfo->hComPropSheet), result);
}

int CZoruCPSUITreeViewFrame::OnPageNotify(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    if (page != nullptr) {
      // The PSPINFO lies directly behind the page structure, and dwSize gives the distance because
      // the structure's size differs between versions.
      m_pageInfo = reinterpret_cast<const PSPINFO*>(reinterpret_cast<const BYTE*>(page) + page->dwSize);
    }
    return 1;
  }
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (message != WM_NOTIFY || header == nullptr) return 1;
  if (header->code == PSN_APPLY) {
    // The host is asked first: if a change was not taken whole, ApplySettings is not called at
    // all.
    if (m_host != nullptr && m_host->ChangesTakenWhole() != ZORU_SUCCESS) return ApplyRefused;
    IZoruConfigUICallbacksIntf* callbacks = m_host != nullptr ? m_host->GetOwnerCallbacks() : nullptr;
    if (callbacks != nullptr) {
      if (callbacks->ApplySettings() != ZORU_SUCCESS) return ApplyRefused;
      // The settings are applied; what the sheet remembers of them only decides what Cancel restores.
      static_cast<void>(callbacks->RefreshAppliedSelections());
    }
    // Reached also when there is no host or no callbacks; the sheet then gets CPSUI_OK with
    // nothing applied.
    ReportResult(CPSUI_OK);
  } else if (header->code == PSN_RESET) {
    ReportResult(CPSUI_CANCEL);
  }
  return 1;
}
