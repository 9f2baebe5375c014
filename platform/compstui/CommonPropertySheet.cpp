// The common property sheet without a screen.
#include "standin/CommonPropertySheet.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "commctrl.h"
#include "standin/Screen.h"

namespace standin {

namespace {

// The sheets by their window, for the sheet window's procedure.
std::mutex g_lock;
// Guarded by g_lock and not owning: a sheet enters itself in its constructor and leaves in its
// destructor. Window procedures get no sheet pointer, so they find their sheet here by handle.
std::map<HWND, CommonPropertySheet*> g_sheets;

// The lock is released on return, so message handlers run without it and may cause further
// lookups.
CommonPropertySheet* SheetOf(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_sheets.find(window);
  return found != g_sheets.end() ? found->second : nullptr;
}

// Handlers are taken in the order they were added; callers hold g_lock.
std::deque<PropertySheetHandler>& ExpectedSheets() {
  static std::deque<PropertySheetHandler> handlers;
  return handlers;
}

// Pages are numbered from 1 in their handles.
HPROPSHEETPAGE PageHandle(size_t index) { return reinterpret_cast<HPROPSHEETPAGE>(index + 1); }

}  // namespace

CommonPropertySheet::CommonPropertySheet(PFNPROPSHEETUI function, LPARAM lParam)
    : m_function(function), m_lParam(lParam) {
  // Created before the lock is taken: a message arriving during creation makes SheetProcedure call
  // SheetOf, which locks g_lock itself. Until the sheet is entered in the map such messages get 0.
  m_sheetWindow = CreateHeadlessWindow(&SheetProcedure, nullptr);
  std::lock_guard<std::mutex> guard(g_lock);
  g_sheets[m_sheetWindow] = this;
}

// Pages go before the sheet window that is their parent, and the map entry goes last, so messages
// sent during destruction still find the sheet. DestroyPageWindows may already have run in Close;
// it nulls the handles, so a second run does nothing to them.
CommonPropertySheet::~CommonPropertySheet() {
  if (!m_closed) Close(false);
  DestroyPageWindows();
  m_pages.clear();
  DestroyHeadlessWindow(m_sheetWindow);
  std::lock_guard<std::mutex> guard(g_lock);
  g_sheets.erase(m_sheetWindow);
}

std::unique_ptr<CommonPropertySheet> CommonPropertySheet::Open(PFNPROPSHEETUI function, LPARAM lParam) {
  if (function == nullptr) return nullptr;
  // The sheet is the common controls' property sheet: their classes exist for the pages' templates.
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  std::unique_ptr<CommonPropertySheet> sheet(new CommonPropertySheet(function, lParam));
  // During this call the function adds its pages through Dispatch. A result of zero or less means
  // failure, and marking the sheet closed keeps the destructor from sending SET_RESULT and DESTROY
  // to a function that did not start.
  if (sheet->Call(PROPSHEETUI_REASON_INIT, 0) <= 0) {
    sheet->m_closed = true;
    return nullptr;
  }
  // The pages are built; the sheet is shown with its start page.
  ShowWindow(sheet->m_sheetWindow, SW_SHOW);
  if (!sheet->m_pages.empty()) {
    // A start page beyond the last one falls back to the first.
    if (sheet->m_startPage >= sheet->m_pages.size()) sheet->m_startPage = 0;
    sheet->m_currentPage = sheet->m_startPage;
    sheet->Show(sheet->m_startPage);
    PSHNOTIFY notify{{sheet->m_sheetWindow, 0, PSN_SETACTIVE}, 0};
    sheet->SendToPage(sheet->m_startPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  return sheet;
}

void CommonPropertySheet::DestroyPageWindows() {
  for (Page& page : m_pages) {
    // A tree-view page's window is its own to destroy.
    if (page.tree != nullptr) continue;
    if (page.window != nullptr) DestroyWindow(page.window);
    // Cleared after DestroyWindow, because the headless page procedure matches messages by this
    // handle while the window is being destroyed.
    page.window = nullptr;
  }
}

void CommonPropertySheet::Show(size_t index) {
  for (size_t each = 0; each < m_pages.size(); ++each) {
    if (m_pages[each].window != nullptr) ShowWindow(m_pages[each].window, each == index ? SW_SHOW : SW_HIDE);
  }
}

// Selecting the current page succeeds without notifications. Otherwise the current page is asked
// first, and a nonzero answer to PSN_KILLACTIVE keeps it current; a page without a window answers
// 0 and so does not object.
bool CommonPropertySheet::SelectPage(size_t index) {
  if (index >= m_pages.size() || m_closed) return false;
  if (index == m_currentPage) return true;
  PSHNOTIFY leaving{{m_sheetWindow, 0, PSN_KILLACTIVE}, 0};
  if (SendToPage(m_currentPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&leaving)) != 0) return false;
  m_currentPage = index;
  Show(index);
  PSHNOTIFY coming{{m_sheetWindow, 0, PSN_SETACTIVE}, 0};
  SendToPage(index, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&coming));
  return true;
}

// The listed fields are set afresh for every reason; other fields of m_info keep what the function
// stored there between calls.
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

// A static callback: the handle is the sheet's own pointer, given out in m_info and in each page's
// PSPINFO. A result of 0 means failure or an unknown function, which is why page handles start at
// 1.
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
      // Handle 3 means index 2, valid with three or more pages. Handle 0 wraps to the largest
      // size_t and is refused.
      const auto index = static_cast<size_t>(lParam1) - 1;
      if (lParam1 == 0 || index >= sheet->m_pages.size()) return 0;
      sheet->m_startPage = index;
      return 1;
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(sheet->m_pages.size());
    case CPSFUNC_SET_RESULT:
      sheet->m_reportedResults.push_back(lParam2);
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
  // The caller's structure may be longer than PROPSHEETPAGEW, with private data at its end. All
  // dwSize bytes are copied and the PSPINFO follows directly, so the page's procedure finds it
  // dwSize bytes after the start of the record.
  added.record.resize(page->dwSize + sizeof(PSPINFO));
  std::memcpy(added.record.data(), page, page->dwSize);
  const size_t index = m_pages.size();
  PSPINFO info{sizeof(PSPINFO), 0, reinterpret_cast<HANDLE>(this), reinterpret_cast<HANDLE>(PageHandle(index)),
               &Dispatch};
  std::memcpy(added.record.data() + page->dwSize, &info, sizeof(info));
  // Stored before its window is made, because the headless window's procedure looks for the page
  // in m_pages.
  m_pages.push_back(std::move(added));
  Page& stored = m_pages.back();
  stored.window = MakePageWindow(stored, *page);
  return reinterpret_cast<LONG_PTR>(PageHandle(index));
}

HWND CommonPropertySheet::MakePageWindow(Page& page, const PROPSHEETPAGEW& record) {
  if (record.hInstance != nullptr && record.pszTemplate != nullptr) {
    // The page runs under the activation context it names.
    ULONG_PTR cookie = 0;
    const bool activated = (record.dwFlags & PSP_USEFUSIONCONTEXT) != 0 && record.hActCtx != nullptr &&
                           record.hActCtx != INVALID_HANDLE_VALUE && ActivateActCtx(record.hActCtx, &cookie);
    // The dialog gets the copied record as the lParam of WM_INITDIALOG, not the caller's
    // structure.
    HWND window = CreateDialogParamW(record.hInstance, record.pszTemplate, m_sheetWindow, page.procedure,
                                     reinterpret_cast<LPARAM>(page.record.data()));
    // WM_INITDIALOG has already run inside CreateDialogParamW, so the context covers the page's
    // creation and is then taken off the thread again.
    if (activated) DeactivateActCtx(0, cookie);
    if (window != nullptr) ShowWindow(window, SW_HIDE);
    return window;
  }
  // A page's window passes its messages to the page's dialog procedure.
  HWND window = CreateHeadlessWindow(
      [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The lambda cannot capture, so it goes from the window to its parent, from there to the
        // sheet, and then to the page with this handle.
        CommonPropertySheet* sheet = SheetOf(GetParent(window));
        if (sheet == nullptr) return 0;
        for (const Page& candidate : sheet->m_pages) {
          if (candidate.window == window) return candidate.procedure(window, message, wParam, lParam);
        }
        return 0;
      },
      m_sheetWindow);
  // Set before WM_INITDIALOG, so that messages the procedure sends to its own window meanwhile
  // already find the page. There is no dialog manager here, so the next line calls the procedure
  // directly.
  page.window = window;
  page.procedure(window, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(page.record.data()));
  return window;
}

LONG_PTR CommonPropertySheet::InsertPage(const INSERTPSUIPAGE_INFO* insert) {
  if (insert == nullptr || insert->cbSize < sizeof(INSERTPSUIPAGE_INFO)) return 0;
  if (insert->Type == PSUIPAGEINSERT_PCOMPROPSHEETUI && insert->dwData1 != 0) {
    return AddTreeViewPage(reinterpret_cast<const COMPROPSHEETUI*>(insert->dwData1), insert->Type);
  }
  // Other insert types become a page with no window, title or procedure, which counts and has a
  // handle. New pages go at the end, so handles given out earlier keep their meaning.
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
  // Title and window are read before the tree is moved into the page.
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

LRESULT CommonPropertySheet::SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
  CommonPropertySheet* sheet = SheetOf(window);
  if (sheet == nullptr) return 0;
  // The page names itself by its window in wParam; reporting a change twice leaves one entry.
  if (message == PSM_CHANGED) sheet->m_changedPages.insert(reinterpret_cast<HWND>(wParam));
  if (message == PSM_UNCHANGED) sheet->m_changedPages.erase(reinterpret_cast<HWND>(wParam));
  return 0;
}

// PSNRET_INVALID stops the round for PSN_APPLY alone. If the second of three pages refuses, the
// first has already applied and the third hears nothing; PSN_RESET reaches every page that has a
// window.
void CommonPropertySheet::NotifyPages(UINT code) {
  for (size_t index = 0; index < m_pages.size(); ++index) {
    PSHNOTIFY notify{{m_sheetWindow, 0, code}, 0};
    if (SendToPage(index, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)) == PSNRET_INVALID && code == PSN_APPLY) {
      // The sheet stops at the page that refuses: the pages after it are not told.
      m_refused = true;
      return;
    }
  }
}

bool CommonPropertySheet::Apply() {
  // Cleared first, so an earlier refusal does not fail this attempt. After a refusal the changed
  // pages stay marked.
  m_refused = false;
  NotifyPages(PSN_APPLY);
  if (!m_refused) m_changedPages.clear();
  return !m_refused;
}

void CommonPropertySheet::Cancel() { NotifyPages(PSN_RESET); }

// OK counts only if every page accepts: when one refuses, all are sent PSN_RESET and the result is
// CPSUI_CANCEL. The function hears SET_RESULT before DESTROY. Closing again returns CPSUI_CANCEL
// without touching m_result, so the first outcome is read from LastResult.
LONG CommonPropertySheet::Close(bool ok) {
  if (m_closed) return CPSUI_CANCEL;
  const bool applied = ok && Apply();
  if (!applied) Cancel();
  const LONG result = applied ? CPSUI_OK : CPSUI_CANCEL;
  Call(PROPSHEETUI_REASON_SET_RESULT, static_cast<ULONG_PTR>(result));
  // The pages' windows go with the sheet's before the functions hear DESTROY (and may unload the
  // code of the pages' procedures).
  DestroyPageWindows();
  Call(PROPSHEETUI_REASON_DESTROY, static_cast<ULONG_PTR>(result));
  m_closed = true;
  m_result = result;
  return result;
}

void ExpectPropertySheet(PropertySheetHandler handler) {
  std::lock_guard<std::mutex> guard(g_lock);
  ExpectedSheets().push_back(std::move(handler));
}

// Counts the handlers no sheet has taken yet.
size_t PendingPropertySheets() {
  std::lock_guard<std::mutex> guard(g_lock);
  return ExpectedSheets().size();
}

void ClearPropertySheets() {
  std::lock_guard<std::mutex> guard(g_lock);
  ExpectedSheets().clear();
}

}  // namespace standin

// Returns -1, leaving pResult untouched, if the sheet cannot be opened; a queued handler then
// stays for the next sheet. A cancelled sheet still returns 0, with the outcome in pResult.
extern "C" LONG CommonPropertySheetUIW(HWND, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  std::unique_ptr<standin::CommonPropertySheet> sheet = standin::CommonPropertySheet::Open(pfnPropSheetUI, lParam);
  if (sheet == nullptr) return -1;
  standin::PropertySheetHandler handler;
  {
    // The lock ends with this block, before the handler runs: the handler may send messages or
    // queue further handlers, which lock g_lock again, and a std::mutex cannot be locked twice by
    // one thread.
    std::lock_guard<std::mutex> guard(standin::g_lock);
    if (!standin::ExpectedSheets().empty()) {
      handler = std::move(standin::ExpectedSheets().front());
      standin::ExpectedSheets().pop_front();
    }
  }
  if (handler) handler(*sheet);
  // Without a person at the screen (or after one left it open) the sheet is cancelled.
  const LONG result = sheet->IsClosed() ? sheet->LastResult() : sheet->Close(false);
  if (pResult != nullptr) *pResult = static_cast<DWORD>(result);
  return 0;
}
