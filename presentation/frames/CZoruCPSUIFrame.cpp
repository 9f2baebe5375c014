#include "presentation/frames/CZoruCPSUIFrame.h"

#include <algorithm>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "presentation/frames/IZoruFrameHost.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/widgets/CZoruWidgetController.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

constexpr int kHelpControl = 9;

_ZORU_PAGE_CONTEXT* PageContextOf(HWND window) {
  return reinterpret_cast<_ZORU_PAGE_CONTEXT*>(GetWindowLongPtrW(window, DWLP_USER));
}

CZoruFrame* FrameOf(const _ZORU_PAGE_CONTEXT* context) {
  return context != nullptr && context->controller != nullptr ? context->controller->GetFrame() : nullptr;
}

// Every widget of the page applies its typed value, in ascending control-id order; false at the
// first that refuses what is typed (it told the person why).
bool ApplyWidgetValues(CZoruWidgetGroup* group) {
  std::vector<CZoruWidget*> widgets(group->Widgets().begin(), group->Widgets().end());
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](CZoruWidget* a, CZoruWidget* b) { return a->GetControlID() < b->GetControlID(); });
  return std::none_of(widgets.begin(), widgets.end(),
                      [](CZoruWidget* widget) { return widget->ApplyValue() == CZoruWidget::ValueRefused; });
}

}  // namespace

CZoruCPSUIFrame::~CZoruCPSUIFrame() {
  // A page window that outlives the frame (a sheet whose set-up failed after its pages were made
  // lets the plug-in go first) finds no context of the frame's any more.
  for (size_t index = 0; index < m_pageWindows.size(); ++index) {
    HWND window = m_pageWindows[index];
    if (window != nullptr && IsWindow(window) && PageContextOf(window) == m_contexts[index].get()) {
      SetWindowLongPtrW(window, DWLP_USER, 0);
    }
  }
  for (HANDLE context : m_activationContexts) ReleaseActCtx(context);
}

const PROPSHEETPAGEW* CZoruCPSUIFrame::Page(size_t index) const {
  return index < m_pageCount ? BlockAs<PROPSHEETPAGEW>(m_pages) + index : nullptr;
}

int CZoruCPSUIFrame::CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int, HMODULE resources,
                                  DWORD startPageKey, IZoruFrameHost* controller) {
  auto* info = static_cast<PROPSHEETUI_INFO*>(FrameData());
  if (groups == nullptr || info == nullptr) return 0;
  m_pfnComPropSheet = info->pfnComPropSheet;
  // The page groups in the order they were added (the registry lists the newest first).
  std::vector<CZoruWidgetGroup*> pageGroups;
  for (CZoruWidgetGroup* group : groups->Groups()) {
    if ((group->KindFlags() & GroupFlag::SheetPage) != 0) pageGroups.insert(pageGroups.begin(), group);
  }
  if (pageGroups.empty()) return 0;
  m_pages.reset(LocalAlloc(LPTR, pageGroups.size() * sizeof(PROPSHEETPAGEW)));
  if (!m_pages) ThrowVOZException(u"CZoruCPSUIFrame::CreateFrames", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  m_pageCount = pageGroups.size();
  // Room first: a title or an activation context made for a page is owned the moment it is made,
  // never lost to a list that cannot grow.
  m_pageWindows.reserve(m_pageCount);
  m_titles.reserve(m_pageCount);
  m_contexts.reserve(m_pageCount);
  m_activationContexts.reserve(m_pageCount);
  auto* pages = BlockAs<PROPSHEETPAGEW>(m_pages);
  for (size_t index = 0; index < m_pageCount; ++index) {
    pageGroups[index]->FillPropSheetPage(&pages[index], resources);
    m_titles.emplace_back(const_cast<WCHAR*>(pages[index].pszTitle));
  }
  for (size_t index = 0; index < m_pageCount; ++index) {
    PROPSHEETPAGEW& page = pages[index];
    m_contexts.push_back(std::make_unique<_ZORU_PAGE_CONTEXT>(_ZORU_PAGE_CONTEXT{controller, pageGroups[index]}));
    m_pageWindows.push_back(nullptr);
    page.lParam = reinterpret_cast<LPARAM>(m_contexts.back().get());
    // The pages run under the manifest of this library, which asks for the common controls of
    // version 6; the flag is set only for a context that exists.
    HANDLE context = INVALID_HANDLE_VALUE;
    if (CreatePageActivationContext(PresentationModule(), &context) == 0 && context != INVALID_HANDLE_VALUE) {
      m_activationContexts.push_back(context);
      page.dwFlags |= PSP_USEFUSIONCONTEXT;
      page.hActCtx = context;
    }
    page.pfnDlgProc = &PropertyPageProc;
    const LONG_PTR handle =
        m_pfnComPropSheet != nullptr
            ? m_pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0)
            : 0;
    if (resultSlot != nullptr) *resultSlot = static_cast<ULONG_PTR>(handle);
    if (static_cast<DWORD>(pageGroups[index]->WindowID()) == startPageKey && m_pfnComPropSheet != nullptr) {
      m_pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, handle, 0);
    }
  }
  return 0;
}

bool CZoruCPSUIFrame::IsApplyingPage(HWND page) {
  if (m_applyingPage == nullptr || !IsWindow(m_applyingPage)) m_applyingPage = page;
  return m_applyingPage == page;
}

void CZoruCPSUIFrame::ReportResult(LONG_PTR result) {
  if (m_pageInfo == nullptr || m_pageInfo->pfnComPropSheet == nullptr) return;
  m_pageInfo->pfnComPropSheet(m_pageInfo->hComPropSheet, CPSFUNC_SET_RESULT,
                              reinterpret_cast<LPARAM>(m_pageInfo->hComPropSheet), result);
}

int CZoruCPSUIFrame::OnPageNotify(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    if (record != nullptr) {
      m_pageInfo = reinterpret_cast<const PSPINFO*>(reinterpret_cast<const BYTE*>(record) + record->dwSize);
    }
    // The first page made applies for the frame.
    IsApplyingPage(page);
    for (size_t index = 0; index < m_contexts.size(); ++index) {
      if (m_contexts[index].get() == PageContextOf(page)) m_pageWindows[index] = page;
    }
    return 1;
  }
  if (message != WM_NOTIFY || lParam == 0) return 1;
  _ZORU_PAGE_CONTEXT* context = PageContextOf(page);
  IZoruFrameHost* controller = context != nullptr ? context->controller : nullptr;
  switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    case PSN_SETACTIVE:
      if (controller != nullptr && context->group != nullptr) {
        // The page shows whatever is remembered of it; a page that cannot be remembered opens the same.
        static_cast<void>(controller->SetActivePage(static_cast<DWORD>(context->group->WindowID())));
        static_cast<void>(controller->RefreshPage(context->group));
      }
      break;
    case PSN_APPLY: {
      // The sheet tells every page it made; the settings are applied and reported once a press.
      if (!IsApplyingPage(page)) break;
      // The sheet may tell the other pages after this one: what is typed on any of them is taken
      // before the settings are applied.
      for (const auto& pageContext : m_contexts) {
        if (pageContext->group != nullptr && pageContext->group->Window() != nullptr &&
            !ApplyWidgetValues(pageContext->group)) {
          return ApplyRefused;
        }
      }
      // A change not taken whole (the typed ones just taken too) keeps the sheet open.
      if (controller != nullptr && controller->ChangesTakenWhole() != ZORU_SUCCESS) return ApplyRefused;
      IZoruConfigUICallbacksIntf* callbacks = controller != nullptr ? controller->GetOwnerCallbacks() : nullptr;
      if (callbacks != nullptr) {
        if (callbacks->ApplySettings() != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, u"CZoruCPSUIFrame::OnPageNotify", __LINE__,
                      u"The settings could not be applied; the sheet stays open");
          return ApplyRefused;
        }
        // The settings are applied; what the sheet remembers of them only decides what Cancel restores.
        static_cast<void>(callbacks->RefreshAppliedSelections());
      }
      ReportResult(CPSUI_OK);
      break;
    }
    case PSN_RESET:
      if (IsApplyingPage(page)) ReportResult(CPSUI_CANCEL);
      break;
    case PSN_HELP:
      PropertyPageProc(page, WM_COMMAND, kHelpControl, lParam);
      break;
    default:
      break;
  }
  return 1;
}

namespace {

// The page's answer to a PSN_APPLY it refuses: the sheet stays open.
INT_PTR RefuseApply(HWND window) {
  SetWindowLongPtrW(window, DWLP_MSGRESULT, PSNRET_INVALID);
  return TRUE;
}

INT_PTR PageMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* context = record != nullptr ? reinterpret_cast<_ZORU_PAGE_CONTEXT*>(record->lParam) : nullptr;
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    // The page is captioned as its tab, whatever its template was captioned for.
    if (record != nullptr && (record->dwFlags & PSP_USETITLE) != 0 && record->pszTitle != nullptr) {
      SetWindowTextW(window, record->pszTitle);
    }
    if (CZoruFrame* frame = FrameOf(context)) frame->OnPageNotify(window, message, wParam, lParam);
    if (context != nullptr && context->group != nullptr) {
      context->group->AttachWindow(window);
      context->group->HideUnusedControls();
    }
    return 0;
  }
  if (message == WM_MEASUREITEM) return CZoruWidgetGroup::MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
  _ZORU_PAGE_CONTEXT* context = PageContextOf(window);
  if (context == nullptr) return 0;
  CZoruWidgetGroup* group = context->group;
  int frameAnswer = 0;
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == PSN_APPLY && group != nullptr && !ApplyWidgetValues(group)) {
      return RefuseApply(window);
    }
    if (CZoruFrame* frame = FrameOf(context)) frameAnswer = frame->OnPageNotify(window, message, wParam, lParam);
  }
  const INT_PTR answer = group != nullptr ? group->HandleMessage(message, wParam, lParam, 0, window) : 0;
  return frameAnswer != CZoruFrame::ApplyRefused ? answer : RefuseApply(window);
}

}  // namespace

INT_PTR CALLBACK PropertyPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception crosses the window system: it is logged here, a change it stopped has marked the
  // sheet already, and an Apply it stopped is refused.
  bool answered = false;
  const INT_PTR answer = GuardedEntry(FailureEntry<INT_PTR>(u"PropertyPageProc", __LINE__, 0), [&]() -> INT_PTR {
    const INT_PTR pageAnswer = PageMessage(window, message, wParam, lParam);
    answered = true;
    return pageAnswer;
  });
  const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
  return answered || header == nullptr || header->code != PSN_APPLY ? answer : RefuseApply(window);
}
