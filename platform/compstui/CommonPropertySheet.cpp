// The common property sheet without a screen.
#include "standin/CommonPropertySheet.h"

#include <cstring>
#include <map>
#include <mutex>

#include "standin/Screen.h"

namespace standin {

namespace {

// The sheets by their window, for the sheet window's procedure.
std::mutex g_lock;
std::map<HWND, CommonPropertySheet*> g_sheets;

CommonPropertySheet* SheetOf(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_sheets.find(window);
  return found != g_sheets.end() ? found->second : nullptr;
}

// Pages are numbered from 1 in their handles.
HPROPSHEETPAGE PageHandle(size_t index) { return reinterpret_cast<HPROPSHEETPAGE>(index + 1); }

}  // namespace

CommonPropertySheet::CommonPropertySheet(PFNPROPSHEETUI function, LPARAM lParam)
    : m_function(function), m_lParam(lParam) {
  m_sheetWindow = CreateHeadlessWindow(&SheetProcedure, nullptr);
  std::lock_guard<std::mutex> guard(g_lock);
  g_sheets[m_sheetWindow] = this;
}

CommonPropertySheet::~CommonPropertySheet() {
  if (!m_closed) Close(false);
  for (Page& page : m_pages) {
    if (page.window != nullptr && page.tree == nullptr) DestroyHeadlessWindow(page.window);
  }
  m_pages.clear();
  DestroyHeadlessWindow(m_sheetWindow);
  std::lock_guard<std::mutex> guard(g_lock);
  g_sheets.erase(m_sheetWindow);
}

std::unique_ptr<CommonPropertySheet> CommonPropertySheet::Open(PFNPROPSHEETUI function, LPARAM lParam) {
  if (function == nullptr) return nullptr;
  std::unique_ptr<CommonPropertySheet> sheet(new CommonPropertySheet(function, lParam));
  if (sheet->Call(PROPSHEETUI_REASON_INIT, 0) <= 0) {
    sheet->m_closed = true;
    return nullptr;
  }
  // The pages are built; the start page is shown first.
  if (!sheet->m_pages.empty()) {
    if (sheet->m_startPage >= sheet->m_pages.size()) sheet->m_startPage = 0;
    PSHNOTIFY notify{{sheet->m_sheetWindow, 0, PSN_SETACTIVE}, 0};
    sheet->SendToPage(sheet->m_startPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  return sheet;
}

LONG CommonPropertySheet::Call(WORD reason, ULONG_PTR result) {
  m_info.cbSize = sizeof(m_info);
  m_info.Version = 0x0100;
  m_info.Reason = reason;
  m_info.hComPropSheet = reinterpret_cast<HANDLE>(this);
  m_info.pfnComPropSheet = &Dispatch;
  m_info.lParamInit = m_lParam;
  m_info.Result = result;
  return m_function(&m_info, m_lParam);
}

LONG_PTR CommonPropertySheet::Dispatch(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  auto* sheet = reinterpret_cast<CommonPropertySheet*>(hComPropSheet);
  if (sheet == nullptr) return 0;
  switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW:
      return sheet->AddPage(reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
      return sheet->AddTreeViewPage(reinterpret_cast<const COMPROPSHEETUI*>(lParam1), 0);
    case CPSFUNC_INSERT_PSUIPAGEW:
      return sheet->InsertPage(reinterpret_cast<const INSERTPSUIPAGE_INFO*>(lParam2));
    case CPSFUNC_SET_HSTARTPAGE: {
      const auto index = static_cast<size_t>(lParam1) - 1;
      if (lParam1 == 0 || index >= sheet->m_pages.size()) return 0;
      sheet->m_startPage = index;
      return 1;
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(sheet->m_pages.size());
    case CPSFUNC_SET_RESULT:
      return 1;
    default:
      return 0;
  }
}

LONG_PTR CommonPropertySheet::AddPage(const PROPSHEETPAGEW* page) {
  if (page == nullptr || page->dwSize < sizeof(PROPSHEETPAGEW) || page->pfnDlgProc == nullptr) return 0;
  Page added;
  if ((page->dwFlags & PSP_USETITLE) != 0 && page->pszTitle != nullptr) added.title = page->pszTitle;
  added.procedure = page->pfnDlgProc;
  added.record.resize(page->dwSize + sizeof(PSPINFO));
  std::memcpy(added.record.data(), page, page->dwSize);
  const size_t index = m_pages.size();
  PSPINFO info{sizeof(PSPINFO), 0, reinterpret_cast<HANDLE>(this), reinterpret_cast<HANDLE>(PageHandle(index)),
               &Dispatch};
  std::memcpy(added.record.data() + page->dwSize, &info, sizeof(info));
  // A page's window passes its messages to the page's dialog procedure.
  added.window = CreateHeadlessWindow(
      [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        CommonPropertySheet* sheet = SheetOf(GetParent(window));
        if (sheet == nullptr) return 0;
        for (const Page& candidate : sheet->m_pages) {
          if (candidate.window == window) return candidate.procedure(window, message, wParam, lParam);
        }
        return 0;
      },
      m_sheetWindow);
  m_pages.push_back(std::move(added));
  Page& stored = m_pages.back();
  stored.procedure(stored.window, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(stored.record.data()));
  return reinterpret_cast<LONG_PTR>(PageHandle(index));
}

LONG_PTR CommonPropertySheet::InsertPage(const INSERTPSUIPAGE_INFO* insert) {
  if (insert == nullptr || insert->cbSize < sizeof(INSERTPSUIPAGE_INFO)) return 0;
  if (insert->Type == PSUIPAGEINSERT_PCOMPROPSHEETUI && insert->dwData1 != 0) {
    return AddTreeViewPage(reinterpret_cast<const COMPROPSHEETUI*>(insert->dwData1), insert->Type);
  }
  Page added;
  added.insertType = insert->Type;
  m_pages.push_back(std::move(added));
  return reinterpret_cast<LONG_PTR>(PageHandle(m_pages.size() - 1));
}

LONG_PTR CommonPropertySheet::AddTreeViewPage(const COMPROPSHEETUI* description, BYTE insertType) {
  std::unique_ptr<TreeViewPage> tree = TreeViewPage::Create(description, m_sheetWindow);
  if (tree == nullptr) return 0;
  Page added;
  added.title = tree->Title();
  added.window = tree->Window();
  added.insertType = insertType;
  added.tree = std::move(tree);
  m_pages.push_back(std::move(added));
  return reinterpret_cast<LONG_PTR>(PageHandle(m_pages.size() - 1));
}

LRESULT CommonPropertySheet::SendToPage(size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
  if (index >= m_pages.size() || m_pages[index].window == nullptr) return 0;
  return SendMessageW(m_pages[index].window, message, wParam, lParam);
}

LRESULT CommonPropertySheet::SheetProcedure(HWND window, UINT message, WPARAM, LPARAM) {
  CommonPropertySheet* sheet = SheetOf(window);
  if (sheet == nullptr) return 0;
  if (message == PSM_CHANGED) sheet->m_changed = true;
  if (message == PSM_UNCHANGED) sheet->m_changed = false;
  return 0;
}

void CommonPropertySheet::NotifyPages(UINT code) {
  for (size_t index = 0; index < m_pages.size(); ++index) {
    PSHNOTIFY notify{{m_sheetWindow, 0, code}, 0};
    if (SendToPage(index, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)) == PSNRET_INVALID && code == PSN_APPLY) {
      m_refused = true;
    }
  }
}

bool CommonPropertySheet::Apply() {
  m_refused = false;
  NotifyPages(PSN_APPLY);
  if (!m_refused) m_changed = false;
  return !m_refused;
}

void CommonPropertySheet::Cancel() { NotifyPages(PSN_RESET); }

LONG CommonPropertySheet::Close(bool ok) {
  if (m_closed) return CPSUI_CANCEL;
  const bool applied = ok && Apply();
  if (!applied) Cancel();
  const LONG result = applied ? CPSUI_OK : CPSUI_CANCEL;
  Call(PROPSHEETUI_REASON_SET_RESULT, static_cast<ULONG_PTR>(result));
  Call(PROPSHEETUI_REASON_DESTROY, static_cast<ULONG_PTR>(result));
  m_closed = true;
  return result;
}

}  // namespace standin

extern "C" LONG CommonPropertySheetUIW(HWND, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  std::unique_ptr<standin::CommonPropertySheet> sheet = standin::CommonPropertySheet::Open(pfnPropSheetUI, lParam);
  if (sheet == nullptr) return -1;
  // No one is at the screen to change anything: the sheet is cancelled.
  const LONG result = sheet->Close(false);
  if (pResult != nullptr) *pResult = static_cast<DWORD>(result);
  return 0;
}
